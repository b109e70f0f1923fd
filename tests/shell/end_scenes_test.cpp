/*
 * Drives the game-over, continue, game-clear and stage-clear scenes one frame at a time through
 * their update and draw calls. It checks scene changes, timeouts, high scores, saved replays,
 * difficulty progress and the tally's bonuses. EndScenes enters a fresh working folder and puts
 * the shared globals into a known state. Tests that loop over cases call SetUp and TearDown
 * themselves for each case. Tally adds a draw log so drawn text can be looked up by its string,
 * and EndSession plays through the real frame loop from the title menu with key taps.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "core/game_state.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/sound.h"
#include "engine/camera.h"
#include "engine/rank_score.h"
#include "platform/headless/headless.h"
#include "shell/end_scenes.h"
#include "shell/lifetimes.h"
#include "shell/replay.h"
#include "shell/settings_files.h"
#include "shell/title_menu.h"

#include "tests/support/headless_game.h"
#include "tests/support/screen_text.h"
#include "tests/support/session_fixture.h"

namespace fs = std::filesystem;

namespace {

class EndScenes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Enter("korvanex_end"));
    UseTestPadButtons();
    // High scores start at zero, so the first game over's score becomes the stored high score
    // (4200 in the first test).
    for (int& h : gHighScores) h = 0;
    FillDifficultyScoreTable();
    ResetWeaponUnlocks();
    ResetScoreAndLives();
    gMenuCursor[MenuPageTop] = GameModeNormal;
    gDemoActive = 0;
    gDifficulty = DifficultyNormal;
    gSavedDifficulty = DifficultyNormal;
    // Nine credits marks a game with no continue used, and only such a game is offered the replay
    // save; with four, the game over goes straight to the continue prompt.
    gCredits = 9;
    gPromptCursor = 1;
    // Stage 3 lets the continue test show that continuing keeps the stage rather than going back
    // to stage 1.
    gStageNumber = 3;
    gSceneFrame = 0;
  }
  void TearDown() override {
    gDemoActive = 0;
    folder_.Leave();
  }
  // One frame of an end scene with the action pressed (-1: none).
  static void Frame(int action = -1) {
    // The press is set before the update, so the scene sees it in the same frame; -1 presses
    // nothing.
    PressOnly(action);
    UpdateGameOverScene();
    DrawGameOverScene();
  }
  static void StageClearFrame(int action = -1) {
    PressOnly(action);
    UpdateStageClearScene();
    DrawStageClearScene();
  }
  // Idle frames with no input, used to wait out a scene's delay before it takes an answer.
  static void Frames(int count) {
    for (int i = 0; i < count; i++) Frame();
  }
  FreshWorkingFolder folder_;
};

TEST_F(EndScenes, GameOverAsksToSaveThenToContinue) {
  fs::create_directories("replay/normal");
  gSceneState = SceneGameOver;
  gScore = 4200;
  gMainWeaponPower[1] = 5;
  // 119 idle frames put the shot on frame 120, which is still too early for the prompt to take it.
  Frames(119);
  Frame(ActionShot);  // frame 120: no prompt yet
  EXPECT_EQ(gSceneState, SceneGameOver);
  // The high score is recorded during the game-over scene's first frames, before any prompt is
  // answered.
  EXPECT_EQ(gHighScores[DifficultyNormal], 4200);
  EXPECT_EQ(gPromptCursor, 1);  // SAVE REPLAY? starts on NO

  Frame(ActionUp);
  EXPECT_EQ(gPromptCursor, 0);
  Frame(ActionShot);  // YES: saved
  // The file name is the difficulty's folder and the score padded to nine digits: 4200 gives
  // normal_000004200.rpy.
  EXPECT_TRUE(fs::exists("replay/normal/normal_000004200.rpy"));
  EXPECT_EQ(gSceneState, SceneContinuePrompt);
  // The continue prompt begins at frame 120, past the delay, so the next press answers it at once.
  EXPECT_EQ(gSceneFrame, 120);
  EXPECT_EQ(gPromptCursor, 0);  // CONTINUE? starts on YES

  Frame(ActionShot);
  EXPECT_EQ(gSceneState, SceneWeaponSelectLoad);
  EXPECT_EQ(gSceneFrame, 0);
  // A continue costs one credit and restarts score and lives (3), but keeps the stage, the weapon
  // power and the sub weapon.
  EXPECT_EQ(gCredits, 8);
  EXPECT_EQ(gScore, 0);
  EXPECT_EQ(gLives, 3);
  EXPECT_EQ(gStageNumber, 3);
  EXPECT_EQ(gMainWeaponPower[1], 5);
  EXPECT_EQ(gSubWeapon2, 1);
}

TEST_F(EndScenes, ContinueAnsweredNoReturnsToTheLogo) {
  gSceneState = SceneGameOver;
  gCredits = 4;  // a continue was used: no save prompt
  // 121 idle frames are past the delay, so the following shot is taken.
  Frames(121);
  Frame(ActionShot);
  ASSERT_EQ(gSceneState, SceneContinuePrompt);
  Frame(ActionDown);
  EXPECT_EQ(gPromptCursor, 1);
  Frame(ActionShot);
  EXPECT_EQ(gSceneState, SceneLogoLoad);
  // Answering NO spends no credit.
  EXPECT_EQ(gCredits, 4);
  EXPECT_EQ(gSceneFrame, 0);
}

TEST_F(EndScenes, UnansweredScenesTimeOut) {
  struct Case {
    const char* what;
    int scene;
    short credits;
    short mode;
    int frames;  // the frame in which the scene changes
    int next;
  };
  // A game over waits 900 frames and a waiting save prompt 6000; the scene changes on the frame
  // after, hence 901 and 6001.
  const Case cases[] = {
      {"no credits left: to the logo after 900", SceneGameOver, 0, GameModeNormal, 901, SceneLogoLoad},
      {"credits left: to the prompt after 900", SceneGameOver, 3, GameModeNormal, 901, SceneContinuePrompt},
      {"replay: no prompt", SceneGameOver, 9, GameModeReplay, 901, SceneLogoLoad},
      {"practice end", SceneGameEnd, 9, GameModePractice, 901, SceneLogoLoad},
      {"save prompt left waiting", SceneGameClear, 9, GameModeNormal, 6001, SceneLogoLoad},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from a fresh fixture state, because the previous case's frames changed the
    // globals and the folder.
    SetUp();
    gSceneState = c.scene;
    gCredits = c.credits;
    gMenuCursor[MenuPageTop] = c.mode;
    // One frame short of the change, so the check below proves the scene has not moved early.
    Frames(c.frames - 1);
    EXPECT_EQ(gSceneState, c.scene);
    Frame();
    EXPECT_EQ(gSceneState, c.next);
    TearDown();
  }
  // Entering the folder again gives the TearDown that gtest runs after the body a folder to leave.
  SetUp();
}

TEST_F(EndScenes, WithoutCreditsShotAfterTheDelayReturnsToTheLogo) {
  gSceneState = SceneGameOver;
  gCredits = 0;
  Frames(121);
  Frame(ActionShot);
  EXPECT_EQ(gSceneState, SceneLogoLoad);
}

TEST_F(EndScenes, GameClearOffersOnlyTheSave) {
  gSceneState = SceneGameClear;
  Frames(121);
  // The save prompt starts on NO, so this shot declines and goes to the logo with no continue
  // prompt.
  Frame(ActionShot);  // NO
  EXPECT_EQ(gSceneState, SceneLogoLoad);
}

TEST_F(EndScenes, HighScoreIsKeptOnlyWhenBeatenInANormalGame) {
  struct Case {
    const char* what;
    short mode;
    int stored, score, expected;
  };
  const Case cases[] = {
      {"beaten", GameModeNormal, 100, 101, 101},
      {"equal", GameModeNormal, 100, 100, 100},
      {"lower", GameModeNormal, 100, 50, 100},
      {"practice", GameModePractice, 100, 500, 100},
      {"replay", GameModeReplay, 100, 500, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    gSceneState = SceneGameOver;
    gMenuCursor[MenuPageTop] = c.mode;
    gHighScores[DifficultyNormal] = c.stored;
    gScore = c.score;
    // Two frames are enough for the scene to record the score, and only a strictly higher score in
    // a normal game replaces the stored one.
    Frames(2);
    EXPECT_EQ(gHighScores[DifficultyNormal], c.expected);
    TearDown();
  }
  SetUp();
}

TEST_F(EndScenes, DemonstrationEndingInAGameOverGivesTheDifficultyBack) {
  gSavedDifficulty = DifficultyEasy;
  gDifficulty = DifficultyHard;
  gDemoActive = 1;
  gSceneState = SceneGameOver;
  Frames(121);
  // The demonstration's difficulty stays in force while its game-over scene runs, and the saved
  // one comes back only when the scene leaves.
  EXPECT_EQ(gDifficulty, DifficultyHard);
  Frame(ActionShot);
  EXPECT_EQ(gSceneState, SceneLogoLoad);
  EXPECT_EQ(gDifficulty, DifficultyEasy);
}

TEST_F(EndScenes, StageClearLeadsToTheNextStage) {
  struct Case {
    const char* what;
    short stage;
    short mode;
    bool demo;
    int next;
    short nextStage;
  };
  const Case cases[] = {
      {"normal stage 1", 1, GameModeNormal, false, SceneWeaponSelectLoad, 2},
      {"normal stage 6: the ending flight", 6, GameModeNormal, false, SceneStageLoad, 7},
      {"practice is one stage", 4, GameModePractice, false, SceneGameEnd, 4},
      {"replay stage 5", 5, GameModeReplay, false, SceneWeaponSelectLoad, 6},
      {"replay ends before the ending", 6, GameModeReplay, false, SceneGameEnd, 7},
      {"demonstration stage 1", 1, GameModeNormal, true, SceneWeaponSelectLoad, 2},
      {"demonstration ends after stage 2", 2, GameModeNormal, true, SceneGameEnd, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    gStageNumber = c.stage;
    gMenuCursor[MenuPageTop] = c.mode;
    gDemoActive = c.demo ? 1 : 0;
    gSavedDifficulty = DifficultyEasy;
    // A nonzero checkpoint shows that clearing a stage resets it, except in practice.
    gCheckpointIndex = 2;
    gSceneState = SceneStageClear;
    // The tally runs 900 frames and moves on in the 901st.
    for (int i = 0; i < 900; i++) StageClearFrame();
    EXPECT_EQ(gSceneState, SceneStageClear);
    StageClearFrame();
    EXPECT_EQ(gSceneState, c.next);
    EXPECT_EQ(gStageNumber, c.nextStage);
    EXPECT_EQ(gSceneFrame, 0);
    if (c.mode != GameModePractice) {
      EXPECT_EQ(gCheckpointIndex, 0);
    }
    if (c.demo && c.next == SceneGameEnd) {
      EXPECT_EQ(gDifficulty, DifficultyEasy);
    }
    TearDown();
  }
  SetUp();
}

TEST_F(EndScenes, ClearingStageSixOpensTheNextDifficulty) {
  fs::create_directories("Option");
  // The cases are not reset between them, so they run in order and the progress they write builds
  // up. Hard stays open in the easy case because the normal case opened it.
  for (short& p : gStageProgress) p = 1;
  struct Case {
    const char* what;
    short difficulty;
    short mode;
    bool hardOpen, insaneOpen;
  };
  const Case cases[] = {
      {"practice on normal writes no progress", DifficultyNormal, GameModePractice, false, false},
      {"normal opens hard", DifficultyNormal, GameModeNormal, true, false},
      {"easy opens nothing", DifficultyEasy, GameModeNormal, true, false},
      {"hard opens insane", DifficultyHard, GameModeNormal, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gMenuCursor[MenuPageTop] = c.mode;
    gDifficulty = c.difficulty;
    gStageNumber = 6;
    gSceneState = SceneStageClear;
    gSceneFrame = 0;
    // One stage-clear frame at frame 0 is enough to record the progress of clearing stage six.
    StageClearFrame();
    gMenuCursor[MenuPageTop] = GameModeNormal;
    EXPECT_EQ(IsHardOpen(), c.hardOpen);
    EXPECT_EQ(IsInsaneOpen(), c.insaneOpen);
  }
  // The easy case's clear leaves easy's progress at 7, and the file holds it with a CRLF ending.
  EXPECT_EQ(gStageProgress[DifficultyEasy], 7);
  EXPECT_EQ(FileText("Option/start2.dat"), "7\r\n");
}

TEST_F(EndScenes, ShotSkipsTheTallyAheadOnlyAfterItsFirstSeconds) {
  gSceneState = SceneStageClear;
  gStageNumber = 2;
  for (int i = 0; i < 119; i++) StageClearFrame();
  // A shot on frame 120 is ignored, and the frame counter simply advances.
  StageClearFrame(ActionShot);  // frame 120: too early
  EXPECT_EQ(gSceneFrame, 120);
  StageClearFrame(ActionShot);
  // The next shot jumps to frame 880. Twenty more idle frames reach 900, and the 21st (frame 901)
  // leaves the scene, as the full tally would.
  EXPECT_EQ(gSceneFrame, 880);
  for (int i = 0; i < 20; i++) StageClearFrame();
  EXPECT_EQ(gSceneState, SceneStageClear);
  StageClearFrame();
  EXPECT_EQ(gSceneState, SceneWeaponSelectLoad);
}

TEST_F(EndScenes, StageClearOfTheEndingFlightIsShort) {
  gSceneState = SceneStageClear;
  gStageNumber = 7;
  // The stage-7 tally changes scene in its third frame instead of its 901st.
  StageClearFrame();
  StageClearFrame();
  EXPECT_EQ(gSceneState, SceneStageClear);
  StageClearFrame();
  EXPECT_EQ(gSceneState, SceneGameEnd);
}

// The tally's first frame, with its drawing logged.
class Tally : public EndScenes {
 protected:
  void SetUp() override {
    EndScenes::SetUp();
    // The headless state is reset after the base set-up so the draw log starts empty and the font
    // glyphs are logged.
    HeadlessReset();
    UseLoggedFontGlyphs();
    HeadlessEnableDrawLog(true);
    gSceneState = SceneStageClear;
    // -1 means no weapon was earned, and the extend counters start at zero so the extra-life
    // checks see only the tally's bonus.
    gUnlockCode = -1;
    gExtendProgress = 0;
    gExtendCount = 0;
  }
  void TearDown() override {
    HeadlessEnableDrawLog(false);
    EndScenes::TearDown();
  }
  static std::vector<ScreenText> FirstFrame() {
    // Clearing first keeps only this frame's texts.
    HeadlessClearDrawLog();
    StageClearFrame();
    return ScreenTexts();
  }
};

TEST_F(Tally, TenStarsArePerfectAndTheBonusCanExtend) {
  gStageNumber = 3;
  gStars = 10;
  gScore = 1000;
  gExtendProgress = 150000;
  const std::vector<ScreenText> texts = FirstFrame();
  // Ten stars at 10000 each are doubled for a perfect run, giving 200000.
  EXPECT_EQ(gScore, 1000 + 200000);
  EXPECT_EQ(gLives, 4);
  // 150000 of extend progress plus the 200000 bonus is 350000. That passes one interval of 300000,
  // so it gives a life (3 to 4) and leaves 50000.
  EXPECT_EQ(gExtendProgress, 50000);
  const ScreenText* perfect = FindScreenText(texts, "PERFECT!");
  ASSERT_NE(perfect, nullptr);
  EXPECT_EQ(perfect->green, 127);
  EXPECT_NE(FindScreenText(texts, "10 * 10000     = 200000"), nullptr);
  EXPECT_NE(FindScreenText(texts, "           * 2"), nullptr);
  EXPECT_NE(FindScreenText(texts, "          = 10"), nullptr);
  EXPECT_NE(FindScreenText(texts, "       STAGE CLEAR"), nullptr);

  // A second tally frame must not add the bonus again.
  StageClearFrame();  // the bonus is added once
  EXPECT_EQ(gScore, 1000 + 200000);
}

TEST_F(Tally, NineStarsAreNotDoubled) {
  gStageNumber = 2;
  gStars = 9;
  gDifficulty = DifficultyHard;
  const std::vector<ScreenText> texts = FirstFrame();
  // On hard the star value is 15000, and nine stars give 135000 with no doubling.
  EXPECT_EQ(gScore, 135000);
  EXPECT_NE(FindScreenText(texts, " 9 * 15000 = 135000"), nullptr);
  EXPECT_EQ(FindScreenText(texts, "PERFECT!"), nullptr);
}

TEST_F(Tally, StageSixAddsTheLivesBonusButNeverAnExtraLife) {
  gStageNumber = 6;
  gStars = 5;
  gLives = 2;
  gExtendProgress = 290000;
  const std::vector<ScreenText> texts = FirstFrame();
  // Five stars at 10000 plus two lives at 100000 give 250000.
  EXPECT_EQ(gScore, 50000 + 200000);
  EXPECT_EQ(gLives, 2);
  EXPECT_EQ(gExtendCount, 0);
  // 290000 plus 250000 crosses the interval, which is counted off without granting the life.
  EXPECT_LT(gExtendProgress, 300000);  // the interval was still counted off
  EXPECT_NE(FindScreenText(texts, " 5 * 10000 = 50000"), nullptr);
  EXPECT_NE(FindScreenText(texts, " 2 * 100000 = 200000"), nullptr);
  EXPECT_NE(FindScreenText(texts, "          =  2"), nullptr);
}

TEST_F(Tally, MoreThanTenStarsShowAsTenAfterTheBonusOfAllOfThem) {
  gStageNumber = 1;
  gStars = 12;
  const std::vector<ScreenText> texts = FirstFrame();
  // All twelve stars are paid (120000) before the count is clamped to ten for display.
  EXPECT_EQ(gScore, 120000);
  EXPECT_EQ(gStars, 10);
  EXPECT_NE(FindScreenText(texts, "          = 10"), nullptr);
}

TEST_F(Tally, EarnedWeaponIsShown) {
  // A known handle is put in the icon table so its draw call can be found in the log; it is
  // cleared at the end because the globals outlive the test.
  gWeaponIconImages[8] = 777;
  gStageNumber = 3;
  gUnlockCode = 8;
  FirstFrame();
  HeadlessClearDrawLog();
  // The icon is looked for on the tally's second frame, the one drawn after the first.
  StageClearFrame();
  bool iconShown = false;
  for (const HeadlessDrawCall& call : HeadlessDrawLog()) {
    if (call.handle == 777 && call.x == 190 && call.y == 352) iconShown = true;
  }
  EXPECT_TRUE(iconShown);
  gWeaponIconImages[8] = 0;
}

TEST_F(EndScenes, PromptsAreDrawnDimmedWithTheirCursor) {
  HeadlessReset();
  UseLoggedFontGlyphs();
  HeadlessEnableDrawLog(true);
  gSceneState = SceneGameOver;
  gHighScores[DifficultyNormal] = 5000;
  gScore = 700;
  Frames(121);
  HeadlessClearDrawLog();
  Frame();
  std::vector<ScreenText> texts = ScreenTexts();
  ASSERT_NE(FindScreenText(texts, "   GAME OVER   "), nullptr);
  EXPECT_EQ(FindScreenText(texts, "   GAME OVER   ")->green, 255);
  ASSERT_NE(FindScreenText(texts, "SAVE REPLAY?"), nullptr);
  // The prompt is drawn at green 128 against the title's 255, which is what dimmed means here.
  EXPECT_EQ(FindScreenText(texts, "SAVE REPLAY?")->green, 128);
  EXPECT_NE(FindScreenText(texts, "5000"), nullptr);  // the larger of the two
  EXPECT_NE(FindScreenText(texts, "700"), nullptr);
  const ScreenText* cursor = FindScreenText(texts, ">");
  ASSERT_NE(cursor, nullptr);
  // The cursor rows are 20 pixels apart: 443 for NO and 423 for YES.
  EXPECT_EQ(cursor->y, 443);  // on NO

  Frame(ActionShot);
  HeadlessClearDrawLog();
  Frame();
  texts = ScreenTexts();
  EXPECT_NE(FindScreenText(texts, "CONTINUE?"), nullptr);
  const ScreenText* credit = FindScreenText(texts, "9");
  ASSERT_NE(credit, nullptr);
  // The remaining credit count, 9, is drawn at x 472 beside the prompt.
  EXPECT_EQ(credit->x, 472);
  ASSERT_NE(FindScreenText(texts, ">"), nullptr);
  EXPECT_EQ(FindScreenText(texts, ">")->y, 423);  // on YES
  HeadlessEnableDrawLog(false);
}

TEST(TallyBonus, StarAndLivesBonusesPerDifficulty) {
  // No fixture runs here, so the test fills column 2 (the value per star) and column 3 (the value
  // per life) itself. Difficulty d gets 5000(d+1) and 150000(d+1).
  for (int d = 0; d < 4; d++) {
    gDifficultyScoreTable[d][2] = 5000 * (d + 1);
    gDifficultyScoreTable[d][3] = 150000 * (d + 1);
  }
  struct Case {
    short difficulty, stars, lives;
    int starBonus, livesBonus;
  };
  // Insane is d = 3: seven stars at 20000 give 140000, and five lives at 200000 give 1000000;
  // hard's ten stars at 15000 are doubled to 300000.
  const Case cases[] = {
      {DifficultyEasy, 0, 0, 0, 0},
      {DifficultyNormal, 9, 2, 90000, 200000},
      {DifficultyNormal, 10, 3, 200000, 300000},  // perfect: doubled
      {DifficultyHard, 10, 1, 300000, 150000},
      {DifficultyInsane, 7, 5, 140000, 1000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StarBonus(c.difficulty, c.stars), c.starBonus) << c.difficulty << " " << c.stars;
    EXPECT_EQ(LivesBonus(c.difficulty, c.lives), c.livesBonus) << c.difficulty << " " << c.lives;
  }
}

// A normal game lost on stage 1 through the frame loop: the replay is
// saved, a continue is taken, and the second game over ends at the logo.
class EndSession : public SessionTest {
 protected:
  static void LoseAllLives() {
    // With no lives and the death timer at 80, a single frame of the loop enters the game-over
    // scene.
    gLives = 0;
    gDeathTimer = 80;
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gSceneState, SceneGameOver);
  }
  // START, NORMAL and the weapon select as it stands.
  static void FromTheMenuIntoStageOne() {
    // Two Z taps take the menu through START and NORMAL, and four more confirm the weapon select's
    // rows as they stand.
    Tap(kKeyZ);
    Tap(kKeyZ);
    RunUntilScene(SceneWeaponSelect, 5);
    for (int i = 0; i < 4; i++) Tap(kKeyZ);
    RunUntilScene(ScenePlaying, 5);
  }
};

TEST_F(EndSession, GameOverSaveContinueAndGameOverAgain) {
  ToTitleMenu();
  FromTheMenuIntoStageOne();
  Frames(100);
  gScore = 31415;
  LoseAllLives();
  Frames(121);
  EXPECT_EQ(gCurrentMusicSet, MusicSetGameOver);
  EXPECT_EQ(gHighScores[DifficultyNormal], 31415);
  // The new high score is also written to the normal difficulty's score file, ending in CRLF.
  EXPECT_EQ(FileText("Option/score_normal.dat"), "31415\r\n");
  Tap(kKeyUpArrow);  // YES
  Tap(kKeyZ);
  EXPECT_TRUE(fs::exists("replay/normal/normal_000031415.rpy"));
  ASSERT_EQ(gSceneState, SceneContinuePrompt);
  Tap(kKeyZ);  // continue
  RunUntilScene(SceneWeaponSelect, 5);
  EXPECT_EQ(gCredits, 8);
  EXPECT_EQ(gScore, 0);
  for (int i = 0; i < 4; i++) Tap(kKeyZ);
  RunUntilScene(ScenePlaying, 5);
  EXPECT_EQ(gStageNumber, 1);

  // A game with a continue used offers no replay: straight to the prompt.
  LoseAllLives();
  // Past the delay, a Z tap with no save prompt offered lands straight on the continue prompt.
  Frames(121);
  Tap(kKeyZ);
  ASSERT_EQ(gSceneState, SceneContinuePrompt);
  Tap(kKeyDownArrow);  // NO
  Tap(kKeyZ);
  RunUntilScene(SceneLogo, 5);
}

// A game with a continue used, then back to the title (by the key, or by a
// second game over answered NO), then a new game: at its weapon select
// nothing of the old game is left. Credits are 9 again (so the new game can
// save its replay and earn the good ending), the weapons earned are locked
// again, and score, lives, ranks, stars, shield, speed and weapon choices
// start over.
TEST_F(EndSession, ReturnToTheTitleResetsTheNextGame) {
  // The same game is played twice, returning to the title once by the R key and once by a second
  // game over answered NO.
  for (const bool byKey : {true, false}) {
    SCOPED_TRACE(byKey ? "back-to-title key" : "game over, no continue");
    ToTitleMenu();
    FromTheMenuIntoStageOne();
    LoseAllLives();
    Frames(121);
    Tap(kKeyZ);  // SAVE REPLAY? NO
    ASSERT_EQ(gSceneState, SceneContinuePrompt);
    Tap(kKeyZ);  // CONTINUE? YES
    RunUntilScene(SceneWeaponSelect, 5);
    // A right arrow before each Z changes every row from its default, so the values after the
    // return show whether the choices were reset.
    for (int row = 0; row < 4; row++) {
      Tap(kKeyRightArrow);
      Tap(kKeyZ);
    }
    RunUntilScene(ScenePlaying, 5);
    ASSERT_EQ(gCredits, 8);
    ASSERT_EQ(gMainWeapon, 1);
    ASSERT_EQ(gChargeWeapon, 1);
    // What the continued game went on to earn.
    gMainWeaponUnlocked[2] = gMainWeaponUnlocked[3] = 1;
    gSubWeaponUnlocked[4] = gSubWeaponUnlocked[5] = 1;
    gChargeWeaponUnlocked[2] = 1;
    gSpeedLevel = 3;
    gScore = 450000;
    gExtendProgress = 120000;
    gExtendCount = 1;
    gLives = 4;
    gStars = 7;
    gShieldState = 1;
    gPlayerHitRadius[0] = 14;
    gPlayerHitOffsetX[1] = 20;
    gPlayerHitOffsetY[2] = -12;
    gTimeRank = 90;
    gPowerRank = 120;
    gActiveSubSlot = 1;
    Frames(10);
    if (byKey) {
      Tap(kKeyR);
    } else {
      LoseAllLives();
      Frames(121);
      Tap(kKeyZ);
      ASSERT_EQ(gSceneState, SceneContinuePrompt);
      Tap(kKeyDownArrow);  // NO
      Tap(kKeyZ);
      RunUntilScene(SceneLogo, 5);
    }
    RunUntilScene(SceneTitleMenu);
    // The menu is waited on until it takes input before START is tapped.
    WaitForMenuInput();
    Tap(kKeyZ);  // START
    Tap(kKeyZ);  // NORMAL
    RunUntilScene(SceneWeaponSelect, 5);

    struct Value {
      const char* name;
      int now, expected;
    };
    // Each value is read here, at the new game's weapon select, and compared below.
    const Value values[] = {
        {"credits", gCredits, 9},
        {"main weapon 2 unlocked", gMainWeaponUnlocked[2], 0},
        {"main weapon 3 unlocked", gMainWeaponUnlocked[3], 0},
        {"sub weapon 4 unlocked", gSubWeaponUnlocked[4], 0},
        {"sub weapon 5 unlocked", gSubWeaponUnlocked[5], 0},
        {"charge weapon 2 unlocked", gChargeWeaponUnlocked[2], 0},
        {"main weapon 1 unlocked", gMainWeaponUnlocked[1], 1},
        {"sub weapon 3 unlocked", gSubWeaponUnlocked[3], 1},
        {"charge weapon 1 unlocked", gChargeWeaponUnlocked[1], 1},
        {"speed level", gSpeedLevel, 0},
        {"score", gScore, 0},
        {"extend progress", gExtendProgress, 0},
        {"extends", gExtendCount, 0},
        {"lives", gLives, 3},
        {"stars", gStars, 0},
        {"shield", gShieldState, 0},
        {"hit radius 0", gPlayerHitRadius[0], 6},
        {"hit x 1", gPlayerHitOffsetX[1], 9},
        {"hit y 2", gPlayerHitOffsetY[2], 0},
        {"time rank", gTimeRank, 0},
        {"power rank", gPowerRank, 0},
        {"main weapon", gMainWeapon, 0},
        {"primary sub weapon", gSubWeapon1, 0},
        {"secondary sub weapon", gSubWeapon2, 1},
        {"charge weapon", gChargeWeapon, 0},
        {"active sub slot", gActiveSubSlot, 0},
    };
    for (const Value& v : values) EXPECT_EQ(v.now, v.expected) << v.name;
  }
}

}  // namespace
