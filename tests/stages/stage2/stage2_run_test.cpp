// Stage 2 played whole, headless, from the stage load to the stage-clear
// scene on normal and hard, with the ship made invulnerable by the test
// only (and kept in the middle of the view): the map scrolls to the boss, which fights until its core times out
// after the fifth ram. Two runs of the same game are identical.
#include <gtest/gtest.h>

#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/terrain.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "stages/stage2/boss.h"
#include "tests/stage_run_support.h"
#include "tests/test_support.h"

namespace {

using stage_run::StageRunResult;

struct RunResult {
  StageRunResult run;
  int bossFrames = 0;
  int rams = 0;
};

// True when no solid terrain lies around a world point and ahead of it.
bool IsClearAround(double x, double y) {
  for (double dx = -40; dx <= 240; dx += 20) {
    for (double dy = -40; dy <= 40; dy += 20) {
      short column = 0;
      short row = 0;
      if (IsSolidTerrainCode(GetTerrainCell(x + dx, y + dy, &column, &row))) return false;
    }
  }
  return true;
}

// The test's pilot: the ship sits at screen x 160, at the first screen
// height of a few that is clear of the drifting blocks; shots and contact
// pass.
void KeepShipClear() {
  gShieldState = ShieldStateBroken;
  const double x = -gScreenOffsetX + 160;
  for (const double screenY : {200.0, 140.0, 260.0, 80.0, 320.0, 40.0, 360.0}) {
    const double y = -gScreenOffsetY + screenY;
    if (IsClearAround(x, y)) {
      gPlayerX = x;
      gPlayerY = y;
      return;
    }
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
  stage_run::StartNewGameOnStage(2, difficulty);
  // Stage 2 draws on from where stage 1 left the generator; a run from
  // stage 2 starts it from a fixed point.
  SeedRuntimeRandom(7);
  short lastPhase = 0;
  stage_run::RunToStageClear(result.run, 40000, KeepShipClear, [&] {
    if (const Actor* boss = Boss()) {
      ++result.bossFrames;
      if (boss->phase == Stage2BossStopping && lastPhase != Stage2BossStopping) ++result.rams;
      lastPhase = boss->phase;
    }
  });
  HeadlessReleaseAllInput();
  return result;
}

TEST(Stage2Run, FromTheLoadToTheStageClearTwiceAlike) {
  for (const short difficulty : {DifficultyNormal, DifficultyHard}) {
    SCOPED_TRACE(difficulty);
    const RunResult first = PlayStage2(difficulty);
    ASSERT_TRUE(first.run.cleared) << "frames " << first.run.frames;
    EXPECT_EQ(first.run.deaths, 0);
    EXPECT_GT(first.bossFrames, 0);
    EXPECT_EQ(first.rams, 5);  // nobody shot the core: it timed out
    const RunResult second = PlayStage2(difficulty);
    EXPECT_TRUE(second.run.cleared);
    EXPECT_EQ(second.run.frames, first.run.frames);
    EXPECT_EQ(second.run.digest, first.run.digest);
  }
}

}  // namespace
