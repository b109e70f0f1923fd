// Small steps the stage-2 ships, batteries and their parts share: circle
// lists of bodies and of parts that come in a mirrored pair, and the short
// deaths of the ships.
#pragma once

#include "engine/actors.h"
#include "engine/stage_types.h"

// Additive at full strength.
constexpr short kAdditiveFullBlend = 511;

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

// A ship shot down lingers in the dying state, timed from frame 0.
void StartDying(Actor& a);

using ExplosionPreset = void (*)(double x, double y, short smoke, short sound);
// The death of a small ship: the preset with smoke, then two frames of
// dying (its parts see it and go), then free.
void RunShortDeath(Actor& a, ExplosionPreset preset);
