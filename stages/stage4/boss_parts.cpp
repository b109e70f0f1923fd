// The stage-4 boss's parts: the shell, the core the ram opens, the six arm
// links, the two laser arms with their missile pods and the two laser
// cannons. Also here: the growing orb the pods' missiles burst into.
//
// Fields by part. Arm: baseAngle its angle on the body, turned by the
// boss's phase. Core: command its time-out count; frame 6 shut, 5..0
// opening, -1 dead. Laser arm: command its laser countdown; counter0 its
// burst (0 idle, then shots done plus one), counter1 the burst's frames.
// Pod: baseAngle its angle on its laser arm; command its launch count
// (0 idle, 1..90). Cannon: offsetAlong 16 retracted to 64 extended;
// command its laser countdown; counter0 1 fires a twin pair.
// Growing orb: aux1 its top speed, aux2 its acceleration.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/missiles.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "engine/terrain.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"
#include "stages/stage4/boss.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"

namespace {

struct Circle {
  short radius, along, across;
};

// Circles given for variant 0; variant 1 mirrors them across the part.
template <int N>
void SetMirroredCircles(ActorPart* parts, short index, const Circle (&circles)[N]) {
  const short side = parts[index].variant == 0 ? 1 : -1;
  for (short i = 0; i < N; ++i) {
    SetPartHitCircle(parts, index, i, circles[i].radius, circles[i].along,
                     static_cast<short>(circles[i].across * side));
  }
}

void FollowBodyAngle(const Actor& boss, ActorPart& p) {
  p.angle = static_cast<int16_t>(WrapAngle(boss.angle + p.baseAngle));
}

// Placed on its parent part, or on the body when it hangs from none.
void FollowParent(Actor* pool, short slot, ActorPart* parts, short index) {
  if (parts[index].linkedPart < 0) {
    SyncPartToOwner(pool, slot, parts, index, 1);
  } else {
    SyncPartToPart(parts, parts[index].linkedPart, parts, index);
  }
}

// Laser arms, pods and cannons end their step with the boss's state; found
// destroyed, they blow up and destroy the boss once more.
void FinishVitalPart(Actor& boss, ActorPart& p) {
  p.state = boss.state;
  if (ExplodeIfDestroyed(p)) boss.state = ActorStateDestroyed;
}

}  // namespace

// ---- Shell and core -----------------------------------------------------

// The shell stays over the dying boss.
void Stage4BossShellPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 39, .circleX = 31, .hitKind = HitKindShootableHarmful, .drawMarginX = 128,
               .drawMarginY = 64});
    static constexpr Circle kRest[] = {{12, 89, 0}, {6, -51, -32}, {6, -51, 32}, {3, -61, -28}, {3, -61, 28}};
    for (short i = 0; i < 5; ++i) SetPartHitCircle(parts, index, i + 1, kRest[i].radius, kRest[i].along, kRest[i].across);
  }
  if (p.state == ActorStateActive) {
    FollowBodyAngle(boss, p);
    SyncPartToOwner(pool, slot, parts, index, 1);
    p.state = boss.state;
  } else if (p.state > ActorStateActive) {
    PlacePartOnOwner(pool, slot, parts, index, 0);
  }
}

namespace {

constexpr int kCoreShut = 6;
constexpr int kCoreOpeningFirst = 5;

// Rammed: it opens in 4-frame steps; its hit points are rewritten every
// frame of the opening, so damage taken then does not count.
void OpenCore(ActorPart& core) {
  if (core.frame > kCoreOpeningFirst) core.frame = kCoreOpeningFirst;
  core.hitPoints = core.maxHitPoints = core.scoreValue = ScaleHitPoints(4900);
  if (core.frameCounter % 4 == 0 && core.frame > 0) core.frame -= 1;
  if (core.frame == 0) gStageWorkA[kStage4WorkRamArrived] = 0;
}

}  // namespace

