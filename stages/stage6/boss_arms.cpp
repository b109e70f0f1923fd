// The stage-6 boss's crusher arms with the guns and turrets they carry, and
// the flame cannon in the body's mouth; the guns' braking aimed shot and
// the cannon's growing flame.
//
// Crusher arm: command above 0 moves it in; counter1 1 once it has slammed
// into place (its guns and turrets wait 80 frames more). Arm gun and flame
// cannon: blend 257 (dark) to 511 (full glow); command above 0 glows up and
// fires; the cannon's counter1 counts its firing frames. Turret: command
// counts its burst; aux1 the next bullet's speed.
//
// Braking aimed shot: work0 0 braking, 1 waiting (work1 counts to 80),
// 2 aimed and speeding up. Growing flame: aux1 the speed it flies at once
// grown; scale its size in percent.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "engine/terrain.h"
#include "stages/common/part_steps.h"
#include "stages/stage6/boss.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"

namespace {

// ---- Crusher arm ----------------------------------------------------------

constexpr double kArmInPlaceAlong = -211;
constexpr double kArmInPlaceAcross = 100;
constexpr double kArmSlideStep = 2;
constexpr int kArmSlamShake = 8;
constexpr int kArmBreakFrames = 80;

constexpr short kUpperArmVariant = 0;

// -1 for the upper arm, +1 for the lower.
double ArmSide(const ActorPart& arm) { return arm.variant == kUpperArmVariant ? -1 : 1; }

// The upper arm's circles reach up, the lower's down.
constexpr HitCircle kArmCircles[6] = {{53, -297, 114}, {68, -197, 141}, {68, -62, 141},
                                      {58, 16, 132},   {212, 133, 248}, {333, 412, 230}};

void SlideArmIn(ActorPart& arm) {
  if (arm.command <= 0 || arm.counter1 != 0) return;
  const double across = ArmSide(arm) * kArmInPlaceAcross;
  arm.offsetAlong = ApproachValue(arm.offsetAlong, kArmSlideStep, kArmInPlaceAlong);
  arm.offsetAcross = ApproachValue(arm.offsetAcross, kArmSlideStep, across);
  if (arm.offsetAlong == kArmInPlaceAlong && arm.offsetAcross == across) {
    arm.counter1 = kStage6CrusherArmInPlace;
    StartScreenShake(kArmSlamShake);
    RequestSoundEffect(SoundEffectStageSlot5);
  }
}

struct ArmBlast {
  int period, at;
  double along, across;  // across for the lower arm
};

constexpr ArmBlast kArmBlasts[3] = {{12, 0, 253, 22}, {12, 4, 135, 102}, {24, 8, 0, 86}};

// Free of the body, the arm bursts along its length and sinks away.
void BreakArm(ActorPart& arm) {
  const double side = ArmSide(arm);
  for (const ArmBlast& blast : kArmBlasts) {
    if (arm.frameCounter % blast.period != blast.at) continue;
    SpawnLargeExplosion(RotateOffsetX(arm.posX, blast.along, side * blast.across, arm.angle),
                        RotateOffsetY(arm.posY, blast.along, side * blast.across, arm.angle), 1, -1);
  }
  const bool hard = GetDifficulty() >= DifficultyHard;
  arm.posX += 1;
  arm.posY += side * (hard ? 2 : 1);
  if (arm.frameCounter > kArmBreakFrames) arm.state = ActorStateFree;
}

// ---- Glowing guns ---------------------------------------------------------

constexpr int16_t kGlowDark = 257;
constexpr int16_t kGlowStep = 4;
constexpr int16_t kGlowFull = 510;

void FadeGlow(ActorPart& p) {
  p.blend = static_cast<int16_t>(p.blend - kGlowStep);
  if (p.blend <= 256) p.blend = kGlowDark;
}

// True once the glow is full (it then stays at full).
bool GlowUp(ActorPart& p) {
  if (p.blend <= kGlowFull) p.blend = static_cast<int16_t>(p.blend + kGlowStep);
  if (p.blend <= kGlowFull) return false;
  p.blend = kAdditiveFullBlend;
  return true;
}

// Guns and turrets on a crusher arm: their count stands at 0 until the arm
// is in place, and 80 frames on they start firing on two beats of their
// period.
constexpr int kArmWeaponDelay = 80;

struct ArmBeats {
  short period;
  short at[2];
};

void TriggerOnArmBeats(ActorPart& p, const ActorPart& arm, const ArmBeats& beats, short rank) {
  if (arm.counter1 != kStage6CrusherArmInPlace) p.frameCounter = 0;
  if (p.frameCounter <= kArmWeaponDelay) return;
  for (short at : beats.at) {
    if (IsOnBeat(p.frameCounter, ScaleIntervalByHalfRank, beats.period, at, rank)) p.command = 1;
  }
}

bool IsEvenVariant(const ActorPart& p) { return p.variant % 2 == 0; }
// Variants 0 and 1 sit on the upper arm, 2 and 3 on the lower.
bool IsOnUpperArm(const ActorPart& p) { return p.variant < 2; }

constexpr ArmBeats kGunBeatsEven = {360, {200, 320}};
constexpr ArmBeats kGunBeatsOdd = {360, {230, 350}};
constexpr double kBrakingAimSpeed = 2.4;

constexpr ArmBeats kTurretBeatsEven = {270, {0, 90}};
constexpr ArmBeats kTurretBeatsOdd = {270, {30, 120}};
constexpr double kTurretFirstSpeed = 3.2;
constexpr double kTurretSpeedStep = 0.8;
constexpr double kTurretLastSpeed = 1.6;
constexpr double kTurretMuzzle = 15;
constexpr int kTurretTurn = 4;
constexpr int kTurretFireEvery = 4;

// An upper turret keeps from right round through down to a little above
// left; a lower one from a little below left round through up to right.
constexpr int kUpperTurretArcFrom = 0;
constexpr int kUpperTurretArcTo = 640;
constexpr int kLowerTurretArcFrom = 384;
constexpr int kLowerTurretArcTo = 0;

// After turning, an angle past the arc's end is put on the nearer end.
int16_t KeepTurretInArc(const ActorPart& turret, int angle) {
  if (IsOnUpperArm(turret)) {
    if (angle > kUpperTurretArcTo && angle < kAngleUp) return kUpperTurretArcTo;
    if (angle >= kAngleUp) return kAngleRight;
  } else {
    if (angle > kAngleDown && angle < kLowerTurretArcFrom) return kLowerTurretArcFrom;
    if (angle <= kAngleDown) return kAngleRight;
  }
  return static_cast<int16_t>(angle);
}

// ---- Flame cannon ---------------------------------------------------------

constexpr int kFlameEvery = 12;
constexpr int kFlameVolleyEnd = 24;
constexpr double kFlameSpeed = 10.8;

}  // namespace

