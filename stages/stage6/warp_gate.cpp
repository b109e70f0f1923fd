// The warp gate: an entrance at its map cell and an exit 160 px to the
// right (parameter 0) or below it (any other). Once both ends are 48 px
// inside the screen the portals open; a ship within 20 px of the open
// entrance is moved to the exit, and the gate then closes for good. While
// an end is fully open its glow layer draws particles in (entrance) or
// throws them out (exit).
//
// Gate (invisible, fixed in the world): phase 0 shut and waiting, 1 open,
// 2 closing for good; the four parts read it.
// Portal and glow layer: variant 0 the entrance, 1 the exit; frame the
// opening animation (entrance 0..7, exit 8..15); counter0 the shut frame,
// counter1 the open frame; beamFiring (glow layer) 1 while its end is
// fully open, so that its particles follow it.
// Particle: work0 its travel base (travel 90 % of it), work1 its
// direction; velX its distance from the glow layer, velY the distance
// step; muzzleX/Y the glow layer's position.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "stages/common/part_steps.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"

namespace {

enum GatePhase : int16_t { GateShut = 0, GateOpen = 1, GateClosing = 2 };
enum GatePart : short { GateEntrance = 0, GateExit = 1, GateEntranceGlow = 2, GateExitGlow = 3 };

constexpr double kExitDistance = 160;
constexpr short kParamExitRight = 0;
constexpr int kGateMargin = 160;
// Both ends must lie this far inside every edge of the screen.
constexpr int kInsideBand = -48;

constexpr int kPortalDrawMargin = 60;
constexpr int kFramesPerEnd = 8;
constexpr int kOpenStep = 7;  // the open frame after the shut frame
constexpr int kAnimationEvery = 4;
constexpr int kWarpFromFrame = 4;  // the entrance warps above this frame
constexpr double kWarpReachSquared = 400;
constexpr int kPortalSpin = 4;

constexpr short kParticleTravelBase = 80;
constexpr short kDefaultTravelBase = 100;
constexpr double kParticleStep = 1.5;
constexpr int16_t kParticleScale = 80;
constexpr int16_t kParticleScaleStep = 8;
constexpr int16_t kParticleFirstFrame = 6;
constexpr int16_t kParticleLastFrame = 11;

void SetUpGate(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitKind = HitKindNone, .cullMarginX = kGateMargin, .cullMarginY = kGateMargin,
             .frame = -1});
  a.velX = a.velY = 0;
  a.phase = GateShut;
  const bool right = a.param == kParamExitRight;
  const double along = right ? kExitDistance : 0;
  const double across = right ? 0 : kExitDistance;
  InitPart(a.parts2, GateEntrance, Stage6PartKindWarpPortal, 0, 0, kAngleRight, 0);
  InitPart(a.parts2, GateExit, Stage6PartKindWarpPortal, along, across, kAngleRight, 0);
  InitPart(a.parts2, GateEntranceGlow, Stage6PartKindWarpSpark, 0, 0, kAngleLeft, 0);
  InitPart(a.parts2, GateExitGlow, Stage6PartKindWarpSpark, along, across, kAngleLeft, 0);
  a.parts2[GateExit].variant = a.parts2[GateExitGlow].variant = 1;
  a.partCount2 = 4;
  a.posX += 20;
  a.posY += 20;
}

bool IsWellInside(const ActorPart& p) {
  return !IsOffViewXY(p.posX, p.posY, kInsideBand, kInsideBand, 0, 1);
}

// Opens only once both ends are inside; after that any end leaving the
// band closes it for good.
void RunGate(Actor& a) {
  const bool inside = IsWellInside(a.parts2[GateEntrance]) && IsWellInside(a.parts2[GateExit]);
  if (a.phase == GateShut) {
    if (inside) a.phase = GateOpen;
  } else if (!inside) {
    a.phase = GateClosing;
  }
}

void SetUpEnd(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const int shut = p.variant * kFramesPerEnd;
  SetUpPart(parts, index,
            {.drawMarginX = kPortalDrawMargin, .drawMarginY = kPortalDrawMargin, .frame = shut});
  p.counter0 = static_cast<int16_t>(shut);
  p.counter1 = static_cast<int16_t>(shut + kOpenStep);
  if (p.kind == Stage6PartKindWarpSpark) p.blend = kAdditiveFullBlend;
}

