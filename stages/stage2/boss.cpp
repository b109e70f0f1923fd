// Stage 2's boss body. It flies in from the right, then alternates a
// fighting phase (swaying about screen x 500, hopping toward the player's
// height and firing from body, panels, arms and nose gun) with a ram (off
// the left edge, back in at the player's height, off the right edge, the
// claws throwing homing bullets). The body is never damaged: the core ends
// the fight, shot down or timed out after the fifth ram.
//
// Body fields: phase is a Stage2BossPhase. counter0: frames of the fighting
// phase, or of the current ram leg. counter1: fighting, the hop step (0
// idle, from 1 the frames it stands after a hop); ramming, the leg (0
// leftward, 1 rightward). counter2: hops done in this fighting phase.
// counter3: ram cycles done. aux1: hop target y; aux2: hop distance, -100
// up or 100 down.
#include <initializer_list>
#include <iterator>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/boss_protocol.h"
#include "stages/stage2/boss.h"
#include "stages/stage2/stage2_handlers.h"
#include "stages/stage2/stage2_types.h"

namespace {

constexpr double kEntrySpeed = 6.4;
constexpr double kEntryBrake = 0.2;
constexpr double kSwayX = 500;
constexpr double kHopSpeed = 3.2;
constexpr double kRamFollowSpeed = 4.8;
constexpr double kRamSpeed = 16;

enum RamLeg : int {
  RamLegLeftward = 0,
  RamLegRightward = 1,
};

// ---- Set-up -------------------------------------------------------------

constexpr BossPartPlace kParts1[kStage2BossParts1] = {
    {Stage2PartKindBossSidePanel, 3, -64, 0, Stage2BossPanelOuterUpper},
    {Stage2PartKindBossSidePanel, 3, 64, 0, Stage2BossPanelOuterLower},
    {Stage2PartKindBossSidePanel, 3, -39, 0, Stage2BossPanelInnerUpper},
    {Stage2PartKindBossSidePanel, 3, 39, 0, Stage2BossPanelInnerLower},
    {Stage2PartKindBossNoseGun, -63, 0, kAngleLeft, 0},
};

constexpr BossPartPlace kParts2[kStage2BossParts2] = {
    {Stage2PartKindBossCore, -32, 0, 0, 0},
    {Stage2PartKindBossArm, -60, -108, 0, Stage2BossArmUpper},
    {Stage2PartKindBossArm, -60, 108, 0, Stage2BossArmLower},
    {Stage2PartKindBossArm, 1, -25, 0, Stage2BossArmForearmUpper, kStage2BossArmUpper},
    {Stage2PartKindBossArm, 1, 25, 0, Stage2BossArmForearmLower, kStage2BossArmLower},
    {Stage2PartKindBossArm, -120, 0, 0, Stage2BossArmBlade},
    {Stage2PartKindBossClaw, 134, -35, 0, Stage2BossClawUpper},
    {Stage2PartKindBossClaw, 134, 35, 0, Stage2BossClawLower},
    {Stage2PartKindBossClaw, 30, -32, 0, Stage2BossClawGunUpper},
    {Stage2PartKindBossClaw, 30, 32, 0, Stage2BossClawGunLower},
};

void SetUpBoss(short slot) {
  Actor& boss = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot, {.radius = 34, .circleX = 12, .drawMarginX = 112, .drawMarginY = 32});
  SetActorHitCircle(gActorPoolA, slot, 1, 25, 67, 0);
  RegisterBoss(boss);
  boss.velX = boss.velY = 0;
  boss.speed = kEntrySpeed;
  boss.airFrames = 0;
  boss.angle = 0;
  boss.heading = kAngleLeft;
  boss.phase = Stage2BossSetUp;
  boss.counter0 = boss.counter1 = boss.counter2 = boss.counter3 = 0;
  boss.aux1 = boss.aux2 = 0;
  boss.posX += 180;
  boss.posY += 20;
  PlaceBossParts(boss.parts1, kParts1, kStage2BossParts1);
  PlaceBossParts(boss.parts2, kParts2, kStage2BossParts2);
  boss.partCount1 = kStage2BossParts1;
  boss.partCount2 = kStage2BossParts2;
}

// ---- Phases -------------------------------------------------------------

short SlotOf(const Actor& boss) { return static_cast<short>(&boss - gActorPoolA); }

void BeginEntry(Actor& boss) { boss.phase = Stage2BossEntering; }

// In from the right, braking once on the screen.
void Enter(Actor& boss) {
  if (ScreenToWorldX(620) > boss.posX) boss.speed = ApproachValue(boss.speed, kEntryBrake, 0);
  if (boss.speed <= 0) {
    boss.frameCounter = 0;
    boss.phase = Stage2BossFighting;
  }
}

