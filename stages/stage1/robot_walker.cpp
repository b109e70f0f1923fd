// Stage 1's robot walker: a large robot that stomps along the floor toward
// screen x 600, pausing at every step, and turns a laser and twin-bullet
// bursts on the player; and its jointed legs. Shot down, it drops to the
// floor and bursts there.
//
// Walker: counter0 1 = walk on once the laser is idle; counter1 1 once it
// has stood on a current flowing its way (it then always walks left);
// counter2 the burst clock (0 idle) and counter3 the shots of the burst;
// aux1 the fall distance while dying; footHeight 115, halved when
// destroyed, 0 once the fall passes it.
// Legs, as the jointed-leg routine keeps them: the thigh's command is its
// step timer; the shin's counter0 its knee bend, counter1 its knee's rest
// angle.
#include "core/game_state.h"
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
#include "stages/common/part_steps.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage1/stage1_types.h"

namespace {

// The three pieces of a leg, in the order they hang from each other; the
// rear leg lies in parts1 (with the laser after it), the front one in parts2.
enum RobotLegPiece : short { kThigh = 0, kShin = 1, kFoot = 2 };
constexpr short kLaserIndex = 3;

constexpr double kFootHeight = 115;
constexpr double kWalkSpeed = 1.6;
constexpr short kLaserCycle = 120;
// A new walker waits this long after the last one was seen active.
constexpr int kWalkerGap = 40;
// The foot is never drawn below this screen line.
constexpr double kFootFloorScreenY = 331;

void AddLeg(ActorPart* parts, short angle, uint8_t frameSet) {
  InitPart(parts, kThigh, Stage1PartKindRobotLeg, 0, 0, angle, 0);
  InitPart(parts, kShin, Stage1PartKindRobotLeg, 55, 0, angle, 0);
  parts[kShin].linkedPart = kThigh;
  InitPart(parts, kFoot, Stage1PartKindRobotLeg, 62, 0, angle, 0);
  parts[kFoot].linkedPart = kShin;
  for (short i = kThigh; i <= kFoot; ++i) {
    parts[i].variant = i;
    parts[i].frameSet = frameSet;
  }
}

void SetUpWalker(short slot) {
  Actor& a = gActorPoolA[slot];
  // Only one walker at a time, and a gap after the last one.
  if (gStageCountdown > 0) {
    a.state = ActorStateFree;
    return;
  }
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 680, .cullMarginX = 130, .cullMarginY = 130, .drawMarginX = 80,
             .drawMarginY = 80, .keepsFrameCounter = true});
  SetActorHitCircle(gActorPoolA, slot, 0, 32, -14, 14);
  SetActorHitCircle(gActorPoolA, slot, 1, 22, 22, 15);
  SetActorHitCircle(gActorPoolA, slot, 2, 6, 65, 30);
  a.velX = a.velY = 0;
  a.speed = 2.0;
  a.airFrames = 0;
  a.heading = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = a.counter2 = 0;
  a.footHeight = kFootHeight;
  a.posX += 60;
  StandOnFloor(a.posX, a.posY, kFootHeight);
  // The two legs step half a turn apart.
  AddLeg(a.parts1, kAngleDown, 0);
  InitPart(a.parts1, kLaserIndex, Stage1PartKindLaserEmitter, 77, 30, kAngleLeft, 0);
  AddLeg(a.parts2, kAngleUp, 1);
  a.partCount1 = 4;
  a.partCount2 = 3;
  a.frame = 0;
  a.facing = 0;
  a.angle = kAngleLeft;
}

// Six twin bullets from the gun, one every ScaleIntervalByRank(16) frames.
void FireTwinBurst(Actor& a) {
  if (a.counter2 == 1) a.counter3 = 0;
  ++a.counter2;
  if (a.counter2 % ScaleIntervalByRank(16, a.rankAtSpawn) == 0) {
    SpawnEnemyBullet(BulletTypeTwin, a.angle, ScaleBulletSpeed(4.0),
                     RotateOffsetX(a.posX, 60, 1, a.angle),
                     RotateOffsetY(a.posY, 60, 1, a.angle) + a.drawOffsetY, 1);
    ++a.counter3;
  }
  if (a.counter3 >= 6) a.counter2 = 0;
}

