// Stage 2 played whole, headless, from the stage load to the stage-clear
// scene on normal and hard, with the ship made invulnerable by the test
// only (and kept in the middle of the view): the map scrolls to the boss, which fights until its core times out
// after the fifth ram. Two runs of the same game are identical.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/terrain.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/title_menu.h"
#include "stages/stage2/boss.h"
#include "tests/stages/stage2/stage2_test_support.h"
#include "tests/test_support.h"

namespace {

struct RunResult {
  bool cleared = false;
  int frames = 0;
  int bossFrames = 0;
  int rams = 0;
  uint64_t digest = 1469598103934665603ull;  // every frame's score, ship and pools
};

void Mix(uint64_t& digest, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    digest ^= bytes[i];
    digest *= 1099511628211ull;
  }
}

void MixFrame(uint64_t& digest) {
  Mix(digest, &gScore, sizeof gScore);
  Mix(digest, &gPlayerX, sizeof gPlayerX);
  Mix(digest, &gPlayerY, sizeof gPlayerY);
  for (const Actor& a : gActorPoolA) {
    if (a.state == 0) continue;
    Mix(digest, &a.type, sizeof a.type);
    Mix(digest, &a.posX, sizeof a.posX);
    Mix(digest, &a.posY, sizeof a.posY);
  }
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state == 0) continue;
    Mix(digest, &b.posX, sizeof b.posX);
    Mix(digest, &b.posY, sizeof b.posY);
  }
}

const Actor* Boss() {
  for (const Actor& a : gActorPoolA) {
    if (a.state != 0 && a.type == Stage2PoolATypeBoss) return &a;
  }
  return nullptr;
}

RunResult PlayStage2(short difficulty) {
  RunResult result;
  ResetGameForTest();
  EXPECT_TRUE(StartUp());
  EXPECT_TRUE(RunFrame());
  InstallContentMap("stage2.map");
  if (::testing::Test::HasFatalFailure()) return result;
  // A new game's score, ranks and weapons.
  ResetScoreAndLives();
  ClearWeaponPowerAndExperience();
  gMenuCursor[MenuPageTop] = GameModeNormal;
  gDifficulty = difficulty;
  gStageNumber = 2;
  gCheckpointIndex = 0;
  gLives = 3;
  gSpeedLevel = 0;
  gShieldState = 0;
  // Stage 2 draws on from where stage 1 left the generator; a run from
  // stage 2 starts it from a fixed point.
  SeedRuntimeRandom(7);
  gSceneState = SceneStageLoad;
  EXPECT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, ScenePlaying);
  short lastPhase = 0;
  for (; result.frames < 40000 && gSceneState == ScenePlaying; ++result.frames) {
    // The test's own invulnerability: shots and contact pass, and the ship
    // is kept in the middle of the view, clear of the drifting blocks.
    gShieldState = 7;
    if (gStageFrame >= 0) stage2_test::KeepShipClear();
    if (!RunFrame()) break;
    EXPECT_EQ(gDeathTimer, 0) << result.frames << " at " << gPlayerX << "," << gPlayerY << " view " << gCameraLeft << "," << -gScreenOffsetY << " shield " << gShieldState;
    if (gDeathTimer != 0) break;
    MixFrame(result.digest);
    if (const Actor* boss = Boss()) {
      ++result.bossFrames;
      if (boss->phase == Stage2BossStopping && lastPhase != Stage2BossStopping) ++result.rams;
      lastPhase = boss->phase;
    }
  }
  result.cleared = gSceneState == SceneStageClear;
  HeadlessReleaseAllInput();
  return result;
}

TEST(Stage2Run, FromTheLoadToTheStageClearTwiceAlike) {
  for (const short difficulty : {DifficultyNormal, DifficultyHard}) {
    SCOPED_TRACE(difficulty);
    const RunResult first = PlayStage2(difficulty);
    ASSERT_TRUE(first.cleared) << "frames " << first.frames;
    EXPECT_GT(first.bossFrames, 0);
    EXPECT_EQ(first.rams, 5);  // nobody shot the core: it timed out
    const RunResult second = PlayStage2(difficulty);
    EXPECT_TRUE(second.cleared);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.digest, first.digest);
  }
}

}  // namespace
