// Stage 6's big walker: an invisible body on three pairs of stomping legs
// that paces across the screen, holds the scroll at world x 13120 and
// fights with two leg laser cannons (shots, and a downward sweep during
// which it stands and drops foot shots that bounce between the cannons)
// and two gun barrels. Its one target is the core; when that falls the
// walker freezes in explosions, falls, and its landing clears the bullets
// and sends the scroll on at 1.5. Its two rear leg pairs are drawn a second
// time from a pool-D copy that the walker poses every frame.
//
// Walker: speed its signed walking speed; phase 0 walking left, 1 right;
// counter0 1 from the turn to the right until the sweep starts; counter1
// the frames left of a turn's delay; drawOffsetY the bob (legs and arms
// copy it); footHeight 247 standing, -32 while dying; airFrames 1 from the
// destruction until the landing; frameCounter from the destruction on is
// the death's clock.
// Legs (kind 15): variant the role (0-5 front pair, 6-11 rear pairs,
// 12-13 toes); command, counter0 and counter1 are the stomping-leg
// routine's step timer and bends.
// Hull, eye and core (kind 16): command the core's time-out (0, or
// counting up from 1).
// Laser arms (kind 17): variant % 3 says upper arm, lower arm or cannon;
// a cannon's command is its laser count (120 down: a shot; -320 up: the
// sweep).
// Guns (kind 18): a barrel's command 1 starts a burst of four (counting
// up, counter1 the shots fired), -1 asks for one slow shot.
// Rear-leg copy (pool D) and its parts (kind 30): posed by the walker.
// Foot shot: work0 the turn lock, 16 after a turn.
#include "core/game_state.h"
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
#include "engine/terrain.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/bullet_steps.h"
#include "stages/common/part_steps.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"

