// The whole game played headless from the title menu's START to the
// game-clear scene, on normal and hard, with the good and the bad ending:
// the pilot keeps the ship alive (the test's invulnerability only), and
// everything else is keys and pad. Each game is played twice, in fresh
// folders, and must come out the same; the files a real game writes are
// checked after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/game_state.h"
#include "shell/settings_files.h"
#include "shell/title_menu.h"
#include "tests/support/headless_game.h"
#include "tests/support/play_folder.h"
#include "tests/support/whole_game_session.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

using whole_game::GameFolder;
using whole_game::PlayWholeGame;
using whole_game::WholeGameOptions;
using whole_game::WholeGameResult;

struct PlayedGame {
  WholeGameResult result;
  std::string highScoreFile;
  std::string progressFile;
  bool nextDifficultyOpen = false;  // on the menu of the next power-on
};

std::string ArtifactFolder() { return std::filesystem::path(ArtifactPath("x")).parent_path().string(); }

// One game in a fresh folder. Hard opens once a normal game has cleared
// stage 6: its progress file is written first, by the game's own writer.
PlayedGame PlayInFreshFolder(short difficulty, bool goodEnding) {
  PlayedGame game;
  GameFolder folder(KORVANEX_DATA_ROOT);
  EXPECT_TRUE(folder.ready());
  if (!folder.ready()) return game;
  if (difficulty == DifficultyHard) whole_game::WriteNormalClearedProgress();
  WholeGameOptions options;
  options.difficulty = difficulty;
  options.goodEnding = goodEnding;
  options.pictureFolder = ArtifactFolder();
  game.result = PlayWholeGame(options);
  game.highScoreFile = FileText(("Option/score_" + std::string(gDifficultyNames[difficulty]) + ".dat").c_str());
  game.progressFile = FileText(("Option/start" + std::to_string(difficulty) + ".dat").c_str());
  LoadStageProgress();
  gMenuCursor[MenuPageTop] = GameModeNormal;
  game.nextDifficultyOpen = difficulty == DifficultyNormal ? IsHardOpen() : IsInsaneOpen();
  return game;
}

std::string Line(int value) { return std::to_string(value) + "\r\n"; }

// The game played twice: what every whole game must show, checked on the
// first, and the second the same as the first.
PlayedGame PlayTwiceAlike(short difficulty, bool goodEnding) {
  const PlayedGame first = PlayInFreshFolder(difficulty, goodEnding);
  const WholeGameResult& r = first.result;
  std::printf("whole game, %s ending, %s: %d frames (%d playing), score %d\n", goodEnding ? "good" : "bad",
              gDifficultyNames[difficulty], r.frames, r.playingFrames, r.score);
  EXPECT_TRUE(r.reachedGameClear) << r.failure;
  if (!r.reachedGameClear) return first;
  for (int stage = 1; stage <= 6; ++stage) {
    SCOPED_TRACE(stage);
    EXPECT_GT(r.stages[stage].playingFrames, r.stages[stage - 1].playingFrames);
    EXPECT_GE(r.stages[stage].score, r.stages[stage - 1].score);
  }
  EXPECT_GT(r.stages[1].score, 0);  // the shot scored
  EXPECT_EQ(r.score, r.stages[6].score);
  EXPECT_TRUE(r.replayFile.empty());
  // Clearing stage 6 opens the next difficulty. The game's best score
  // beats the empty table (a lost game's score included).
  EXPECT_EQ(first.progressFile, "7\r\n");
  EXPECT_TRUE(first.nextDifficultyOpen);
  EXPECT_EQ(first.highScoreFile, Line(r.score));

  const PlayedGame second = PlayInFreshFolder(difficulty, goodEnding);
  EXPECT_EQ(second.result, first.result);
  return first;
}

class WholeGame : public ::testing::TestWithParam<short> {};

TEST_P(WholeGame, GoodEndingWithNoContinueTwiceAlike) {
  const WholeGameResult r = PlayTwiceAlike(GetParam(), true).result;
  EXPECT_EQ(r.deaths, 0);
  EXPECT_EQ(r.gameOvers, 0);
  EXPECT_EQ(r.creditsAtEnding, kCreditsOfNewGame);
  EXPECT_TRUE(r.escortCame);
  EXPECT_FALSE(r.shipExploded);
}

// The ship is lost on stage 1 until the game is over: no replay saved, a
// continue taken, and the rest flown as the good game is.
TEST_P(WholeGame, BadEndingAfterAContinueTwiceAlike) {
  const WholeGameResult r = PlayTwiceAlike(GetParam(), false).result;
  EXPECT_GE(r.deaths, 3);
  EXPECT_EQ(r.gameOvers, 1);
  EXPECT_EQ(r.creditsAtEnding, kCreditsOfNewGame - 1);
  EXPECT_FALSE(r.escortCame);
  EXPECT_TRUE(r.shipExploded);
}

INSTANTIATE_TEST_SUITE_P(NormalAndHard, WholeGame,
                         ::testing::Values(static_cast<short>(DifficultyNormal), static_cast<short>(DifficultyHard)),
                         [](const ::testing::TestParamInfo<short>& info) {
                           return std::string(gDifficultyNames[info.param]);
                         });

}  // namespace

#endif  // KORVANEX_DATA_ROOT
