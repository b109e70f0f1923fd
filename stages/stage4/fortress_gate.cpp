// The fortress gate: an invisible structure 1040 px wide that stops the
// scroll when the view reaches it and sways while two walls close in from
// above and below. Six turret pairs sit on the walls, two guns in front of
// the side wall fire balls that bounce between the walls, and the laser
// core fires a long laser to the left every few hundred frames. Only the
// core matters: when it dies (or times itself out) the guns and turrets
// die, the side wall stops blocking, the gate settles home and the scroll
// restarts.
//
// Gate: aux3, aux4 its home; velX the sway speed and aux1 its acceleration
// (0 until the stop); aux2 the bob below home y and heading the bob angle;
// counter0 the gun pattern step (1 to 8); counter1 the gun cycles fired;
// counter3 1 once the scroll has been stopped; phase 1 while the core's
// laser cycle runs (written by the core, read by the walls).
// Core: command the laser count (GateCoreCommand); offsetAlong how far it
// has slid out.
// Wall: frame which wall (GateWall); offsetAcross the closing distance;
// command 9999 switch off, 10000 switched off.
// Gun: command its shot count (0 idle, 1 to 24); counter0 and counter1 the
// gate's pattern step and cycle count at the trigger.
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/bullet_steps.h"
#include "stages/common/part_steps.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"