namespace {

constexpr double kStandHeight = 247;
constexpr double kWreckHeight = -32;  // the wreck settles this far into the floor
constexpr double kSpawnShift = 350;

// Scroll: crawl until the view's right edge reaches the yard, then hold;
// on again, faster, once the wreck has landed.
constexpr double kHoldScrollRight = 13120;
constexpr double kApproachScroll = 0.5;
constexpr double kScrollAfterLanding = 1.5;

// Pacing: it turns once its centre is 160 px beyond a screen edge, keeps
// its speed through the turn's delay, then changes it by 0.2 a frame.
constexpr double kTopSpeed = 1.6;
constexpr double kSpeedStep = 0.2;
constexpr short kTurnDelay = 80;
constexpr double kTurnLeftScreenX = 800;
constexpr double kTurnRightScreenX = -160;
constexpr double kSweepScreenX = 360;
enum WalkerPhase : int16_t { kWalkingLeft = 0, kWalkingRight = 1 };

// Laser counts of the cannons.
constexpr short kShotStart = 120;
constexpr short kSweepStart = -320;
constexpr short kSweepBeamFrom = -270;
constexpr short kFootShotsUntil = -115;
constexpr int kFootShotEvery = 24;
constexpr double kFootShotSpeed = 7;  // not rank-scaled
constexpr double kFootShotSide = 51;
constexpr double kFootShotBelow = 39;
constexpr short kFootShotTurnLock = 16;

// The core's time-out starts after frame 5600 of the walker.
constexpr int kWalkerTimeOutStart = 5601;
constexpr int kFreezeFrames = 80;
constexpr double kGoneScreenX = -380;

// parts2 entries the walker and the parts read.
constexpr short kFrontLeftThigh = 0;
constexpr short kFrontLeftFoot = 2;
constexpr short kFrontRightFoot = 5;
constexpr short kLeftCannon = 8;
constexpr short kRightCannon = 11;
constexpr short kLeftBarrel = 13;
constexpr short kRightBarrel = 15;
constexpr short kHull = 16;
constexpr short kCore = 18;

// Leg variants: 0-5 the front pair, 6-11 the rear pairs (as the stomping-leg
// routine counts them: thighs, shins, feet, odd ones the right leg), then
// the front toes.
constexpr int16_t kLeftToe = 12;
constexpr int16_t kRightToe = 13;
enum LegRole : int { kThigh = 0, kShin = 1, kFoot = 2 };
LegRole RoleOf(int16_t variant) { return static_cast<LegRole>((variant % 6) / 2); }
bool IsToe(int16_t variant) { return variant >= kLeftToe; }

// Core-part variants (their frames too).
constexpr int16_t kCoreVariant = 0;
constexpr int16_t kHullVariant = 6;
constexpr int16_t kEyeVariant = 8;
constexpr int kFirstPlainFrame = 6;  // frames from here on cannot be hit
constexpr int kCoreGoneFrame = -1;
constexpr int kHullWreckFrame = 7;

// Laser-arm frames (variant % 3).
enum ArmPiece : int { kUpperArm = 0, kLowerArm = 1, kCannon = 2 };
constexpr double kCannonMuzzle = 132;

constexpr HitCircle kBodyCircles[] = {{40, -35, -17}, {30, -43, 13}, {40, 35, -17}, {30, 43, 13}};

// The two rear leg pairs, a third of a stride apart.
constexpr BossPartPlace kRearLegs[] = {
    {Stage6PartKindBigWalkerLeg, -82, 1, 597, 6, -1}, {Stage6PartKindBigWalkerLeg, 120, 0, 597, 8, 0},
    {Stage6PartKindBigWalkerLeg, 120, 0, 597, 10, 1}, {Stage6PartKindBigWalkerLeg, 82, 1, 597, 7, -1},
    {Stage6PartKindBigWalkerLeg, 120, 0, 597, 9, 3},  {Stage6PartKindBigWalkerLeg, 120, 0, 597, 11, 4},
    {Stage6PartKindBigWalkerLeg, -82, 1, 938, 6, -1}, {Stage6PartKindBigWalkerLeg, 120, 0, 938, 8, 6},
    {Stage6PartKindBigWalkerLeg, 120, 0, 938, 10, 7}, {Stage6PartKindBigWalkerLeg, 82, 1, 938, 7, -1},
    {Stage6PartKindBigWalkerLeg, 120, 0, 938, 9, 9},  {Stage6PartKindBigWalkerLeg, 120, 0, 938, 11, 10},
};
constexpr short kRearLegCount = sizeof(kRearLegs) / sizeof(kRearLegs[0]);

// The eye aims from just before the core: it reads the core as its next
// entry.
constexpr BossPartPlace kFrontParts[] = {
    {Stage6PartKindBigWalkerLeg, -82, 1, 256, 0, -1},
    {Stage6PartKindBigWalkerLeg, 120, 0, 256, 2, 0},
    {Stage6PartKindBigWalkerLeg, 120, 0, 256, 4, 1},
    {Stage6PartKindBigWalkerLeg, 82, 1, 256, 1, -1},
    {Stage6PartKindBigWalkerLeg, 120, 0, 256, 3, 3},
    {Stage6PartKindBigWalkerLeg, 120, 0, 256, 5, 4},
    {Stage6PartKindBigWalkerLaser, -41, -36, 704, 0, -1},
    {Stage6PartKindBigWalkerLaser, 90, 0, 512, 1, 6},
    {Stage6PartKindBigWalkerLaser, 99, 0, 256, 2, 7},
    {Stage6PartKindBigWalkerLaser, 41, -36, 832, 3, -1},
    {Stage6PartKindBigWalkerLaser, 90, 0, 0, 4, 9},
    {Stage6PartKindBigWalkerLaser, 99, 0, 256, 5, 10},
    {Stage6PartKindBigWalkerGun, -82, 2, 576, 2, -1},
    {Stage6PartKindBigWalkerGun, 42, 0, 256, 3, 12},
    {Stage6PartKindBigWalkerGun, 82, 2, 960, 0, -1},
    {Stage6PartKindBigWalkerGun, 42, 0, 256, 1, 14},
    {Stage6PartKindBigWalkerCore, 0, 0, 0, kHullVariant, -1},
    {Stage6PartKindBigWalkerCore, 0, 54, 0, kEyeVariant, -1},
    {Stage6PartKindBigWalkerCore, 0, 58, 0, kCoreVariant, -1},
    {Stage6PartKindBigWalkerLeg, 0, 0, 256, kLeftToe, 2},
    {Stage6PartKindBigWalkerLeg, 0, 0, 256, kRightToe, 5},
};
constexpr short kFrontPartCount = sizeof(kFrontParts) / sizeof(kFrontParts[0]);

// The shot counts down from 120 (beam from 70); the sweep is the same laser
// counting up from -320 (beam from -270).
const LaserCycle kShotCycle = CommonLaserCycle(kCannonMuzzle, 0);
LaserCycle MakeSweepCycle() {
  LaserCycle c = kShotCycle;
  c.start = kSweepStart;
  c.switchValue = kSweepBeamFrom;
  return c;
}
const LaserCycle kSweepCycle = MakeSweepCycle();

// The pool-D slot of the rear-leg copy, or -1 when there is none (the
// entry is 99 when pool D was full at the set-up).
short RearLegsSlot() {
  const int slot = gStageWorkA[kStage6WorkRearLegsSlot] - kStage6RearLegsShown;
  return slot >= 0 && slot < kPoolDCount ? static_cast<short>(slot) : -1;
}

void PoseRearLegs(const Actor& a) {
  const short slot = RearLegsSlot();
  if (slot < 0) return;
  Actor& copy = gActorPoolD[slot];
  copy.posX = a.posX;
  copy.posY = a.posY;
  for (short i = 0; i < a.partCount1 && i < kParts1Count; ++i) {
    const ActorPart& from = a.parts1[i];
    ActorPart& to = copy.parts1[i];
    to.baseAngle = from.baseAngle;
    to.angle = from.angle;
    to.facingSign = from.facingSign;
    to.posX = from.posX;
    to.posY = from.posY;
    to.drawOffsetY = from.drawOffsetY;
  }
}

void ClearCannonLines() {
  gStageWorkA[kStage6WorkLeftCannonX] = 0;
  gStageWorkA[kStage6WorkRightCannonX] = 0;
}

void SetUpWalker(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.scores = false, .cullMarginX = 8000, .cullMarginY = 600, .frame = -1,
             .keepsFrameCounter = true});
  SetActorCircles(gActorPoolA, slot, kBodyCircles, 4);
  a.angle = 0;
  a.facing = 0;
  a.velX = a.velY = 0;
  a.speed = 1;
  a.airFrames = 0;
  a.heading = 0;
  a.phase = kWalkingLeft;
  a.counter0 = a.counter1 = a.counter2 = a.counter3 = 0;
  a.aux1 = a.aux2 = 0;
  a.footHeight = kStandHeight;
  a.posX += kSpawnShift;
  StandOnFloor(a.posX, a.posY, kStandHeight);
  PlaceBossParts(a.parts1, kRearLegs, kRearLegCount);
  a.partCount1 = kRearLegCount;
  PlaceBossParts(a.parts2, kFrontParts, kFrontPartCount);
  a.partCount2 = kFrontPartCount;
  ClearCannonLines();
  if (gStageWorkA[kStage6WorkRearLegsSlot] == 0) {
    // -1 (pool D full) leaves 99: no copy, and pool D stays still.
    gStageWorkA[kStage6WorkRearLegsSlot] = static_cast<int16_t>(
        SpawnActorD(0, 0, Stage6PoolDTypeBigWalkerRearLegs, 0, -1) + kStage6RearLegsShown);
  }
}

