// The stage-1 boss's fight and end: the cycle of charges and glides, the
// core that opens on the fight's 8th frame and times out 3681 frames after
// the fight began, the unlock item of a core destroyed by the player, the
// 80-frame death and the stage clear it hands over to.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/collisions.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "shell/title_menu.h"
#include "stages/common/boss_protocol.h"
#include "stages/stage1/boss.h"
#include "stages/stage1/stage1_types.h"
#include "tests/stages/stage1/boss_fixture.h"
#include "tests/support/headless_game.h"
#include "tests/support/stage_load.h"

namespace stage1_boss_test {
namespace {

using BossFight = BossFixture;

ActorPart& Core(Actor& boss) { return boss.parts2[kStage1BossCore]; }

// Patrolling, the core stays shut and counts nothing; from the first
// fight frame it counts, opens in 4-frame steps and takes damage from its
// 8th frame with its set-up hit points.
TEST_F(BossFight, CoreOpensOnItsEighthFightFrame) {
  for (const short powerRank : {0, 200}) {
    SCOPED_TRACE(powerRank);
    SetUp();
    gPowerRank = powerRank;
    Actor& boss = PatrollingBoss(80, 200);
    Frames(200);
    EXPECT_EQ(Core(boss).frameCounter, 0);
    EXPECT_EQ(Core(boss).hitPoints, -1);
    EXPECT_EQ(Core(boss).frame, 5);
    boss.phase = Stage1BossTransforming;
    int openedOn = -1;
    for (int fightFrame = 1; fightFrame <= 12; ++fightFrame) {
      Frame();
      EXPECT_EQ(Core(boss).frameCounter, fightFrame);
      if (openedOn < 0 && Core(boss).hitPoints >= 0) {
        openedOn = fightFrame;
        EXPECT_EQ(Core(boss).frame, 3);  // two of its five steps open
      }
    }
    EXPECT_EQ(openedOn, 8);
    EXPECT_EQ(Core(boss).hitPoints, powerRank == 0 ? 1100 : 1600);
    EXPECT_EQ(Core(boss).scoreValue, Core(boss).hitPoints);
  }
}

// Nothing but the open core takes damage: shots on the body, arms, pods and
// wings are stopped without effect.
TEST_F(BossFight, OnlyTheOpenCoreCanBeDamaged) {
  Actor& boss = FightingBoss();
  Frames(10);
  EXPECT_EQ(DamageActor(gActorPoolA, static_cast<short>(&boss - gActorPoolA), 50), 0);
  for (short i = 0; i < boss.partCount1; ++i) {
    if (boss.parts1[i].state != 0) {
      EXPECT_EQ(DamagePart(boss.parts1, i, 50), 0) << "parts1 " << i;
    }
  }
  for (short i = 1; i < boss.partCount2; ++i) {
    EXPECT_EQ(DamagePart(boss.parts2, i, 50), 0) << "parts2 " << i;
  }
  const int before = Core(boss).hitPoints;
  DamagePart(boss.parts2, kStage1BossCore, 50);
  EXPECT_EQ(Core(boss).hitPoints, before - 50);
}

// Charge, side point, turn, corner, charge again: the blade glows only while
// charging, the spin reverses at the turn, the arms burst on the way to the
// side point and fire their lasers on the 41st frame toward the corner.
TEST_F(BossFight, FightCyclesThroughItsSteps) {
  Actor& boss = FightingBoss();
  const ActorPart& arm1 = boss.parts2[kStage1BossArm1];
  std::vector<int> steps = {0};
  int lastSpinDirection = boss.counter2;
  int laserStarts = 0;
  for (int i = 0; i < 3000 && steps.size() < 9; ++i) {
    const int step = boss.counter0;
    const short armCommand = arm1.command;
    const int armBurst = arm1.counter0;
    Frame();
    if (boss.counter0 != step) steps.push_back(boss.counter0);
    if (boss.counter2 != lastSpinDirection) {
      EXPECT_EQ(step, 2) << "the spin reverses only at the turn";
      lastSpinDirection = boss.counter2;
    }
    if (armCommand == 0 && arm1.command != 0) {
      ++laserStarts;
      EXPECT_EQ(step, 3);
      EXPECT_EQ(boss.playerSideTimer, 42);  // counted on after the 41st frame
    }
    if (armBurst == 0 && arm1.counter0 != 0) {
      EXPECT_EQ(step, 1);
      EXPECT_GT(boss.playerSideTimer, 41);
    }
    EXPECT_EQ(boss.parts2[kStage1BossBlade].command != 0, step == 0 && boss.counter3 == 0 && boss.counter0 == 0);
  }
  const std::vector<int> expected = {0, 1, 2, 3, 0, 1, 2, 3, 0};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(laserStarts, 2);
}

// The charge speed and acceleration, the target margins and the corner
// spin grow with the difficulty.
TEST_F(BossFight, DifficultySetsChargeSpeedMarginsAndCornerSpin) {
  struct Case {
    short difficulty;
    double chargeSpeed;
    double margin;
    int cornerSpin;
  };
  const Case cases[] = {
      {DifficultyEasy, 4.8, 100, 2},
      {DifficultyNormal, 5.4, 100, 2},
      {DifficultyHard, 6.0, 50, 4},
      {DifficultyInsane, 6.6, 50, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    SetUp();
    gDifficulty = c.difficulty;
    gPlayerX = ScreenToWorldX(20);
    gPlayerY = ScreenToWorldY(395);
    Actor& boss = FightingBoss();
    EXPECT_DOUBLE_EQ(boss.aux1, ScreenToWorldX(c.margin));
    EXPECT_DOUBLE_EQ(boss.aux2, ScreenToWorldY(400 - c.margin));
    double fastest = 0;
    while (boss.counter0 == 0) {
      Frame();
      fastest = std::max(fastest, boss.speed);
    }
    EXPECT_DOUBLE_EQ(fastest, c.chargeSpeed);
    while (boss.counter0 != 3) Frame();
    // Toward the corner the spin slows by one step every third frame, to
    // the corner spin in the reversed direction.
    for (int i = 0; i < 300 && boss.counter0 == 3; ++i) Frame();
    EXPECT_EQ(boss.counter1, -c.cornerSpin);
  }
}

// Not destroyed, the core closes after 3500 fight frames and destroys
// itself at the 3681st, without score or unlock; the boss then dies.
TEST_F(BossFight, CoreTimesOut3681FightFramesAfterTheFightBegan) {
  Actor& boss = FightingBoss();
  ActorPart& core = Core(boss);
  const int scoreBefore = gScore;
  int fightFrame = 1;
  while (core.state == ActorStateActive && fightFrame < 5000) {
    Frame();
    ++fightFrame;
    if (fightFrame == 3500) {
      EXPECT_GT(core.hitPoints, 0);
    }
    if (fightFrame == 3519) {
      EXPECT_GT(core.hitPoints, 0);
    }
    if (fightFrame == 3520) {
      EXPECT_EQ(core.frame, 5);
      EXPECT_EQ(core.hitPoints, -1);
    }
  }
  EXPECT_EQ(fightFrame, 3681);
  EXPECT_EQ(boss.state, ActorStateDestroyed);
  EXPECT_EQ(gScore, scoreBefore);
  EXPECT_EQ(gUnlockCode, -1);
  Frames(kBossDeathFrames + 1);
  EXPECT_FALSE(BossAlive());
  EXPECT_EQ(gStageClearTimer, 2);
  EXPECT_EQ(CountItems(ItemUnlock), 0);
}

// The frame the core dies bursts the arms and blade and tears the wings
// off; the next frame the body's own 80-frame death begins, with the body's
// parts gone, and at its end the stage-clear countdown starts, the music
// stops, the shockwave clears the screen, and the unlock item drops when the
// player destroyed the core.
TEST_F(BossFight, DeathLasts80FramesAndDropsTheUnlockOnlyForAKill) {
  for (const bool killed : {true, false}) {
    SCOPED_TRACE(killed);
    SetUp();
    Actor& boss = FightingBoss();
    Frames(8);
    ActorPart& core = Core(boss);
    if (killed) {
      ASSERT_GT(DamagePart(boss.parts2, kStage1BossCore, core.hitPoints + 1), 0);
      EXPECT_EQ(gUnlockCode, 2);
    } else {
      core.state = ActorStateDestroyed;  // as the time-out leaves it
    }
    Frame();
    EXPECT_EQ(boss.state, ActorStateDestroyed);
    EXPECT_EQ(core.state, ActorStateDying);
    for (short i = kStage1BossArm1; i <= kStage1BossArm4; ++i) EXPECT_EQ(boss.parts2[i].state, 0);
    EXPECT_EQ(boss.parts2[kStage1BossBlade].state, 0);
    EXPECT_EQ(boss.parts2[kStage1BossWingUpper].state, ActorStateDying);
    EXPECT_EQ(boss.parts2[kStage1BossWingLower].state, ActorStateDying);
    for (int dying = 0; dying < kBossDeathFrames; ++dying) {
      Frame();
      ASSERT_EQ(boss.state, ActorStateDying) << dying;
      EXPECT_EQ(boss.frameCounter, dying);
      for (short i = kStage1BossPodUpper; i <= kStage1BossGunLower; ++i) EXPECT_EQ(boss.parts1[i].state, 0);
      EXPECT_EQ(core.state, 0);
      EXPECT_EQ(gStageClearTimer, 0);
    }
    const double x = boss.posX;
    const double y = boss.posY;
    Frame();
    EXPECT_FALSE(BossAlive());
    EXPECT_EQ(gStageClearTimer, 2);
    EXPECT_EQ(gMusicPhase, MusicTrackNone);
    EXPECT_EQ(gClearBulletsFlag, 1);
    EXPECT_EQ(gScreenShake.duration, 60);
    EXPECT_EQ(CountItems(ItemUnlock), killed ? 1 : 0);
    for (const Item& item : gItems) {
      if (item.state != 0 && item.type == ItemUnlock) {
        EXPECT_NEAR(item.posX, x, 40);
        EXPECT_NEAR(item.posY, y, 40);
      }
    }
    // The boss stays registered: the map does not place it again in this life.
    EXPECT_EQ(gActiveBossType, Stage1PoolATypeBoss);
  }
}

// The whole road through the real frame loop on a small stage-1 map: the
// map places the boss behind the player, route blocks steer its patrol down,
// up and forward, it transforms and fights; its core destroyed, the stage
// clear follows 80 + 161 frames later.
TEST(BossOnAMap, RouteBlocksSteerItAndItsDeathClearsTheStage) {
  const std::string map =
      "stages 1\n"
      "[background]\nchip a 0\nlayer 0\n|aaaaaaaaaaaaaaaaaaaa\nlayer 1\n|aaaaaaaaaaaaaaaaaaaa\n"
      "[terrain]\nlegend # 1\n"
      "|" + std::string(120, '.') + "\n" +
      [] {
        std::string rows;
        for (int r = 1; r < 14; ++r) rows += "|" + std::string(120, '.') + "\n";
        return rows;
      }() +
      "|" + std::string(120, '#') + "\n"
      "[markers]\n"
      "3 7 checkpoint 0\n4 7 speed 2.0\n"
      "20 7 checkpoint 1\n21 7 speed 2.0\n"
      "40 7 Stage1Boss\n"
      "46 7 Stage5BomberDeflector param 1\n"   // down to 420, arms spread
      "56 10 Stage5BomberDeflector param 2\n"  // up to 320, arms closed
      "66 7 Stage5BomberDeflector param 9\n";  // forward
  ResetGameForTest();
  ASSERT_TRUE(StartUp());
  ASSERT_TRUE(RunFrame());
  ASSERT_NO_FATAL_FAILURE(InstallStageMaps(map, "boss.map"));
  gMenuCursor[MenuPageTop] = GameModeNormal;
  gSpeedLevel = 0;
  gShieldState = 0;
  ASSERT_TRUE(StartStage({.stage = 1, .checkpoint = 1}));

  std::vector<int> codes;
  int bossFrames = 0;
  bool fought = false;
  int freedAt = -1;
  int frame = 0;
  for (; frame < 4000 && gSceneState == ScenePlaying; ++frame) {
    gShieldState = 7;  // the test's own invulnerability: shots and contact pass
    const bool alive = BossAlive();
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gDeathTimer, 0);
    if (!BossAlive()) {
      if (alive) freedAt = frame;
      continue;
    }
    ++bossFrames;
    Actor& boss = Boss();
    if (boss.phase == Stage1BossPatrol && boss.counter3 != 0 &&
        (codes.empty() || codes.back() != boss.counter3)) {
      codes.push_back(boss.counter3);
    }
    if (boss.phase == Stage1BossFighting && !fought) {
      fought = true;
      ActorPart& core = boss.parts2[kStage1BossCore];
      core.hitPoints = 0;
      core.state = ActorStateDestroyed;
    }
  }
  EXPECT_EQ(codes, (std::vector<int>{1, 2, 9}));
  EXPECT_TRUE(fought);
  ASSERT_GE(freedAt, 0);
  EXPECT_EQ(gSceneState, SceneStageClear);
  // The countdown grows in the frame the boss set it and the scene changes
  // in the 161st frame counted from that one.
  EXPECT_EQ(frame - freedAt, 161);
  HeadlessReleaseAllInput();
}

}  // namespace
}  // namespace stage1_boss_test
