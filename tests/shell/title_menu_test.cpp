/*
 * Drives the title menu, the logo scene and whole sessions, and checks what they leave in the
 * shared game globals, option files and the headless screen. The TitleMenu fixture enters a fresh
 * working folder and resets cursors, stage progress, weapon unlocks, difficulty, practice values,
 * volumes and fade before each test. Its Frame presses one action, runs the menu's update and then
 * its draw, and advances gSceneFrame only while the menu stays, so a scene change leaves the frame
 * the update set. Drawn text and logo echoes are read back from the headless draw log. MenuSession
 * tests boot the program and feed keys or pad buttons through the headless platform, from the logo
 * into stages and through the config pages, across a restart.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/sound.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "shell/lifetimes.h"
#include "shell/replay.h"
#include "shell/settings_files.h"
#include "shell/title_menu.h"

#include "tests/support/headless_game.h"
#include "tests/support/screen_text.h"
#include "tests/support/session_fixture.h"

namespace fs = std::filesystem;

namespace {

// The menu driven one frame at a time, in a fresh working directory.
class TitleMenu : public ::testing::Test {
 protected:
  // A fresh folder per test keeps replays and option files written by one test out of the others.
  void SetUp() override {
    ASSERT_TRUE(folder_.Enter("korvanex_menu"));
    UseTestPadButtons();
    for (short& c : gMenuCursor) c = 0;
    // Progress 1 for every difficulty means only stage 1 reached, so hard and insane stay closed
    // and practice offers stage 1 alone.
    for (short& p : gStageProgress) p = 1;
    ResetWeaponUnlocks();
    ResetScoreAndLives();
    gMenuPage = MenuPageTop;
    gDemoActive = 0;
    gDifficulty = DifficultyNormal;
    gSavedDifficulty = DifficultyNormal;
    gPracticeStage = 1;
    gPracticeShotPower = 0;
    gPracticeSpeed = 0;
    gSoundEffectVolume = 0;
    gMusicVolume = 0;
    gScreenFade = 0;
    gSceneState = SceneTitleMenu;
    gSceneFrame = 0;
  }
  // The replay list is cleared here as well, since a test can leave it filled when it ends on the
  // list page.
  void TearDown() override {
    ClearReplayFileList();
    gDemoActive = 0;
    folder_.Leave();
  }
  // One menu frame (logic and drawing, as the frame loop runs them) with
  // the action pressed in it (-1: none).
  static void Frame(int action = -1) {
    PressOnly(action);
    UpdateTitleMenuScene();
    DrawTitleMenuScene();
    // Counting frames here, after the update, mirrors the frame loop; the demonstration and
    // slide-in timings below rest on it.
    if (gSceneState == SceneTitleMenu) gSceneFrame += 1;
  }
  // All bytes are zero except the third, set to 1, which the replay test reads back as
  // gReplayBuffer[2] to show the file was loaded; a file shorter than 3 bytes has no marker.
  static void WriteReplay(const std::string& path, size_t bytes) {
    std::vector<uint8_t> data(bytes, 0);
    if (bytes >= 3) data[2] = 1;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
  }
  FreshWorkingFolder folder_;
};

TEST_F(TitleMenu, InputWaitsUntilTheItemsHaveSlidIn) {
  gScreenFade = 70;  // 6 x 70 - 390 > 0
  Frame(ActionDown);
  EXPECT_EQ(gMenuCursor[MenuPageTop], 0);
  // The fade falls by 4 a frame; input is taken only once 6 x fade - 390 is no longer positive.
  EXPECT_EQ(gScreenFade, 66);
  Frame(ActionDown);  // 66: still sliding
  EXPECT_EQ(gMenuCursor[MenuPageTop], 0);
  Frame(ActionDown);  // 62
  // At 62, 6 x 62 - 390 = -18, so this Down is the first one taken.
  EXPECT_EQ(gMenuCursor[MenuPageTop], 1);
}

// The top page has five rows, so Up from row 0 wraps to row 4.
TEST_F(TitleMenu, CursorWrapsOverTheRowsOfThePage) {
  Frame(ActionUp);
  EXPECT_EQ(gMenuCursor[MenuPageTop], 4);
  Frame(ActionDown);
  EXPECT_EQ(gMenuCursor[MenuPageTop], 0);
}

TEST_F(TitleMenu, DifficultiesOpenWithStageProgress) {
  struct Case {
    const char* what;
    short normalProgress, hardProgress;
    short mode;
    int rows;
  };
  // Hard opens once normal progress reaches 7 and insane once hard does; replays offer all four
  // rows whatever the progress.
  const Case cases[] = {
      {"first run", 1, 1, GameModeNormal, 2},
      {"normal reached stage 6 only", 6, 1, GameModeNormal, 2},
      {"normal cleared", 7, 1, GameModeNormal, 3},
      {"hard cleared", 7, 7, GameModeNormal, 4},
      {"practice follows the same rule", 7, 1, GameModePractice, 3},
      {"replays of every difficulty", 1, 1, GameModeReplay, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case runs between its own SetUp and TearDown so its folder and globals start fresh.
    SetUp();
    gStageProgress[DifficultyNormal] = c.normalProgress;
    gStageProgress[DifficultyHard] = c.hardProgress;
    gMenuCursor[MenuPageTop] = c.mode;
    // The difficulty page's cursor starts on gDifficulty, so from easy, row 0, an Up lands on the
    // last row and shows how many rows are open.
    gDifficulty = DifficultyEasy;
    Frame(ActionShot);
    ASSERT_EQ(gMenuPage, MenuPageDifficulty);
    Frame(ActionUp);
    EXPECT_EQ(gMenuCursor[MenuPageDifficulty], c.rows - 1);
    Frame(ActionDown);
    EXPECT_EQ(gMenuCursor[MenuPageDifficulty], 0);
    EXPECT_EQ(IsHardOpen(), c.rows >= 3);
    EXPECT_EQ(IsInsaneOpen(), c.rows == 4);
    TearDown();
  }
  // Entered again so the fixture's own TearDown has a folder to leave.
  SetUp();
}

TEST_F(TitleMenu, StartOnNormalBeginsAGameAtTheWeaponSelect) {
  gDifficulty = DifficultyEasy;
  Frame(ActionShot);
  EXPECT_EQ(gMenuPage, MenuPageDifficulty);
  EXPECT_EQ(gMenuCursor[MenuPageDifficulty], DifficultyEasy);
  // Moves from easy, row 0, to normal.
  Frame(ActionDown);
  Frame(ActionShot);
  EXPECT_EQ(gDifficulty, DifficultyNormal);
  EXPECT_EQ(gSceneState, SceneWeaponSelectLoad);
  EXPECT_EQ(gStageNumber, 1);
  EXPECT_EQ(GetGameMode(), GameModeNormal);
  EXPECT_EQ(gMenuPage, MenuPageDifficulty);  // kept during the game
}

TEST_F(TitleMenu, CancelGoesBackAPageAndRestartsTheDemonstrationCount) {
  // 500 idle frames build up the count toward the demonstration.
  for (int i = 0; i < 500; i++) Frame();
  Frame(ActionShot);
  EXPECT_EQ(gMenuPage, MenuPageDifficulty);
  Frame(ActionChargeWeapon);
  EXPECT_EQ(gMenuPage, MenuPageTop);
  // Cancel resets the count to 0 and this Frame adds 1.
  EXPECT_EQ(gSceneFrame, 1);
}

TEST_F(TitleMenu, PracticeStagesFollowTheProgressOfTheDifficulty) {
  gMenuCursor[MenuPageTop] = GameModePractice;
  Frame(ActionShot);
  Frame(ActionShot);  // normal
  ASSERT_EQ(gMenuPage, MenuPagePractice);
  Frame(ActionRight);
  EXPECT_EQ(gPracticeStage, 1);  // progress 1: stage 1 only
  Frame(ActionLeft);
  EXPECT_EQ(gPracticeStage, 1);

  // With progress 7 stages 1 to 6 can be chosen, so Left from 1 wraps to 6 and Right from 6 wraps
  // to 1.
  gStageProgress[DifficultyNormal] = 7;
  Frame(ActionLeft);
  EXPECT_EQ(gPracticeStage, 6);
  Frame(ActionRight);
  EXPECT_EQ(gPracticeStage, 1);

  // A stage beyond the progress comes down to it.
  gPracticeStage = 6;
  gStageProgress[DifficultyNormal] = 3;
  // An idle frame is enough for the stage to be brought down to the progress.
  Frame();
  EXPECT_EQ(gPracticeStage, 3);
}

TEST_F(TitleMenu, PracticeStartsTheChosenStageWithPowerSpeedAndEarnedWeapons) {
  // Progress 5 lets three Rights reach stage 4.
  gStageProgress[DifficultyNormal] = 5;
  gMenuCursor[MenuPageTop] = GameModePractice;
  Frame(ActionShot);
  Frame(ActionShot);
  Frame(ActionRight);
  Frame(ActionRight);
  Frame(ActionRight);  // stage 4
  Frame(ActionDown);
  Frame(ActionLeft);   // power 0 -> 8
  Frame(ActionDown);
  Frame(ActionRight);
  Frame(ActionRight);  // speed 2
  EXPECT_EQ(gPracticeStage, 4);
  EXPECT_EQ(gPracticeShotPower, 8);
  EXPECT_EQ(gPracticeSpeed, 2);
  Frame(ActionShot);
  EXPECT_EQ(gSceneState, SceneWeaponSelectLoad);
  EXPECT_EQ(gStageNumber, 4);
  EXPECT_EQ(gSpeedLevel, 2);
  EXPECT_EQ(gMainWeaponPower[1], 8);
  EXPECT_EQ(gSubWeaponExperience[3], 3000);
  // The practice page's cursor is put back on its first row when the game starts.
  EXPECT_EQ(gMenuCursor[MenuPagePractice], 0);
  EXPECT_TRUE(gMainWeaponUnlocked[2] && gSubWeaponUnlocked[4] && gMainWeaponUnlocked[3]);
  // Stage 4 earns nothing from stage 4 itself: sub weapon 5 and charge weapon 2 stay locked.
  EXPECT_FALSE(gSubWeaponUnlocked[5] || gChargeWeaponUnlocked[2]);
}

// Practice of a stage unlocks what the stages before it would have earned:
// main weapon 2 after stage 1, sub weapon 4 after 2, main weapon 3 after 3,
// sub weapon 5 after 4 and charge weapon 2 after 5.
TEST_F(TitleMenu, PracticeUnlocksTheWeaponsOfTheEarlierStages) {
  struct Case {
    short stage;
    std::array<int, 4> main;
    std::array<int, 6> sub;
    std::array<int, 3> charge;
  };
  const Case cases[] = {
      {1, {1, 1, 0, 0}, {1, 1, 1, 1, 0, 0}, {1, 1, 0}},
      {2, {1, 1, 1, 0}, {1, 1, 1, 1, 0, 0}, {1, 1, 0}},
      {3, {1, 1, 1, 0}, {1, 1, 1, 1, 1, 0}, {1, 1, 0}},
      {4, {1, 1, 1, 1}, {1, 1, 1, 1, 1, 0}, {1, 1, 0}},
      {5, {1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 0}},
      {6, {1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1}},
  };
  // Progress 7 makes every stage from 1 to 6 choosable.
  gStageProgress[DifficultyNormal] = 7;
  gMenuCursor[MenuPageTop] = GameModePractice;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage);
    // Reset between cases so each case shows only the unlocks of its own stage.
    ResetWeaponUnlocks();
    // The previous case left the scene in the weapon select, so the menu is put back directly on
    // the practice page.
    gSceneState = SceneTitleMenu;
    gMenuPage = MenuPagePractice;
    gMenuCursor[MenuPagePractice] = 0;
    gPracticeStage = c.stage;
    Frame(ActionShot);
    ASSERT_EQ(gSceneState, SceneWeaponSelectLoad);
    ASSERT_EQ(gStageNumber, c.stage);
    std::array<int, 4> main{};
    std::array<int, 6> sub{};
    std::array<int, 3> charge{};
    for (int i = 0; i < 4; i++) main[i] = gMainWeaponUnlocked[i];
    for (int i = 0; i < 6; i++) sub[i] = gSubWeaponUnlocked[i];
    for (int i = 0; i < 3; i++) charge[i] = gChargeWeaponUnlocked[i];
    EXPECT_EQ(main, c.main);
    EXPECT_EQ(sub, c.sub);
    EXPECT_EQ(charge, c.charge);
  }
}

// Row 1 is power and row 2 speed; the wraps show power runs 0 to 8 and speed 0 to 3.
TEST_F(TitleMenu, PracticeValuesWrap) {
  gMenuPage = MenuPagePractice;
  gMenuCursor[MenuPagePractice] = 1;
  gPracticeShotPower = 8;
  Frame(ActionRight);
  EXPECT_EQ(gPracticeShotPower, 0);
  Frame(ActionDown);
  Frame(ActionLeft);
  EXPECT_EQ(gPracticeSpeed, 3);
  Frame(ActionRight);
  EXPECT_EQ(gPracticeSpeed, 0);
}

TEST_F(TitleMenu, SoundPageStepsVolumesByAQuarterAndWraps) {
  // Row 3 of the top page is CONFIG; two Downs on the config page reach SOUND.
  gMenuCursor[MenuPageTop] = 3;
  Frame(ActionShot);
  ASSERT_EQ(gMenuPage, MenuPageConfig);
  Frame(ActionDown);
  Frame(ActionDown);
  Frame(ActionShot);
  ASSERT_EQ(gMenuPage, MenuPageSound);
  Frame(ActionRight);
  Frame(ActionRight);
  // Two steps of 25 from 0.
  EXPECT_EQ(gSoundEffectVolume, 50);
  Frame(ActionLeft);
  Frame(ActionLeft);
  Frame(ActionLeft);
  // 50 -> 25 -> 0, then a third Left wraps to 100.
  EXPECT_EQ(gSoundEffectVolume, 100);
  Frame(ActionDown);
  Frame(ActionLeft);
  EXPECT_EQ(gMusicVolume, 100);
  Frame(ActionRight);
  EXPECT_EQ(gMusicVolume, 0);
  Frame(ActionRight);
  EXPECT_EQ(gMusicVolume, 25);
  EXPECT_EQ(gSoundEffectVolume, 100);
  Frame(ActionDown);
  Frame(ActionShot);
  EXPECT_EQ(gMenuPage, MenuPageConfig);
  Frame(ActionChargeWeapon);
  EXPECT_EQ(gMenuPage, MenuPageTop);
  EXPECT_EQ(gMusicVolume, 25);  // kept for the run without being saved
}

TEST_F(TitleMenu, EmptyReplayListReturnsToTheFirstPage) {
  gMenuCursor[MenuPageTop] = GameModeReplay;
  Frame(ActionShot);
  Frame(ActionShot);
  ASSERT_EQ(gMenuPage, MenuPageReplayList);
  EXPECT_EQ(gReplayFileCount, 0);
  // Wait for the list to slide in, since a choice is refused while it is moving.
  for (int i = 0; i < 40; i++) Frame();
  Frame(ActionShot);
  // Choosing on an empty list goes back to the top page without starting anything.
  EXPECT_EQ(gMenuPage, MenuPageTop);
  EXPECT_EQ(gSceneState, SceneTitleMenu);
}

TEST_F(TitleMenu, ReplayListSlidesInScrollsAndPlaysTheChosenFile) {
  fs::create_directories("replay/hard");
  for (int i = 0; i < 40; i++) {
    char name[40];
    std::snprintf(name, sizeof name, "replay/hard/hard_%09d.rpy", i);
    // Full-size files, so each one can be played.
    WriteReplay(name, kReplayBufferSize);
  }
  gMenuCursor[MenuPageTop] = GameModeReplay;
  Frame(ActionShot);
  Frame(ActionDown);  // from normal to hard
  Frame(ActionShot);
  ASSERT_EQ(gMenuPage, MenuPageReplayList);
  EXPECT_EQ(gDifficulty, DifficultyHard);
  EXPECT_EQ(gReplayFileCount, 40);

  Frame(ActionUp);
  EXPECT_EQ(gMenuCursor[MenuPageReplayList], 39);
  // Up from the first file wraps to the last, 39, and the list scrolls so it is shown with 11 as
  // the top row.
  EXPECT_EQ(gReplayListTopRow, 11);
  Frame(ActionDown);
  EXPECT_EQ(gMenuCursor[MenuPageReplayList], 0);
  EXPECT_EQ(gReplayListTopRow, 0);

  // Refused until the list has slid in (1260 px at 40 a frame): the
  // list is still 20 px out in the 32nd frame.
  for (int i = 0; i < 28; i++) Frame();
  // 1260 - 31 x 40 = 20: the list is still moving when the shot comes.
  EXPECT_EQ(gReplayListSlide, 20);
  Frame(ActionShot);
  EXPECT_EQ(gSceneState, SceneTitleMenu);
  // The shot is refused, yet the slide finishes in that same frame.
  EXPECT_EQ(gReplayListSlide, 0);
  Frame(ActionDown);
  // Down picks the second file, row 1, which the next shot starts.
  Frame(ActionShot);
  EXPECT_EQ(gSceneState, SceneWeaponSelectLoad);
  EXPECT_EQ(GetGameMode(), GameModeReplay);
  // The marker byte WriteReplay set shows the chosen file was read into the buffer.
  EXPECT_EQ(gReplayBuffer[2], 1);
  EXPECT_EQ(gReplayFileList.head, nullptr);  // a game empties the list
}

// The list shows any name, also one with bytes the font lacks (they once
// read past the glyph table); choosing a file that cannot be played (too
// short, or a named pipe, which once held the game in open()) only says so.
TEST_F(TitleMenu, BrokenReplayFromTheListIsRefused) {
  struct Case {
    const char* name;
    bool pipe;
    const char* shown;    // a run of the name as the list draws it
    const char* message;  // what stderr says when it is chosen
  } cases[] = {
      {"short.rpy", false, "SHORT.RPY", "4000 of 512000 bytes"},
      {"normal_{1}.rpy", false, ".RPY", "4000 of 512000 bytes"},
      {"normal_000000001.rpy", true, "NORMAL[000000001.RPY", "is not a regular file"},  // "_" looks like "["
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty replay folder, so the list holds only the file of that case.
    fs::remove_all("replay");
    fs::create_directories("replay/normal");
    const std::string path = std::string("replay/normal/") + c.name;
    if (c.pipe) {
      // mkfifo makes a named pipe in place of a replay file.
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else {
      WriteReplay(path, 4000);
    }
    gSceneState = SceneTitleMenu;
    gMenuCursor[MenuPageTop] = GameModeReplay;
    // Starting on the difficulty page with normal chosen, one shot opens the list for
    // replay/normal.
    gMenuPage = MenuPageDifficulty;
    gMenuCursor[MenuPageDifficulty] = DifficultyNormal;
    Frame(ActionShot);
    ASSERT_EQ(gReplayFileCount, 1);
    // Glyph draws are logged so ScreenTexts can rebuild the drawn strings from the log.
    UseLoggedFontGlyphs();
    HeadlessEnableDrawLog(true);
    // 40 frames for the list to slide in before it is read and the file chosen.
    for (int i = 0; i < 40; i++) Frame();
    const std::vector<ScreenText> texts = ScreenTexts();
    HeadlessEnableDrawLog(false);
    HeadlessClearDrawLog();
    EXPECT_NE(FindScreenText(texts, c.shown), nullptr);
    testing::internal::CaptureStderr();
    Frame(ActionShot);
    const std::string message = testing::internal::GetCapturedStderr();
    // The message must name the file's path as well as the reason.
    EXPECT_NE(message.find(path), std::string::npos) << message;
    EXPECT_NE(message.find(c.message), std::string::npos) << message;
    EXPECT_EQ(gSceneState, SceneTitleMenu);
    // A refused file sends the menu back to the top page without leaving the menu scene.
    EXPECT_EQ(gMenuPage, MenuPageTop);
  }
}

TEST_F(TitleMenu, DemonstrationStartsAfter1200FramesOnTheFirstPage) {
  fs::create_directories("data");
  // The demonstration plays data/mihon.rpy; a full-size file can be played.
  WriteReplay("data/mihon.rpy", kReplayBufferSize);
  gDifficulty = DifficultyEasy;
  for (int i = 0; i < 1200; i++) {
    Frame(i % 50 == 0 ? ActionDown : -1);  // moving the cursor does not restart the count
    ASSERT_EQ(gSceneState, SceneTitleMenu) << i;
  }
  // The 1201st frame on the first page starts the demonstration.
  Frame();
  EXPECT_EQ(gDemoActive, 1);
  // The demonstration runs on hard and keeps the player's difficulty in gSavedDifficulty.
  EXPECT_EQ(gDifficulty, DifficultyHard);
  EXPECT_EQ(gSavedDifficulty, DifficultyEasy);
  EXPECT_EQ(gSceneState, SceneWeaponSelectLoad);
  EXPECT_EQ(GetGameMode(), GameModeReplay);
}

TEST_F(TitleMenu, NoDemonstrationWithoutItsFile) {
  // Captured only to keep the missing-file message out of the test output; 1300 frames runs well
  // past the 1200-frame mark.
  testing::internal::CaptureStderr();
  for (int i = 0; i < 1300; i++) Frame();
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(gDemoActive, 0);
  EXPECT_EQ(gDifficulty, DifficultyNormal);
  EXPECT_EQ(gSceneState, SceneTitleMenu);
}

TEST_F(TitleMenu, QuitEndsTheProgram) {
  // Up from START wraps to the last row, QUIT.
  Frame(ActionUp);
  Frame(ActionShot);
  EXPECT_EQ(gSceneState, SceneQuit);
}

TEST_F(TitleMenu, LogoFadesInHoldsFadesOutAndCanBeSkipped) {
  gSceneState = SceneLogo;
  gSceneFrame = 0;
  gSceneScratch2 = 255;
  int frames = 0;
  while (gSceneState == SceneLogo && frames < 1000) {
    // Counters are cleared each frame so no button skips the logo in the timed run.
    std::memset(gButtonCounters, 0, sizeof gButtonCounters);
    UpdateLogoScene();
    frames++;
    // Fading in from 255 to 0 by frame 51 and out to 105 by frame 100 both fit a step of 5 a
    // frame: 255 / 5 = 51 and (100 - 79) x 5 = 105.
    if (frames == 51 || frames == 79) {
      EXPECT_EQ(gSceneScratch2, 0) << frames;
    }
    if (frames == 100) {
      EXPECT_EQ(gSceneScratch2, 105);
    }
  }
  EXPECT_EQ(gSceneState, SceneReturnToTitle);
  EXPECT_EQ(frames, 132);
  EXPECT_EQ(gSceneFrame, 0);

  gSceneState = SceneLogo;
  gSceneScratch2 = 255;
  std::memset(gButtonCounters, 0, sizeof gButtonCounters);
  // A counter of 1 is a button pressed in this frame; with charge weapon's button pressed the logo
  // ends in one update.
  gButtonCounters[gPadButtonOfAction[ActionChargeWeapon]] = 1;
  UpdateLogoScene();
  EXPECT_EQ(gSceneState, SceneReturnToTitle);
}

TEST_F(TitleMenu, PagesShowTheirRows) {
  HeadlessReset();
  UseLoggedFontGlyphs();
  auto textsOfFrame = [](int action) {
    HeadlessClearDrawLog();
    HeadlessEnableDrawLog(true);
    Frame(action);
    HeadlessEnableDrawLog(false);
    return ScreenTexts();
  };
  std::vector<ScreenText> texts = textsOfFrame(-1);
  for (const char* row : {"START", "REPLAY", "PRACTICE", "CONFIG", "QUIT"}) {
    EXPECT_NE(FindScreenText(texts, row), nullptr) << row;
  }
  // START sits at x 136 and the cursor on its row at y 268.
  EXPECT_EQ(FindScreenText(texts, "START")->x, 136);
  EXPECT_EQ(FindScreenText(texts, ">")->y, 268);

  texts = textsOfFrame(ActionShot);  // difficulty page, hard not yet open
  EXPECT_NE(FindScreenText(texts, "NORMAL"), nullptr);
  EXPECT_EQ(FindScreenText(texts, "HARD"), nullptr);
  EXPECT_EQ(FindScreenText(texts, "INSANE"), nullptr);

  gMenuPage = MenuPageKeyConfig;
  gMenuCursor[MenuPageKeyConfig] = 2;
  // The default key code of each action, in action order, as the session test below checks after
  // boot.
  const int keys[10] = {75, 72, 77, 80, 44, 45, 46, 25, 19, 16};
  std::memcpy(gKeyOfAction, keys, sizeof keys);
  texts = textsOfFrame(-1);
  EXPECT_NE(FindScreenText(texts, "KEY CONFIG"), nullptr);
  const ScreenText* name = FindScreenText(texts, "NUMPAD8");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->y, 137 + 20 * 2);  // UP is the third row
  // The note is drawn as one run with leading spaces, starting at x 298.
  const ScreenText* note = FindScreenText(texts, "              AND UP");
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->x, 298);
  // The cursor follows gMenuCursor onto the third row.
  EXPECT_EQ(FindScreenText(texts, ">")->y, 137 + 40);
}

// While the white flash fades, up to three echoes of the title logo shrink
// onto it, each fainter the larger it is: for the echo of delay d, with
// e = 2 x fade - d in 1..255, scale e / 32 + 1 at alpha (255 - e) / 2.
TEST_F(TitleMenu, LogoEchoesShrinkAndBrightenAsTheFlashFades) {
  struct Echo {
    int alpha;
    double scale;
  };
  struct Case {
    short fade;
    std::vector<Echo> echoes;  // in drawing order
  };
  // The cases fit delays 255, 223 and 191 drawn in that order, with e / 32 in whole numbers: at
  // fade 200, e = 400 - 255 = 145 gives scale 4 + 1 = 5 and alpha (255 - 145) / 2 = 55; at 95, e =
  // 190 - 191 = -1 leaves no echo.
  const Case cases[] = {
      {255, {{0, 8}}},
      {200, {{55, 5}, {39, 6}, {23, 7}}},
      {128, {{127, 1}, {111, 2}, {95, 3}}},
      {112, {{127, 1}, {111, 2}}},
      {96, {{127, 1}}},
      {95, {}},
  };
  // An arbitrary handle, so the echo draws can be picked out of the log by it.
  gTitleLogoImage = 777;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fade " << c.fade);
    gScreenFade = c.fade;
    HeadlessClearDrawLog();
    HeadlessEnableDrawLog(true);
    Frame();
    HeadlessEnableDrawLog(false);
    std::vector<Echo> echoes;
    for (const HeadlessDrawCall& call : HeadlessDrawLog()) {
      // Only rotated draws of the logo with blend mode 1 are echoes; each is centred at 320, 100.
      if (call.op != HeadlessDrawOp::Rotated || call.handle != 777 || call.blendMode != 1) continue;
      EXPECT_EQ(call.x, 320);
      EXPECT_EQ(call.y, 100);
      echoes.push_back({call.blendParam, call.scale});
    }
    ASSERT_EQ(echoes.size(), c.echoes.size());
    for (size_t i = 0; i < echoes.size(); i++) {
      EXPECT_EQ(echoes[i].alpha, c.echoes[i].alpha) << "echo " << i;
      EXPECT_EQ(echoes[i].scale, c.echoes[i].scale) << "echo " << i;
    }
  }
}

class MenuSession : public SessionTest {};

TEST_F(MenuSession, FromTheLogoIntoAStageOnNormalAndBackToTheTitle) {
  Boot();
  RunUntilScene(SceneLogo);
  EXPECT_EQ(gCurrentMusicSet, MusicSetTitle);
  RunUntilScene(SceneTitleIntro, 200);  // the logo ends by itself
  RunUntilScene(SceneTitleMenu, 500);   // and so does the intro
  EXPECT_EQ(gScreenFade, 255);          // the menu starts white
  Tap(kKeyZ);                           // still sliding in: ignored
  EXPECT_EQ(gMenuPage, MenuPageTop);
  WaitForMenuInput();

  Tap(kKeyZ);  // START
  ASSERT_EQ(gMenuPage, MenuPageDifficulty);
  EXPECT_EQ(gMenuCursor[MenuPageDifficulty], DifficultyNormal);
  Tap(kKeyZ);  // NORMAL
  RunUntilScene(SceneWeaponSelect, 5);
  EXPECT_EQ(gCurrentMusicSet, MusicSetWeaponSelect);
  EXPECT_EQ(GetGameMode(), GameModeNormal);

  Tap(kKeyRightArrow);  // main weapon 1
  Tap(kKeyZ);
  Tap(kKeyRightArrow);  // primary sub weapon 1
  Tap(kKeyZ);           // the secondary moves off it, to 2
  Tap(kKeyZ);
  Tap(kKeyZ);
  RunUntilScene(ScenePlaying, 5);
  EXPECT_EQ(gStageNumber, 1);
  EXPECT_EQ(gMainWeapon, 1);
  EXPECT_EQ(gSubWeapon1, 1);
  EXPECT_EQ(gSubWeapon2, 2);
  EXPECT_EQ(gChargeWeapon, 0);
  // The first four recorded bytes are the chosen main, two sub and charge weapons.
  const uint8_t recorded[4] = {1, 1, 2, 0};
  EXPECT_EQ(std::memcmp(gReplayBuffer, recorded, 4), 0);
  Frames(200);
  // After the 4 weapon bytes, one byte is recorded for each frame played.
  EXPECT_EQ(gReplayPosition, 4 + 200);

  Tap(kKeyR);
  EXPECT_EQ(gSceneState, SceneTitleIntro);
  EXPECT_EQ(gCredits, 9);
  EXPECT_EQ(gMainWeapon, 0);
  RunUntilScene(SceneTitleMenu, 500);
  EXPECT_EQ(gMenuPage, MenuPageTop);
}

TEST_F(MenuSession, PracticeOfAChosenStageWithPowerAndSpeed) {
  // Option/start1.dat holds the normal stage progress that practice reads as the highest stage
  // reached, 4 here.
  std::FILE* f = std::fopen("Option/start1.dat", "wb");
  std::fputs("4\r\n", f);
  std::fclose(f);
  ToTitleMenu();
  Tap(kKeyDownArrow);
  Tap(kKeyDownArrow);
  Tap(kKeyZ);  // PRACTICE
  Tap(kKeyZ);  // NORMAL
  ASSERT_EQ(gMenuPage, MenuPagePractice);
  Tap(kKeyLeftArrow);  // stage 1 -> 4, the highest reached on normal
  EXPECT_EQ(gPracticeStage, 4);
  Tap(kKeyDownArrow);
  Tap(kKeyLeftArrow);  // power 0 -> 8
  Tap(kKeyDownArrow);
  Tap(kKeyRightArrow);  // speed 1
  // Filled with 0xAB so any byte practice wrote into the buffer would show.
  std::memset(gReplayBuffer, 0xAB, 200);
  Tap(kKeyZ);
  RunUntilScene(SceneWeaponSelect, 5);
  EXPECT_EQ(GetGameMode(), GameModePractice);
  EXPECT_TRUE(gMainWeaponUnlocked[2] && gSubWeaponUnlocked[4] && gMainWeaponUnlocked[3]);
  EXPECT_FALSE(gSubWeaponUnlocked[5]);
  Tap(kKeyZ);
  Tap(kKeyZ);
  Tap(kKeyZ);
  Tap(kKeyZ);
  RunUntilScene(ScenePlaying, 5);
  EXPECT_EQ(gStageNumber, 4);
  EXPECT_EQ(gMainWeaponPower[0], 8);
  EXPECT_EQ(gChargeWeaponExperience[2], 3000);
  EXPECT_EQ(gSpeedLevel, 1);
  // Shots are held for 100 frames so there is input that recording would have to store.
  HeadlessSetKey(kKeyZ, true);
  Frames(100);
  HeadlessSetKey(kKeyZ, false);
  for (int i = 0; i < 200; i++) ASSERT_EQ(gReplayBuffer[i], 0xAB) << i;  // practice records nothing
}

TEST_F(MenuSession, KeyAndPadChangesSurviveARestart) {
  ToTitleMenu();
  Tap(kKeyUpArrow);
  Tap(kKeyUpArrow);
  Tap(kKeyZ);  // CONFIG
  ASSERT_EQ(gMenuPage, MenuPageConfig);

  Tap(kKeyZ);  // PAD CONFIG
  ASSERT_EQ(gMenuPage, MenuPagePadConfig);
  TapPad(6);  // button 2 becomes SHOT; WEAPON CHANGE takes SHOT's old button
  EXPECT_EQ(gPadButtonOfAction[ActionShot], 6);
  EXPECT_EQ(gPadButtonOfAction[ActionWeaponChange], 4);
  Tap(kKeyUpArrow);  // RETURN
  Tap(kKeyZ);
  ASSERT_EQ(gMenuPage, MenuPageConfig);

  Tap(kKeyDownArrow);
  // This Down moves from PAD CONFIG to KEY CONFIG.
  Tap(kKeyZ);  // KEY CONFIG: the Z that opened it is not assigned
  ASSERT_EQ(gMenuPage, MenuPageKeyConfig);
  EXPECT_EQ(gKeyOfAction[ActionLeft], 75);
  Tap(kKeyX);  // LEFT takes X; CHARGE WEAPON gets NUMPAD4
  EXPECT_EQ(gKeyOfAction[ActionLeft], kKeyX);
  EXPECT_EQ(gKeyOfAction[ActionChargeWeapon], 75);
  Tap(kKeyDownArrow);
  Tap(kKeyDownArrow);  // UP
  Tap(kKeyA);
  EXPECT_EQ(gKeyOfAction[ActionUp], kKeyA);
  Tap(kKeyUpArrow);
  Tap(kKeyUpArrow);
  Tap(kKeyUpArrow);  // RETURN (the cursor wraps)
  Tap(kKeyZ);
  ASSERT_EQ(gMenuPage, MenuPageConfig);
  EXPECT_EQ(gKeyOfAction[ActionShot], kKeyZ);

  Tap(kKeyDownArrow);
  Tap(kKeyDownArrow);  // RETURN saves
  Tap(kKeyZ);
  EXPECT_EQ(gMenuPage, MenuPageTop);
  // The first action's key is saved as decimal text ending in CR LF.
  EXPECT_EQ(FileText("Option/confKey0.dat"), "45\r\n");

  // Booting again reloads the bindings from the option files, so these checks show the changes
  // were saved.
  Boot();
  EXPECT_EQ(gKeyOfAction[ActionLeft], kKeyX);
  EXPECT_EQ(gKeyOfAction[ActionChargeWeapon], 75);
  EXPECT_EQ(gKeyOfAction[ActionUp], kKeyA);
  EXPECT_EQ(gPadButtonOfAction[ActionShot], 6);
  EXPECT_EQ(gPadButtonOfAction[ActionWeaponChange], 4);
}

TEST_F(MenuSession, SoundPageChangesTheVolumes) {
  ToTitleMenu();
  EXPECT_EQ(gSoundEffectVolume, 0);  // no files: silent
  Tap(kKeyUpArrow);
  Tap(kKeyUpArrow);
  Tap(kKeyZ);  // CONFIG
  Tap(kKeyUpArrow);
  Tap(kKeyUpArrow);
  Tap(kKeyZ);  // SOUND
  ASSERT_EQ(gMenuPage, MenuPageSound);
  Tap(kKeyRightArrow);
  Tap(kKeyRightArrow);
  Tap(kKeyRightArrow);
  Tap(kKeyDownArrow);
  Tap(kKeyLeftArrow);
  EXPECT_EQ(gSoundEffectVolume, 75);
  EXPECT_EQ(gMusicVolume, 100);
  Tap(kKeyDownArrow);
  Tap(kKeyZ);  // RETURN to the config page
  ASSERT_EQ(gMenuPage, MenuPageConfig);
  // X cancels the config page back to the top without passing its RETURN row.
  Tap(kKeyX);  // back without saving
  EXPECT_EQ(gMenuPage, MenuPageTop);
  EXPECT_EQ(FileText("Option/volumese.dat"), "");  // left without RETURN: not saved
  EXPECT_EQ(gMusicVolume, 100);
}

// SHOT skips the logo as CHARGE WEAPON does, in the frame it is pressed;
// no other action does.
TEST_F(MenuSession, ShotOrChargeWeaponSkipsTheLogo) {
  struct Case {
    int key;
    bool skips;
  };
  const Case cases[] = {{kKeyZ, true}, {kKeyX, true}, {kKeyC, false}, {kKeyUpArrow, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Boot();
    RunUntilScene(SceneLogo);
    // Ten frames into the logo, well before it would end by itself, so only the key can end it.
    Frames(10);
    HeadlessSetKey(c.key, true);
    Frames(1);
    HeadlessSetKey(c.key, false);
    // C and the up arrow leave the logo running.
    EXPECT_EQ(gSceneState, c.skips ? SceneReturnToTitle : SceneLogo);
  }
}

// The key that opened the key-config page, held on for a while as a player
// holds it, is not taken for the first row; pressed again, it is.
TEST_F(MenuSession, KeyThatOpenedTheKeyConfigPageIsNotAssignedWhileHeld) {
  ToTitleMenu();
  Tap(kKeyUpArrow);
  Tap(kKeyUpArrow);
  Tap(kKeyZ);  // CONFIG
  Tap(kKeyDownArrow);
  HeadlessSetKey(kKeyZ, true);  // KEY CONFIG, held for 12 frames
  Frames(12);
  HeadlessSetKey(kKeyZ, false);
  // One frame after release, so the page is checked with the key no longer held.
  Frames(1);
  ASSERT_EQ(gMenuPage, MenuPageKeyConfig);
  ASSERT_EQ(gMenuCursor[MenuPageKeyConfig], 0);
  const int defaults[10] = {75, 72, 77, 80, 44, 45, 46, 25, 19, 16};  // by action
  for (int a = 0; a < 10; a++) EXPECT_EQ(gKeyOfAction[a], defaults[a]) << "action " << a;

  Tap(kKeyZ);  // LEFT takes Z; SHOT gets NUMPAD4
  EXPECT_EQ(gKeyOfAction[ActionLeft], 44);
  EXPECT_EQ(gKeyOfAction[ActionShot], 75);
}

}  // namespace