void SetCannons(Actor& a, short count) {
  a.parts2[kLeftCannon].command = count;
  a.parts2[kRightCannon].command = count;
}

void Pace(Actor& a, short n) {
  if (a.counter1 > 0) {
    --a.counter1;
    return;
  }
  const bool standing = n < 0;
  if (a.phase == kWalkingLeft) {
    a.speed = ApproachValue(a.speed, kSpeedStep, standing ? 0 : -kTopSpeed);
    if (a.posX < ScreenToWorldX(kTurnRightScreenX)) {
      a.phase = kWalkingRight;
      a.counter1 = kTurnDelay;
      a.counter0 = 1;
    }
  } else {
    a.speed = ApproachValue(a.speed, kSpeedStep, standing ? 0 : kTopSpeed);
    if (a.posX > ScreenToWorldX(kTurnLeftScreenX)) {
      a.phase = kWalkingLeft;
      a.counter1 = kTurnDelay;
      a.counter0 = 0;
    }
  }
}

void DropFootShots(const Actor& a) {
  const double y = a.posY + kFootShotBelow + a.drawOffsetY;
  SpawnEnemyBullet(Stage6BulletTypeFootShot, 420 + 12 * gDifficulty, kFootShotSpeed,
                   a.posX - kFootShotSide, y, 1);
  SpawnEnemyBullet(Stage6BulletTypeFootShot, 92 - 12 * gDifficulty, kFootShotSpeed,
                   a.posX + kFootShotSide, y, 1);
}