void FireFromBody(const Actor& boss) {
  const int direction = WrapAngle(boss.angle + kAngleLeft);
  for (const double across : {-22.0, 22.0}) {
    SpawnEnemyBullet(BulletTypeLarge, direction, ScaleBulletSpeed(3.2),
                     RotateOffsetX(boss.posX, -98, across, boss.angle),
                     RotateOffsetY(boss.posY, -98, across, boss.angle), 1);
  }
}

// After a hop's move it stands; on its 4th standing frame the panels,
// arms and body fire (not after the first hop, which is only a pause).
void StandAfterHop(Actor& boss) {
  ++boss.counter1;
  if (boss.counter2 > 0 && boss.counter1 == 4) {
    for (short i = kStage2BossPanelOuterUpper; i <= kStage2BossPanelInnerLower; ++i) {
      boss.parts1[i].command = 1;
    }
    boss.parts2[kStage2BossArmUpper].command = 1;
    boss.parts2[kStage2BossArmLower].command = 1;
    FireFromBody(boss);
  }
  if (boss.counter1 >= ScaleIntervalByRank(48, boss.rankAtSpawn)) {
    boss.counter1 = 0;
    ++boss.counter2;
  }
}

void Hop(Actor& boss) {
  if (boss.counter1 == 0) {
    if (boss.counter0 <= kStage2BossFightFrames) {
      boss.aux2 = boss.posY > gPlayerY ? -100 : 100;
      boss.aux1 = boss.posY + boss.aux2;
      boss.counter1 = 1;
      if (boss.counter0 > 80) boss.parts1[kStage2BossNoseGun].command = 1;
    } else {
      boss.velX = boss.velY = 0;
      boss.speed = 0;
      boss.phase = Stage2BossStopping;
      ++boss.counter3;
      RequestSoundEffect(SoundEffectStageSlot0);
    }
    return;
  }
  if (boss.counter2 > 0) {
    ApproachTargetY(gActorPoolA, SlotOf(boss), boss.aux1, boss.aux2 < 0 ? 1 : 0, kHopSpeed, 8);
  }
  if (boss.velY != 0) return;
  StandAfterHop(boss);
}

void Fight(Actor& boss) {
  ++boss.counter0;
  ActorPart& core = boss.parts2[kStage2BossCore];
  if (core.command == 0 && boss.counter3 > kStage2BossRamCycles) core.command = 1;
  if (boss.counter3 == 0) {
    boss.angle = static_cast<int16_t>(TurnAngleToward(0, boss.angle, 8));
  } else {
    // It faces the player.
    const int facing = WrapAngle(AngleToPoint(boss.posX, boss.posY, gPlayerX, gPlayerY) + kAngleLeft);
    boss.angle = static_cast<int16_t>(TurnAngleToward(facing, boss.angle, 3));
  }
  boss.velX = ApproachValue(boss.velX, 0.05, boss.posX > ScreenToWorldX(kSwayX) ? -0.4 : 0.4);
  Hop(boss);
}

// The panels and arms move it on to the ram.
void Stop(Actor& boss) {
  boss.speed = 0;
  boss.velX = boss.velY = 0;
  boss.counter0 = boss.counter1 = boss.counter2 = 0;
}

void TurnForLeg(Actor& boss) {
  const bool leftward = boss.counter1 == RamLegLeftward;
  boss.angle = static_cast<int16_t>(TurnAngleToward(leftward ? 0 : kAngleLeft, boss.angle, 8));
  boss.heading = static_cast<int16_t>(WrapAngle(boss.angle + kAngleLeft));
}

// Off the left edge, 70 frames off the screen lining up with the player,
// then back off the right edge.
void Ram(Actor& boss) {
  ++boss.counter0;
  const bool leftward = boss.counter1 == RamLegLeftward;
  if (boss.counter0 < 90) {
    if (boss.counter0 < 70 + 5 * gDifficulty) {
      if (leftward) {
        ApproachTargetY(gActorPoolA, SlotOf(boss), gPlayerY, gPlayerY < boss.posY ? 1 : 0, kRamFollowSpeed, 8);
      } else {
        boss.posY = gPlayerY;
      }
    } else {
      boss.velY = ApproachValue(boss.velY, 0.8, 0);
    }
    TurnForLeg(boss);
    return;
  }
  TurnForLeg(boss);
  if (leftward && boss.counter0 < 120) {
    boss.velX = ApproachValue(boss.velX, 0.06, 2.8);  // a short back-off to the right
  } else {
    boss.velX = ApproachValue(boss.velX, 0.6, leftward ? -kRamSpeed : kRamSpeed);
  }
  if (leftward && ScreenToWorldX(-120) > boss.posX) {
    boss.counter0 = 20;
    boss.counter1 = RamLegRightward;
  } else if (!leftward && ScreenToWorldX(640) < boss.posX) {
    boss.phase = Stage2BossBack;
    RequestSoundEffect(SoundEffectStageSlot0);
  }
}

