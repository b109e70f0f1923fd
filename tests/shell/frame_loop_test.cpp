#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <climits>
#include <cstdint>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/lifetimes.h"
#include "shell/title_menu.h"
#include "tests/support/headless_game.h"
#include "tests/support/kit_media_files.h"
#include "tests/support/session_fixture.h"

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

TEST_F(FrameLoopTest, StartUpNamesTheWindow) { EXPECT_EQ(HeadlessWindowTitle(), "KORVANEX"); }

TEST_F(FrameLoopTest, BootLoadsLogoThenRunsLogo) {
  EXPECT_EQ(gSceneState, SceneBoot);
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, SceneLogoLoad);
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, SceneLogo);
  EXPECT_EQ(gSceneFrame, 0);
}

// No settings file in the folder: what the boot leaves is the program's
// own start, the fixed direction bits and the score table among it.
TEST_F(FrameLoopTest, BootStartsFromTheFixedDirectionBitsAndScoreTable) {
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gPadButtonOfAction[ActionLeft], 1);
  EXPECT_EQ(gPadButtonOfAction[ActionUp], 3);
  EXPECT_EQ(gPadButtonOfAction[ActionRight], 2);
  EXPECT_EQ(gPadButtonOfAction[ActionDown], 0);
  struct Row {
    int smallBonus, largeBonus, star, extend;
  };
  const Row rows[4] = {
      {2500, 10000, 5000, 150000},
      {5000, 20000, 10000, 300000},
      {7500, 30000, 15000, 450000},
      {10000, 40000, 20000, 600000},
  };
  for (int d = 0; d < 4; d++) {
    SCOPED_TRACE(d);
    EXPECT_EQ(gDifficultyScoreTable[d][0], rows[d].smallBonus);
    EXPECT_EQ(gDifficultyScoreTable[d][1], rows[d].largeBonus);
    EXPECT_EQ(gDifficultyScoreTable[d][2], rows[d].star);
    EXPECT_EQ(gDifficultyScoreTable[d][3], rows[d].extend);
  }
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

// The weapon a stage's boss left behind is unlocked when the stage-clear
// countdown runs out; codes that name no lockable weapon unlock nothing.
TEST_F(FrameLoopTest, StageClearUnlocksTheWeaponOfTheUnlockCode) {
  EnterStage();
  struct Case {
    short code;
    int main, sub, charge;  // the index unlocked in each table, -1 none
  };
  const Case cases[] = {
      {2, 2, -1, -1},   {3, 3, -1, -1},   {8, -1, 4, -1},   {9, -1, 5, -1},
      {14, -1, -1, 2},  {-1, -1, -1, -1}, {0, -1, -1, -1},  {4, -1, -1, -1},
      {12, -1, -1, -1}, {13, -1, -1, -1}, {15, -1, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code);
    for (auto& f : gMainWeaponUnlocked) f = 0;
    for (auto& f : gSubWeaponUnlocked) f = 0;
    for (auto& f : gChargeWeaponUnlocked) f = 0;
    gSceneState = ScenePlaying;
    gStageFrame = 0;
    gDeathTimer = 0;
    gUnlockCode = c.code;
    gStageClearTimer = 162;  // passes 162 in this frame
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gSceneState, SceneStageClear);
    for (int i = 0; i < 4; i++) EXPECT_EQ(gMainWeaponUnlocked[i], i == c.main ? 1 : 0) << "main " << i;
    for (int i = 0; i < 6; i++) EXPECT_EQ(gSubWeaponUnlocked[i], i == c.sub ? 1 : 0) << "sub " << i;
    for (int i = 0; i < 3; i++) EXPECT_EQ(gChargeWeaponUnlocked[i], i == c.charge ? 1 : 0) << "charge " << i;
  }
}

// A death stops the music, and no track is switched while the death timer
// runs: the stage theme starts again from its beginning at the respawn, 80
// frames after the death frame, whatever was playing before.
TEST_F(FrameLoopTest, MusicStaysSilentUntilTheRespawnAfterADeath) {
  EnterStage();
  gMusicVolume = 100;
  LoadMusicSet(MusicSetStage2);
  gMusicPhase = MusicTrackBoss;
  ASSERT_TRUE(RunFrame());
  ASSERT_EQ(gMusicTrack, MusicTrackBoss);
  KillPlayer();
  ASSERT_EQ(gMusicTrack, MusicTrackNone);
  int frames = 0;
  while (gMusicTrack == MusicTrackNone && frames < 300) {
    ASSERT_TRUE(RunFrame());
    frames++;
  }
  EXPECT_EQ(frames, 81);
  EXPECT_EQ(gDeathTimer, 0);
  EXPECT_EQ(gMusicTrack, MusicTrackMain);
  EXPECT_EQ(gMusicPhase, 0);
}

