// A whole normal game recorded through the real recorder, its replay saved
// at the game-clear prompt, then chosen from the title menu's replay list
// and watched: the playback reaches the same score at the same frame as
// the recording, stage by stage, and ends after stage 6's tally. Watched
// again in the same running game, it comes out the same.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/game_state.h"
#include "tests/support/whole_game_session.h"
#include "tools/demo_pilot/demo_session.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

using whole_game::ReplayWatchResult;
using whole_game::WholeGameResult;

TEST(WholeGameReplay, SavedAtTheGameClearPlaysBackToTheSameScoreTwice) {
  whole_game::GameFolder folder(KORVANEX_DATA_ROOT);
  ASSERT_TRUE(folder.ready());
  whole_game::WholeGameOptions options;
  options.difficulty = DifficultyNormal;
  options.saveReplay = true;
  const WholeGameResult recorded = whole_game::PlayWholeGame(options);
  ASSERT_TRUE(recorded.reachedGameClear) << recorded.failure;
  ASSERT_FALSE(recorded.replayFile.empty());
  const std::string name = std::filesystem::path(recorded.replayFile).filename().string();
  EXPECT_EQ(name, "normal_" + std::string(9 - std::to_string(recorded.score).size(), '0') +
                      std::to_string(recorded.score) + ".rpy");

  const ReplayWatchResult first = whole_game::WatchReplayFromList(DifficultyNormal, name);
  ASSERT_TRUE(first.started) << first.failure;
  EXPECT_TRUE(first.failure.empty()) << first.failure;
  EXPECT_TRUE(first.endedAfterStage6Tally);
  for (int stage = 1; stage <= 6; ++stage) {
    EXPECT_EQ(first.stages[stage], recorded.stages[stage]) << "stage " << stage;
  }
  EXPECT_EQ(first.playingFrames, recorded.stages[6].playingFrames);
  EXPECT_EQ(first.score, recorded.stages[6].score);
  EXPECT_EQ(first.digest, recorded.digest);
  EXPECT_EQ(first.deaths, 0);

  // Again in the same running game, from the menu the first showing
  // returns to: nothing the first left behind may change it.
  ASSERT_TRUE(SkipToTitleMenu());
  const ReplayWatchResult second = whole_game::WatchReplayFromTitleMenu(DifficultyNormal, 0);
  EXPECT_EQ(second, first);
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
