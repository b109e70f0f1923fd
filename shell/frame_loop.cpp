/*
 * Drives the whole program: WinMain checks the working folder, starts the kit, calls RunFrame
 * until it returns false, then shuts down. Each frame refreshes input, runs the current scene's
 * step through RunSceneStep, plays the sound effects requested during the step, and handles quit
 * and back-to-title. It then presents the frame and waits out the frame time. Scenes move the
 * machine on by setting gSceneState themselves. RunStageFrame is the playing scene's step: it
 * updates the world in a fixed order and decides when the stage is cleared or the game is over.
 */
#include "shell/frame_loop.h"

#include <cstdio>

#include "core/game_state.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/sound.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/items.h"
#include "engine/map_spawn.h"
#include "engine/player_ship.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "engine/weapons.h"
#include "platform/kit.h"
#include "shell/end_scenes.h"
#include "shell/input_read.h"
#include "shell/lifetimes.h"
#include "shell/power_on.h"
#include "shell/replay.h"
#include "shell/settings_files.h"
#include "shell/stage_resources.h"
#include "shell/title_intro.h"
#include "shell/title_menu.h"
#include "shell/weapon_select.h"

int gExitStatus = 0;

// Puts every global of this file back to the value the program starts with.
void ResetFrameLoopAtPowerOn() {
  gExitStatus = 0;
}

// The window mode is chosen before InitializeKit. A false answer switches to a resizable window.
bool StartUp() {
  gSceneState = SceneBoot;
  SetWindowTitle("KORVANEX");
  // The caption is the question in Japanese: "start in full screen?"
  if (!AskYesNoQuestion("FULL SCREEN GO",
                        "\xe3\x83\x95\xe3\x83\xab\xe3\x82\xb9\xe3\x82\xaf\xe3\x83\xaa\xe3\x83\xbc"
                        "\xe3\x83\xb3\xe3\x81\xa7\xe8\xb5\xb7\xe5\x8b\x95\xe3\x81\x97\xe3\x81\xbe"
                        "\xe3\x81\x99\xe3\x81\x8b\xef\xbc\x9f")) {
    ChangeWindowMode(1);
    SetWindowResizable(1, 1);
  }
  SetKitLogEnabled(0);
  if (InitializeKit() == -1) return false;
  SetScreenMode(640, 480, 32, 60);
  // Pixels of magenta (255, 0, 255) are treated as transparent.
  SetTransparentColor(255, 0, 255);
  SetDefaultFontSize(20);
  SetDefaultFontThickness(3);
  SetDefaultFontType(2);
  return true;
}

bool BeginFrame() {
  // A failed clear returns false, which ends the loop.
  if (ClearDrawTarget(nullptr) != 0) return false;
  UpdateKeyboardCounters();
  UpdatePadCountersAndReplay();
  // The replay advances only on frames that actually play, which keeps it in step with the stage
  // frames.
  if (gSceneState == ScenePlaying && gPaused == 0) AdvanceReplayFrame();
  return true;
}

namespace {

// How long before the frame's deadline the wait stops sleeping.
constexpr unsigned kSleepMarginMs = 2;

// The subtraction is unsigned: if then is 0xFFFFFFF0 and the clock now reads 0x10, the result is
// 0x20, or 32 ms.
unsigned ElapsedSince(int then) {
  return static_cast<unsigned>(GetMillisecondClock()) - static_cast<unsigned>(then);
}

}  // namespace

bool EndFrame() {
  // While frames are being skipped, nothing is presented and there is no wait, so skipped frames
  // run as fast as they can.
  if (gFrameSkipCounter != 0) return true;
  gFpsFrameCount += 1;
  const int now = GetMillisecondClock();
  // The difference is taken in unsigned arithmetic so a clock wrap cannot overflow.
  const int since = static_cast<int>(static_cast<unsigned>(now) - static_cast<unsigned>(gFpsWindowStart));
  // Each window of just over a second publishes the number of frames it counted; the negative
  // bound catches a clock that jumped back.
  if (since > 1000 || since < -1000) {
    gFpsWindowStart = now;
    gFpsShown = static_cast<short>(gFpsFrameCount);
    gFpsFrameCount = 0;
  }
  if (PumpWindowMessages() == -1) return false;
  PresentFrame();
  SelectDrawTarget(-2);
  ClearWholeDrawTarget();
  // Sleep to about 2 ms before the deadline, then read the clock until it
  // passes: a sleep may wake late, the clock reads do not, so the frame time
  // stays as it was without a core spent waiting. Elapsed time is measured
  // modulo 2^32, which stays right across the clock's wrap.
  const unsigned frameMs = static_cast<unsigned>(gFrameTimeMs);
  const unsigned sinceLast = ElapsedSince(gLastFrameTime);
  // For example, with 17 ms frames and 5 ms already spent, it sleeps 10 ms and then spins until 17
  // ms have passed; at 15 ms or more spent, it does not sleep at all.
  if (sinceLast + kSleepMarginMs < frameMs) SleepMilliseconds(static_cast<int>(frameMs - kSleepMarginMs - sinceLast));
  while (ElapsedSince(gLastFrameTime) < frameMs) {
  }
  // The timestamp is taken after the wait, so the next frame is measured from the end of this one.
  gLastFrameTime = GetMillisecondClock();
  return true;
}