// Leaving a game for the title or quitting silences every sound effect
// still ringing; a back-to-title press the title scenes ignore leaves them.
TEST_F(FrameLoopTest, QuitAndBackToTitleStopTheSoundEffects) {
  EnterStage();
  WriteWav16("ring.wav", 22050, 1, std::vector<int16_t>(2205, 6000));
  const int ring = LoadSoundFile("ring.wav", 3, -1);
  ASSERT_GT(ring, 0);
  gSoundEffectHandles[SoundEffectBossDeath] = ring;
  gKeyOfAction[ActionBackToTitle] = 19;
  struct Case {
    const char* what;
    int scene;
    int key;        // pressed in the frame, -1 none
    bool request;   // the replay control's back-to-title request
    bool goesOn;    // the loop runs another frame
    bool silenced;
  };
  const Case cases[] = {
      {"escape in a stage", ScenePlaying, 1, false, false, true},
      {"back-to-title key in a stage", ScenePlaying, 19, false, true, true},
      {"back-to-title request in a stage", ScenePlaying, -1, true, true, true},
      {"escape on the title menu", SceneTitleMenu, 1, false, false, true},
      {"back-to-title key on the title menu", SceneTitleMenu, 19, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gSceneState = c.scene;
    gStageFrame = 0;
    gMenuPage = MenuPageTop;
    gBackToTitleRequest = c.request ? 1 : 0;
    PlaySoundHandle(ring, 3, 1);  // looped, so only a stop ends it
    ASSERT_EQ(IsSoundPlaying(ring), 1);
    const bool goesOn = c.key >= 0 ? RunFramePressing(c.key) : RunFrame();
    EXPECT_EQ(goesOn, c.goesOn);
    EXPECT_EQ(IsSoundPlaying(ring), c.silenced ? 0 : 1);
    StopSoundHandle(ring);
  }
}

class StageEntrySession : public SessionTest {};

// The music on the way from the title menu into a stage: the weapon select
// starts its own set's track, except while a replay (the demonstration
// too) plays back, where the menu's silence goes on; the stage load loads
// the stage's set without starting it, and for the ending flight the set
// of the ending earned: the good one only while no continue was used.
TEST_F(StageEntrySession, WeaponSelectAndStageLoadPickTheMusic) {
  struct Case {
    const char* what;
    int scene;
    short mode;
    bool demo;
    short stage;
    short credits;
    short set;    // loaded after the frame
    short track;  // current after the frame
  };
  const Case cases[] = {
      {"weapon select of a normal game", SceneWeaponSelectLoad, GameModeNormal, false, 1, 9, 10, 0},
      {"weapon select of practice", SceneWeaponSelectLoad, GameModePractice, false, 4, 9, 10, 0},
      {"weapon select of a replay", SceneWeaponSelectLoad, GameModeReplay, false, 3, 9, 0, -1},
      {"weapon select of the demonstration", SceneWeaponSelectLoad, GameModeNormal, true, 2, 9, 0, -1},
      {"stage 6 after a continue", SceneStageLoad, GameModeNormal, false, 6, 8, 6, -1},
      {"ending flight, no continue used", SceneStageLoad, GameModeNormal, false, 7, 9, 7, -1},
      {"ending flight after a continue", SceneStageLoad, GameModeNormal, false, 7, 8, 8, -1},
      {"ending flight after the last continue", SceneStageLoad, GameModeNormal, false, 7, 0, 8, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ToTitleMenu();
    gMusicVolume = 100;
    Frames(1);
    ASSERT_EQ(gCurrentMusicSet, 0);
    ASSERT_EQ(gMusicTrack, -1);
    gMenuCursor[MenuPageTop] = c.mode;
    gDemoActive = c.demo ? 1 : 0;
    gStageNumber = c.stage;
    gCredits = c.credits;
    gSceneState = c.scene;
    Frames(1);
    ASSERT_NE(gSceneState, c.scene);
    EXPECT_EQ(gCurrentMusicSet, c.set);
    EXPECT_EQ(gMusicTrack, c.track);
  }
}

}  // namespace
