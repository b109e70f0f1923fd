// The ending flight played whole, headless, through the real frame loop:
// from the stage load over the explosion chain and the white-out to the
// game-clear scene, on normal and hard, after a game without a continue,
// so the escort flies past. No button is pressed: the text runs to its
// end. Two runs of the same game are identical.
#include <gtest/gtest.h>

#include <set>

#include "core/game_state.h"
#include "engine/actors.h"
#include "shell/frame_loop.h"
#include "stages/stage7/stage7_types.h"
#include "tests/support/headless_game.h"
#include "tests/support/stage_run.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

using stage_run::StageRunResult;

// The runs as they stand (see StageRunPin).
constexpr stage_run::StageRunPin kPins[] = {
    {DifficultyNormal, 2402, 0, 8090, 0x99f0ea320e3c7e2full},
    {DifficultyHard, 2402, 0, 8090, 0x99f0ea320e3c7e2full},
};

struct RunResult {
  StageRunResult run;
  std::set<short> carrierSlots;  // the pool-A slots an escort carrier flew in
  int chainFrames = 0;           // frames in which an explosion chain lived
};

void NoPilot() {}

RunResult PlayEnding(short difficulty) {
  RunResult result;
  ResetGameForTest();
  BuiltDataFolder folder(KORVANEX_DATA_ROOT);
  EXPECT_TRUE(StartUp());
  EXPECT_TRUE(RunFrame());
  stage_run::StartNewGameOnStage(7, difficulty);
  stage_run::RunToStageClear(result.run, 4000, NoPilot, [&] {
    bool chain = false;
    for (short s = 0; s < kPoolACount; ++s) {
      const Actor& a = gActorPoolA[s];
      if (a.state == 0) continue;
      if (a.type == Stage7PoolATypeExplosionChain) chain = true;
      if (a.type == Stage7PoolATypeSmallCarrier || a.type == Stage7PoolATypeLargeCarrier) {
        result.carrierSlots.insert(s);
      }
    }
    result.chainFrames += chain;
  });
  // The ending's start seeds the generator with 1.
  stage_run::CountDraws(result.run, 1);
  HeadlessReleaseAllInput();
  return result;
}

void RunTwice(short difficulty) {
  const RunResult first = PlayEnding(difficulty);
  ::testing::Test::RecordProperty("frames", first.run.frames);
  ASSERT_TRUE(first.run.cleared) << "frames " << first.run.frames;
  EXPECT_EQ(first.run.deaths, 0);
  // Seven carriers, slots 8 to 14; the chains burn until the white-out.
  EXPECT_EQ(first.carrierSlots, (std::set<short>{8, 9, 10, 11, 12, 13, 14}));
  EXPECT_GT(first.chainFrames, 380);
  EXPECT_LT(first.chainFrames, 460);
  stage_run::ExpectPinned(first.run, difficulty, kPins);
  const RunResult second = PlayEnding(difficulty);
  EXPECT_EQ(second.run, first.run);
  EXPECT_EQ(second.carrierSlots, first.carrierSlots);
}

TEST(EndingRun, FromTheLoadToTheGameClearTwiceAlikeOnNormal) { RunTwice(DifficultyNormal); }

TEST(EndingRun, FromTheLoadToTheGameClearTwiceAlikeOnHard) { RunTwice(DifficultyHard); }

}  // namespace

#endif  // KORVANEX_DATA_ROOT