namespace {

// Part entries.
constexpr short kCoreIndex = 0;  // in parts1
constexpr short kUpperGunIndex = 12;
constexpr short kLowerGunIndex = 13;
constexpr short kSideWallIndex = 14;
constexpr short kUpperWallIndex = 15;
constexpr short kLowerWallIndex = 16;
constexpr short kTurretBases[] = {1, 3, 5, 7, 9, 11};

// Turret pairs, guns and walls on parts2: each turret gun hangs from its
// base, each base from a wall (kind 7 on the lower wall's top, kind 8 under
// the upper wall), the two gate guns from the side wall.
constexpr BossPartPlace kGateParts[] = {
    {Stage4PartKindUpperTurret, 0, 8, kAngleUp, 0, 1},
    {Stage4PartKindUpperTurret, -317, -96, 0, 1, kLowerWallIndex},
    {Stage4PartKindLowerTurret, 0, -8, kAngleDown, 0, 3},
    {Stage4PartKindLowerTurret, -317, 96, 0, 1, kUpperWallIndex},
    {Stage4PartKindUpperTurret, 0, 8, kAngleUp, 0, 5},
    {Stage4PartKindUpperTurret, 164, -96, 0, 1, kLowerWallIndex},
    {Stage4PartKindLowerTurret, 0, -8, kAngleDown, 0, 7},
    {Stage4PartKindLowerTurret, 164, 96, 0, 1, kUpperWallIndex},
    {Stage4PartKindUpperTurret, 0, 8, kAngleUp, 0, 9},
    {Stage4PartKindUpperTurret, 294, -96, 0, 1, kLowerWallIndex},
    {Stage4PartKindLowerTurret, 0, -8, kAngleDown, 0, 11},
    {Stage4PartKindLowerTurret, 294, 96, 0, 1, kUpperWallIndex},
    {Stage4PartKindGateGun, -40, -100, 384, 0, kSideWallIndex},
    {Stage4PartKindGateGun, -40, 100, 640, 1, kSideWallIndex},
    {Stage4PartKindGateWall, 920, 0, 0, 2},
    {Stage4PartKindGateWall, 460, -500, 0, 0},
    {Stage4PartKindGateWall, 460, 300, 0, 1},
};
constexpr short kGatePartCount = sizeof(kGateParts) / sizeof(kGateParts[0]);

constexpr double kGateShiftX = 79;
constexpr double kGateShiftY = 20;

// The screen's right edge at which the gate holds the scroll.
constexpr double kStopWorldX = 4080;
constexpr double kSwaySpeed = 0.5;
constexpr double kSwayAcceleration = 0.01;
constexpr int kBobStep = 2;
constexpr double kBobDepth = 20;
constexpr double kSettleStep = 0.4;

constexpr int kFirstLaserFrame = 800;
constexpr int kCoreTimeOutFrame = 5000;
constexpr short kGunPatternSteps = 8;

// Core.
enum GateCoreCommand : int16_t {
  kCoreLaserStart = 200,
  kCoreLaserSwitch = 140,
  kCoreIdle = 0,
  kCoreTimeOut = -1,
};
constexpr double kCoreHome = 880;
constexpr double kCoreOut = 944;
constexpr double kCoreSlideOut = 2;
constexpr double kCoreSlideHome = 1;

// Walls.
enum GateWall : int {
  kUpperWall = 0,
  kLowerWall = 1,
  kSideWall = 2,
  kSideWallOff = 3,
};
constexpr short kSwitchOff = 9999;
constexpr short kSwitchedOff = 10000;
constexpr double kWallsCalm = 200;
constexpr double kWallsFiring = 260;
constexpr short kWallHalfHeight = 80;

// Gun.
constexpr short kGunShotAt = 16;
constexpr short kGunLastCount = 24;
constexpr double kGunMuzzle = 22;
constexpr int kGunTurnStep = 8;
constexpr short kSteepAfterCycles = 20;
constexpr int kSteeper = 32;

// Bouncing ball.
constexpr short kBounceCooldown = 16;

LaserCycle GateCoreLaserCycle() {
  LaserCycle cycle{kCoreLaserStart,
                   kCoreLaserSwitch,
                   kCoreIdle,
                   Stage4BulletTypeLaserWarning,
                   Stage4BulletTypeLaserBeam,
                   Stage4BulletTypeLaserCharge,
                   Stage4BulletTypeLaserMuzzleRing,
                   SoundEffectEnemyShot8,
                   64,
                   0,
                   640,
                   0};
  cycle.linesSpawnAtAngleZero = true;
  return cycle;
}

void SetUpGate(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitKind = HitKindNone, .cullMarginX = 1040, .cullMarginY = 1040, .frame = -1});
  a.solid = 1;
  a.posX -= kGateShiftX;
  a.posY -= kGateShiftY;
  a.aux3 = a.posX;
  a.aux4 = a.posY;
  a.velX = a.velY = 0;
  a.aux1 = a.aux2 = 0;
  // The bob angle goes on from what the slot held.
  a.phase = 0;
  a.counter0 = 1;
  a.counter1 = 0;
  a.counter3 = 0;
  InitPart(a.parts1, kCoreIndex, Stage4PartKindGateLaserCore, kCoreHome, 0, kAngleLeft, 0);
  a.partCount1 = 1;
  PlaceBossParts(a.parts2, kGateParts, kGatePartCount);
  a.partCount2 = kGatePartCount;
}

void StopScrollAtGate(Actor& a, const ActorPart& sideWall) {
  if (ScreenToWorldX(640) >= kStopWorldX && a.aux1 == 0 && sideWall.command < kSwitchOff) {
    gScrollSpeedTarget = 0;
    a.counter3 = 1;
    a.velX = -kSwaySpeed;
    a.aux1 = kSwayAcceleration;
  }
}

// The side wall stops blocking, the guns blow up and the turret bases go
// with their guns.
void TakeDownDefences(Actor& a) {
  a.parts2[kSideWallIndex].command = kSwitchOff;
  a.parts2[kUpperGunIndex].state = ActorStateDestroyed;
  a.parts2[kLowerGunIndex].state = ActorStateDestroyed;
  for (short base : kTurretBases) a.parts2[base].state = ActorStateDying;
}