// The claws and arms move it on to a fresh fighting phase.
void Return(Actor& boss) {
  boss.speed = ApproachValue(boss.speed, 0.8, 0);
  if (boss.speed == 0) boss.velX = boss.velY = 0;
  boss.angle = static_cast<int16_t>(TurnAngleToward(0, boss.angle, 8));
  boss.counter0 = boss.counter1 = boss.counter2 = 0;
}

// While closed the body stays still: the arms move it on to the ram.
constexpr BossPhase kPhases[] = {
    {Stage2BossSetUp, BeginEntry},      {Stage2BossEntering, Enter},
    {Stage2BossFighting, Fight},        {Stage2BossStopping, Stop},
    {Stage2BossRamming, Ram},
    {Stage2BossBack, Return},           {Stage2BossClawsReturned, Return},
};


// ---- Death --------------------------------------------------------------

// The parts take the boss's state by themselves; none is cleared here.
void ExplodeDyingBoss(Actor& boss) {
  if (boss.frameCounter % 8 == 0) SpawnMediumExplosionInBox(boss.posX, boss.posY, 128, 128);
  if (boss.frameCounter % 12 == 0) SpawnLargeExplosionInBox(boss.posX, boss.posY, 240, 240);
}

constexpr BossDeath kBossDeath = {nullptr, ExplodeDyingBoss};

}  // namespace

void Stage2Boss(short slot) {
  Actor& boss = gActorPoolA[slot];
  if (boss.state == ActorStateSpawned) {
    SetUpBoss(slot);
    return;
  }
  if (RunBossDeath(gActorPoolA, slot, kBossDeath)) return;
  if (boss.state != ActorStateActive) return;
  // Fighting and ramming steer the velocity directly.
  if (boss.phase != Stage2BossFighting && boss.phase != Stage2BossRamming) SteerBossByHeading(boss);
  MoveBossWithView(boss);
  RunBossPhase(kPhases, static_cast<short>(std::size(kPhases)), boss);
}

// ---- Homing relaunch bullet ----------------------------------------------
//
// Bullet fields: heading the flight direction; aux1 the relaunch speed
// (twice the first), aux2 a 32nd of the first speed (the braking step);
// work0 the stage: 0 flying out spinning, 1 braking spinning, 2 aiming,
// 3 relaunched.

namespace {

enum RelaunchStage : short {
  RelaunchFlyingOut = 0,
  RelaunchBraking = 1,
  RelaunchAiming = 2,
  RelaunchFlyingOn = 3,
};

constexpr int kRelaunchSpin = 133;

void SetUpRelaunchBullet(EnemyBullet& b) {
  b.drawMargin = 16;
  b.state = BulletStateFlying;
  b.hitRadius[0] = 4;
  b.rotates = 1;
  b.blend = 0;
  b.heading = b.angle;
  b.angle = 0;
  b.work0 = RelaunchFlyingOut;
  b.aux1 = b.speed * 2;
  b.aux2 = b.speed / 32;
  b.velX = b.velY = 0;
}

void FlyRelaunchBullet(EnemyBullet& b) {
  // Last frame's velocity against the terrain.
  if (HitsWallMovingWithScreen(b)) b.state = BulletStateVanishing;
  SetVelocity(b, b.heading, b.speed);
  MoveWithScreen(b);
  StepFlyingFrames(b);
  if (b.age > 23 && b.work0 == RelaunchFlyingOut) b.work0 = RelaunchBraking;
  if (b.work0 == RelaunchBraking) {
    b.speed -= b.aux2;
    if (b.speed <= 0) {
      b.speed = 0;
      b.work0 = RelaunchAiming;
    }
    if (b.age > 120) b.work0 = RelaunchAiming;
  }
  if (b.work0 == RelaunchAiming) {
    b.angle = static_cast<int16_t>(
        TurnAngleToward(AngleToPoint(b.posX, b.posY, gPlayerX, gPlayerY), b.angle, 8));
    if (b.age > 160) {
      // Off at twice its first speed toward where it last aimed.
      b.work0 = RelaunchFlyingOn;
      b.speed = b.aux1;
      b.heading = b.angle;
    }
  }
  if (b.work0 <= RelaunchBraking) b.angle = static_cast<int16_t>(WrapAngle(b.angle + kRelaunchSpin));
}

}  // namespace

void Stage2HomingRelaunchBullet(short slot) {
  RunOwnBullet(gEnemyBullets[slot], SetUpRelaunchBullet, FlyRelaunchBullet, SoundEffectEnemyShot2);
}