void WalkRobot(short slot) {
  Actor& a = gActorPoolA[slot];
  ActorPart& laser = a.parts1[kLaserIndex];
  if (a.counter1 == 0 && IsOnMatchingCurrent(gActorPoolA, slot, 0, 0)) a.counter1 = 1;
  if (laser.command == 0 && a.counter0 == 1) {
    a.counter0 = 0;
    if (a.counter1 == 1) {
      a.speed = -kWalkSpeed;
    } else {
      a.speed = a.posX < ScreenToWorldX(600) ? kWalkSpeed : -kWalkSpeed;
    }
  }
  // A pause at every step; the 2.0 of the set-up lasts until the first.
  const int rearStep = a.parts1[kThigh].command;
  const int frontStep = a.parts2[kThigh].command;
  if (rearStep > 0 || frontStep > 0) {
    a.speed = 0;
    if (rearStep + frontStep == 2) a.counter0 = 1;
  }
  // The body bobs with the front leg's stride.
  const int stride = (a.parts2[kThigh].angle + a.parts2[kShin].counter1) / 2;
  a.drawOffsetY = static_cast<int16_t>(AbsoluteValue(22 * gCosineTable[WrapAngle(stride)]));

  const int aim =
      ClampAngleToArc(AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY), 480, 640, 0);
  if (laser.command > 0) {
    if (a.frameCounter % 4 == 0) a.angle = static_cast<int16_t>(TurnAngleToward(aim, a.angle, 1));
  } else {
    a.angle = static_cast<int16_t>(TurnAngleToward(aim, a.angle, 3));
  }
  if (IsRankTiming(a, 600, 250) && laser.command == 0) laser.command = kLaserCycle;
  if (IsRankTiming(a, 600, 50) || IsRankTiming(a, 600, 450)) a.counter2 = 1;
  if (a.counter2 > 0) FireTwinBurst(a);
  WalkOnFloor(gActorPoolA, slot, 0);
  gStageCountdown = kWalkerGap;
}

void FellRobot(Actor& a) {
  SpawnMediumExplosion(a.posX, a.posY, 1, -1);
  a.footHeight /= 2;
  a.velY = 0;
  a.state = ActorStateDying;
  a.airFrames = 1;
  a.frameCounter = 0;
  a.aux1 = 0;
}

// It sinks to half its height, then drops on its belly and bursts.
void DropRobot(short slot) {
  Actor& a = gActorPoolA[slot];
  a.aux1 += a.velY;
  if (a.footHeight > 0 && a.footHeight < a.aux1) a.footHeight = 0;
  const short wasAirborne = a.airFrames;
  a.groundAngle = a.angle;
  StepWithGravity(gActorPoolA, slot, 1, 0);
  if (wasAirborne != 0 && a.airFrames == 0) {
    SpawnMediumExplosion(a.posX, a.posY, 1, -1);
    SpawnSmallExplosion(a.parts1[kShin].posX, a.parts1[kShin].posY, 1, -1);
    SpawnSmallExplosion(a.parts2[kShin].posX, a.parts2[kShin].posY, 1, -1);
    a.state = ActorStateFree;
  } else if (a.airFrames != 0 && a.frameCounter % 10 == 0) {
    SpawnSmallExplosion(a.posX, a.posY, 0, -1);
  }
}

void SetUpLeg(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  SetUpPart(parts, index,
            {.hitKind = HitKindShootableHarmful, .drawMarginX = 96, .drawMarginY = 96});
  // Only the front leg can be shot or touched.
  if (p.frameSet != 1) return;
  if (p.variant == kFoot) {
    SetPartHitCircle(parts, index, 0, 8, 20, -25);
    SetPartHitCircle(parts, index, 1, 19, 8, -5);
    SetPartHitCircle(parts, index, 2, 8, 18, 15);
    SetPartHitCircle(parts, index, 3, 6, 24, 25);
    p.drawMarginX = p.drawMarginY = 64;
  } else {
    for (short i = 0; i < 5; ++i) {
      SetPartHitCircle(parts, index, i, 5, static_cast<short>(6 + 15 * i), 0);
    }
  }
}

}  // namespace

void Stage1RobotWalker(short slot) {
  Actor& a = gActorPoolA[slot];
  switch (a.state) {
    case ActorStateSpawned:
      SetUpWalker(slot);
      break;
    case ActorStateActive:
      WalkRobot(slot);
      break;
    case ActorStateDestroyed:
      FellRobot(a);
      break;
    case ActorStateDying:
      DropRobot(slot);
      break;
    default:
      break;
  }
}

void Stage1RobotLegPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (p.state >= ActorStateDying) {
    // Falling: the thigh folds up, the shin swings away.
    FoldJointedLegPart(pool, slot, parts, index, kAngleRight, kAngleLeft);
    return;
  }
  if (p.state == ActorStateSpawned) SetUpLeg(parts, index);
  UpdateJointedLegPart(pool, slot, parts, index, 14, 64, 256, 192, 0, 16);
  p.angle = static_cast<int16_t>(WrapAngle(p.angle + pool[slot].angle2));
  if (p.variant == kFoot && p.posY + p.drawOffsetY > ScreenToWorldY(kFootFloorScreenY)) {
    p.posY = ScreenToWorldY(kFootFloorScreenY);
    p.drawOffsetY = 0;
  }
}