void Stage6BossCrusherArmPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 350, .drawMarginY = 100, .frame = p.variant});
    SetPartCircles(parts, index, kArmCircles, 6, p.variant == kUpperArmVariant);
  }
  if (p.state == ActorStateActive) {
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    SlideArmIn(p);
  }
  if (p.state == ActorStateDestroyed) {
    p.frameCounter = 0;
    p.state = ActorStateDying;
  }
  if (p.state == ActorStateDying) BreakArm(p);
}

void Stage6BossArmGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPart(parts, index, {.drawMarginX = 96, .drawMarginY = 24});
  if (p.state != ActorStateActive) return;
  TriggerOnArmBeats(p, parts[p.linkedPart], IsEvenVariant(p) ? kGunBeatsEven : kGunBeatsOdd,
                    pool[slot].rankAtSpawn);
  if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return;
  if (p.command <= 0) {
    FadeGlow(p);
  } else if (GlowUp(p)) {
    SpawnEnemyBullet(Stage6BulletTypeBrakingAim, IsOnUpperArm(p) ? kAngleDown : kAngleUp, kBrakingAimSpeed,
                     p.posX, p.posY, 1);
    p.command = 0;
  }
  if (p.state > ActorStateActive) p.state = ActorStateFree;
}

// Three flames 12 frames apart once the glow is full; silenced whenever the
// main core is shut or not active.
void Stage6BossFlameCannonPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPart(parts, index, {.drawMarginX = 128, .drawMarginY = 96});
  if (p.state != ActorStateActive) return;
  const ActorPart& core = pool[slot].parts1[kStage6BossMainCore];
  if (core.hitKind != HitKindShootableHarmful || core.state != ActorStateActive) {
    p.command = 0;
    p.counter1 = 0;
  }
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  if (p.command <= 0) {
    p.counter1 = 0;
    FadeGlow(p);
  } else if (GlowUp(p)) {
    if (p.counter1 % kFlameEvery == 0) {
      SpawnEnemyBullet(Stage6BulletTypeGrowingFlame, kAngleLeft, ScaleBulletSpeed(kFlameSpeed), p.posX, p.posY,
                       0);
    }
    p.counter1 = static_cast<int16_t>(p.counter1 + 1);
    if (p.counter1 > kFlameVolleyEnd) p.command = 0;
  }
  if (p.state > ActorStateActive) p.state = ActorStateFree;
}

