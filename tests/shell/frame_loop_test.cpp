#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <climits>

#include "core/game_state.h"
#include "core/input.h"
#include "engine/camera.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "shell/lifetimes.h"
#include "shell/title_menu.h"
#include "tests/support/headless_game.h"

namespace {

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameForTest();
    ASSERT_TRUE(StartUp());
  }
  // A stage in progress, with the stage logic already running.
  void EnterStage() {
    ASSERT_TRUE(RunFrame());  // boot: tables, defaults, files
    gSceneState = ScenePlaying;
    gStageNumber = 2;
    gStageFrame = 0;
    gLives = 3;
    gDeathTimer = 0;
    gPaused = 0;
    gMenuCursor[MenuPageTop] = GameModeNormal;
  }
  // Presses a key for exactly one frame and runs that frame.
  bool RunFramePressing(int key) {
    HeadlessSetKey(key, true);
    const bool more = RunFrame();
    HeadlessSetKey(key, false);
    return more;
  }
};

TEST_F(FrameLoopTest, BootLoadsLogoThenRunsLogo) {
  EXPECT_EQ(gSceneState, SceneBoot);
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, SceneLogoLoad);
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, SceneLogo);
  EXPECT_EQ(gSceneFrame, 0);
}

TEST_F(FrameLoopTest, BackToTitleIsIgnoredInTitleScenes) {
  ASSERT_TRUE(RunFrame());
  gKeyOfAction[ActionBackToTitle] = 19;
  for (int scene : {SceneLogo, SceneTitleIntro, SceneTitleMenu}) {
    SCOPED_TRACE(scene);
    gSceneState = scene;
    gMenuPage = MenuPageTop;
    const int presents = HeadlessPresentCount();
    ASSERT_TRUE(RunFramePressing(19));
    EXPECT_NE(gSceneState, SceneReturnToTitle);
    EXPECT_EQ(HeadlessPresentCount(), presents + 1);
  }
}

TEST_F(FrameLoopTest, BackToTitleFromStageGoesToReturnToTitle) {
  EnterStage();
  gKeyOfAction[ActionBackToTitle] = 19;
  ASSERT_TRUE(RunFramePressing(19));
  EXPECT_EQ(gSceneState, SceneReturnToTitle);
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, SceneTitleIntro);
  EXPECT_EQ(gCredits, 9);
}

TEST_F(FrameLoopTest, EscapeEndsTheLoopWithoutPresenting) {
  ASSERT_TRUE(RunFrame());
  const int presents = HeadlessPresentCount();
  EXPECT_FALSE(RunFramePressing(1));
  EXPECT_EQ(HeadlessPresentCount(), presents);
}

TEST_F(FrameLoopTest, QuitSceneEndsTheLoop) {
  ASSERT_TRUE(RunFrame());
  gSceneState = SceneQuit;
  EXPECT_FALSE(RunFrame());
}

TEST_F(FrameLoopTest, ClosedWindowEndsTheLoop) {
  ASSERT_TRUE(RunFrame());
  HeadlessCloseWindow();
  EXPECT_FALSE(RunFrame());
}

TEST_F(FrameLoopTest, KitThatCannotStartMakesTheProgramFail) {
  ResetGameForTest();
  HeadlessFailInitialize(true);
  EXPECT_EQ(WinMain(), -1);
  HeadlessFailInitialize(false);
}

TEST_F(FrameLoopTest, StageClearCountdownChangesSceneOnThe161stCountedFrame) {
  EnterStage();
  gUnlockCode = 3;
  gStageClearTimer = 2;  // a boss dies during this frame's logic
  int frames = 0;
  while (gSceneState == ScenePlaying && frames < 400) {
    ASSERT_TRUE(RunFrame());
    frames++;
  }
  EXPECT_EQ(frames, 161);
  EXPECT_EQ(gSceneState, SceneStageClear);
  EXPECT_EQ(gSceneFrame, 0);
  EXPECT_EQ(gMainWeaponUnlocked[3], 1);
}

TEST_F(FrameLoopTest, DeathCancelsTheStageClearCountdown) {
  EnterStage();
  gStageClearTimer = 2;
  for (int i = 0; i < 100; i++) ASSERT_TRUE(RunFrame());
  gDeathTimer = 1;
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gStageClearTimer, 0);
  gDeathTimer = 0;
  for (int i = 0; i < 300; i++) ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, ScenePlaying);
}

