// What a stage start and a new game put back, seen through the routines
// the scenes call: InitStage, the return to the title and the continue.
#include <gtest/gtest.h>

#include <array>

#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/fmf_map.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "shell/end_scenes.h"
#include "shell/frame_loop.h"
#include "shell/lifetimes.h"
#include "shell/title_menu.h"
#include "tests/support/headless_game.h"

namespace {

// Each stage's background parallax, background loop columns and the few
// other values its start sets. Every value is spoiled before the start, so
// a stage that leaves one alone shows the spoiled value.
TEST(StageStart, EachStageSetsItsBackgroundAndOwnValues) {
  struct Case {
    short stage;
    std::array<double, 4> divisors;  // x0, y0, x1, y1
    std::array<short, 4> loops;      // start 0, start 1, end 0, end 1
    std::array<int, 4> own;          // map loop rows, countdown, controllable, music phase
  };
  const Case cases[] = {
      {1, {4, 9999, 2, 2}, {0, 0, 12, 12}, {0, 0, 0, -1}},
      {2, {8, 9999, 4, 4}, {12, 12, 24, 24}, {1, 0, 1, 0}},
      {3, {20, 20, 4, 4}, {0, 0, 12, 12}, {0, 0, 1, 0}},
      {4, {0.3, 9999, 0.15, 9999}, {0, 0, 12, 12}, {0, 0, 1, 0}},
      {5, {8, 9999, 4, 4}, {12, 12, 24, 24}, {1, 10, 1, 0}},
      {6, {5.9, 5.9, 8.5, 8.5}, {0, 0, 12, 12}, {0, 0, 1, 0}},
      {7, {24, 24, 12, 12}, {0, 0, 12, 12}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage);
    gBackDivisorX0 = gBackDivisorY0 = gBackDivisorX1 = gBackDivisorY1 = 77;
    gBackLoopStart0 = gBackLoopStart1 = gBackLoopEnd0 = gBackLoopEnd1 = 5;
    gMapLoopRows = 3;
    gStageCountdown = 3;
    gPlayerControllable = 3;
    gMusicPhase = 2;

    InitStage(c.stage);

    EXPECT_EQ((std::array<double, 4>{gBackDivisorX0, gBackDivisorY0, gBackDivisorX1, gBackDivisorY1}), c.divisors);
    EXPECT_EQ((std::array<short, 4>{gBackLoopStart0, gBackLoopStart1, gBackLoopEnd0, gBackLoopEnd1}), c.loops);
    EXPECT_EQ((std::array<int, 4>{gMapLoopRows, gStageCountdown, gPlayerControllable, gMusicPhase}), c.own);
  }
}

// Stages 1 and 7 start the random sequence again; the others go on with
// the sequence of the stage before, which replays rely on. From seed 1 the
// draws are 41, 18467, 6334.
TEST(StageStart, OnlyTheFirstStageAndTheEndingFlightReseedTheRandomSource) {
  const int nextDraw[8] = {0, 41, 18467, 18467, 18467, 18467, 18467, 41};
  for (short stage = 1; stage <= 7; stage++) {
    SCOPED_TRACE(testing::Message() << "stage " << stage);
    SeedRuntimeRandom(1);
    ASSERT_EQ(RuntimeRandom(), 41);
    InitStage(stage);
    EXPECT_EQ(RuntimeRandom(), nextDraw[stage]);
  }
  // A sequence far from its start, as after a few stages, starts again too.
  SeedRuntimeRandom(1);
  for (int i = 0; i < 1000; i++) RuntimeRandom();
  InitStage(7);
  EXPECT_EQ(RuntimeRandom(), 41);
  EXPECT_EQ(RuntimeRandom(), 18467);
  EXPECT_EQ(RuntimeRandom(), 6334);
}

// The ship's three hit circles and its shield are put back whenever a game
// begins anew: at the return to the title and at a continue.
class NewGame : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameForTest();
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(RunFrame());  // boot: defaults and the default keys
  }
  void TearDown() override { HeadlessReleaseAllInput(); }
  // What a stage can leave behind: a shield up, circles moved.
  static void SpoilShip() {
    for (int i = 0; i < 3; i++) {
      gPlayerHitRadius[i] = 1;
      gPlayerHitOffsetX[i] = 5;
      gPlayerHitOffsetY[i] = 7;
    }
    gShieldState = 8;
  }
  static void ExpectFreshShip() {
    EXPECT_EQ(gPlayerHitRadius[0], 6);
    EXPECT_EQ(gPlayerHitRadius[1], 3);
    EXPECT_EQ(gPlayerHitRadius[2], 3);
    EXPECT_EQ(gPlayerHitOffsetX[0], 0);
    EXPECT_EQ(gPlayerHitOffsetX[1], 9);
    EXPECT_EQ(gPlayerHitOffsetX[2], -9);
    for (int i = 0; i < 3; i++) EXPECT_EQ(gPlayerHitOffsetY[i], 0) << i;
    EXPECT_EQ(gShieldState, 0);
  }
};

TEST_F(NewGame, ReturnToTheTitlePutsTheShipsCirclesAndShieldBack) {
  SpoilShip();
  gSceneState = SceneReturnToTitle;
  ASSERT_TRUE(RunFrame());
  ASSERT_EQ(gSceneState, SceneTitleIntro);
  ExpectFreshShip();
}

TEST_F(NewGame, ContinuePutsTheShipsCirclesAndShieldBack) {
  SpoilShip();
  gMenuCursor[MenuPageTop] = GameModeNormal;
  gSceneState = SceneContinuePrompt;
  gSceneFrame = 150;  // the prompt is up
  gPromptCursor = 0;  // YES
  gCredits = 5;
  HeadlessSetKey(gKeyOfAction[ActionShot], true);
  ASSERT_TRUE(RunFrame());
  ASSERT_EQ(gSceneState, SceneWeaponSelectLoad);
  EXPECT_EQ(gCredits, 4);
  ExpectFreshShip();
}

}  // namespace
