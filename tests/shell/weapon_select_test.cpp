/*
 * Tests of the weapon select scene, driven one frame at a time. Each test sets the globals the
 * scene reads, then presses at most one action per frame through Frame. It checks the weapon
 * choices, the row cursor in gSceneScratch0, the scene state, and the bytes written to or read
 * from the replay buffer. SetUp puts back a normal game on stage 1 at scene frame 0 with replay
 * position 0, and table-driven tests call it again before every case. Drawing is checked through
 * the headless draw log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/game_state.h"
#include "core/input.h"
#include "platform/headless/headless.h"
#include "shell/lifetimes.h"
#include "shell/replay.h"
#include "shell/title_menu.h"
#include "shell/weapon_select.h"

#include "tests/support/headless_game.h"
#include "tests/support/screen_text.h"

namespace {

class WeaponSelect : public ::testing::Test {
 protected:
  // Table-driven tests call this again by hand, so it must reset every global a case may change.
  void SetUp() override {
    UseTestPadButtons();
    ResetWeaponUnlocks();
    ResetScoreAndLives();
    gDemoActive = 0;
    gMenuCursor[MenuPageTop] = GameModeNormal;
    gBackToTitleRequest = 0;
    gReplayPosition = 0;
    gStageNumber = 1;
    gSceneState = SceneWeaponSelect;
    gSceneFrame = 0;
  }
  // One frame of the scene with the action pressed in it (-1: none).
  static void Frame(int action = -1) {
    PressOnly(action);
    UpdateWeaponSelectScene();
  }
  // Each Shot press moves the cursor down one row, so this is right only when starting from row 0.
  static void GoToRow(int row) {
    for (int i = 0; i < row; i++) Frame(ActionShot);
  }
};

TEST_F(WeaponSelect, ChoicesStepOverLockedWeaponsAndThePrimary) {
  struct Case {
    const char* what;
    int row;
    int action;
    short main, sub1, sub2, charge;
    int expected;
  };
  // Only the always-unlocked weapons: main 0-1, sub 0-3, charge 0-1.
  const Case cases[] = {
      {"main right wraps past locked 2 and 3", 0, ActionRight, 1, 0, 1, 0, 0},
      {"main left wraps to the highest unlocked", 0, ActionLeft, 0, 0, 1, 0, 1},
      {"primary sub right", 1, ActionRight, 0, 3, 1, 0, 0},
      {"secondary right skips the primary and locked 4, 5", 2, ActionRight, 0, 3, 2, 0, 0},
      {"secondary left skips the primary", 2, ActionLeft, 0, 3, 0, 0, 2},
      {"secondary left from the primary's neighbour", 2, ActionLeft, 0, 1, 2, 0, 0},
      {"charge right wraps past locked 2", 3, ActionRight, 0, 0, 1, 1, 0},
      {"charge left", 3, ActionLeft, 0, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starts the case again from row 0 at frame 0 with the default unlocks.
    SetUp();
    gMainWeapon = c.main;
    gSubWeapon1 = c.sub1;
    gSubWeapon2 = c.sub2;
    gChargeWeapon = c.charge;
    Frame();
    // The row is written straight into the cursor rather than reached with Shot presses. Passing
    // onto row 2 can move the secondary off the primary, and that would change the starting
    // choice.
    gSceneScratch0 = static_cast<short>(c.row);
    Frame(c.action);
    // Indexed by row, so row 0 reads the main weapon and row 3 the charge weapon. Example:
    // secondary left with sub1 1 and sub2 2 skips 1, the primary, and lands on 0.
    const short got[4] = {gMainWeapon, gSubWeapon1, gSubWeapon2, gChargeWeapon};
    EXPECT_EQ(got[c.row], c.expected);
    EXPECT_EQ(gSceneState, SceneWeaponSelect);
  }
}

TEST_F(WeaponSelect, UnlockedWeaponsBecomeChoices) {
  gMainWeaponUnlocked[3] = 1;
  gSubWeaponUnlocked[5] = 1;
  gChargeWeaponUnlocked[2] = 1;
  gMainWeapon = 1;
  // With only 3 unlocked above 1, Right from 1 skips locked 2 and lands on 3.
  Frame(ActionRight);
  EXPECT_EQ(gMainWeapon, 3);
  GoToRow(2);  // secondary row
  // The choices are set after reaching row 2, because arriving on that row may already have moved
  // the secondary.
  gSubWeapon1 = 0;
  gSubWeapon2 = 3;
  // From 3, Right skips locked 4 and lands on 5, which is now unlocked.
  Frame(ActionRight);
  EXPECT_EQ(gSubWeapon2, 5);
  Frame(ActionShot);
  gChargeWeapon = 1;
  Frame(ActionRight);
  EXPECT_EQ(gChargeWeapon, 2);
}

TEST_F(WeaponSelect, ReachingTheSecondaryRowMovesItOffThePrimary) {
  gSubWeapon1 = 3;
  gSubWeapon2 = 3;
  Frame(ActionShot);
  EXPECT_EQ(gSubWeapon2, 3);  // still on the primary row
  // Both subs are 3. Entering row 2 moves the secondary off the primary, and with 4 and 5 locked
  // it wraps round to 0.
  Frame(ActionShot);
  EXPECT_EQ(gSceneScratch0, 2);
  EXPECT_EQ(gSubWeapon2, 0);  // 4 and 5 are locked
  // ChargeWeapon moves the cursor up a row, so three presses from row 2 would go one past the top.
  Frame(ActionChargeWeapon);
  Frame(ActionChargeWeapon);
  Frame(ActionChargeWeapon);
  EXPECT_EQ(gSceneScratch0, 0);  // never below the first row
}

TEST_F(WeaponSelect, ChoosingTheChargeWeaponRecordsTheChoicesInANormalGame) {
  gReplayPosition = 10;
  gActiveSubSlot = 1;
  gSubWeapon1 = 2;
  GoToRow(3);
  EXPECT_EQ(gSceneState, SceneWeaponSelect);
  Frame(ActionShot);
  EXPECT_EQ(gSceneState, SceneStageLoad);
  EXPECT_EQ(gSceneFrame, 0);
  EXPECT_EQ(gActiveSubSlot, 0);
  // The four choices are written at 10..13 in row order (main, primary, secondary, charge), and
  // the position moves on by 4.
  EXPECT_EQ(gReplayPosition, 14);
  const uint8_t expected[4] = {0, 2, 1, 0};
  EXPECT_EQ(std::memcmp(gReplayBuffer + 10, expected, 4), 0);
}

TEST_F(WeaponSelect, PracticeRecordsNothing) {
  gMenuCursor[MenuPageTop] = GameModePractice;
  gReplayBuffer[0] = 0x55;
  GoToRow(3);
  Frame(ActionShot);
  EXPECT_EQ(gSceneState, SceneStageLoad);
  EXPECT_EQ(gReplayPosition, 0);
  EXPECT_EQ(gReplayBuffer[0], 0x55);
}

TEST_F(WeaponSelect, TimeLimitStartsTheStageWithTheChoicesShown) {
  gMainWeapon = 1;
  // The stage starts only on the frame after 1800 idle ones, and it records the current choices as
  // a normal game does.
  for (int i = 0; i < 1800; i++) Frame();
  EXPECT_EQ(gSceneState, SceneWeaponSelect);
  Frame();
  EXPECT_EQ(gSceneState, SceneStageLoad);
  EXPECT_EQ(gReplayBuffer[0], 1);
  EXPECT_EQ(gReplayPosition, 4);
}

TEST_F(WeaponSelect, RecordingAtTheEndOfTheBufferWritesNothingPastIt) {
  // Only two bytes are left, fewer than the four the choices need. The last byte must keep its
  // marker, so no part of the record is written.
  gReplayPosition = kReplayBufferSize - 2;
  gReplayBuffer[kReplayBufferSize - 1] = 0x77;
  gMainWeapon = 1;
  GoToRow(3);
  Frame(ActionShot);
  EXPECT_EQ(gSceneState, SceneStageLoad);
  EXPECT_EQ(gReplayBuffer[kReplayBufferSize - 1], 0x77);
}

TEST_F(WeaponSelect, PlaybackReadsTheChoicesInItsFirstFrame) {
  gMenuCursor[MenuPageTop] = GameModeReplay;
  const uint8_t choices[4] = {3, 5, 4, 2};
  gReplayPosition = 100;
  std::memcpy(gReplayBuffer + 100, choices, 4);
  // In replay mode, choices come only from the buffer, so Right is ignored and the stage loads in
  // the same frame.
  Frame(ActionRight);  // the viewer's input changes nothing
  EXPECT_EQ(gSceneState, SceneStageLoad);
  EXPECT_EQ(gMainWeapon, 3);
  EXPECT_EQ(gSubWeapon1, 5);
  EXPECT_EQ(gSubWeapon2, 4);
  EXPECT_EQ(gChargeWeapon, 2);
  EXPECT_EQ(gReplayPosition, 104);
  EXPECT_EQ(std::memcmp(gReplayBuffer + 100, choices, 4), 0);
}

TEST_F(WeaponSelect, PlaybackWithBrokenChoicesGoesBackToTheTitle) {
  gMenuCursor[MenuPageTop] = GameModeReplay;
  gStageNumber = 3;
  // Each '0' byte is outside every weapon's index range, so the record is refused. The error names
  // the stage, the scene stays put, and nothing is read or advanced.
  const uint8_t choices[4] = {'0', '0', '0', '0'};  // what a short file leaves
  std::memcpy(gReplayBuffer, choices, 4);
  testing::internal::CaptureStderr();
  Frame();
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("stage 3"), std::string::npos) << message;
  EXPECT_EQ(gBackToTitleRequest, 1);
  EXPECT_EQ(gSceneState, SceneWeaponSelect);
  EXPECT_EQ(gReplayPosition, 0);
  EXPECT_EQ(gMainWeapon, 0);

  // The last four bytes of the buffer are the furthest choices can lie.
  SetUp();
  gMenuCursor[MenuPageTop] = GameModeReplay;
  // Three bytes left, one short of a full record, so playback must give up instead of reading past
  // the end.
  gReplayPosition = kReplayBufferSize - 3;
  testing::internal::CaptureStderr();
  Frame();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(gBackToTitleRequest, 1);
}

TEST_F(WeaponSelect, DrawsTheTimeLeftAndOnlyUnlockedIcons) {
  HeadlessReset();
  UseLoggedFontGlyphs();
  // Handles 2000..2015 mark the icon draws so they can be picked out of the draw log.
  for (int i = 0; i < 16; i++) gWeaponIconImages[i] = 2000 + i;
  gMainWeaponPower[1] = 3;
  gMainWeaponPower[0] = 8;
  gMainWeaponExperience[0] = 1500;
  auto drawFrame = [] {
    HeadlessClearDrawLog();
    HeadlessEnableDrawLog(true);
    Frame();
    DrawWeaponSelectScene();
    HeadlessEnableDrawLog(false);
  };
  drawFrame();
  std::vector<ScreenText> texts = ScreenTexts();
  EXPECT_NE(FindScreenText(texts, "TIME 29"), nullptr);
  EXPECT_NE(FindScreenText(texts, "WEAPON SELECT"), nullptr);  // lower case drawn as upper
  EXPECT_NE(FindScreenText(texts, "MAX"), nullptr);
  int icons = 0;
  int pips = 0;
  for (const HeadlessDrawCall& call : HeadlessDrawLog()) {
    if (call.handle >= 2000 && call.handle < 2016) icons++;
    // The three pips at y 126 match main weapon 1's power of 3. Weapon 0's power and experience
    // are what the MAX text is checked against.
    if (call.op == HeadlessDrawOp::Rectangle && call.y == 126) pips++;
  }
  EXPECT_EQ(icons, 2 + 2 * 4 + 2);  // each sub weapon on both rows
  EXPECT_EQ(pips, 3);

  while (gSceneFrame < 1740) Frame();
  drawFrame();
  EXPECT_NE(FindScreenText(ScreenTexts(), "TIME 00"), nullptr);
  // The icon handles are shared globals, so they are cleared for later tests.
  for (int& icon : gWeaponIconImages) icon = 0;
}

}  // namespace