void Fight(short slot) {
  Actor& a = gActorPoolA[slot];
  ActorPart& leftCannon = a.parts2[kLeftCannon];
  gScrollSpeedTarget = ScreenToWorldX(640) < kHoldScrollRight ? kApproachScroll : 0;
  Pace(a, leftCannon.command);
  // The sweep comes once per walk to the right, when no laser runs.
  if (leftCannon.command == 0 && a.counter0 > 0 && a.posX > ScreenToWorldX(kSweepScreenX)) {
    SetCannons(a, kSweepStart);
    a.counter0 = 0;
  }
  if (leftCannon.command >= kSweepBeamFrom && leftCannon.command <= kFootShotsUntil &&
      a.frameCounter % kFootShotEvery == 0) {
    DropFootShots(a);
  }
  if (IsRankTiming(a, 90, 30) &&
      (GetDifficulty() > 1 || (a.parts2[kFrontLeftFoot].posX < gPlayerX &&
                               gPlayerX < a.parts2[kFrontRightFoot].posX))) {
    // While the sweep runs, one slow shot instead of a burst.
    const short gunCommand = leftCannon.command >= 0 ? 1 : -1;
    a.parts2[kLeftBarrel].command = gunCommand;
    a.parts2[kRightBarrel].command = gunCommand;
  }
  if (leftCannon.command == 0 &&
      a.frameCounter % ScaleIntervalFlat(210, a.rankAtSpawn) ==
          ScaleIntervalByRank(120, a.rankAtSpawn)) {
    SetCannons(a, kShotStart);
  }
  const int stride = WrapAngle(a.parts2[kFrontLeftThigh].baseAngle);
  a.drawOffsetY = static_cast<int16_t>(static_cast<int>(AbsoluteValue(16 * gCosineTable[stride])) - 4);
  WalkOnFloor(gActorPoolA, slot, 0);
  if (a.parts2[kCore].state >= ActorStateDestroyed) {
    a.parts2[kHull].state = ActorStateDestroyed;
    a.state = ActorStateDestroyed;
  }
  StartCoreTimeOut(a, a.parts2[kCore], kWalkerTimeOutStart);
}

void ShootDown(Actor& a) {
  SpawnLargeExplosion(a.posX, a.posY, 1, -1);
  a.footHeight = kWreckHeight;
  a.velY = 0;
  a.state = ActorStateDying;
  a.airFrames = 1;
  a.frameCounter = 0;
  a.posY += 4;
  ClearCannonLines();
  RequestSoundEffect(SoundEffectRobotDown);
}

void Land(const Actor& a) {
  BlastBossApart(a);
  const short copy = RearLegsSlot();
  if (copy >= 0) gActorPoolD[copy].state = ActorStateDestroyed;
  gScrollSpeedTarget = kScrollAfterLanding;
}

// Frozen in explosions, then down to the floor.
void Fall(short slot) {
  Actor& a = gActorPoolA[slot];
  const short airFramesBefore = a.airFrames;
  if (a.frameCounter > kFreezeFrames) StepWithGravity(gActorPoolA, slot, 0, 0);
  if (airFramesBefore > 0 && a.airFrames == 0) {
    Land(a);
  } else if (a.airFrames > 0 && a.frameCounter % 8 == 0) {
    SpawnMediumExplosionInBox(a.posX, a.posY, 128, 128);
  }
  if (WorldToScreenX(a.posX) < kGoneScreenX) a.state = ActorStateFree;
}

// Legs.

constexpr HitCircle kThighShinCircles[] = {{16, 6, 0}, {16, 36, 0}, {16, 66, 0}};
constexpr HitCircle kFootCircles[] = {{26, 25, 9},   {20, 72, 8},   {16, 108, 8},
                                      {14, 137, 7}, {12, 163, 7}, {11, 187, 6}};
constexpr HitCircle kToeCircles[] = {{10, 207, 4}, {9, 226, 0}, {8, 242, 0}};

