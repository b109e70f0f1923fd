// The laser wheel: a wheel fixed in the terrain, spinning slowly, with three
// laser emitters on its rim (four on hard and insane). Once the scroll has
// brought it to screen x 600 all emitters run one long laser together, a
// 1200-frame beam that sweeps as the wheel turns; near the left edge every
// emitter gets a last count of 128 frames.
//
// Wheel: counter0 its spin per frame; counter1 the trigger state
// (WheelTrigger).
// Emitter: baseAngle its place on the rim; command the laser count.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "stages/common/part_steps.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"

namespace {

enum WheelTrigger : int {
  kWaiting = 0,
  kLongCycleDue = 1,
  kLongCycleStarted = 2,
  kLastCountDue = 3,
  kDone = 4,
};

constexpr int kSpin = 3;
constexpr double kEmitterRadius = 17;
// The wheel writes the command of this many entries whatever the
// difficulty: on easy and normal the last one is no live part.
constexpr short kCommandedEntries = 4;

constexpr double kLongCycleScreenX = 600;
constexpr double kLastCountScreenX = 160;

constexpr short kLongCycleStart = 1250;
constexpr short kLastCount = 128;

constexpr int kFrameStepInterval = 4;
constexpr int kOpenFrame = 3;

LaserCycle WheelLaserCycle() {
  LaserCycle cycle = CommonLaserCycle(25, 0);
  cycle.start = kLongCycleStart;
  cycle.switchValue = 1200;
  cycle.lineCullMargin = 640;
  cycle.particleCullMargin = 640;
  return cycle;
}

void SetUpWheel(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 640, .radius = 30, .cullMarginX = 200, .cullMarginY = 200,
             .drawMarginX = 48, .drawMarginY = 48});
  a.velX = a.velY = 0;
  a.angle = 0;
  a.phase = 0;
  a.counter1 = kWaiting;
  a.aux1 = a.aux2 = 0;
  a.posX += 140;
  a.posY += 20;
  a.counter0 = gPlayerY < a.posY ? kSpin : -kSpin;

  static const short kThreeEmitters[] = {0, 341, 683};
  static const short kFourEmitters[] = {kAngleRight, kAngleDown, kAngleLeft, kAngleUp};
  const bool four = GetDifficulty() >= DifficultyHard;
  const short* angles = four ? kFourEmitters : kThreeEmitters;
  const short count = four ? 4 : 3;
  for (short i = 0; i < count; ++i) {
    InitPart(a.parts2, i, Stage4PartKindWheelLaser, RotateOffsetX(0, kEmitterRadius, 0, angles[i]),
             RotateOffsetY(0, kEmitterRadius, 0, angles[i]), angles[i], 0);
  }
  a.partCount2 = count;
}

void CommandEmitters(Actor& a, short count) {
  for (short i = 0; i < kCommandedEntries; ++i) a.parts2[i].command = count;
}

void RunWheel(Actor& a) {
  a.angle = static_cast<int16_t>(WrapAngle(a.angle + a.counter0));
  if (ScreenToWorldX(kLongCycleScreenX) >= a.posX && a.counter1 == kWaiting) {
    a.counter1 = kLongCycleDue;
  }
  if (ScreenToWorldX(kLastCountScreenX) >= a.posX && a.counter1 == kLongCycleStarted) {
    a.counter1 = kLastCountDue;
  }
  if (a.counter1 == kLongCycleDue) {
    CommandEmitters(a, kLongCycleStart);
    a.counter1 = kLongCycleStarted;
  }
  if (a.counter1 == kLastCountDue) {
    CommandEmitters(a, kLastCount);
    a.counter1 = kDone;
  }
}

// Opens while it fires, closes otherwise, one step every 4 frames.
void AnimateEmitter(ActorPart& p) {
  if (p.frameCounter % kFrameStepInterval != 0) return;
  if (p.beamFiring == 1) {
    if (p.frame < kOpenFrame) ++p.frame;
  } else if (p.frame > 0) {
    --p.frame;
  }
}

}  // namespace

void Stage4LaserWheel(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpWheel(slot);
  } else if (a.state == ActorStateActive) {
    RunWheel(a);
  } else if (a.state == ActorStateDestroyed) {
    SpawnMediumExplosion(a.posX, a.posY, 1, -1);
    a.state = ActorStateFree;
  }
}

// Cannot be damaged, but stops shots and kills on contact.
void Stage4WheelLaserPart(Actor* pool, short slot, ActorPart* parts, short index) {
  static const LaserCycle kWheelLaser = WheelLaserCycle();
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 12, .circleX = 12, .hitKind = HitKindShootableHarmful, .drawMarginX = 48,
               .drawMarginY = 48});
  }
  if (p.state != ActorStateActive) return;
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  p.angle = static_cast<int16_t>(WrapAngle(pool[slot].angle + p.baseAngle));
  RunLaserStep(pool, slot, parts, index, kWheelLaser);
  AnimateEmitter(p);
}
