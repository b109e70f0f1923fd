// Stage 5's boss, form 3: a jawed craft at the right of the screen that
// follows the player's height. With its jaws shut two cannons fire bursts
// of dash missiles; then the jaws open and the cannons sweep a fan of twin
// bullets four times. Two rear launchers drop timed bombs all along.
//
// Body fields: phase a Stage5Form3Phase (0 and -4 are the entry's).
// counter0 the frames of the missile phase, or the sweeps done in the sweep
// phase (counted by the upper cannon). velX, velY the steering.
// Jaw and cannon: baseAngle the turn relative to the body. Cannon: counter0
// the wait frames of a sweep, or the missiles of the running burst; counter1
// the speed step of the next missile (0 to 2); command the burst clock (0
// idle). Launcher: command 1 drops one bomb.
#include <iterator>

#include "core/game_state.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/missiles.h"
#include "engine/rank_score.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/boss_chain.h"
#include "stages/stage5/boss_forms.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

// ---- Set-up and steering shared by forms 3 to 5 -----------------------------

void SteerFormAcross(Actor& form, double farX, double nearX) {
  const double target = gPlayerX > ScreenToWorldX(240) ? ScreenToWorldX(farX) : ScreenToWorldX(nearX);
  if (target < form.posX) form.velX = ApproachValue(form.velX, 0.02, -0.4);
  if (target > form.posX) form.velX = ApproachValue(form.velX, 0.02, 0.4);
}

void StartFormWithParts(short slot, const FormLayout& layout) {
  Actor& form = gActorPoolA[slot];
  StartForm(slot, {.drawMarginX = layout.drawMarginX, .drawMarginY = layout.drawMarginY});
  SetActorCircles(gActorPoolA, slot, layout.circles, layout.circleCount);
  form.airFrames = 0;
  form.groundAngle = 0;
  form.velX = form.velY = 0;
  form.counter0 = form.counter1 = form.counter2 = form.counter3 = 0;
  form.aux1 = form.aux2 = form.aux3 = form.aux4 = 0;
  PlaceBossParts(form.parts1, layout.parts1, layout.count1);
  PlaceBossParts(form.parts2, layout.parts2, layout.count2);
  form.partCount1 = layout.count1;
  form.partCount2 = layout.count2;
}

void SteerFormToHeight(Actor& form, double targetY, double margin, double limit) {
  const double top = ScreenToWorldY(0) + margin;
  const double bottom = ScreenToWorldY(400) - margin;
  const double target = targetY < top ? top : (targetY > bottom ? bottom : targetY);
  if (target > form.posY) form.velY = ApproachValue(form.velY, 0.04, limit);
  if (target < form.posY) form.velY = ApproachValue(form.velY, 0.04, -limit);
}

namespace {

constexpr int kMissilePhaseFrames = 560;
constexpr int kSweeps = 4;
constexpr int kSweepWait = 80;

// Base angles of the jaws and cannons, relative to the body.
constexpr short kUpperJawShut = 896;
constexpr short kLowerJawShut = 128;
constexpr short kUpperJawOpen = 576;
constexpr short kLowerJawOpen = 448;
constexpr short kUpperCannonShut = 384;
constexpr short kLowerCannonShut = 640;
constexpr short kUpperSweepEnd = 352;
constexpr short kLowerSweepEnd = 672;

constexpr BossPartPlace kParts1[kForm3Parts1] = {
    {Stage5PartKindBossJaw, 10, -90, kUpperJawShut, 0},
    {Stage5PartKindBossJaw, 10, 90, kLowerJawShut, 1},
    {Stage5PartKindBossSweepCannon, 32, 0, kUpperCannonShut, 0, kForm3UpperJaw},
    {Stage5PartKindBossSweepCannon, 32, 0, kLowerCannonShut, 1, kForm3LowerJaw},
    {Stage5PartKindBossRearLauncher, -93, -31, kAngleLeft, 0},
    {Stage5PartKindBossRearLauncher, -93, 31, kAngleLeft, 1},
};
constexpr BossPartPlace kParts2[] = {{Stage5PartKindBossCore, 0, 0, 0, kCoreVariantHeavy}};

constexpr HitCircle kBodyCircles[6] = {{19, -74, -39}, {19, -74, 39}, {16, -36, -37},
                                    {16, -36, 37},  {38, 16, -50}, {38, 16, 50}};

void SetUpForm3(short slot) {
  StartFormWithParts(slot, {128, 128, kBodyCircles, 6, kParts1, kForm3Parts1, kParts2, 1});
}

// Every change into the opening and the closing stops the body and starts
// the counts afresh.
void ChangePhase(Actor& boss, short phase) {
  boss.phase = phase;
  boss.speed = 0;
  boss.velX = boss.velY = 0;
  boss.counter0 = boss.counter1 = boss.counter2 = boss.counter3 = 0;
  boss.aux1 = boss.aux2 = 0;
}

// A pointed pair from under the nose.
void SteerAndFire(Actor& boss, double margin) {
  SteerFormAcross(boss, 590, 500);
  SteerFormToHeight(boss, gPlayerY, margin, 0.8);
  if (!IsOnBeat(boss.frameCounter, ScaleIntervalFlat, 30, 6, boss.rankAtSpawn)) return;
  SpawnEnemyBullet(BulletTypePointed, kAngleLeft, ScaleBulletSpeed(2.8), boss.posX - 82, boss.posY - 9, 1);
  SpawnEnemyBullet(BulletTypePointed, kAngleLeft, ScaleBulletSpeed(2.8), boss.posX - 82, boss.posY + 9, 1);
}

void FireMissiles(Actor& boss) {
  StartFormCoreTimeOut(boss, boss.parts2[kFormCore]);
  boss.counter0 += 1;
  if (boss.counter0 > kMissilePhaseFrames) ChangePhase(boss, Stage5Form3PhaseOpening);
  SteerAndFire(boss, 96);
}

void Sweep(Actor& boss) {
  StartFormCoreTimeOut(boss, boss.parts2[kFormCore]);
  if (boss.counter0 >= kSweeps) ChangePhase(boss, Stage5Form3PhaseClosing);
  SteerAndFire(boss, 112);
}

// Opening and closing keep the velocity of the frame that changed phase.
constexpr BossPhase kPhases[] = {
    {Stage5Form3PhaseMissiles, FireMissiles},
    {Stage5Form3PhaseSweeping, Sweep},
};

void LoadLaunchers(Actor& boss) {
  if (boss.frameCounter <= 80) return;
  const short rank = boss.rankAtSpawn;
  if (IsOnBeat(boss.frameCounter, ScaleIntervalFlat, 150, 30, rank)) boss.parts1[kForm3UpperLauncher].command = 1;
  if (IsOnBeat(boss.frameCounter, ScaleIntervalFlat, 150, 105, rank)) boss.parts1[kForm3LowerLauncher].command = 1;
}

}  // namespace