void SetUpLeg(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const bool rear = p.variant >= 6 && !IsToe(p.variant);
  SetUpPart(parts, index,
            {.hitKind = rear ? HitKindNone : HitKindShootableHarmful, .drawMarginX = 256,
             .drawMarginY = 256, .frame = p.variant});
  p.maxHitPoints = 0;
  // The right leg's feet and toe are the left's, mirrored across.
  const bool mirrored = p.variant % 2 != 0;
  if (IsToe(p.variant)) {
    SetPartCircles(parts, index, kToeCircles, 3, mirrored);
  } else if (!rear && RoleOf(p.variant) == kFoot) {
    SetPartCircles(parts, index, kFootCircles, 6, mirrored);
  } else if (!rear) {
    SetPartCircles(parts, index, kThighShinCircles, 3, false);
  }
}

void TurnFootWithParent(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return;
  p.angle = parts[p.linkedPart].angle;
}

// The dead walker's legs: frozen while it burns, then they fold and the
// feet swing out as it falls.
void FoldLeg(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& owner = pool[slot];
  const bool foot = !IsToe(p.variant) && RoleOf(p.variant) == kFoot;
  if (owner.frameCounter == 1 && foot) SpawnEffect(EffectTypeExplosionLarge, p.posX, p.posY, 0, 0, 0);
  if (owner.frameCounter <= kFreezeFrames) return;
  if (IsToe(p.variant)) {
    TurnFootWithParent(parts, index);
    return;
  }
  const bool left = p.variant % 2 == 0;
  switch (RoleOf(p.variant)) {
    case kThigh:
      if (SyncPartToOwner(pool, slot, parts, index, 0) == 0) return;
      p.angle = static_cast<int16_t>(TurnAngleToward(left ? 704 : 832, p.angle, 1));
      break;
    case kShin:
      if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return;
      p.angle = static_cast<int16_t>(TurnAngleToward(left ? 384 : 128, p.angle, 1));
      break;
    case kFoot:
      SwingPartOnArc(parts, index, 256, 10, left ? kAngleLeft : kAngleRight);
      break;
  }
}

// Cores, laser arms and guns.

void SetUpCorePart(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  SetUpPart(parts, index,
            {.hitPoints = 3500, .radius = 24, .circleX = 0, .circleY = -10,
             .hitKind = p.variant < kFirstPlainFrame ? HitKindShootableHarmful : HitKindNone,
             .drawMarginX = 96, .drawMarginY = 96, .frame = p.variant});
  p.baseAngle = p.angle;
}

void AimEye(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const ActorPart& core = parts[index + 1];
  const int toPlayer = ClampAngleToArc(AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY), 64, 448, 0);
  p.angle = static_cast<int16_t>(TurnAngleToward(toPlayer, p.angle, 4));
  p.damageFlash = core.damageFlash;
  if (core.state > ActorStateActive) p.state = ActorStateFree;
}

constexpr HitCircle kUpperArmCircles[] = {{25, 18, 0}, {14, 58, 0}};
constexpr HitCircle kLowerArmCircles[] = {{19, 3, 0}, {16, 37, 0}, {13, 65, 0}};
constexpr HitCircle kCannonCircles[] = {{9, -36, 0}, {10, -14, 0}, {9, 35, 0},
                                        {8, 63, 0},  {6, 91, 0},   {6, 117, 0}};

void SetUpArmPart(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const int piece = p.variant % 3;
  // Deadly to touch, never damaged.
  SetUpPart(parts, index,
            {.hitKind = HitKindShootableHarmful, .drawMarginX = 160, .drawMarginY = 160,
             .frame = piece});
  if (piece == kUpperArm) SetPartCircles(parts, index, kUpperArmCircles, 2, false);
  if (piece == kLowerArm) SetPartCircles(parts, index, kLowerArmCircles, 3, false);
  if (piece == kCannon) SetPartCircles(parts, index, kCannonCircles, 6, false);
}

// The arm segments bend after their cannon; the cannons follow the player
// within their arcs and mark the foot shots' band.
void AimArmPart(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const int piece = p.variant % 3;
  const int c = parts[index - piece + kCannon].angle;
  int target = 0;
  switch (p.variant) {
    case 0: target = (c - 256) / 3 + 704; break;
    case 1: target = (c - 256) / 2 + 512; break;
    case 3: target = (c - 256) / 3 + 832; break;
    case 4: target = (c - 256) / 2; break;
    default: {
      const bool left = p.variant == 2;
      const int toPlayer = AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY);
      target = left ? ClampAngleToArc(toPlayer, 192, 448, 0) : ClampAngleToArc(toPlayer, 64, 320, 0);
      gStageWorkA[left ? kStage6WorkLeftCannonX : kStage6WorkRightCannonX] =
          static_cast<int>(p.posX);
      break;
    }
  }
  if (piece != kCannon || p.command == 0) {
    p.angle = static_cast<int16_t>(TurnAngleToward(WrapAngle(target), p.angle, 2));
  } else if (p.command < 0) {
    p.angle = static_cast<int16_t>(TurnAngleToward(kAngleDown, p.angle, 8));
  }
}

