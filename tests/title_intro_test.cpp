/*
 * Tests of the title intro scene, driven one frame at a time outside the frame loop. Each test
 * starts at the intro's first frame with a fixed pad layout and the scratch values the title set
 * leaves. Frame clears every button counter, marks at most one action's button, then runs the
 * scene's update and draw. The tests pin the frame at which each phase starts, the shots fired,
 * the beam rows' cells and the skip into the menu.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/stage_script.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/title_intro.h"

namespace {

class TitleIntro : public ::testing::Test {
 protected:
  void SetUp() override {
    // Action i is read from pad button padBits[i].
    const int padBits[8] = {1, 3, 2, 0, 4, 5, 6, 8};
    std::memcpy(gPadButtonOfAction, padBits, sizeof padBits);
    std::memset(gButtonCounters, 0, sizeof gButtonCounters);
    // As the title set leaves them.
    gSceneScratch0 = 640;
    gSceneScratch1 = 0;
    gSceneScratch2 = 0;
    gSceneScratch3 = 640;
    gSceneScratch4 = 0;
    gSpeedChangeFlash = 0;
    gSceneState = SceneTitleIntro;
    gSceneFrame = 1;
  }
  // Counters are cleared on every call, so a button counts as pressed for that one frame only.
  static void Frame(int action = -1) {
    std::memset(gButtonCounters, 0, sizeof gButtonCounters);
    if (action >= 0) gButtonCounters[gPadButtonOfAction[action]] = 1;
    UpdateTitleIntroScene();
    DrawTitleIntroScene();
  }
};

TEST_F(TitleIntro, RunsItsFramesIntoTheMenu) {
  int frames = 0;
  int bossEnters = 0;
  int whiteOutStarts = 0;
  // The 1000-frame bound stops the loop if the scene never hands over to the menu.
  while (gSceneState == SceneTitleIntro && frames < 1000) {
    Frame();
    frames++;
    // Each marker keeps the first scene frame at which its scratch value leaves its starting
    // value: 640 for scratch 3, 0 for scratch 4.
    if (bossEnters == 0 && gSceneScratch3 < 640) bossEnters = gSceneFrame;
    if (whiteOutStarts == 0 && gSceneScratch4 > 0) whiteOutStarts = gSceneFrame;
  }
  EXPECT_EQ(frames, 432);
  EXPECT_EQ(gSceneState, SceneTitleMenu);
  EXPECT_EQ(gSceneFrame, 0);
  EXPECT_EQ(bossEnters, 281);
  EXPECT_EQ(whiteOutStarts, 364);
  EXPECT_EQ(gSceneScratch4, 255);
}

TEST_F(TitleIntro, TheShipFiresSixteenShotsFromFrame236) {
  int firstShotFrame = 0;
  while (gSceneState == SceneTitleIntro) {
    Frame();
    if (firstShotFrame == 0 && gStageWorkA[16] > 0) firstShotFrame = gSceneFrame;
    // By frame 236 the first shot was fired and moved once, so it sits 44 pixels right of the
    // ship.
    if (gSceneFrame == 236) {
      EXPECT_EQ(gStageWorkA[0], static_cast<int>(gPlayerX) + 28 + 16);  // fired and moved once
    }
  }
  EXPECT_EQ(firstShotFrame, 236);
  // Every fourth frame from 236 to 432 counts a shot; only 16 fly.
  EXPECT_EQ(gStageWorkA[16], 50);
  for (int n = 0; n < 16; n++) EXPECT_NE(gStageWorkB[n], 0) << n;
}

TEST_F(TitleIntro, BeamRowsRunTheirCells) {
  while (gSceneFrame < 10) Frame();
  // Row 0 loops from frame 10 and was drawn once in it.
  EXPECT_EQ(gStageWorkA[100], 1);
  EXPECT_EQ(gStageWorkB[104], -1);
  while (gSceneFrame < 50) Frame();
  EXPECT_EQ(gStageWorkB[104], 1);  // one-shot row 4 from frame 50
  while (gSceneFrame < 82) Frame();
  EXPECT_EQ(gStageWorkB[104], -1);  // ended after its 32 cells
  // Frames 10 to 82 are 73 draws; after two full passes of 32 cells the row is at 73 % 32 = 9.
  EXPECT_EQ(gStageWorkA[100], 73 % 32);  // drawn in frames 10 to 82, wrapping after cell 31
}

TEST_F(TitleIntro, ShotOrChargeSkipsToTheMenuAtOnce) {
  Frame(ActionShot);
  EXPECT_EQ(gSceneState, SceneTitleMenu);
  EXPECT_EQ(gSceneFrame, 0);
  // SetUp restarts the intro, so the charge press is checked on its second frame, after one frame
  // without input.
  SetUp();
  Frame();
  Frame(ActionChargeWeapon);
  EXPECT_EQ(gSceneState, SceneTitleMenu);
}

}  // namespace