// Bursts of three pointed shots, each slower than the one before.
void Stage6BossArmTurretPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 11, .hitKind = HitKindShootableHarmful, .drawMarginX = 20, .drawMarginY = 20});
  }
  if (p.state != ActorStateActive) return;
  if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return;
  const int seen = AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY);
  const int aim = IsOnUpperArm(p) ? ClampAngleToArc(seen, kUpperTurretArcFrom, kUpperTurretArcTo, boss.angle)
                                  : ClampAngleToArc(seen, kLowerTurretArcFrom, kLowerTurretArcTo, boss.angle);
  TriggerOnArmBeats(p, parts[p.linkedPart], IsEvenVariant(p) ? kTurretBeatsEven : kTurretBeatsOdd,
                    boss.rankAtSpawn);
  if (p.command < 1) {
    p.aux1 = kTurretFirstSpeed;
    p.angle = KeepTurretInArc(p, TurnAngleTowardReverseTie(aim, p.angle, kTurretTurn));
  } else {
    if (p.command % kTurretFireEvery == 0) {
      const int angle = WrapAngle(p.angle);
      SpawnEnemyBullet(BulletTypePointed, angle, ScaleBulletSpeed(p.aux1),
                       RotateOffsetX(p.posX, kTurretMuzzle, 0, angle), RotateOffsetY(p.posY, kTurretMuzzle, 0, angle),
                       1);
      p.aux1 -= kTurretSpeedStep;
    }
    p.command = static_cast<int16_t>(p.command + 1);
    if (p.aux1 < kTurretLastSpeed) p.command = 0;
  }
  if (p.state >= ActorStateDestroyed) {
    const int angle = RuntimeRandom() % 1024;
    SpawnEffect(EffectTypeExplosionMedium, p.posX, p.posY, angle, 0, 0);
    p.state = ActorStateFree;
  }
}

// ---- Bullets ----------------------------------------------------------------