// The steps both layers of an end take; false when the layer has closed
// and freed itself (or its gate is gone).
bool RunEnd(Actor* pool, short slot, ActorPart* parts, short index) {
  Actor& gate = pool[slot];
  ActorPart& p = parts[index];
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return false;
  if (p.frameCounter % kAnimationEvery == 0) {
    if (gate.phase == GateOpen && p.frame < p.counter1) ++p.frame;
    if (gate.phase == GateShut && p.frame > p.counter0) --p.frame;
    if (gate.phase == GateClosing && p.frame >= p.counter0) --p.frame;
  }
  if (gate.phase == GateClosing && p.frame == p.counter0 - 1) {
    p.state = ActorStateFree;
    return false;
  }
  if (p.variant == 0 && p.frame > kWarpFromFrame &&
      DistanceSquared(gPlayerX, gPlayerY, p.posX, p.posY) < kWarpReachSquared) {
    gPlayerX = parts[GateExit].posX;
    gPlayerY = parts[GateExit].posY;
    RequestSoundEffect(SoundEffectStageSlot1);
    if (gate.phase == GateOpen) gate.phase = GateClosing;
  }
  return true;
}

void SpinGlow(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (p.frame != p.counter1) {
    p.beamFiring = 0;
    return;
  }
  p.beamCutAge = 9999;
  p.beamLength = p.beamLengthPrev = 0;
  p.beamFiring = 1;
  if (p.frameCounter % 2 != 0) return;
  const int type = p.variant == 0 ? Stage6BulletTypePortalInwardParticle
                                  : Stage6BulletTypePortalOutwardParticle;
  const short bullet = SpawnEnemyBullet(type, 0, 0, 0, 0, 0);
  BindBulletToPart(bullet, slot, index, 0, 0, pool, parts, kParticleTravelBase);
}

// Inward particles start at the rim and fall to the centre, outward ones
// the other way round.
void RunParticle(EnemyBullet& b, bool inward) {
  if (b.state == BulletStateSpawned) {
    b.state = BulletStateFlying;
    b.hitRadius[0] = 4;
    b.rotates = 1;
    if (b.work0 == 0) b.work0 = kDefaultTravelBase;
    if (b.work0 < 0) b.work0 = static_cast<int16_t>(-b.work0);
    b.work1 = static_cast<int16_t>(RuntimeRandom() % 1024);
    b.harmful = 0;
    b.flashFrame = 99;
    b.scale = 0;
    b.animFrame = kParticleFirstFrame;
    b.blend = 1;
    b.velX = inward ? b.work0 * 90 / 100 : 0;
    b.velY = kParticleStep;
    b.alpha = 255;
    b.collides = 0;
    b.drawMargin = 8;
  }
  const int travel = b.work0 * 90 / 100;
  if (b.state == BulletStateFlying) {
    const ActorPart* owner = OwnerPartOrFree(b);
    if (owner == nullptr) return;
    if (owner->state != ActorStateActive || (inward ? b.velX <= 0 : b.velX >= travel)) {
      b.state = BulletStateVanishing;
    } else {
      if (owner->beamFiring == 1) {
        b.angle = owner->angle;
        b.muzzleX = owner->posX;
        b.muzzleY = owner->posY;
      }
      b.scale = ApproachShort(b.scale, kParticleScaleStep, kParticleScale);
      if (b.age % 3 == 0 && b.animFrame < kParticleLastFrame) ++b.animFrame;
      b.posX = b.muzzleX + b.velX * gCosineTable[b.work1];
      b.posY = b.muzzleY + b.velX * gSineTable[b.work1];
      b.velX += inward ? -b.velY : b.velY;
    }
  }
  if (b.state == BulletStateVanishing) b.state = BulletStateFree;
}

}  // namespace

void Stage6WarpGate(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpGate(slot);
  } else if (a.state == ActorStateActive) {
    RunGate(a);
  } else if (a.state >= ActorStateDestroyed) {
    a.state = ActorStateFree;
  }
}

void Stage6WarpPortalPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpEnd(parts, index);
  if (p.state != ActorStateActive || !RunEnd(pool, slot, parts, index)) return;
  p.angle = static_cast<int16_t>(WrapAngle(p.angle + kPortalSpin));
}

void Stage6WarpSparkPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpEnd(parts, index);
  if (p.state != ActorStateActive || !RunEnd(pool, slot, parts, index)) return;
  SpinGlow(pool, slot, parts, index);
  p.angle = static_cast<int16_t>(WrapAngle(p.angle - kPortalSpin));
}

void Stage6PortalInwardParticleBullet(short slot) { RunParticle(gEnemyBullets[slot], true); }

void Stage6PortalOutwardParticleBullet(short slot) { RunParticle(gEnemyBullets[slot], false); }
