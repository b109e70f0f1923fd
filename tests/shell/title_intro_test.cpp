/*
 * Drives the title intro one frame at a time and checks the frame on which each of its events
 * falls: the boss picture entering, the white-out, the ship's shots, the beam rows, sound cues,
 * ship speeds and the skip into the menu. The fixture puts the scene scratch values, flash and
 * scene frame where the title set leaves them, and each frame presses only the given action before
 * running the intro's update and then its draw. Shot counts and beam cells are read back from
 * gStageWorkA and gStageWorkB slots.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "shell/title_intro.h"
#include "tests/support/headless_game.h"

#include <map>
#include <vector>

namespace {

class TitleIntro : public ::testing::Test {
 protected:
  void SetUp() override {
    UseTestPadButtons();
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
  // Unlike the menu fixture, this never advances gSceneFrame itself; the intro's update does, and
  // it resets it to 0 when it hands over to the menu.
  static void Frame(int action = -1) {
    PressOnly(action);
    UpdateTitleIntroScene();
    DrawTitleIntroScene();
  }
};

TEST_F(TitleIntro, RunsItsFramesIntoTheMenu) {
  int frames = 0;
  int bossEnters = 0;
  int whiteOutStarts = 0;
  // The cap of 1000 frames makes a scene that never ends fail the checks instead of hanging the
  // test.
  while (gSceneState == SceneTitleIntro && frames < 1000) {
    Frame();
    frames++;
    // The boss is taken to have entered on the first frame scratch3 drops below the 640 that SetUp
    // gave it.
    if (bossEnters == 0 && gSceneScratch3 < 640) bossEnters = gSceneFrame;
    if (whiteOutStarts == 0 && gSceneScratch4 > 0) whiteOutStarts = gSceneFrame;
  }
  // Counted from gSceneFrame 1, so the intro spans frames 1 to 432 before the menu takes over with
  // its frame reset to 0.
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
    // gStageWorkA[16] counts shots, so the first frame it turns positive is the first shot.
    if (firstShotFrame == 0 && gStageWorkA[16] > 0) firstShotFrame = gSceneFrame;
    if (gSceneFrame == 236) {
      EXPECT_EQ(gStageWorkA[0], static_cast<int>(gPlayerX) + 28 + 16);  // fired and moved once
    }
  }
  EXPECT_EQ(firstShotFrame, 236);
  // Every fourth frame from 236 to 432 counts a shot; only 16 fly.
  EXPECT_EQ(gStageWorkA[16], 50);
  // From 236 to 432 every fourth frame counts, (432 - 236) / 4 + 1 = 50, yet only the first 16
  // work slots are used and each holds a nonzero value.
  for (int n = 0; n < 16; n++) EXPECT_NE(gStageWorkB[n], 0) << n;
}

TEST_F(TitleIntro, BeamRowsRunTheirCells) {
  while (gSceneFrame < 10) Frame();
  // Row 0 loops from frame 10 and was drawn once in it.
  EXPECT_EQ(gStageWorkA[100], 1);
  // -1 marks a beam row that is not running.
  EXPECT_EQ(gStageWorkB[104], -1);
  while (gSceneFrame < 50) Frame();
  EXPECT_EQ(gStageWorkB[104], 1);  // one-shot row 4 from frame 50
  while (gSceneFrame < 82) Frame();
  EXPECT_EQ(gStageWorkB[104], -1);  // ended after its 32 cells
  // 73 % 32 = 9: 73 draws from frame 10 to 82, wrapping to cell 0 after cell 31.
  EXPECT_EQ(gStageWorkA[100], 73 % 32);  // drawn in frames 10 to 82, wrapping after cell 31
}

TEST_F(TitleIntro, ShotOrChargeSkipsToTheMenuAtOnce) {
  Frame(ActionShot);
  EXPECT_EQ(gSceneState, SceneTitleMenu);
  EXPECT_EQ(gSceneFrame, 0);
  // SetUp is called again by hand to restart the intro inside the same test; the plain frame
  // before the charge shows the skip also works after the first frame.
  SetUp();
  Frame();
  Frame(ActionChargeWeapon);
  EXPECT_EQ(gSceneState, SceneTitleMenu);
}

TEST_F(TitleIntro, SoundCuesFallOnTheirFrames) {
  gSoundEffectVolume = 100;  // so the cooldowns count down
  std::map<int, std::vector<int>> framesOfSlot;
  while (gSceneState == SceneTitleIntro) {
    // Requests are cleared before each frame so the slots seen after it are the ones this frame
    // asked for.
    ClearSoundEffectRequests();
    Frame();
    for (int slot = 0; slot < kSoundEffectCount; slot++) {
      if (gSoundEffectRequests[slot]) framesOfSlot[slot].push_back(gSceneFrame);
    }
    // Playing the requests after reading them lets the cooldowns run as they do in the frame loop.
    PlayRequestedSoundEffects();
  }
  // The volume is a global that SetUp does not touch, so it is put back for the tests that follow.
  gSoundEffectVolume = 0;
  EXPECT_EQ(framesOfSlot[SoundEffectStageSlot1],
            (std::vector<int>{10, 30, 40, 60, 80, 90, 110, 130, 140, 160, 180, 190}));
  EXPECT_EQ(framesOfSlot[SoundEffectStageSlot2], (std::vector<int>{50, 90, 130, 180}));
  EXPECT_EQ(framesOfSlot[SoundEffectItem2], (std::vector<int>{260}));
  EXPECT_EQ(framesOfSlot[SoundEffectBossDeath], (std::vector<int>{364}));
  const std::vector<int>& shots = framesOfSlot[SoundEffectMainWeapon0];
  // Only the 16 shots that fly make a sound: every fourth frame from 236 to 296 gives (296 - 236)
  // / 4 + 1 = 16.
  ASSERT_EQ(shots.size(), 16u);
  EXPECT_EQ(shots.front(), 236);
  EXPECT_EQ(shots.back(), 296);
  // Explosions sound only while the boss picture is on screen (x 639 to -381).
  for (int slot : {SoundEffectEnemyDeath0, SoundEffectEnemyDeath1, SoundEffectEnemyDeath2}) {
    ASSERT_FALSE(framesOfSlot[slot].empty()) << slot;
    EXPECT_GE(framesOfSlot[slot].front(), 281) << slot;
    EXPECT_LE(framesOfSlot[slot].back(), 344) << slot;
  }
}

TEST_F(TitleIntro, SkippingEndsOnAWhiteFrame) {
  // Reset and log only the skip frame, so the log holds nothing but its drawing.
  HeadlessReset();
  HeadlessEnableDrawLog(true);
  Frame(ActionShot);
  HeadlessEnableDrawLog(false);
  ASSERT_EQ(gSceneState, SceneTitleMenu);
  const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].op, HeadlessDrawOp::Rectangle);
  EXPECT_EQ(static_cast<uint32_t>(log[0].handle), MakeColor(244, 244, 244));
  EXPECT_EQ(log[0].blendMode, 0);
  // The mask drops the top byte so only the colour channels, 0xF4 = 244 each, are compared.
  EXPECT_EQ(HeadlessPixel(320, 240) & 0xFFFFFF, 0xF4F4F4u);
}

// The ship climbs and dives at 4.8 px a frame, eased by 0.3 a frame, then
// climbs at 2.4 and settles by 0.05; from frame 260 it speeds up to the
// right by 0.1 a frame up to 12. Speeds are read after each frame's moves.
TEST_F(TitleIntro, ShipClimbsDivesAndSpeedsUpOnItsFrames) {
  struct Case {
    int frame;
    double speedY, speedX;
  };
  // The right speed grows by 0.1 a frame from frame 260, so frame n gives (n - 259) x 0.1: 4.1 at
  // 300 and the cap 12 at 379.
  const Case cases[] = {
      {20, 0, 0},          {21, -0.3, 0},      {36, -4.8, 0},     {39, -4.8, 0},
      {40, -4.75, 0},      {41, -4.45, 0},     {71, 4.55, 0},     {72, 4.8, 0},
      {89, 4.8, 0},        {90, 4.75, 0},      {91, 4.45, 0},     {121, -4.55, 0},
      {122, -4.8, 0},      {130, -4.75, 0},    {131, -4.45, 0},   {162, 4.8, 0},
      {180, 4.75, 0},      {181, 4.45, 0},     {203, -2.15, 0},   {204, -2.4, 0},
      {259, -2.4, 0},      {260, -2.35, 0.1},  {300, -0.35, 4.1}, {306, -0.05, 4.7},
      {307, 0, 4.8},       {378, 0, 11.9},     {379, 0, 12},      {432, 0, 12},
  };
  // Cases are in frame order; frames between them are run but not checked.
  size_t next = 0;
  while (gSceneState == SceneTitleIntro && next < std::size(cases)) {
    Frame();
    if (gSceneFrame != cases[next].frame) continue;
    SCOPED_TRACE(testing::Message() << "frame " << gSceneFrame);
    EXPECT_NEAR(gPlayerVelY, cases[next].speedY, 1e-9);
    EXPECT_NEAR(gPlayerVelX, cases[next].speedX, 1e-9);
    next++;
  }
  // Fails if the intro ended before every listed frame was reached.
  EXPECT_EQ(next, std::size(cases));
}

}  // namespace
