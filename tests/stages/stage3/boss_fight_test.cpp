// The stage-3 boss's fight: its phases through two attacks, the pods by
// difficulty, the flame orb's stop, wait and re-aim, and both cores shot
// down ending in the stage-clear countdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/collisions.h"
#include "engine/rank_score.h"
#include "stages/common/boss_protocol.h"
#include "stages/stage3/stage3_types.h"
#include "tests/stages/stage3/boss_fixture.h"

namespace stage3_boss_test {
namespace {

using Stage3BossFight = BossFixture;

// Entry, a counterclockwise loop, plates closing, chains out, attack,
// chains in, down to the next loop's height, a clockwise loop, and the next
// attack. The attack runs 620 frames; the body turns core 0 to the left.
TEST_F(Stage3BossFight, PhasesRunThroughTwoAttacks) {
  Actor& boss = SpawnBoss();
  EXPECT_DOUBLE_EQ(boss.posX, ScreenToWorldX(740));
  EXPECT_DOUBLE_EQ(boss.posY, ScreenToWorldY(100));
  EXPECT_EQ(boss.hitPoints, -1);
  EXPECT_EQ(gMusicPhase, MusicTrackWarning);
  std::vector<short> phases = {boss.phase};
  int attackFrames = 0;
  int mostAttackCount = 0;
  double loopHeight = 0;
  for (int frame = 0; frame < 6000 && phases.size() < 9; ++frame) {
    Frame();
    ASSERT_EQ(boss.state, ActorStateActive);
    if (boss.phase == Stage3BossAttacking) {
      ++attackFrames;
      if (boss.counter3 > mostAttackCount) mostAttackCount = boss.counter3;
      EXPECT_EQ(boss.spawnEdge, kAngleRight);
    }
    if (boss.phase != phases.back()) {
      phases.push_back(boss.phase);
      if (boss.phase == Stage3BossLooping && phases.size() > 2) loopHeight = boss.posY;
    }
  }
  const std::vector<short> expected = {
      Stage3BossEntering,  Stage3BossLooping,   Stage3BossClosing,
      Stage3BossExtending, Stage3BossAttacking, Stage3BossRetracting,
      Stage3BossMovingToLoop, Stage3BossLooping, Stage3BossClosing};
  EXPECT_EQ(phases, expected);
  EXPECT_EQ(mostAttackCount, 620);
  // The frame a chain tip started it, then 620 attack calls.
  EXPECT_EQ(attackFrames, 621);
  // After the first attack the loop sign is negative: the next loop starts
  // low on the screen, and the attack that follows reverses it again.
  EXPECT_GT(loopHeight, ScreenToWorldY(250));
  EXPECT_EQ(boss.counter2, 1);
}

// Losing the core that faces the player ends the attack at once; losing
// the other does not. The next attack turns the living core to the left:
// with the body at 512 the boss fires only its homing pair.
TEST_F(Stage3BossFight, TheFacingCoreDecidesTheAttack) {
  struct Case {
    short core;
    bool endsAttack;
    short nextTarget;
  };
  for (const Case c : {Case{kStage3BossCore0, true, kAngleLeft}, Case{kStage3BossCore1, false, kAngleRight}}) {
    SCOPED_TRACE(c.core);
    SetUp();
    Actor& boss = SpawnBoss();
    ASSERT_TRUE(RunUntilPhase(boss, Stage3BossAttacking, 3000));
    Frames(30);
    ASSERT_GT(DamagePart(boss.parts2, c.core, boss.parts2[c.core].hitPoints + 1), 0);
    Frames(2);
    EXPECT_EQ(boss.phase == Stage3BossRetracting, c.endsAttack);
    EXPECT_EQ(boss.state, ActorStateActive);
    ASSERT_TRUE(RunUntilPhase(boss, Stage3BossClosing, 4000));
    EXPECT_EQ(boss.spawnEdge, c.nextTarget);
    ASSERT_TRUE(RunUntilPhase(boss, Stage3BossAttacking, 3000));
    // The body may still be finishing its turn.
    for (int frame = 0; frame < 100 && boss.angle != c.nextTarget; ++frame) Frame();
    ASSERT_EQ(boss.angle, c.nextTarget);
    int twins = 0, homing = 0;
    for (int frame = 0; frame < 300; ++frame) {
      Frame();
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state == 0 || b.age != 1) continue;
        twins += b.type == BulletTypeTwin;
        homing += b.type == BulletTypeHoming;
      }
    }
    EXPECT_EQ(twins > 0, c.nextTarget == kAngleRight);
    EXPECT_EQ(homing > 0, c.nextTarget == kAngleLeft);
  }
}