// The sway's speed runs as a triangle wave, 100 frames end to end; the bob
// dips up to 20 px twice per 512 frames.
void SwayAndBob(Actor& a) {
  if (a.counter3 > 0) {
    a.velX += a.aux1;
    if (a.velX > kSwaySpeed) {
      a.velX = kSwaySpeed;
      a.aux1 = -a.aux1;
    } else if (a.velX < -kSwaySpeed) {
      a.velX = -kSwaySpeed;
      a.aux1 = -a.aux1;
    }
  }
  a.heading = static_cast<int16_t>(WrapAngle(a.heading + kBobStep));
  a.aux2 = static_cast<int>(AbsoluteValue(RotateOffsetX(0, kBobDepth, 0, a.heading)));
}

// Once home, exactly, the scroll may go on.
void SettleHome(Actor& a) {
  a.aux2 = ApproachValue(a.aux2, kSettleStep, 0);
  a.posX = ApproachValue(a.posX, kSettleStep, a.aux3);
  if (a.aux2 == 0 && a.posX == a.aux3) gScrollSpeedTarget = 1;
  a.velX = 0;
}

void TriggerCore(const Actor& a, ActorPart& core) {
  const int fc = a.frameCounter;
  const short r = a.rankAtSpawn;
  if (core.command == kCoreIdle && fc % ScaleIntervalFlat(480, r) == ScaleIntervalFlat(160, r) &&
      fc > kFirstLaserFrame) {
    core.command = kCoreLaserStart;
  }
  if (core.command == kCoreIdle && fc > kCoreTimeOutFrame) core.command = kCoreTimeOut;
}

void TriggerGun(const Actor& a, ActorPart& gun) {
  if (a.counter0 % 4 == 0) return;
  gun.command = 1;
  gun.counter0 = static_cast<int16_t>(a.counter0);
  gun.counter1 = static_cast<int16_t>(a.counter1);
}

// Upper gun, then lower gun, once per cycle; pattern steps 4 and 8 are
// silent.
void TriggerGuns(Actor& a) {
  if (IsRankTiming(a, 100, 20)) TriggerGun(a, a.parts2[kUpperGunIndex]);
  if (IsRankTiming(a, 100, 70)) {
    TriggerGun(a, a.parts2[kLowerGunIndex]);
    if (++a.counter0 > kGunPatternSteps) a.counter0 = 1;
    ++a.counter1;
  }
}

void RunGate(Actor& a) {
  ActorPart& core = a.parts1[kCoreIndex];
  const ActorPart& sideWall = a.parts2[kSideWallIndex];
  a.posX += a.velX;
  a.posY = a.aux4 + a.aux2;
  StopScrollAtGate(a, sideWall);
  if (core.state >= ActorStateDestroyed && sideWall.command < kSwitchOff) TakeDownDefences(a);
  if (sideWall.command < kSwitchOff) {
    SwayAndBob(a);
  } else {
    SettleHome(a);
  }
  TriggerCore(a, core);
  TriggerGuns(a);
}

// ---- Core ----

void ResetBeam(ActorPart& core) {
  core.beamCutAge = 9999;
  core.beamLength = 0;
  core.beamLengthPrev = 0;
}

// Slides out, warns and fires while its command counts down from 200;
// slides home at 0; a time-out slides it out and destroys it.
void RunCore(Actor* pool, short slot, ActorPart* parts, short index) {
  static const LaserCycle kCoreLaser = GateCoreLaserCycle();
  ActorPart& core = parts[index];
  Actor& gate = pool[slot];
  if (core.command == kCoreLaserStart) ResetBeam(core);
  if (core.command > kCoreLaserSwitch) {
    core.offsetAlong = ApproachValue(core.offsetAlong, kCoreSlideOut, kCoreOut);
    if (core.offsetAlong >= kCoreOut) RunLaserStep(pool, slot, parts, index, kCoreLaser);
    gate.phase = 1;
  } else if (core.command > kCoreIdle) {
    core.offsetAlong = ApproachValue(core.offsetAlong, kCoreSlideOut, kCoreOut);
    RunLaserStep(pool, slot, parts, index, kCoreLaser);
  } else if (core.command == kCoreIdle) {
    core.offsetAlong = ApproachValue(core.offsetAlong, kCoreSlideHome, kCoreHome);
    core.beamFiring = 0;
    gate.phase = 0;
  } else {
    core.offsetAlong = ApproachValue(core.offsetAlong, kCoreSlideHome, kCoreOut);
    if (core.offsetAlong >= kCoreOut) core.state = ActorStateDestroyed;
    gate.phase = 0;
  }
}

