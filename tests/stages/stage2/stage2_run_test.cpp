// Stage 2 played whole, headless, from the stage load to the stage-clear
// scene on normal and hard, with the ship made invulnerable by the test
// only (and kept in the middle of the view): the map scrolls to the boss, which fights until its core times out
// after the fifth ram. Two runs of the same game are identical.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/terrain.h"
#include "shell/frame_loop.h"
#include "stages/stage2/boss.h"
#include "stages/stage2/stage2_types.h"
#include "tests/stages/stage2/stage2_test_support.h"
#include "tests/support/headless_game.h"
#include "tests/support/stage_run.h"

namespace {

using stage_run::StageRunResult;

struct RunResult {
  StageRunResult run;
  int bossFrames = 0;
  int rams = 0;
};

// The test's pilot: the ship kept clear of the drifting blocks and the
// rock walls' blocks; shots and contact pass.
void KeepShipClear() {
  gShieldState = ShieldStateBroken;
  stage2_test::KeepShipClear();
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