void Stage5BossForm3(short slot) {
  RunStage5Form(slot, SetUpForm3, kPhases, static_cast<short>(std::size(kPhases)), LoadLaunchers);
}

// ---- Jaws -------------------------------------------------------------------

namespace {

void TurnWithBody(const Actor& boss, ActorPart& p) {
  p.angle = static_cast<int16_t>(WrapAngle(boss.angle + p.baseAngle));
}

void TurnBase(ActorPart& p, short target, short step) {
  p.baseAngle = static_cast<int16_t>(TurnAngleToward(target, p.baseAngle, step));
}

void MoveJaw(Actor& boss, ActorPart& p) {
  const bool upper = p.variant == 0;
  if (boss.phase == Stage5Form3PhaseOpening) {
    TurnBase(p, upper ? kUpperJawOpen : kLowerJawOpen, 4);
    if (upper && p.baseAngle == kUpperJawOpen) boss.phase = Stage5Form3PhaseSweeping;
  } else if (boss.phase == Stage5Form3PhaseMissiles) {
    TurnBase(p, upper ? kUpperJawShut : kLowerJawShut, 8);
  }
}

}  // namespace

void Stage5BossJawPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 64, .drawMarginY = 64, .frame = p.variant});
    static constexpr HitCircle kCircles[3] = {{8, 0, 0}, {8, 11, 0}, {8, 22, 0}};
    SetPartCircles(parts, index, kCircles, 3, false);
  }
  if (p.state == ActorStateActive) {
    TurnWithBody(boss, p);
    SyncPartToOwner(pool, slot, parts, index, 1);
    MoveJaw(boss, p);
    p.state = boss.state;
  }
  ExplodeIfDestroyed(p);
}

// ---- Sweep cannons ----------------------------------------------------------