void BlowUpCore(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& core = parts[index];
  PlacePartOnOwner(pool, slot, parts, index, 0);
  const double x = core.posX;
  const double y = core.posY;
  SpawnLargeExplosion(x, y, 1, -1);
  SpawnLargeExplosion(x + 80, y - 120, 1, -1);
  SpawnLargeExplosion(x + 80, y + 120, 1, -1);
  SpawnLargeExplosion(x + 160, y, 1, -1);
  core.state = ActorStateDying;
  core.beamFiring = 0;
}

// ---- Walls ----

void SetUpWall(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (p.variant == kSideWall) {
    SetUpPart(parts, index, {.drawMarginX = 100, .drawMarginY = 320, .frame = p.variant});
    SetPartSolidBox(parts, index, 40, 320);
  } else {
    SetUpPart(parts, index, {.drawMarginX = 480, .drawMarginY = 80, .frame = p.variant});
    SetPartSolidBox(parts, index, 440, kWallHalfHeight);
  }
}

// Closes to 200 px at 0.25 px per frame while the gate is calm, backs out
// to 260 px at 0.5 px per frame while the core fires. side: -1 above, +1
// below.
void CloseWall(ActorPart& p, const Actor& gate, double side) {
  if (gate.phase != 0) {
    if (p.frameCounter % 2 == 0) p.offsetAcross = ApproachValue(p.offsetAcross, 1, side * kWallsFiring);
  } else if (p.frameCounter % 4 == 0) {
    p.offsetAcross = ApproachValue(p.offsetAcross, 1, side * kWallsCalm);
  }
}

// The bounce limits come from the wall's place in the previous frame.
void RunWall(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& gate = pool[slot];
  if (p.command == kSwitchOff) {
    ++p.frame;
    p.command = kSwitchedOff;
    p.hitKind = HitKindNone;
  }
  if (p.frame == kUpperWall) {
    CloseWall(p, gate, -1);
    gStageWorkB[kStage4WorkBallTop] = static_cast<int>(p.posY) + kWallHalfHeight;
  } else if (p.frame == kLowerWall) {
    CloseWall(p, gate, 1);
    gStageWorkB[kStage4WorkBallBottom] = static_cast<int>(p.posY) - kWallHalfHeight;
  }
  SyncPartToOwner(pool, slot, parts, index, 1);
  MarkSolidPartsPresent();
}

// ---- Guns ----

// The aim of each pattern step: the upper gun sweeps 416, 384, 352 and
// back down-left, the lower one 672, 640, 608 and back up-left.
int GunTarget(const ActorPart& gun) {
  static const int kUpperAim[] = {416, 384, 352};
  static const int kLowerAim[] = {672, 640, 608};
  const int* aims = gun.variant == 0 ? kUpperAim : kLowerAim;
  int target = gun.angle;
  switch (gun.counter0) {
    case 1:
    case 7:
      target = aims[0];
      break;
    case 2:
    case 6:
      target = aims[1];
      break;
    case 3:
    case 5:
      target = aims[2];
      break;
    default:
      break;
  }
  if (gun.counter1 > kSteepAfterCycles) target += gun.variant == 0 ? -kSteeper : kSteeper;
  return target;
}