void AimGunPart(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const bool barrel = p.variant % 2 != 0;
  int target = 0;
  if (barrel) {
    const int toPlayer = AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY);
    target = p.variant == 1 ? ClampAngleToArc(toPlayer, 0, 384, 0) : ClampAngleToArc(toPlayer, 128, 512, 0);
  } else {
    const int b = parts[index + 1].angle;
    target = (b - 256) / 2 + (p.variant == 0 ? 960 : 576);
  }
  p.angle = static_cast<int16_t>(TurnAngleToward(WrapAngle(target), p.angle, barrel ? 3 : 2));
}

void FireGun(ActorPart& p, double speed) {
  SpawnEnemyBullet(BulletTypeTwin, p.angle, speed, RotateOffsetX(p.posX, 80, 0, p.angle),
                   RotateOffsetY(p.posY, 80, 0, p.angle), 1);
}

// A burst of four at commands 4, 8, 12 and 16; or one slow shot.
void RunGun(ActorPart& p) {
  if (p.command > 0) {
    ++p.command;
    if (p.command % 4 == 0) {
      FireGun(p, GetDifficulty() <= 1 ? 3.2 : 3.4);
      ++p.counter1;
    }
    if (p.counter1 > 3) p.command = p.counter1 = 0;
  } else if (p.command < 0) {
    p.command = 0;
    FireGun(p, ScaleBulletSpeed(1.6));
  }
}

// Arms and guns go with the walker's destruction; so do the foot shots'
// bounds.
bool FreeWithFallenWalker(const Actor& owner, ActorPart& p) {
  if (owner.state <= ActorStateActive) return false;
  p.state = ActorStateFree;
  return true;
}

void FootShotFlight(EnemyBullet& b) {
  if (b.age % 2 == 0) {
    SpawnEnemyBullet(Stage6BulletTypeSmokePuff, b.angle, 0, b.posX, b.posY, 1);
  }
  const bool outside = b.posX <= gStageWorkA[kStage6WorkLeftCannonX] ||
                       b.posX >= gStageWorkA[kStage6WorkRightCannonX];
  TurnBackOutsideBand(b, outside, kAngleDown, kFootShotTurnLock);
  b.angle = b.heading;
}

}  // namespace

void Stage6BigWalker(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpWalker(slot);
  } else {
    if (a.state == ActorStateActive) Fight(slot);
    if (a.state == ActorStateDestroyed) ShootDown(a);
    if (a.state == ActorStateDying) Fall(slot);
  }
  PoseRearLegs(a);
}

void Stage6BigWalkerRearLegs(short slot) {
  Actor& a = gActorPoolD[slot];
  if (a.state == ActorStateSpawned) {
    SetUpBody(gActorPoolD, slot,
              {.scores = false, .cullMarginX = 36000, .cullMarginY = 600, .frame = -1,
               .keepsFrameCounter = true});
    SetActorCircles(gActorPoolD, slot, kBodyCircles, 4);
    a.footHeight = kStandHeight;
    for (short i = 0; i < kRearLegCount; ++i) {
      const BossPartPlace& k = kRearLegs[i];
      InitPart(a.parts1, i, Stage6PartKindBigWalkerRearLeg, k.along, k.across, k.angle, 0);
      a.parts1[i].variant = k.variant;
    }
    a.partCount1 = kRearLegCount;
  } else if (a.state == ActorStateDestroyed) {
    a.state = ActorStateDying;
    a.frameCounter = 0;
  } else if (a.state == ActorStateDying) {
    a.frameCounter = NextFrameCount(a.frameCounter);
    if (a.frameCounter > 3) {
      a.state = ActorStateFree;
      gStageWorkA[kStage6WorkRearLegsSlot] = 0;
    }
  }
}