// Called when quitting, when going back to the title, and when EndFrame fails.
void FreeSceneResources() {
  FreeTitleResources();
  FreeLogoImage();
  FreeWeaponSelectResources();
  FreeCommonEnemyImages();
  FreeStageResources();
  FreeWeaponBackResources();
}

namespace {

// Sets the unlock flag that matches the code; any other code unlocks nothing.
void ApplyUnlockCode() {
  switch (gUnlockCode) {
    case 2: gMainWeaponUnlocked[2] = 1; break;
    case 3: gMainWeaponUnlocked[3] = 1; break;
    case 8: gSubWeaponUnlocked[4] = 1; break;
    case 9: gSubWeaponUnlocked[5] = 1; break;
    case 14: gChargeWeaponUnlocked[2] = 1; break;
    default: break;
  }
}

void RunStageLoad() {
  InitStage(gStageNumber);
  // A failed load sets exit status 1 and SceneQuit, which HandleQuitAndBackToTitle turns into a
  // quit in the same frame.
  if (LoadStage(gStageNumber) != 1) {
    gExitStatus = 1;
    gSceneState = SceneQuit;
    return;
  }
  short set = gStageNumber;
  // The ending stage chooses its music set by whether any continue was used.
  if (gStageNumber >= kEndingStage) set = NoContinueUsed() ? MusicSetGoodEnding : MusicSetBadEnding;
  LoadMusicSet(set);
  AdjustRankAtStageStart();
  gSceneState = ScenePlaying;
  // A nonzero checkpoint restarts the stage there instead of at its beginning.
  if (gCheckpointIndex > 0) RestartAtCheckpoint();
}

void RunSceneStep() {
  switch (gSceneState) {
    case SceneBoot:
      BuildSineTables();
      InitPowerOnDefaults();
      LoadGlobalResources();
      gSceneState = SceneLogoLoad;
      break;
    case SceneLogoLoad:
      LoadLogoImage();
      LoadMusicSet(MusicSetTitle);
      gSceneState = SceneLogo;
      gSceneFrame = 0;
      break;
    case SceneLogo:
      UpdateLogoScene();
      DrawLogoScene();
      break;
    // Resets the pause, the menu, the credits, the weapon unlocks and the score, then hands over
    // to the title intro.
    case SceneReturnToTitle:
      gPaused = 0;
      ClearReplayFileList();
      gMenuPage = MenuPageTop;
      gScreenFade = 255;
      gSceneState = SceneTitleIntro;
      LoadMusicSet(MusicSetTitle);
      SwitchMusicTrack(MusicTrackMain);
      gDemoActive = 0;
      gSceneFrame = 1;
      gCredits = kCreditsOfNewGame;
      ResetWeaponUnlocks();
      ResetScoreAndLives();
      FreeStageResources();
      LoadTitleResources();
      break;
    case SceneTitleIntro:
      UpdateTitleIntroScene();
      DrawTitleIntroScene();
      break;
    case SceneTitleMenu:
      StopMusicTrack();
      gPaused = 0;
      UpdateTitleMenuScene();
      DrawTitleMenuScene();
      gSceneFrame += 1;
      gCheckpointIndex = 0;
      break;
    case SceneWeaponSelectLoad:
      // During a replay, the weapon select keeps the current music.
      if (GetGameMode() != GameModeReplay) {
        LoadMusicSet(MusicSetWeaponSelect);
        SwitchMusicTrack(MusicTrackMain);
      }
      LoadWeaponSelectResources();
      gSceneState = SceneWeaponSelect;
      gSceneFrame = 0;
      break;
    case SceneWeaponSelect:
      UpdateWeaponSelectScene();
      DrawWeaponSelectScene();
      break;
    case SceneStageLoad:
      RunStageLoad();
      break;
    case ScenePlaying:
      RunStageFrame();
      break;
    case SceneContinuePrompt:
    case SceneGameEnd:
    case SceneGameOver:
    case SceneGameClear:
      UpdateGameOverScene();
      DrawGameOverScene();
      break;
    case SceneStageClear:
      UpdateStageClearScene();
      DrawStageClearScene();
      break;
    default:
      break;
  }
}

enum class QuitOutcome { None, Quit, BackToTitle };

QuitOutcome HandleQuitAndBackToTitle() {
  // Escape (key code 1) quits only in the frame it goes down; back-to-title is ignored while a
  // title scene is shown.
  const bool quit = gSceneState == SceneQuit || GetKeyCounter(1) == 1;
  bool backToTitle = GetKeyCounter(gKeyOfAction[ActionBackToTitle]) == 1 || gBackToTitleRequest == 1;
  if (IsTitleScene(gSceneState)) backToTitle = false;
  if (!quit && !backToTitle) return QuitOutcome::None;
  LoadMusicSet(MusicSetTitle);
  if (gDemoActive) gDifficulty = gSavedDifficulty;
  StopAllSoundEffects();
  FreeSceneResources();
  // On a quit the caller returns before EndFrame, so the last frame is never presented.
  if (quit) return QuitOutcome::Quit;
  gBackToTitleRequest = 0;
  gSceneState = SceneReturnToTitle;
  return QuitOutcome::BackToTitle;
}

}  // namespace