namespace {

constexpr int16_t kBrakingAimMargin = 64;
constexpr int16_t kNoMuzzleFlash = 99;
constexpr int16_t kFadeInStep = 16;
constexpr int16_t kFullAlpha = 255;
constexpr double kBrakeStep = 0.4;
constexpr int16_t kBrakingWait = 80;
constexpr double kAimedSpeed = 2.4;
constexpr double kAimedAcceleration = 0.2;

enum BrakingAimStage : int16_t { BrakingAimBraking = 0, BrakingAimWaiting = 1, BrakingAimAimed = 2 };

// Its four hit points lie along x whatever its heading.
constexpr int16_t kBrakingAimRadii[4] = {7, 8, 8, 7};
constexpr double kBrakingAimAlong[4] = {-21, -7, 7, 21};

void SetUpBrakingAim(EnemyBullet& b) {
  b.cullMargin = b.drawMargin = kBrakingAimMargin;
  b.state = BulletStateFlying;
  for (int i = 0; i < 4; ++i) {
    b.hitRadius[i] = kBrakingAimRadii[i];
    b.pointOffsetX[i] = kBrakingAimAlong[i];
    b.pointOffsetY[i] = 0;
  }
  b.rotates = 1;
  b.blend = 1;
  b.alpha = 0;
  b.harmful = 0;
  b.velX = b.velY = 0;
  b.work0 = b.work1 = 0;
  b.animFrame = 1;
  RequestSoundEffect(SoundEffectStageSlot3);
  b.flashFrame = kNoMuzzleFlash;
  b.heading = b.angle;
}

// Frames 0 to 3, one step every third frame of age.
void StepFrames0To3(EnemyBullet& b) {
  if (b.age % 3 == 0) b.animFrame = static_cast<int16_t>(b.animFrame + 1);
  if (b.animFrame > 3) b.animFrame = 0;
}

// Harmless while it fades in; brakes to a halt, waits, then turns on the
// player and speeds up. It passes through walls.
void FlyBrakingAim(EnemyBullet& b) {
  b.angle = 0;
  if (b.alpha < kFullAlpha) b.alpha = static_cast<int16_t>(b.alpha + kFadeInStep);
  if (b.alpha >= kFullAlpha) {
    b.alpha = kFullAlpha;
    b.harmful = 1;
  }
  if (b.work0 == BrakingAimBraking) {
    b.speed = ApproachValue(b.speed, kBrakeStep, 0);
    if (b.speed == 0) b.work0 = BrakingAimWaiting;
  }
  if (b.work0 == BrakingAimWaiting) {
    b.work1 = static_cast<int16_t>(b.work1 + 1);
    if (b.work1 == kBrakingWait) {
      b.work0 = BrakingAimAimed;
      b.heading = static_cast<int16_t>(AngleToPoint(b.posX, b.posY, gPlayerX, gPlayerY));
    }
  }
  if (b.work0 == BrakingAimAimed) b.speed = ApproachValue(b.speed, kAimedAcceleration, kAimedSpeed);
  SetVelocity(b, b.heading, b.speed);
  MoveWithScreen(b);
  StepFrames0To3(b);
}

void VanishBrakingAim(EnemyBullet& b) {
  if (b.animFrame < 4) b.animFrame = 4;
  if (b.age % 3 == 0) b.animFrame = static_cast<int16_t>(b.animFrame + 1);
  if (b.animFrame > 7) b.state = BulletStateFree;
}

constexpr int16_t kFlameMargin = 160;
constexpr int kFlameSpawnCull = 64;
constexpr int16_t kFlameFirstScale = 10;
constexpr int16_t kFlameGrowth = 15;
constexpr int16_t kFlameFullScale = 150;
constexpr int16_t kFlameShrink = 5;
constexpr int16_t kFlameRadiusPerScale = 20;  // per 100 percent

void SetFlameRadius(EnemyBullet& b) {
  b.hitRadius[0] = static_cast<int16_t>(b.scale * kFlameRadiusPerScale / 100);
}

// True when it was set up far off the view and freed.
bool SetUpGrowingFlame(EnemyBullet& b) {
  b.cullMargin = b.drawMargin = kFlameMargin;
  b.state = BulletStateFlying;
  b.hitRadius[0] = 20;
  b.rotates = 1;
  b.heading = b.angle;
  b.angle = 0;
  b.aux1 = b.speed;
  b.speed = 0;
  b.velX = b.velY = 0;
  b.flashFrame = kNoMuzzleFlash;
  b.blend = 1;
  b.alpha = kFullAlpha;
  b.scale = kFlameFirstScale;
  RequestSoundEffect(SoundEffectEnemyShot9);
  if (!IsOffView(b.posX, b.posY, kFlameSpawnCull, 0)) return false;
  b.state = BulletStateFree;
  return true;
}

// It stands while it grows to full size, then flies; a wall stops it, and
// it shrinks away where it struck.
void FlyGrowingFlame(EnemyBullet& b) {
  if (HitsWallMovingWithScreen(b)) b.state = BulletStateVanishing;
  SetVelocity(b, b.heading, b.speed);
  MoveWithScreen(b);
  StepFrames0To3(b);
  b.scale = static_cast<int16_t>(b.scale + kFlameGrowth);
  if (b.scale > kFlameFullScale) {
    b.speed = b.aux1;
    b.scale = kFlameFullScale;
  }
  SetFlameRadius(b);
  b.angle = 0;
}

void VanishGrowingFlame(EnemyBullet& b) {
  StepFrames0To3(b);
  b.scale = static_cast<int16_t>(b.scale - kFlameShrink);
  if (b.scale <= 0) {
    b.scale = 0;
    b.state = BulletStateFree;
  }
}

}  // namespace

void Stage6BrakingAimBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  if (b.state == BulletStateSpawned) SetUpBrakingAim(b);
  if (b.state == BulletStateFlying) FlyBrakingAim(b);
  if (b.state == BulletStateVanishing) VanishBrakingAim(b);
}

void Stage6GrowingFlameBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  if (b.state == BulletStateSpawned && SetUpGrowingFlame(b)) return;
  if (b.state == BulletStateFlying) FlyGrowingFlame(b);
  if (b.state == BulletStateVanishing) VanishGrowingFlame(b);
}
