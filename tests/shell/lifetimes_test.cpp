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

// What a stage start leaves in the values that differ between stages,
// whatever the stage before left there. A stage outside 1..7 gets the
// plain defaults.
TEST(StageStart, EachStageStartsFromItsOwnValues) {
  struct Case {
    short stage;
    int stageFrame;
    double divisors[4];  // x0, y0, x1, y1
    short loopStart, loopEnd;
    short mapLoopRows;
    int countdown;
    short musicPhase;
    short controllable;
    int firstDraw;  // 41 after a reseed to 1; 54 when the seed 5 set before goes on
  };
  const Case cases[] = {
      {0, -80, {8, 8, 4, 4}, 0, 24, 0, 0, 0, 1, 54},
      {1, -80, {4, 9999, 2, 2}, 0, 12, 0, 0, -1, 0, 41},
      {2, -80, {8, 9999, 4, 4}, 12, 24, 1, 0, 0, 1, 54},
      {3, -80, {20, 20, 4, 4}, 0, 12, 0, 0, 0, 1, 54},
      {4, -80, {0.3, 9999, 0.15, 9999}, 0, 12, 0, 0, 0, 1, 54},
      {5, -80, {8, 9999, 4, 4}, 12, 24, 1, 10, 0, 1, 54},
      {6, -80, {5.9, 5.9, 8.5, 8.5}, 0, 12, 0, 0, 0, 1, 54},
      {7, 0, {24, 24, 12, 12}, 0, 12, 0, 0, 0, 0, 41},
      {8, -80, {8, 8, 4, 4}, 0, 24, 0, 0, 0, 1, 54},
      {-1, -80, {8, 8, 4, 4}, 0, 24, 0, 0, 0, 1, 54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage);
    // Leftovers of a stage before.
    gStageFrame = 1234;
    gBackDivisorX0 = gBackDivisorY0 = gBackDivisorX1 = gBackDivisorY1 = 77;
    gBackLoopStart0 = gBackLoopStart1 = 5;
    gBackLoopEnd0 = gBackLoopEnd1 = 6;
    gMapLoopRows = 3;
    gStageCountdown = 99;
    gMusicPhase = 2;
    gPlayerControllable = 0;
    SeedRuntimeRandom(5);

    InitStage(c.stage);

    EXPECT_EQ(gStageFrame, c.stageFrame);
    EXPECT_EQ(gBackDivisorX0, c.divisors[0]);
    EXPECT_EQ(gBackDivisorY0, c.divisors[1]);
    EXPECT_EQ(gBackDivisorX1, c.divisors[2]);
    EXPECT_EQ(gBackDivisorY1, c.divisors[3]);
    EXPECT_EQ(gBackLoopStart0, c.loopStart);
    EXPECT_EQ(gBackLoopStart1, c.loopStart);
    EXPECT_EQ(gBackLoopEnd0, c.loopEnd);
    EXPECT_EQ(gBackLoopEnd1, c.loopEnd);
    EXPECT_EQ(gMapLoopRows, c.mapLoopRows);
    EXPECT_EQ(gStageCountdown, c.countdown);
    EXPECT_EQ(gMusicPhase, c.musicPhase);
    EXPECT_EQ(gPlayerControllable, c.controllable);
    EXPECT_EQ(RuntimeRandom(), c.firstDraw);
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