void Stage4BossCorePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 17, .hitKind = HitKindShootableHarmful, .drawMarginX = 32,
               .drawMarginY = 32, .frame = kCoreShut});
    p.maxHitPoints = p.scoreValue = 0;
    p.unlockValue = 2;
  }
  if (p.state == ActorStateActive) {
    FollowBodyAngle(boss, p);
    SyncPartToOwner(pool, slot, parts, index, 1);
    if (p.command > 0) {
      StepBossCoreTimeOut(p);
    } else if (gStageWorkA[kStage4WorkRamArrived] > 0) {
      OpenCore(p);
    }
    // Where the ram must go.
    gStageWorkA[kStage4WorkBossCoreX] = static_cast<int>(p.posX);
  }
  if (p.state == ActorStateDying) {
    p.frame = -1;
    FollowBodyAngle(boss, p);
    PlacePartOnOwner(pool, slot, parts, index, 0);
    boss.state = ActorStateDestroyed;
    p.state = ActorStateFree;
  } else if (p.state == ActorStateDestroyed) {
    p.state = ActorStateDying;
    SpawnLargeExplosion(p.posX, p.posY, 1, -1);
  }
}

// ---- Arms ---------------------------------------------------------------

namespace {

struct ArmTurn {
  int target;
  int step;
};

int LaserArmAngle(const ActorPart* parts, short index) { return parts[index].angle; }

// The upper arms tilt the chain toward the ship's height.
int UpperArmTarget(const Actor& boss, int level, int spread) {
  if (boss.posY > gPlayerY + 20) return level + spread;
  if (boss.posY < gPlayerY - 20) return level - spread;
  return level;
}

// Spread (phase 2), following the laser arms (phase 3), folded (-2, -3).
ArmTurn ArmTurnFor(const Actor& boss, const ActorPart* parts, short variant) {
  const short phase = boss.phase;
  const bool folded = phase == Stage4BossFolding || phase == Stage4BossFolded;
  const int arm0 = LaserArmAngle(parts, kStage4BossLaserArm0);
  const int arm1 = LaserArmAngle(parts, kStage4BossLaserArm1);
  switch (variant) {
    case 0:
      if (folded) return {576, 8};
      if (phase == Stage4BossUnfolding) return {576, 3};
      return {WrapAngle(576 - (512 - arm0) / 2), 2};
    case 1:
      if (folded) return {448, 8};
      if (phase == Stage4BossUnfolding) return {448, 3};
      return {WrapAngle((arm1 - 512) / 2 + 448), 2};
    case 2:
      if (folded) return {64, 8};
      if (phase == Stage4BossUnfolding) return {832, 4};
      return {WrapAngle(832 - (512 - arm0) / 3), 1};
    case 3:
      if (folded) return {960, 8};
      if (phase == Stage4BossUnfolding) return {192, 4};
      return {WrapAngle((arm1 - 512) / 3 + 192), 1};
    case 4:
      if (folded) return {576, 8};
      if (phase == Stage4BossUnfolding) return {640, 2};
      return {UpperArmTarget(boss, 640, 64), 1};
    default:
      if (folded) return {448, 8};
      if (phase == Stage4BossUnfolding) return {384, 2};
      return {UpperArmTarget(boss, 384, 64), 1};
  }
}

bool ArmsTurn(short phase) {
  return phase == Stage4BossUnfolding || phase == Stage4BossUnfolded ||
         phase == Stage4BossFolding || phase == Stage4BossFolded;
}

constexpr short kMiddleArmVariant = 2;

}  // namespace

// The middle arm of the first chain ends the unfolding and the folding.
void Stage4BossArmPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 96, .drawMarginY = 96,
               .frame = p.variant});
    for (short i = 0; i < 5; ++i) SetPartHitCircle(parts, index, i, 7, static_cast<short>(12 * i), 0);
  }
  if (p.state != ActorStateActive) return;
  FollowBodyAngle(boss, p);
  FollowParent(pool, slot, parts, index);
  if (ArmsTurn(boss.phase)) {
    const ArmTurn turn = ArmTurnFor(boss, parts, p.variant);
    p.baseAngle = static_cast<int16_t>(TurnAngleToward(turn.target, p.baseAngle, turn.step));
    if (p.variant == kMiddleArmVariant && p.baseAngle == turn.target) {
      if (boss.phase == Stage4BossUnfolding) boss.phase = Stage4BossUnfolded;
      if (boss.phase == Stage4BossFolding) boss.phase = Stage4BossFolded;
    }
  }
  p.state = boss.state;
  if (p.state >= ActorStateDestroyed) {
    p.state = ActorStateFree;
    SpawnSmallExplosion(p.posX, p.posY, 1, -1);
  }
}

