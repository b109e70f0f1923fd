// The stage-1 boss drawn with the game's own pictures: its patrol with the
// arms spread and firing, and its fight. The pictures are left in the build
// tree's artifacts folder to be looked at, not compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/game_state.h"
#include "core/resources.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage1/boss.h"
#include "stages/stage1/stage1_types.h"
#include "tests/support/headless_game.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

Actor* FindBoss() {
  for (Actor& a : gActorPoolA) {
    if (a.state != 0 && a.type == Stage1PoolATypeBoss) return &a;
  }
  return nullptr;
}

void RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    gShieldState = 7;  // nothing hurts the ship while the pictures are taken
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gSceneState, ScenePlaying);
  }
}

void Save(const char* name) {
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath(name).c_str()), 0);
}

TEST(Stage1BossScreenshots, PatrolAndFight) {
  const std::string folder = MakePlayFolder("flat.map");
  ASSERT_FALSE(folder.empty());
  WorkingFolder inFolder(folder);
  HeadlessReset();
  gSceneState = SceneBoot;
  ASSERT_TRUE(StartUp());
  ASSERT_TRUE(RunFrame());
  ASSERT_TRUE(StartStage({.stage = 1, .checkpoint = 1, .commonEnemyImages = true}));
  ASSERT_NO_FATAL_FAILURE(RunFrames(20));

  // Patrolling with the arms spread.
  ASSERT_GE(SpawnActorA(ScreenToWorldX(300), ScreenToWorldY(180), Stage1PoolATypeBoss, 0, -1, 0), 0);
  ASSERT_NO_FATAL_FAILURE(RunFrames(1));
  Actor* boss = FindBoss();
  ASSERT_NE(boss, nullptr);
  boss->phase = Stage1BossPatrol;
  boss->speed = 0;
  boss->posX = ScreenToWorldX(200);
  boss->posY = ScreenToWorldY(200);
  boss->counter0 = kStage1BossArmsSpread;
  gPlayerX = ScreenToWorldX(500);
  gPlayerY = ScreenToWorldY(120);
  ASSERT_NO_FATAL_FAILURE(RunFrames(40));
  EXPECT_EQ(boss->counter0, kStage1BossArmsSpreadDone);
  Save("stage1_boss_patrol.png");
  // The middle gun's laser.
  ASSERT_NO_FATAL_FAILURE(RunFrames(50));
  Save("stage1_boss_patrol_laser.png");

  // Forward, transformed, fighting with the spin and the blade.
  boss->counter3 = 9;
  boss->posX = ScreenToWorldX(515);
  for (int i = 0; i < 400 && boss->phase != Stage1BossFighting; ++i) ASSERT_NO_FATAL_FAILURE(RunFrames(1));
  ASSERT_EQ(boss->phase, Stage1BossFighting);
  Save("stage1_boss_transformed.png");
  ASSERT_NO_FATAL_FAILURE(RunFrames(25));
  Save("stage1_boss_charge.png");
  for (int i = 0; i < 1500 && !(boss->counter0 == 3 && boss->playerSideTimer > 60); ++i) {
    ASSERT_NO_FATAL_FAILURE(RunFrames(1));
  }
  Save("stage1_boss_lasers.png");
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