TEST_F(FrameLoopTest, GameOverIsTestedBeforeTheDeathTimerStep) {
  EnterStage();
  gLives = 0;
  gDeathTimer = 80;
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, SceneGameOver);
  EXPECT_EQ(gSceneFrame, 0);
}

TEST_F(FrameLoopTest, PauseFreezesCountersButNotDrawing) {
  EnterStage();
  gKeyOfAction[ActionPause] = 16;
  ASSERT_TRUE(RunFrame());
  const int stageFrame = gStageFrame;
  const int sceneFrame = gSceneFrame;
  gStageClearTimer = 2;
  ASSERT_TRUE(RunFramePressing(16));
  EXPECT_EQ(gPaused, 1);
  const int presents = HeadlessPresentCount();
  for (int i = 0; i < 30; i++) ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gStageFrame, stageFrame);
  EXPECT_EQ(gSceneFrame, sceneFrame);
  EXPECT_EQ(gStageClearTimer, 2);
  EXPECT_EQ(HeadlessPresentCount(), presents + 30);
  ASSERT_TRUE(RunFramePressing(16));
  EXPECT_EQ(gPaused, 0);
  EXPECT_EQ(gStageFrame, stageFrame + 1);
}

TEST_F(FrameLoopTest, ReplayCannotBePaused) {
  EnterStage();
  gKeyOfAction[ActionPause] = 16;
  gDemoActive = 1;
  ASSERT_TRUE(RunFramePressing(16));
  EXPECT_EQ(gPaused, 0);
  gDemoActive = 0;
}

TEST_F(FrameLoopTest, StageOneWaitsEightyFramesStageSevenNone) {
  InitStage(1);
  EXPECT_EQ(gStageFrame, -80);
  InitStage(7);
  EXPECT_EQ(gStageFrame, 0);
}

TEST_F(FrameLoopTest, BusyWaitEndsAcrossTheClockWrap) {
  ASSERT_TRUE(RunFrame());
  HeadlessSetClock(INT_MAX - 5);
  gLastFrameTime = INT_MAX - 5;
  ASSERT_TRUE(EndFrame());
  EXPECT_LT(HeadlessClock(), 0);  // the clock wrapped and the wait still ended
  const unsigned waited = static_cast<unsigned>(gLastFrameTime) - static_cast<unsigned>(INT_MAX - 5);
  EXPECT_GE(waited, 17u);
  EXPECT_LT(waited, 40u);
}

// The wait sleeps while more than 2 ms are left before the frame's 17 ms
// are up and reads the clock for the rest: the frame still ends at its
// deadline, and a frame whose work used the time up does not sleep.
TEST_F(FrameLoopTest, WaitSleepsUntilTwoMillisecondsBeforeTheDeadline) {
  ASSERT_TRUE(RunFrame());
  struct Case {
    int workMs;   // time the frame took before its wait
    bool sleeps;
  };
  for (const Case c : {Case{0, true}, Case{5, true}, Case{12, true}, Case{15, false}, Case{17, false},
                       Case{40, false}}) {
    SCOPED_TRACE("work " + std::to_string(c.workMs) + " ms");
    const int frameStart = HeadlessClock() - c.workMs;
    gLastFrameTime = frameStart;
    const int sleptBefore = HeadlessSleptMs();
    ASSERT_TRUE(EndFrame());
    const int slept = HeadlessSleptMs() - sleptBefore;
    EXPECT_EQ(slept > 0, c.sleeps);
    // Woken at least 2 ms before the deadline, whatever the clock read on the way.
    if (c.sleeps) {
      EXPECT_LE(c.workMs + slept, 17 - 2);
    }
    const int frame = gLastFrameTime - frameStart;
    EXPECT_GE(frame, std::max(17, c.workMs));
    EXPECT_LE(frame, std::max(17, c.workMs) + 4);
  }
}

TEST_F(FrameLoopTest, FastForwardPresentsOneFrameInEight) {
  EnterStage();
  const int presents = HeadlessPresentCount();
  for (int i = 0; i < 64; i++) {
    gFastForward = 1;
    ASSERT_TRUE(RunFrame());
  }
  EXPECT_EQ(HeadlessPresentCount(), presents + 8);
}

}  // namespace