void Stage6BigWalkerLegPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& owner = pool[slot];
  if (p.state == ActorStateSpawned) {
    SetUpLeg(parts, index);
  } else if (p.state == ActorStateActive) {
    if (IsToe(p.variant)) {
      TurnFootWithParent(parts, index);
    } else {
      // The routine counts the part's frames itself.
      UpdateStompingLegPart(pool, slot, parts, index, 14, 576, 704, 204, -32, kAngleDown, 8, 8, 0);
    }
  } else if (p.state == ActorStateDying) {
    FoldLeg(pool, slot, parts, index);
  }
  if (p.state == ActorStateFree) return;
  if (IsToe(p.variant)) {
    p.drawOffsetY = 0;
    return;
  }
  switch (RoleOf(p.variant)) {
    case kThigh: p.drawOffsetY = owner.drawOffsetY; break;
    case kShin: p.drawOffsetY = static_cast<int16_t>(owner.drawOffsetY / 2); break;
    case kFoot: p.drawOffsetY = 0; break;
  }
}

void Stage6BigWalkerCorePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& owner = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpCorePart(parts, index);
  } else if (p.state == ActorStateActive) {
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    if (p.command > 0 && p.frame < kFirstPlainFrame) StepBossCoreTimeOut(p);
    if (p.variant == kEyeVariant) {
      AimEye(parts, index);
      if (p.state == ActorStateFree) return;
    } else {
      p.angle = static_cast<int16_t>(WrapAngle(owner.angle + p.baseAngle));
    }
  } else if (p.state == ActorStateDestroyed) {
    p.state = ActorStateDying;
    p.frame = p.variant == kHullVariant ? kHullWreckFrame : kCoreGoneFrame;
    SpawnLargeExplosion(p.posX, p.posY, 1, -1);
  } else if (p.state == ActorStateDying) {
    p.angle = static_cast<int16_t>(owner.angle + p.baseAngle);
    PlacePartOnOwner(pool, slot, parts, index, 0);
  }
  p.drawOffsetY = owner.drawOffsetY;
}

void Stage6BigWalkerLaserPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& owner = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpArmPart(parts, index);
  } else if (FreeWithFallenWalker(owner, p)) {
    ClearCannonLines();
    return;
  } else if (p.state == ActorStateActive) {
    const bool upper = p.variant % 3 == kUpperArm;
    const short alive = upper ? SyncPartToOwner(pool, slot, parts, index, 1)
                              : SyncPartToPart(parts, p.linkedPart, parts, index);
    if (alive == 0) return;
    if (p.state == ActorStateActive) {
      AimArmPart(parts, index);
      if (p.variant % 3 == kCannon) {
        RunLaserStep(pool, slot, parts, index, p.command < 0 ? kSweepCycle : kShotCycle);
      }
    }
  }
  p.drawOffsetY = owner.drawOffsetY;
}

void Stage6BigWalkerGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& owner = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 96, .drawMarginY = 96, .frame = p.variant});
  } else if (FreeWithFallenWalker(owner, p)) {
    return;
  } else if (p.state == ActorStateActive) {
    const bool base = p.variant % 2 == 0;
    const short alive = base ? SyncPartToOwner(pool, slot, parts, index, 1)
                             : SyncPartToPart(parts, p.linkedPart, parts, index);
    if (alive == 0) return;
    if (p.state == ActorStateActive) {
      AimGunPart(parts, index);
      RunGun(p);
    }
  }
  p.drawOffsetY = owner.drawOffsetY;
}

void Stage6BigWalkerRearLegPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 256, .drawMarginY = 256, .frame = p.variant});
    p.maxHitPoints = 0;
  } else if (pool[slot].state >= ActorStateDestroyed) {
    p.state = ActorStateFree;
  }
}

// Flies in the world, through terrain, bouncing between the two leg
// cannons; never on easy.
void Stage6FootShotBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  if (GetDifficulty() == 0) {
    b.state = BulletStateFree;
    return;
  }
  if (!MoveBouncingShot(slot)) return;
  b.blend = 1;
  b.posX -= gScrollStepX;
  b.posY -= gScrollStepY;
  if (b.state == BulletStateFlying) FootShotFlight(b);
  // The walker is gone.
  if (gStageWorkA[kStage6WorkLeftCannonX] == 0) b.state = BulletStateVanishing;
}
