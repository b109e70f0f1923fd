// The stage-1 boss's four laser arms: they spread and close with the
// patrol's route, fold into an X at the transformation, fire bursts of twin
// bullets and lasers in the fight, and kill on contact along their length.
//
// Arm fields: baseAngle the angle relative to the body; counter0 the burst
// count (100 and up while a burst runs, written by the boss), counter1 the
// shots of the burst; command the laser cycle (120 starts it, written by the
// boss); frame the glow, rising to 3 while the beam fires.
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/part_steps.h"
#include "stages/stage1/boss.h"
#include "stages/stage1/stage1_handlers.h"

namespace {

// Per arm, index 1 to 4.
struct ArmPose {
  short foldedAngle;
  double foldedAlong, foldedAcross;
  double spreadAcross, closedAcross;
};

constexpr ArmPose kArmPoses[4] = {
    {640, -6, -6, -38, -20},
    {896, 6, -6, -61, -43},
    {384, -6, 6, 38, 20},
    {128, 6, 6, 61, 43},
};

constexpr short kBurstShots = 5;

void SetUpArm(ActorPart* parts, short index) {
  SetUpPart(parts, index,
            {.hitKind = HitKindShootableHarmful, .drawMarginX = 128, .drawMarginY = 128});
  // Touching the arm anywhere along its length kills.
  static constexpr short kCircles[6][3] = {{7, 38, 0}, {11, 49, 0}, {8, 70, 0},
                                           {5, 86, 0}, {4, 99, 0},  {2, 108, 0}};
  for (short i = 0; i < 6; ++i) {
    SetPartHitCircle(parts, index, i, kCircles[i][0], kCircles[i][1], kCircles[i][2]);
  }
}

// The first arm tells the boss when the arms have spread or closed.
void PoseArm(Actor& boss, ActorPart& p, short index) {
  if (index < kStage1BossArm1 || index > kStage1BossArm4) return;  // not one of the four
  const ArmPose& pose = kArmPoses[index - kStage1BossArm1];
  if (IsStage1BossFolded(boss)) {
    p.baseAngle = static_cast<int16_t>(TurnAngleToward(pose.foldedAngle, p.baseAngle, 8));
    p.offsetAlong = ApproachValue(p.offsetAlong, 2, pose.foldedAlong);
    p.offsetAcross = ApproachValue(p.offsetAcross, 2, pose.foldedAcross);
    return;
  }
  const bool first = index == kStage1BossArm1;
  if (boss.counter0 >= kStage1BossArmsSpread) {
    p.offsetAcross = ApproachValue(p.offsetAcross, 1, pose.spreadAcross);
    if (first && p.offsetAcross == pose.spreadAcross) boss.counter0 = kStage1BossArmsSpreadDone;
  } else if (boss.counter0 <= kStage1BossArmsClose) {
    p.offsetAcross = ApproachValue(p.offsetAcross, 1, pose.closedAcross);
    if (first && p.offsetAcross == pose.closedAcross) boss.counter0 = kStage1BossArmsClosedDone;
  }
}

// Five shots, each faster than the one before.
void StepBurst(ActorPart& p) {
  if (p.counter0 < kStage1BossArmBurst) return;
  p.counter0 = static_cast<int16_t>(p.counter0 + 1);
  if (p.counter0 % 4 == 0) {
    if (IsAboveEasyOrHighRank()) {
      SpawnEnemyBullet(BulletTypeTwin, p.angle, ScaleBulletSpeed(2 + 0.4 * p.counter1),
                       RotateOffsetX(p.posX, 72, 0, p.angle), RotateOffsetY(p.posY, 72, 0, p.angle),
                       1);
    }
    p.counter1 = static_cast<int16_t>(p.counter1 + 1);
  }
  if (p.counter1 >= kBurstShots) p.counter0 = p.counter1 = 0;
}

void StepGlow(ActorPart& p) {
  if (p.frameCounter % 4 != 0) return;
  if (p.beamFiring == 1) {
    if (p.frame < 3) ++p.frame;
  } else if (p.frame > 0) {
    --p.frame;
  }
}

}  // namespace

void Stage1BossLaserArmPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpArm(parts, index);
  if (p.state == ActorStateActive) {
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    p.angle = static_cast<int16_t>(WrapAngle(boss.angle + p.baseAngle));
    PoseArm(boss, p, index);
    StepBurst(p);
    static const LaserCycle kArmLaser = CommonLaserCycle(96, 0);
    RunLaserStep(pool, slot, parts, index, kArmLaser);
    StepGlow(p);
  }
  ExplodeStage1BossPart(pool, slot, p);
}
