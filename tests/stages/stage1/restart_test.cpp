// Where stage 1 restarts after its launch: at checkpoint 1 where the map has
// one, else at checkpoint 0 with the launch played again; never at a
// checkpoint the map lacks (whose coordinates would be left over from an
// earlier map, and where a continue would clear the stage unplayed).
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/fmf_map.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "shell/title_menu.h"
#include "tests/support/headless_game.h"
#include "tests/support/stage_load.h"

namespace {

constexpr int kCarrierType = 14;

std::string RunMap(bool secondCheckpoint) {
  std::string map = R"(stages 1
[background]
chip a 0
layer 0
|aaaaaaaaaaaa
[terrain]
legend # 1
)";
  map += "|" + std::string(48, '#') + "\n";
  for (int r = 1; r < 11; ++r) map += "|" + std::string(48, '.') + "\n";
  map += "|" + std::string(48, '#') + "\n";
  map += "[markers]\n2 7 speed 1.0\n3 6 checkpoint 0\n";
  if (secondCheckpoint) map += "14 7 speed 1.0\n16 6 checkpoint 1\n";
  return map;
}

bool CarrierPresent() {
  for (const Actor& a : gActorPoolA) {
    if (a.state != 0 && a.type == kCarrierType) return true;
  }
  return false;
}

TEST(Stage1Restart, ComesAtACheckpointTheMapHas) {
  struct Case {
    bool secondCheckpoint;
    short indexAfterLaunch;
    double restartX, restartY;  // the checkpoint cell's centre, or x 160 at the map's left end
    bool launchAgain;
  } cases[] = {
      {false, 0, 160, 260, true},
      {true, 1, 660, 260, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.secondCheckpoint);
    ResetGameForTest();
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(RunFrame());
    ASSERT_NO_FATAL_FAILURE(InstallStageMaps(RunMap(c.secondCheckpoint), "restart"));
    // What an earlier map with more checkpoints would have left.
    gCheckpointX[1] = gCheckpointX[2] = 30000;
    gCheckpointY[1] = gCheckpointY[2] = 3000;
    gMenuCursor[MenuPageTop] = GameModeNormal;
    ASSERT_TRUE(StartStage({.stage = 1}));
    for (int i = 0; i < 800 && gPlayerControllable == 0; ++i) ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gPlayerControllable, 1) << "the launch never handed over";
    EXPECT_EQ(gCheckpointIndex, c.indexAfterLaunch);

    // A death: the ship comes back at the checkpoint after 80 frames.
    KillPlayer();
    for (int i = 0; i < 100 && gDeathTimer != 0; ++i) ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gDeathTimer, 0);
    EXPECT_EQ(gPlayerX, c.restartX);
    EXPECT_EQ(gPlayerY, c.restartY);
    for (int i = 0; i < 100 && gStageFrame <= 0; ++i) ASSERT_TRUE(RunFrame());
    EXPECT_EQ(CarrierPresent(), c.launchAgain);

    // A continue loads the stage again at the index the game kept.
    EXPECT_TRUE(StartStage({.stage = 1, .checkpoint = gCheckpointIndex, .lives = std::nullopt}));
    EXPECT_EQ(gPlayerX, c.restartX);
    EXPECT_EQ(gPlayerY, c.restartY);
  }
}

}  // namespace