void RunGun(ActorPart& gun) {
  const int target = GunTarget(gun);
  if (gun.command > 0) {
    if (gun.command == kGunShotAt) {
      SpawnEnemyBulletFromTop(Stage4BulletTypeBouncing, gun.angle, ScaleBulletSpeed(4),
                              RotateOffsetX(gun.posX, kGunMuzzle, 0, gun.angle),
                              RotateOffsetY(gun.posY, kGunMuzzle, 0, gun.angle), 1);
    }
    if (++gun.command > kGunLastCount) gun.command = 0;
  }
  gun.angle = static_cast<int16_t>(TurnAngleTowardReverseTie(target, gun.angle, kGunTurnStep));
}

// ---- Bullets ----

void SetUpTrail(EnemyBullet& b) {
  b.drawMargin = 32;
  b.state = BulletStateFlying;
  b.hitRadius[0] = 4;
  b.rotates = 0;
  b.flashFrame = 99;
  b.animFrame = 0;
  b.collides = 0;
}

// Stays with the screen; harmless after frame 3, gone after frame 5.
void FlyTrail(EnemyBullet& b) {
  b.angle = 0;
  b.posX += gScrollStepX;
  b.posY += gScrollStepY;
  if (b.age % 2 == 0) ++b.animFrame;
  if (b.animFrame > 3) b.harmful = 0;
  if (b.animFrame > 5) b.state = BulletStateFree;
}

}  // namespace

void Stage4FortressGate(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpGate(slot);
  } else if (a.state == ActorStateActive) {
    RunGate(a);
  }
}

void Stage4GateLaserCorePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitPoints = 3500, .radius = 40, .circleX = -33,
               .hitKind = HitKindShootableHarmful, .drawMarginX = 20, .drawMarginY = 40});
  }
  if (p.state == ActorStateActive) {
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    if (p.state == ActorStateActive) RunCore(pool, slot, parts, index);
  }
  if (p.state == ActorStateDestroyed) {
    BlowUpCore(pool, slot, parts, index);
  } else if (p.state == ActorStateDying) {
    PlacePartOnOwner(pool, slot, parts, index, 0);
    p.state = ActorStateFree;
    p.beamFiring = 0;
    pool[slot].phase = 0;
  }
}

void Stage4GateWallPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpWall(parts, index);
  if (p.state == ActorStateActive) RunWall(pool, slot, parts, index);
}

// Cannot be damaged, but absorbs shots and kills on contact.
void Stage4GateGunPart(Actor*, short, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 10, .hitKind = HitKindShootableHarmful, .drawMarginX = 20,
               .drawMarginY = 20});
    p.maxHitPoints = p.scoreValue = 0;
  }
  if (p.state == ActorStateActive) {
    if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return;
    if (p.frame == 0) RunGun(p);
  }
  if (p.state >= ActorStateDestroyed) {
    p.state = ActorStateFree;
    SpawnSmallExplosion(p.posX, p.posY, 1, -1);
  }
}

// Flies through terrain and bounces off the walls' inner edges, at most
// once every 16 frames, leaving a trail.
void Stage4BouncingBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  if (!MoveBouncingShot(slot)) return;
  if (b.state == BulletStateFlying && b.age % 2 == 0) {
    SpawnEnemyBulletFromTop(Stage4BulletTypeBounceTrail, b.angle, 0, b.posX, b.posY, 1);
  }
  const bool outside = b.posY <= gStageWorkB[kStage4WorkBallTop] ||
                       b.posY >= gStageWorkB[kStage4WorkBallBottom];
  TurnBackOutsideBand(b, outside, kAngleRight, kBounceCooldown);
  b.angle = 0;
}

void Stage4BounceTrailBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  if (b.state == BulletStateSpawned) {
    SetUpTrail(b);
    if (IsFarOffView(b)) {
      b.state = BulletStateFree;
      return;
    }
  }
  if (b.state == BulletStateFlying) {
    FlyTrail(b);
  } else if (b.state >= BulletStateVanishing) {
    b.state = BulletStateFree;
  }
}