// Six pods below hard, eight from hard on, firing on a slower interval;
// pods of odd index start their charge half an interval after the even
// ones. Each charge ends in one flame orb.
TEST_F(Stage3BossFight, PodsByDifficulty) {
  struct Case {
    short difficulty;
    short pods;
    int interval;  // at rank 0
    std::vector<short> angles;
  };
  const Case cases[] = {
      {DifficultyEasy, 6, 101, {0, 171, 342, 512, 683, 854}},
      {DifficultyNormal, 6, 60, {0, 171, 342, 512, 683, 854}},
      {DifficultyHard, 8, 58, {0, 128, 256, 384, 512, 640, 768, 896}},
      {DifficultyInsane, 8, 36, {0, 128, 256, 384, 512, 640, 768, 896}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    gDifficulty = c.difficulty;
    Actor& boss = SpawnBoss();
    ASSERT_EQ(boss.partCount1, c.pods);
    // Set up in the boss's first frame, and already one orbit step on.
    for (short i = 0; i < c.pods; ++i) {
      EXPECT_EQ(boss.parts1[i].baseAngle, WrapAngle(c.angles[i] + 4)) << i;
    }
    // Looping at the left of the screen with the pods out.
    boss.phase = Stage3BossLooping;
    boss.posX = ScreenToWorldX(200);
    boss.posY = ScreenToWorldY(200);
    boss.speed = 0;
    int charges[2] = {0, 0};
    int orbs = 0;
    for (int frame = 0; frame < 400; ++frame) {
      boss.posX = ScreenToWorldX(200);
      boss.posY = ScreenToWorldY(200);
      Frame();
      for (short i = 0; i < 2; ++i) {
        // Its charge began this frame: the count is already one step on.
        if (boss.parts1[i].counter1 == 2) {
          ++charges[i];
          EXPECT_EQ(boss.parts1[i].aux1, 140);
          EXPECT_EQ(boss.frameCounter % c.interval, i == 0 ? 0 : c.interval / 2);
        }
      }
    }
    for (const EnemyBullet& b : gEnemyBullets) orbs += b.state != 0 && b.type == Stage3BulletTypeFlameOrb;
    EXPECT_GT(charges[0], 0);
    EXPECT_GT(charges[1], 0);
    EXPECT_GT(orbs, 0);
  }
}

// An orb fired at 3.5 loses 3.5/96 a frame until it stands, turns on the
// ship 49 frames after the frame it stopped in, regains 3.5/48 a frame from
// the next, and drops a trail on every 4th frame of its age only while
// faster than 1. A trail harms only while its frame is 4 and is gone at 16.
TEST_F(Stage3BossFight, FlameOrbStopsWaitsAndReaims) {
  gPlayerX = ScreenToWorldX(320);
  gPlayerY = ScreenToWorldY(390);
  const short slot = SpawnEnemyBullet(Stage3BulletTypeFlameOrb, kAngleLeft, 3.5, ScreenToWorldX(600),
                                      ScreenToWorldY(60), 1);
  ASSERT_GE(slot, 0);
  EnemyBullet& orb = gEnemyBullets[slot];
  int stoppedAt = -1;
  int aimedAt = -1;
  double lastSpeed = 3.5;
  for (int frame = 1; frame <= 220; ++frame) {
    std::vector<int> trailsBefore;
    for (short s = 0; s < kEnemyBulletCount; ++s) {
      if (gEnemyBullets[s].state != 0 && gEnemyBullets[s].type == Stage3BulletTypeFlameTrail) {
        trailsBefore.push_back(s);
      }
    }
    const short heading = orb.heading;
    Frame();
    ASSERT_EQ(orb.state, 2) << frame;
    EXPECT_EQ(orb.angle, 0);
    int newTrails = 0;
    for (short s = 0; s < kEnemyBulletCount; ++s) {
      const EnemyBullet& t = gEnemyBullets[s];
      if (t.state == 0 || t.type != Stage3BulletTypeFlameTrail) continue;
      if (std::find(trailsBefore.begin(), trailsBefore.end(), s) == trailsBefore.end()) ++newTrails;
      EXPECT_EQ(t.harmful, t.age <= 3 ? 1 : 0) << t.age;
      EXPECT_LT(t.age, 16);
    }
    EXPECT_EQ(newTrails, orb.age % 4 == 0 && orb.speed > 1 ? 1 : 0) << frame;
    if (stoppedAt < 0) {
      EXPECT_NEAR(lastSpeed - orb.speed, 3.5 / 96, 1e-9) << frame;
      if (orb.speed == 0) {
        stoppedAt = frame;
        EXPECT_EQ(orb.work1, 1);
      }
    } else if (aimedAt < 0 && orb.heading != heading) {
      aimedAt = frame;
      EXPECT_EQ(orb.heading, AngleToPoint(orb.posX, orb.posY, gPlayerX, gPlayerY));
      EXPECT_EQ(orb.speed, 0);
    } else if (aimedAt > 0 && orb.speed < 3.5) {
      EXPECT_NEAR(orb.speed - lastSpeed, 3.5 / 48, 1e-9) << frame;
    }
    lastSpeed = orb.speed;
  }
  EXPECT_EQ(stoppedAt, 96);
  EXPECT_EQ(aimedAt - stoppedAt, 49);
  EXPECT_DOUBLE_EQ(orb.speed, 3.5);
}

// Each core shot down lowers the body's count and the unlock code; the
// second takes the boss down at once, the plates burst with it, and 81
// dying calls later the stage-clear countdown starts, the unlock item
// drops and the shockwave clears the screen.
TEST_F(Stage3BossFight, BothCoresShotEndInTheStageClearCountdown) {
  Actor& boss = SpawnBoss();
  Frames(40);
  for (short core = 0; core < kStage3BossCores; ++core) {
    ActorPart& part = boss.parts2[core];
    EXPECT_EQ(part.hitPoints, 2100);
    ASSERT_GT(DamagePart(boss.parts2, core, part.hitPoints + 1), 0);
    Frame();
    EXPECT_EQ(boss.hitPoints, -2 - core);
    EXPECT_EQ(part.frame, -1);
  }
  // Both kills went through the engine's kill path: the stage's unlock.
  EXPECT_GT(gUnlockCode, 0);
  EXPECT_EQ(boss.state, ActorStateDestroyed);
  for (short i = kStage3BossFirstPlate; i < kStage3BossFirstPlate + 10; ++i) {
    EXPECT_EQ(boss.parts2[i].state, 0) << i;
  }
  EXPECT_EQ(boss.parts2[kStage3BossUpperChainRoot].state, 0);
  // Core 0, dead first and waiting, repeats the trigger in the boss's first
  // dying frame and frees itself: the death starts once more.
  Frame();
  EXPECT_EQ(boss.state, ActorStateDestroyed);
  EXPECT_EQ(boss.parts2[kStage3BossCore0].state, 0);
  for (int dying = 0; dying < kBossDeathFrames; ++dying) {
    Frame();
    ASSERT_EQ(boss.state, ActorStateDying) << dying;
    EXPECT_EQ(boss.frameCounter, dying);
    EXPECT_EQ(gStageClearTimer, 0);
  }
  Frame();
  EXPECT_FALSE(BossAlive());
  EXPECT_EQ(gStageClearTimer, 2);
  EXPECT_EQ(gMusicPhase, MusicTrackNone);
  EXPECT_EQ(gClearBulletsFlag, 1);
  EXPECT_EQ(CountItems(ItemUnlock), 1);
}

// A fight left alone: both cores get their command in the boss's 4800th
// frame, shut, and die together 179 frames later; the boss dies as after a
// kill, but no unlock item drops.
TEST_F(Stage3BossFight, LeftAloneBothCoresTimeOut) {
  Actor& boss = SpawnBoss();
  while (boss.frameCounter < 4800) {
    Frame();
    ASSERT_EQ(boss.state, ActorStateActive);
  }
  const int written = gStageFrame;
  for (short core = 0; core < kStage3BossCores; ++core) EXPECT_EQ(boss.parts2[core].command, 2);
  while (boss.state == ActorStateActive && gStageFrame - written < 400) Frame();
  EXPECT_EQ(gStageFrame - written, 179);
  EXPECT_EQ(boss.hitPoints, -3);
  EXPECT_EQ(gUnlockCode, -1);
  while (BossAlive()) Frame();
  EXPECT_EQ(gStageClearTimer, 2);
  EXPECT_EQ(CountItems(ItemUnlock), 0);
}

}  // namespace
}  // namespace stage3_boss_test
