// Small steps the stage-2 ships, batteries and their parts share: type
// numbers, set-up of bodies and parts, and the circle tables of parts that
// come in a mirrored pair.
#pragma once

#include "engine/actors.h"

// Pool-A types and part kinds of stage 2 that its own handlers name.
enum Stage2Type : int {
  Stage2PoolATypeSquareDrone = 12,
};

enum Stage2PartKind : int {
  Stage2PartKindArmourPod = 2,
  Stage2PartKindHingedPanel = 3,
  Stage2PartKindSphereShell = 4,
  Stage2PartKindDroneJet = 5,
  Stage2PartKindBattleshipHull = 6,
  Stage2PartKindUpperTurret = 7,
  Stage2PartKindLowerTurret = 8,
  Stage2PartKindBattleshipLaser = 25,
  Stage2PartKindCruiserLaser = 26,
};

// Additive at full strength.
constexpr short kAdditiveFullBlend = 511;

// hitPoints = maxHitPoints = scoreValue = the scaled base.
void SetScaledHitPoints(Actor& a, int base);
void SetScaledHitPoints(ActorPart& p, int base);
void MakeInvulnerable(ActorPart& p);
void SetActorMargins(Actor& a, int cullX, int cullY, int drawX, int drawY);

// One hit circle: radius, offset along, offset across.
struct HitCircle {
  short radius;
  short along;
  short across;
};

// Clears the six circles and sets the listed ones from circle 0 on.
void SetActorCircles(Actor* pool, short slot, const HitCircle* circles, int count);
// The same for a part; mirrored negates every offset across.
void SetPartCircles(ActorPart* parts, short index, const HitCircle* circles, int count,
                    bool mirrored);

// The part's own frame counter, which the walk leaves alone.
void AdvancePartFrame(ActorPart& p);
// The common first call of a part: active, no circles, no command.
void ActivatePart(ActorPart* parts, short index);
// The same for armour and decoration that no shot can damage.
void ActivateInvulnerablePart(ActorPart* parts, short index, short hitKind, int drawX, int drawY);

// A ship shot down lingers in the dying state, timed from frame 0.
void StartDying(Actor& a);

using ExplosionPreset = void (*)(double x, double y, short smoke, short sound);
// The death of a small ship: the preset with smoke, then two frames of
// dying (its parts see it and go), then free.
void RunShortDeath(Actor& a, ExplosionPreset preset);
