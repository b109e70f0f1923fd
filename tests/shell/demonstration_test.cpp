// The title demonstration as the build ships it (data/mihon.rpy, recorded
// by the demo pilot into content/demo/): watched from the title menu,
// headless, with the real pictures and stage maps.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/game_state.h"
#include "core/input.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "shell/lifetimes.h"
#include "stages/stage2/stage2_types.h"
#include "tests/support/headless_game.h"
#include "tests/support/play_folder.h"
#include "tools/demo_pilot/demo_session.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

namespace fs = std::filesystem;

constexpr const char* kStaleReplay =
    "data/mihon.rpy no longer plays as it was recorded: build the demo_replay target to record it again "
    "and commit content/demo/";

// A fresh working folder whose data/ is the build's own.
class DemonstrationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAtPowerOn();
    saved_ = fs::current_path();
    folder_ = MakeTempDir();
    std::error_code ec;
    fs::create_directory_symlink(fs::path(KORVANEX_DATA_ROOT) / "data", fs::path(folder_) / "data", ec);
    ASSERT_FALSE(ec) << ec.message();
    fs::current_path(folder_);
    ASSERT_TRUE(fs::is_regular_file("data/mihon.rpy")) << "the build copies content/demo/mihon.rpy into data/";
  }
  void TearDown() override {
    HeadlessReleaseAllInput();
    fs::current_path(saved_);
  }

  fs::path saved_;
  std::string folder_;
};

bool RockWallInView() {
  for (const Actor& a : gActorPoolB) {
    if (a.state != 2 || a.type != Stage2PoolBTypeScrollingRockWall) continue;
    const double x = a.posX + gScreenOffsetX;
    if (x > 200 && x < 500) return true;
  }
  return false;
}

// Stages 1 and 2 on hard, without a word from the viewer, to the end after
// stage 2's tally, back to the title with the player's difficulty.
// Pictures of a stage-1 frame and of a rock wall in stage 2 (drawn with the
// stage's own pictures only) are left in the artifacts folder.
TEST_F(DemonstrationTest, PlaysStages1And2OnHardAndGivesTheTitleBack) {
  int shown = 0;
  bool frameShot = false, wallShot = false;
  // Only the two frames kept are drawn (the game logic reads no pixel):
  // the frame is drawn again on a cleared picture to be kept.
  const auto keep = [](const char* name) {
    HeadlessDrawNothing(false);
    ClearWholeDrawTarget();
    DrawStageFrame();
    EXPECT_EQ(HeadlessSavePng(ArtifactPath(name).c_str()), 0);
    HeadlessDrawNothing(true);
  };
  const auto takePictures = [&]() {
    HeadlessDrawNothing(true);  // the boot turned it on again
    if (gSceneState != ScenePlaying) return 0;
    if (!frameShot && gStageNumber == 1 && ++shown == 900) {
      frameShot = true;
      keep("demonstration.png");
    }
    if (!wallShot && gStageNumber == 2 && RockWallInView()) {
      wallShot = true;
      keep("demonstration_rock_wall.png");
    }
    return 0;
  };
  const DemonstrationRun first = WatchDemonstration(DifficultyEasy, takePictures);
  ASSERT_TRUE(first.started);
  EXPECT_EQ(first.idleFrames, 1200);
  EXPECT_EQ(first.difficultyDuring, DifficultyHard);
  EXPECT_EQ(first.maxStage, 2) << kStaleReplay;
  EXPECT_TRUE(first.stage2Tallied) << kStaleReplay;
  EXPECT_FALSE(first.gameOver) << kStaleReplay;
  EXPECT_EQ(first.difficultyAfter, DifficultyEasy);
  // The map's walls are flown past.
  EXPECT_GT(first.rockWallFrames, 0);
  EXPECT_TRUE(wallShot);

  // The same frames as the showing the recording was checked with, in
  // another process and with the player's difficulty another.
  std::FILE* file = std::fopen((fs::path(KORVANEX_DATA_ROOT) / kDemonstrationSummaryName).c_str(), "r");
  ASSERT_NE(file, nullptr) << "the build leaves " << kDemonstrationSummaryName << " with data/mihon.rpy";
  int frames = 0, score = 0;
  unsigned long long digest = 0;
  const int read = std::fscanf(file, "%d %d %llu", &frames, &score, &digest);
  std::fclose(file);
  ASSERT_EQ(read, 3);
  EXPECT_EQ(first.playingFrames, frames);
  EXPECT_EQ(first.score, score);
  EXPECT_EQ(first.digest, digest);
}

// A shot press of the viewer ends it at the end of that very frame.
TEST_F(DemonstrationTest, AShotPressReturnsToTheTitleAtOnce) {
  int stageFrames = 0;
  int pressedAt = -1;
  int sceneAfterPress = -1;
  short difficultyAfterPress = -1;
  int frames = 0;
  const auto viewer = [&]() {
    ++frames;
    if (pressedAt >= 0 && frames == pressedAt + 1) {
      sceneAfterPress = gSceneState;
      difficultyAfterPress = gDifficulty;
    }
    if (gSceneState == ScenePlaying && ++stageFrames == 300) {
      pressedAt = frames;
      return 1 << gPadButtonOfAction[ActionShot];
    }
    return 0;
  };
  const DemonstrationRun run = WatchDemonstration(DifficultyNormal, viewer);
  ASSERT_TRUE(run.started);
  ASSERT_GE(pressedAt, 0);
  EXPECT_EQ(sceneAfterPress, SceneReturnToTitle);
  EXPECT_EQ(difficultyAfterPress, DifficultyNormal);
  EXPECT_EQ(run.playingFrames, 300);
  EXPECT_FALSE(run.stage2Tallied);
  EXPECT_EQ(run.difficultyAfter, DifficultyNormal);
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