namespace {

constexpr double kTwinMuzzleAlong = 89;
constexpr double kTwinMuzzleAcross = 42;
constexpr double kMissileMuzzleAlong = 48;
constexpr double kMissileMuzzleAcross = 69;
constexpr short kMissilesPerBurst = 4;
constexpr short kMissileSpeedSteps = 3;

double AcrossForVariant(const ActorPart& p, double across) { return p.variant == 0 ? across : -across; }

// Faster the nearer the cannon points straight left; nothing below 2.
void FireTwin(const Actor& boss, const ActorPart& p) {
  if (p.frameCounter % ScaleIntervalFlat(12, boss.rankAtSpawn) != 0) return;
  const int angle = WrapAngle(p.angle);
  const int offLeft = angle > kAngleLeft ? angle - kAngleLeft : kAngleLeft - angle;
  const double v = (256 - offLeft) * 2.8 / 128;
  if (v < 2) return;
  const double across = AcrossForVariant(p, kTwinMuzzleAcross);
  SpawnEnemyBullet(BulletTypeTwin, angle, ScaleBulletSpeed(v),
                   RotateOffsetX(p.posX, kTwinMuzzleAlong, across, angle),
                   RotateOffsetY(p.posY, kTwinMuzzleAlong, across, angle), 1);
}

// The upper cannon sweeps down and back twice and counts the sweeps for
// both; the lower one mirrors it.
void SweepCannon(Actor& boss, ActorPart* parts, ActorPart& p) {
  p.counter0 = static_cast<int16_t>(p.counter0 + 1);
  if (p.counter0 <= kSweepWait) return;
  const bool outward = boss.counter0 % 2 == 0;
  if (p.variant == 0) {
    const short target = outward ? kUpperSweepEnd : kAngleLeft;
    TurnBase(p, target, 1);
    if (p.baseAngle == target) {
      p.counter0 = 0;
      parts[kForm3LowerCannon].counter0 = 0;
      boss.counter0 += 1;
    }
  } else {
    TurnBase(p, outward ? kLowerSweepEnd : kAngleLeft, 1);
  }
  FireTwin(boss, p);
}

// Bursts of four dash missiles; the speed step runs on from burst to burst.
void FireMissileBurst(const Actor& boss, ActorPart& p) {
  const short rank = boss.rankAtSpawn;
  if (p.command == 0 && IsOnBeat(p.frameCounter, ScaleIntervalByRank, 98, 40, rank)) p.command = 1;
  if (p.command <= 0) return;
  p.command = static_cast<int16_t>(p.command + 1);
  if (p.command % ScaleIntervalFlat(7, rank) != 0) return;
  const int angle = WrapAngle(p.angle);
  const double across = AcrossForVariant(p, kMissileMuzzleAcross);
  SpawnEnemyBullet(Stage5BulletTypeDashMissile, kAngleLeft, ScaleBulletSpeed(3.2 + 1.2 * p.counter1),
                   RotateOffsetX(p.posX, kMissileMuzzleAlong, across, angle),
                   RotateOffsetY(p.posY, kMissileMuzzleAlong, across, angle), 1);
  p.counter0 = static_cast<int16_t>(p.counter0 + 1);
  p.counter1 = static_cast<int16_t>((p.counter1 + 1) % kMissileSpeedSteps);
  if (p.counter0 >= kMissilesPerBurst) {
    p.command = 0;
    p.counter0 = 0;
  }
}

void MoveCannon(Actor& boss, ActorPart* parts, ActorPart& p) {
  const bool upper = p.variant == 0;
  switch (boss.phase) {
    case Stage5Form3PhaseOpening:
      TurnBase(p, kAngleLeft, 8);
      p.counter0 = 0;
      boss.counter0 = 0;
      break;
    case Stage5Form3PhaseSweeping:
      SweepCannon(boss, parts, p);
      break;
    case Stage5Form3PhaseClosing:
      TurnBase(p, upper ? kUpperCannonShut : kLowerCannonShut, 8);
      p.counter0 = p.counter1 = 0;
      if (upper && p.baseAngle == kUpperCannonShut) boss.phase = Stage5Form3PhaseMissiles;
      break;
    case Stage5Form3PhaseMissiles:
      FireMissileBurst(boss, p);
      break;
    default:
      break;
  }
}

}  // namespace

void Stage5BossSweepCannonPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 128, .drawMarginY = 128, .frame = p.variant});
    static constexpr HitCircle kCircles[5] = {{38, 17, 32}, {15, 67, 44}, {7, 99, 63}, {16, -33, 38}, {6, -66, 28}};
    SetPartCircles(parts, index, kCircles, 5, p.variant != 0);
  }
  if (p.state == ActorStateActive) {
    TurnWithBody(boss, p);
    // Its jaw went first in this walk: in the body's first dying frame the
    // jaw has already burst, and the cannon bursts after it.
    if (SyncPartToPart(parts, p.linkedPart, parts, index) != 0) {
      MoveCannon(boss, parts, p);
    } else if (boss.state <= ActorStateActive) {
      return;
    }
    p.state = boss.state;
  }
  ExplodeIfDestroyed(p);
}

// ---- Rear launchers ---------------------------------------------------------

void Stage5BossRearLauncherPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPart(parts, index, {.drawMarginX = 30, .drawMarginY = 16});
  if (p.state == ActorStateActive) {
    SyncPartToOwner(pool, slot, parts, index, 1);
    p.angle = static_cast<int16_t>(WrapAngle(boss.angle + kAngleLeft));
    if (p.command == 1) {
      p.command = 0;
      SpawnActorC(p.posX - 8, p.posY, PoolCTypeTimedBomb, kAngleLeft);
      p.recoil = 16;
    }
    p.state = boss.state;
  }
  if (p.state >= ActorStateDestroyed) {
    p.state = ActorStateFree;
    SpawnTinyExplosion(p.posX, p.posY, 1);
  }
}