// ---- Laser arms and pods ------------------------------------------------

namespace {

constexpr int kBurstShots = 3;

void AimLaserArm(const Actor& boss, ActorPart& p) {
  int target = kAngleLeft;
  if (boss.phase == Stage4BossUnfolded) {
    if (p.counter0 != 0 || p.command != 0) return;
    const int from = p.variant == 0 ? 384 : 448;
    target = ClampAngleToArc(AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY), from, from + 192, 0);
  }
  p.angle = static_cast<int16_t>(TurnAngleToward(target, p.angle, 8));
}

// Three twin shots S(10) frames apart while unfolded, one otherwise.
void StepLaserArmBurst(const Actor& boss, ActorPart& p) {
  if (p.counter0 <= 0) return;
  if (p.counter1 % ScaleIntervalByRank(10, boss.rankAtSpawn) == 0) {
    const double across = p.variant == 0 ? -2 : 2;
    SpawnEnemyBullet(BulletTypeTwin, p.angle, ScaleBulletSpeed(4), RotateOffsetX(p.posX, 58, across, p.angle),
                     RotateOffsetY(p.posY, 58, across, p.angle), 1);
    p.counter0 += 1;
    if (boss.phase != Stage4BossUnfolded) p.counter0 = kBurstShots + 1;
  }
  p.counter1 += 1;
  if (p.counter0 == kBurstShots + 1) p.counter0 = p.counter1 = 0;
}

constexpr int16_t kLaunchFrames = 90;

// With the laser arm pointing left the pods open up and down and launch
// target missiles.
void StepPod(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  const ActorPart& arm = parts[p.linkedPart];
  SyncPartToPart(parts, p.linkedPart, parts, index);
  p.angle = static_cast<int16_t>(WrapAngle(p.baseAngle + arm.angle));
  if (p.command <= 0) {
    p.baseAngle = static_cast<int16_t>(TurnAngleToward(0, p.baseAngle, 8));
    return;
  }
  p.command = static_cast<int16_t>(p.command + 1);
  if (p.command > kLaunchFrames) p.command = 0;
  const bool first = p.variant == kStage4BossFirstPodVariant;
  const int open = first ? kAngleDown : kAngleUp;
  p.baseAngle = static_cast<int16_t>(TurnAngleToward(open, p.baseAngle, 8));
  const short r = boss.rankAtSpawn;
  if (p.baseAngle == open && p.frameCounter % ScaleIntervalByRank(16, r) == ScaleIntervalByRank(2, r)) {
    SpawnActorC(p.posX - 24, p.posY, PoolCTypeTargetMissile, static_cast<short>(first ? kAngleUp : kAngleDown));
  }
}

}  // namespace

void Stage4BossLaserArmPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  const bool pod = p.variant >= kStage4BossFirstPodVariant;
  if (p.state == ActorStateSpawned) {
    if (pod) {
      SetUpPart(parts, index, {.frame = p.variant});
    } else {
      SetUpPart(parts, index,
                {.hitKind = HitKindShootableHarmful, .drawMarginX = 96, .drawMarginY = 96,
                 .frame = p.variant});
      static constexpr Circle kCircles[] = {{7, 71, 14},  {11, 49, 11}, {18, 18, 7},
                                            {14, -17, 8}, {10, -39, 8}, {6, -59, 3}};
      SetMirroredCircles(parts, index, kCircles);
    }
  }
  if (p.state != ActorStateActive) return;
  if (pod) {
    StepPod(pool, slot, parts, index);
  } else {
    SyncPartToPart(parts, p.linkedPart, parts, index);
    AimLaserArm(boss, p);
    RunLaserStep(pool, slot, parts, index, CommonLaserCycle(80, p.variant == 0 ? 13 : -13));
    StepLaserArmBurst(boss, p);
  }
  FinishVitalPart(boss, p);
}

// ---- Cannons ------------------------------------------------------------