void RunStageFrame() {
  // Pause can't be toggled during a replay.
  if (GetGameMode() != GameModeReplay && GetKeyCounter(gKeyOfAction[ActionPause]) == 1) {
    gPaused = gPaused ? 0 : 1;
  }
  if (!gPaused) {
    UpdateReplayPlaybackControl();
    // A negative stage frame skips the world update but still draws, and the counters still
    // advance.
    if (gStageFrame >= 0) {
      ScanMapObjects();
      UpdateCameraAndPlayer();
      if (gPlayerControllable == 1) RunPlayerWeapons();
      UpdateActors();
      UpdateItemsAndPopups();
      UpdateEnemyBullets();
      UpdateEffects();
      UpdateRank(0);
      RunStageScript(gStageNumber);
      if (gWrapXState == 2) gWrapXState = 0;
      if (gWrapYState > 0) gWrapYState = 0;
      gViewJumpY = 0;
    }
  }
  DrawStageFrame();
  if (gStageNumber < kEndingStage && gDeathTimer == 0) SwitchMusicTrack(gMusicPhase);
  // While paused, the frame counters and the stage-clear and game-over checks are frozen.
  if (gPaused) return;
  gStageFrame += 1;
  gSceneFrame += 1;
  // Counting begins once the timer is 2 or more; a death resets it to 0, which cancels the clear.
  // Starting from 2, the clear triggers 161 frames later, at 163, if lives remain.
  if (gStageClearTimer >= 2) {
    if (gDeathTimer != 0) {
      gStageClearTimer = 0;
    } else {
      gStageClearTimer = static_cast<short>(gStageClearTimer + 1);
    }
    if (gStageClearTimer > 162 && gLives > 0) {
      gSceneFrame = 0;
      ApplyUnlockCode();
      gSceneState = SceneStageClear;
    }
  }
  // Game over waits until the death timer reaches 80 with no lives left.
  if (gLives <= 0 && gDeathTimer >= 80) {
    gSceneFrame = 0;
    gSceneState = SceneGameOver;
  }
  UpdateDeathTimer();
}

bool RunFrame() {
  if (!BeginFrame()) return false;
  ClearSoundEffectRequests();
  // Outside play, fast-forward and frame skipping are cleared and the frame time returns to 17 ms.
  if (gSceneState != ScenePlaying) {
    gFastForward = 0;
    gFrameSkipCounter = 0;
    gBackToTitleRequest = 0;
    gFrameTimeMs = 17;
  }
  RunSceneStep();
  PlayRequestedSoundEffects();
  if (HandleQuitAndBackToTitle() == QuitOutcome::Quit) return false;
  TakeScreenshotOnRequest();
  if (!EndFrame()) {
    // The quit path has already freed the scene resources; this covers a failure inside EndFrame.
    FreeSceneResources();
    return false;
  }
  return true;
}

void ShutDown() {
  SaveScreenshotCounter();
  FreeGlobalResources();
  ReleaseAllSoundHandles();
  ShutDownKit();
}

namespace {

// A folder without data/, or whose data/ does not give the first file the
// game loads (empty, or unreadable), holds nothing the game can show (a
// program started from its build tree, say): one line instead of a blank
// window and a line per missing file, before anything is asked or written
// there.
bool RunsInAGameFolder() {
  // Returns true only when the first resource file yields at least one byte.
  char what[512];
  if (!PathIsFolder("data")) {
    std::snprintf(what, sizeof what, "no \"data\" folder");
  } else {
    unsigned char first[1];
    size_t got = 0;
    char reason[128];
    const FileStartRead read = ReadFileStart(kFirstResourceFile, first, sizeof first, &got, reason, sizeof reason);
    // An empty file counts as a failure, just like an unreadable one.
    if (read == FileWasRead && got > 0) return true;
    std::snprintf(what, sizeof what, "cannot read \"%s\" (%s)", kFirstResourceFile,
                  read == FileWasRead ? "it is empty" : reason);
  }
  char folder[4096];
  GetWorkingFolder(folder, sizeof folder);
  std::fprintf(stderr,
               "KORVANEX: %s in \"%s\", so nothing to play here; start the game with \"bash scripts/run-game.sh\" "
               "from its source folder, which prepares a folder and starts it there\n",
               what, folder);
  return false;
}

}  // namespace

int WinMain() {
  ResetAtPowerOn();
  if (!RunsInAGameFolder()) return -1;
  if (!StartUp()) return -1;
  while (RunFrame()) {
  }
  ShutDown();
  return gExitStatus;
}
