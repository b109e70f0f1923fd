// Stage 4's boss and battering ram: the ram waiting for the mid-boss's
// flag and opening the core on arrival, the boss's cycle of folded and
// unfolded hover phases, the fight ended by the core's time-out or by the
// core shot down, with the stage-clear hand-off, and the growing orb.
#include <gtest/gtest.h>

#include <vector>

#include "stages/stage4/boss.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"
#include "tests/stages/stage4/boss_fixture.h"

namespace {

using stage4_boss_test::Stage4BossFixture;

class Stage4BossTest : public Stage4BossFixture {
 protected:
  // Its cell just right of the view: it glides in and stops on the right.
  static Actor& SpawnBoss() {
    const short slot = SpawnA(Stage4PoolATypeBoss, 640, 180);
    Frame();
    return gActorPoolA[slot];
  }

  static ActorPart& Core(Actor& boss) { return boss.parts2[kStage4BossCore]; }

  // Frames until the boss is in the phase (false after limit frames).
  static bool RunUntilPhase(const Actor& boss, short phase, int limit) {
    for (int i = 0; i < limit && boss.phase != phase; ++i) Frame();
    return boss.phase == phase;
  }

  // A ram at (x, y) world, released as by the mid-boss's death; frames
  // until it arrives (-1 after limit frames).
  static int RamToTheCore(double x, double y, int limit) {
    const short ram = SpawnB(Stage4PoolBTypeBatteringRam, x, y);
    Frames(2);
    gStageWorkA[kStage4WorkMidBossDead] = 1;
    for (int f = 1; f <= limit; ++f) {
      Frame();
      if (gActorPoolB[ram].state == 0) return f;
    }
    return -1;
  }
};

TEST_F(Stage4BossTest, SetUpEntryAndParts) {
  gMusicPhase = MusicTrackWarning + 1;  // whatever the mid-boss left
  const short before = gMusicPhase;
  Actor& boss = SpawnBoss();
  EXPECT_EQ(gActiveBossType, Stage4PoolATypeBoss);
  EXPECT_EQ(gMusicPhase, before);
  EXPECT_DOUBLE_EQ(boss.posX, 640 + 180);
  EXPECT_DOUBLE_EQ(boss.posY, 180 + 20);
  EXPECT_EQ(boss.phase, Stage4BossEntering);
  EXPECT_EQ(boss.hitPoints, -1);
  ASSERT_EQ(boss.partCount1, kStage4BossParts1);
  ASSERT_EQ(boss.partCount2, kStage4BossParts2);
  EXPECT_EQ(Core(boss).frame, 6);
  EXPECT_EQ(Core(boss).hitPoints, -1);
  EXPECT_EQ(Core(boss).unlockValue, 2);
  // Glides in from 7.2 px a frame and stops after 90 frames.
  int frames = 0;
  while (boss.phase == Stage4BossEntering) {
    Frame();
    ++frames;
    ASSERT_LT(frames, 200);
  }
  EXPECT_EQ(frames, 90);
  EXPECT_EQ(boss.phase, Stage4BossFolded);
  EXPECT_NEAR(boss.posX, 820 - 7.2 * 91 / 2, 1);
  // The chains hang where the table puts them: each cannon on its upper arm.
  for (short cannon : {kStage4BossCannon0, kStage4BossCannon1}) {
    const ActorPart& c = boss.parts2[cannon];
    const ActorPart& arm = boss.parts2[c.linkedPart];
    EXPECT_NEAR(c.posX, RotateOffsetX(arm.posX, 16, 0, arm.angle), 1e-9);
    EXPECT_NEAR(c.posY, RotateOffsetY(arm.posY, 16, 0, arm.angle), 1e-9);
  }
  // The core tells the ram where to go.
  EXPECT_EQ(gStageWorkA[kStage4WorkBossCoreX], static_cast<int>(Core(boss).posX));
}

// Folded, then extending the cannons, unfolding, unfolded, retracting,
// folding, folded again; each hover phase lasts over 400 frames and
// starts with 8 frames without a hop; folds are counted as they end.
TEST_F(Stage4BossTest, PhaseCycle) {
  Actor& boss = SpawnBoss();
  std::vector<short> phases = {boss.phase};
  std::vector<int> lengths;
  int inPhase = 0;
  for (int f = 0; f < 3000; ++f) {
    const double yBefore = boss.posY;
    Frame();
    ++inPhase;
    const bool hovering = boss.phase == Stage4BossFolded || boss.phase == Stage4BossUnfolded;
    if (hovering && boss.phase == phases.back() && inPhase <= 8) {
      EXPECT_EQ(boss.posY, yBefore) << "frame " << inPhase << " of phase " << boss.phase;
    }
    if (boss.phase != phases.back()) {
      lengths.push_back(inPhase);
      phases.push_back(boss.phase);
      inPhase = 0;
      if (boss.phase == Stage4BossExtending) {
        EXPECT_EQ(static_cast<size_t>(boss.counter3), (phases.size() - 2) / 6 + 1);
      }
    }
  }
  const std::vector<short> expected = {Stage4BossEntering,   Stage4BossFolded,    Stage4BossExtending,
                                       Stage4BossUnfolding,  Stage4BossUnfolded,  Stage4BossRetracting,
                                       Stage4BossFolding,    Stage4BossFolded,    Stage4BossExtending};
  ASSERT_GE(phases.size(), expected.size());
  EXPECT_EQ(std::vector<short>(phases.begin(), phases.begin() + expected.size()), expected);
  for (size_t i = 1; i + 1 < phases.size(); ++i) {
    if (phases[i] == Stage4BossFolded || phases[i] == Stage4BossUnfolded) {
      EXPECT_GT(lengths[i], 400) << i;
    }
  }
  // It stayed on the right of the screen, between the hop limits.
  EXPECT_GT(WorldToScreenX(boss.posX), 400);
  EXPECT_GE(boss.posY, ScreenToWorldY(80) - 60);
  EXPECT_LE(boss.posY, ScreenToWorldY(320) + 60);
}

// The ram waits, world-fixed, until the mid-boss's flag; then it speeds
// to the right and vanishes at the core's x, and the core opens within 20
// frames.
TEST_F(Stage4BossTest, RamOpensTheCore) {
  Actor& boss = SpawnBoss();
  ASSERT_TRUE(RunUntilPhase(boss, Stage4BossFolded, 200));
  // Its first active frame starts the chain over, as after a respawn.
  gStageWorkA[kStage4WorkMidBossDead] = 1;
  gStageWorkA[kStage4WorkRamArrived] = 1;
  const short ram = SpawnB(Stage4PoolBTypeBatteringRam, -400, 160);
  Frames(2);
  EXPECT_EQ(gStageWorkA[kStage4WorkMidBossDead], 0);
  EXPECT_EQ(gStageWorkA[kStage4WorkRamArrived], 0);
  const Actor& r = gActorPoolB[ram];
  EXPECT_DOUBLE_EQ(r.posX, -360);
  EXPECT_DOUBLE_EQ(r.posY, 180);
  Frames(100);
  EXPECT_DOUBLE_EQ(r.posX, -360);
  EXPECT_EQ(r.frame, 0);
  gStageWorkA[kStage4WorkMidBossDead] = 1;
  int arrived = -1;
  for (int f = 1; f <= 1000 && arrived < 0; ++f) {
    Frame();
    if (r.state == 0) arrived = f;
    // It takes no shot and outlives the shockwave.
    if (f == 50) gClearBulletsFlag = 1;
    if (f == 51) gClearBulletsFlag = 0;
    if (r.state != 0) {
      EXPECT_LE(r.velX, 20);
    }
  }
  ASSERT_GT(arrived, 0);
  EXPECT_EQ(Core(boss).frame, 5);
  EXPECT_EQ(Core(boss).hitPoints, 4900);  // power rank 0
  int opened = -1;
  for (int f = 1; f <= 30 && opened < 0; ++f) {
    Frame();
    if (Core(boss).frame == 0) opened = f;
  }
  EXPECT_GT(opened, 0);
  EXPECT_LE(opened, 20);
  EXPECT_EQ(gStageWorkA[kStage4WorkRamArrived], 0);
  EXPECT_EQ(Core(boss).hitPoints, 4900);
  EXPECT_EQ(Core(boss).maxHitPoints, 4900);
}

// With no core x written the ram flies on and is culled past the view.
TEST_F(Stage4BossTest, RamWithNoBossIsCulled) {
  const short ram = SpawnB(Stage4PoolBTypeBatteringRam, 100, 160);
  Frames(2);
  gStageWorkA[kStage4WorkMidBossDead] = 1;
  int f = 0;
  while (gActorPoolB[ram].state != 0 && f < 2000) {
    Frame();
    ++f;
  }
  EXPECT_EQ(gActorPoolB[ram].state, 0);
  EXPECT_EQ(gStageWorkA[kStage4WorkRamArrived], 0);
}

// Shot down in frame F: core explosion at F+1, the boss destroyed at F+2
// (its laser arms, pods and cannons, which follow the core, blow up at
// once and destroy it again), its death from F+3, restarted at F+4 by its
// exhausts, and the hand-off 80 frames after that.
TEST_F(Stage4BossTest, CoreShotDownEndsTheStage) {
  Actor& boss = SpawnBoss();
  const short slot = static_cast<short>(&boss - gActorPoolA);
  ASSERT_TRUE(RunUntilPhase(boss, Stage4BossFolded, 200));
  ASSERT_GT(RamToTheCore(ScreenToWorldX(-200), 160, 1000), 0);
  Frames(25);
  ASSERT_EQ(Core(boss).frame, 0);
  ASSERT_GT(DamagePart(boss.parts2, kStage4BossCore, Core(boss).hitPoints + 1), 0);
  Frame();
  EXPECT_EQ(Core(boss).state, ActorStateDying);
  EXPECT_EQ(boss.state, ActorStateActive);
  Frame();
  EXPECT_EQ(boss.state, ActorStateDestroyed);
  EXPECT_EQ(Core(boss).state, 0);
  for (short p : {kStage4BossLaserArm0, kStage4BossPod1, kStage4BossCannon0}) {
    EXPECT_EQ(boss.parts2[p].state, 0) << p;
  }
  int frame = 2, lastStart = -1;
  while (gActorPoolA[slot].state != 0 && frame < 200) {
    Frame();
    ++frame;
    if (gActorPoolA[slot].state >= ActorStateDestroyed && boss.frameCounter == 0) lastStart = frame;
    if (frame == 3) {
      EXPECT_EQ(lastStart, 3);
      EXPECT_EQ(boss.parts2[kStage4BossUpperArm0].state, 0);
      EXPECT_NE(boss.parts2[kStage4BossShell].state, 0);  // stays over the dying boss
    }
    if (gActorPoolA[slot].state != 0) {
      EXPECT_EQ(gStageClearTimer, 0) << frame;
    }
  }
  EXPECT_EQ(lastStart, 4);
  EXPECT_EQ(frame - lastStart, 80);
  EXPECT_EQ(gStageClearTimer, 2);
  EXPECT_EQ(gMusicPhase, MusicTrackNone);
}

// Never opened, the core starts its time-out at the start of the seventh
// folded phase and dies 180 frames later; the boss then dies as after a
// kill, with no unlock item.
TEST_F(Stage4BossTest, TimeOutEndsTheFight) {
  Actor& boss = SpawnBoss();
  const short slot = static_cast<short>(&boss - gActorPoolA);
  int started = -1, died = -1;
  for (int f = 1; f <= 12000 && gStageClearTimer == 0; ++f) {
    Frame();
    if (started < 0 && Core(boss).command > 0) {
      started = f;
      EXPECT_EQ(boss.phase, Stage4BossFolded);
      EXPECT_EQ(boss.counter3, 6);
      EXPECT_LE(boss.counter0, 1);
    }
    if (died < 0 && started > 0 && Core(boss).state != ActorStateActive) died = f;
    if (started < 0) {
      ASSERT_EQ(Core(boss).hitPoints, -1);
    }
  }
  ASSERT_GT(started, 0);
  EXPECT_EQ(died - started, 179);
  EXPECT_EQ(gStageClearTimer, 2);
  EXPECT_EQ(gActorPoolA[slot].state, 0);
  EXPECT_EQ(CountItems(ItemUnlock), 0);
}

// Starts at rest and small (hit radius 4 after its first update), full
// size from the 18th update, full speed from the 32nd, spinning 32 a
// frame; stopped, it shrinks by 5 an update and is gone.
TEST_F(Stage4BossTest, GrowingOrb) {
  const short slot = SpawnEnemyBullet(Stage4BulletTypeGrowingOrb, 256, 3.2, 320, 100, 0);
  ASSERT_GE(slot, 0);
  const EnemyBullet& b = gEnemyBullets[slot];
  struct Step {
    int update;
    int radius;
    double speed;
  };
  int update = 0;
  for (const Step& s : {Step{1, 4, 0.1}, Step{2, 6, 0.2}, Step{17, 28, 1.7}, Step{18, 30, 1.8},
                        Step{32, 30, 3.2}, Step{40, 30, 3.2}}) {
    while (update < s.update) {
      Frame();
      ++update;
    }
    SCOPED_TRACE(s.update);
    EXPECT_EQ(b.state, 2);
    EXPECT_EQ(b.hitRadius[0], s.radius);
    EXPECT_NEAR(b.speed, s.speed, 1e-9);
    EXPECT_EQ(b.angle, (32 * s.update) % 1024);
    EXPECT_EQ(b.heading, 256);
  }
  gClearBulletsFlag = 1;
  Frame();
  gClearBulletsFlag = 0;
  ASSERT_EQ(b.state, 3);
  int left = 0;
  while (b.state != 0 && left < 40) {
    Frame();
    ++left;
  }
  EXPECT_EQ(left, 20);
}

}  // namespace