namespace {

constexpr double kCannonRetracted = 16;
constexpr double kCannonExtended = 64;
constexpr double kCannonSlide = 3;

// The first cannon ends the extending and the retracting.
void SlideCannon(Actor& boss, ActorPart& p) {
  double goal;
  short next;
  if (boss.phase == Stage4BossExtending) {
    goal = kCannonExtended;
    next = Stage4BossUnfolding;
  } else if (boss.phase == Stage4BossRetracting) {
    goal = kCannonRetracted;
    next = Stage4BossFolding;
  } else {
    return;
  }
  p.offsetAlong = ApproachValue(p.offsetAlong, kCannonSlide, goal);
  if (p.variant == 0 && p.offsetAlong == goal) boss.phase = next;
}

void FireTwinPair(ActorPart& p) {
  if (p.counter0 <= 0) return;
  const double side = p.variant == 0 ? 1 : -1;
  SpawnEnemyBullet(BulletTypeTwin, kAngleLeft, ScaleBulletSpeed(4),
                   RotateOffsetX(p.posX, 102, -8 * side, p.angle), RotateOffsetY(p.posY, 102, -8 * side, p.angle), 1);
  SpawnEnemyBullet(BulletTypeTwin, kAngleLeft, ScaleBulletSpeed(5.6),
                   RotateOffsetX(p.posX, 116, 31 * side, p.angle), RotateOffsetY(p.posY, 116, 31 * side, p.angle), 1);
  p.counter0 = 0;
}

}  // namespace

void Stage4BossLaserCannonPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 176, .drawMarginY = 64,
               .frame = p.variant});
    static constexpr Circle kCircles[] = {{13, 127, 15}, {16, 96, 18}, {24, 56, 17},
                                          {33, 0, 15},   {13, -66, 15}, {9, -103, 12}};
    SetMirroredCircles(parts, index, kCircles);
  }
  if (p.state != ActorStateActive) return;
  SyncPartToPart(parts, p.linkedPart, parts, index);
  SlideCannon(boss, p);
  RunLaserStep(pool, slot, parts, index, CommonLaserCycle(155, p.variant == 0 ? 16 : -16));
  FireTwinPair(p);
  FinishVitalPart(boss, p);
}

// ---- Growing orb --------------------------------------------------------

namespace {

constexpr int kNoFlash = 99;
constexpr int16_t kOrbFullScale = 100;
constexpr int16_t kOrbScaleStep = 5;
constexpr int kOrbFullRadius = 30;
constexpr int kOrbSpin = 32;

void SetUpOrb(EnemyBullet& b) {
  b.drawMargin = 64;
  b.state = BulletStateFlying;
  b.hitRadius[0] = kOrbFullRadius;
  b.rotates = 1;
  b.heading = b.angle;
  b.angle = 0;
  b.aux1 = b.speed;
  b.aux2 = b.speed / 32;
  b.speed = b.velX = b.velY = 0;
  b.flashFrame = kNoFlash;
  b.blend = 1;
  b.alpha = 255;
  b.scale = 10;
}

void TurnOrbFrame(EnemyBullet& b) {
  if (b.age % 3 == 0 && ++b.animFrame >= 4) b.animFrame = 0;
}

void FlyOrb(EnemyBullet& b) {
  if (ProbeTerrainMove(b.posX + b.velX + gScrollStepX, b.posY + b.velY + gScrollStepY, b.posX, b.posY, 1) >= 0) {
    b.state = BulletStateVanishing;
  }
  SetVelocity(b, b.heading, b.speed);
  MoveWithScreen(b);
  TurnOrbFrame(b);
  b.speed = ApproachValue(b.speed, b.aux2, b.aux1);
  if (b.scale < kOrbFullScale) b.scale = static_cast<int16_t>(b.scale + kOrbScaleStep);
  b.hitRadius[0] = static_cast<int16_t>(b.scale * kOrbFullRadius / 100);
  b.angle = static_cast<int16_t>(WrapAngle(b.angle + kOrbSpin));
}

}  // namespace

// It starts at rest and small, grows to full size and speed, spinning;
// after a wall it shrinks away.
void Stage4GrowingOrbBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  if (b.state == BulletStateSpawned) {
    SetUpOrb(b);
    if (IsOffView(b.posX, b.posY, 64, 0)) {
      b.state = BulletStateFree;
      return;
    }
    RequestSoundEffect(SoundEffectStageSlot0);
  }
  if (b.state == BulletStateFlying) {
    FlyOrb(b);
  } else if (b.state == BulletStateVanishing) {
    TurnOrbFrame(b);
    b.scale = static_cast<int16_t>(b.scale - kOrbScaleStep);
    if (b.scale < 1) b.state = BulletStateFree;
  }
}
