#include "tools/demo_pilot/demo_session.h"

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>

#include "core/game_state.h"
#include "core/input.h"
#include "engine/actors.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "platform/kit_internal.h"
#include "shell/frame_loop.h"
#include "shell/lifetimes.h"
#include "shell/replay.h"
#include "shell/settings_files.h"
#include "shell/title_menu.h"
#include "stages/stage2/stage2_types.h"
#include "tests/support/state_digest.h"
#include "tools/demo_pilot/pilot.h"

namespace {

// Frames any one scene step may take before the session gives up.
constexpr int kSceneFrameLimit = 4000;
// A stage, boss included, is far shorter than this.
constexpr int kStageFrameLimit = 30000;
// The demonstration starts after 1200 frames; it ends well within this.
constexpr int kWatchFrameLimit = 1300 + 2 * kStageFrameLimit;

// Weapon choices of the two stages: main, sub 1, sub 2, charge. Stage 2
// changes the main and the charge weapon, as a player trying them would.
constexpr short kChoices[2][4] = {{0, 3, 1, 0}, {1, 3, 2, 1}};

int Bit(int action) { return 1 << gPadButtonOfAction[action]; }

bool Frame(int pad) {
  HeadlessSetPad(pad);
  return RunFrame();
}

// One press, then one frame released, so the press counts once.
bool Tap(int action) { return Frame(Bit(action)) && Frame(0); }

bool RunUntil(int scene) {
  for (int i = 0; i < kSceneFrameLimit && gSceneState != scene; ++i) {
    if (!Frame(0)) return false;
  }
  return gSceneState == scene;
}

// Power-on as a fresh program: the recording's retries and the showing
// after it start from what the program starts from.
bool Boot() {
  HeadlessReset();
  ResetAtPowerOn();
  gSceneState = SceneBoot;
  return StartUp() && RunFrame();
}

bool IsRockWallAtWork() {
  if (gStageNumber != 2) return false;
  for (const Actor& a : gActorPoolB) {
    if (a.state == 2 && a.type == Stage2PoolBTypeScrollingRockWall) return true;
  }
  return false;
}

}  // namespace

bool BootToTitleMenu() { return Boot() && SkipToTitleMenu(); }

// Skips the logo and the intro, then waits until the menu takes input.
bool SkipToTitleMenu() {
  for (int i = 0; i < kSceneFrameLimit && gSceneState != SceneTitleMenu; ++i) {
    const bool skip = gSceneState == SceneLogo || gSceneState == SceneTitleIntro;
    if (!Frame(skip && i % 2 == 0 ? Bit(ActionShot) : 0)) return false;
  }
  while (gSceneState == SceneTitleMenu && 6 * gScreenFade - 390 > 0) {
    if (!Frame(0)) return false;
  }
  return gSceneState == SceneTitleMenu;
}

namespace {

short ChoiceOfRow(int row) {
  switch (row) {
    case 0: return gMainWeapon;
    case 1: return gSubWeapon1;
    case 2: return gSubWeapon2;
    default: return gChargeWeapon;
  }
}

bool ChooseWeapons(const short (&choice)[4]) {
  if (!RunUntil(SceneWeaponSelect)) return false;
  for (int guard = 0; guard < 64 && gSceneState == SceneWeaponSelect; ++guard) {
    const int row = gSceneScratch0;
    if (!Tap(ChoiceOfRow(row) == choice[row] ? ActionShot : ActionRight)) return false;
  }
  return gSceneState != SceneWeaponSelect;
}

bool FlyStage() {
  if (!RunUntil(ScenePlaying)) return false;
  // Nobody looks at the recording: without its pictures a frame costs a
  // fraction, and the game logic never reads them (the playback check
  // that follows the recording, with every picture, shows it).
  KitReleaseAllImages();
  ResetPilot();
  const short livesAtStart = gLives;
  int frames = 0;
  for (; frames < kStageFrameLimit && gSceneState == ScenePlaying; ++frames) {
    const bool alive = gDeathTimer == 0;
    if (!Frame(ChoosePilotPad())) return false;
    if (alive && gDeathTimer != 0) {
      std::fprintf(stderr, "demo_pilot: stage %d, stage frame %d: the ship is lost\n", gStageNumber, gStageFrame);
    }
    if (frames % 1000 == 999) {
      rusage used;
      getrusage(RUSAGE_CHILDREN, &used);
      std::fprintf(stderr, "demo_pilot: stage %d, frame %d, lives %d, %ld frames tried, %ld s in copies\n",
                   gStageNumber, frames + 1, gLives, GetPilotStats().framesTried, static_cast<long>(used.ru_utime.tv_sec));
    }
  }
  std::fprintf(stderr, "demo_pilot: stage %d: %d frames, score %d, lives %d of %d\n", gStageNumber, frames, gScore,
               gLives, livesAtStart);
  if (gSceneState != SceneStageClear) return false;
  // The tally is the viewer's own time: it is not in the replay.
  for (int i = 0; i < kSceneFrameLimit && gSceneState == SceneStageClear; ++i) {
    if (!Frame(i % 2 == 0 ? Bit(ActionShot) : 0)) return false;
  }
  return true;
}

}  // namespace

bool RecordDemonstration(const std::string& path) {
  if (!BootToTitleMenu()) {
    std::fprintf(stderr, "demo_pilot: the game did not reach its title menu\n");
    return false;
  }
  // A new hard game, chosen on the menu as a player would; hard is open
  // once normal is cleared.
  gStageProgress[DifficultyNormal] = 7;
  gMenuCursor[MenuPageTop] = GameModeNormal;
  if (!Tap(ActionShot)) return false;
  for (int guard = 0; guard < 4 && gMenuCursor[MenuPageDifficulty] != DifficultyHard; ++guard) {
    if (!Tap(ActionDown)) return false;
  }
  if (gMenuPage != MenuPageDifficulty || gMenuCursor[MenuPageDifficulty] != DifficultyHard || !Tap(ActionShot)) {
    std::fprintf(stderr, "demo_pilot: no hard game could be started from the menu\n");
    return false;
  }
  for (const auto& choice : kChoices) {
    if (!ChooseWeapons(choice)) {
      std::fprintf(stderr, "demo_pilot: the weapon select did not end\n");
      return false;
    }
    if (!FlyStage()) {
      std::fprintf(stderr, "demo_pilot: the pilot did not clear stage %d on hard\n", gStageNumber);
      return false;
    }
  }
  if (!SaveReplayFileAs(path.c_str())) {
    std::fprintf(stderr, "demo_pilot: %s could not be written\n", path.c_str());
    return false;
  }
  return true;
}

DemonstrationRun WatchDemonstration(short playerDifficulty, const DemonstrationViewer& viewer) {
  DemonstrationRun run;
  if (!BootToTitleMenu()) return run;
  gDifficulty = playerDifficulty;
  // Frames on the menu, counted from its first as the game counts them,
  // before the one in which the demonstration starts.
  int menuFrames = gSceneFrame;
  for (; menuFrames <= 1300 && !gDemoActive; ++menuFrames) {
    if (!Frame(0)) return run;
  }
  run.idleFrames = menuFrames - 1;
  run.started = gDemoActive != 0;
  if (!run.started) return run;
  bool dying = false;
  for (int i = 0; i < kWatchFrameLimit && gDemoActive; ++i) {
    if (!Frame(viewer ? viewer() : 0)) return run;
    run.lastScene = gSceneState;
    if (gSceneState == ScenePlaying) {
      ++run.playingFrames;
      run.difficultyDuring = gDifficulty;
      run.maxStage = std::max<int>(run.maxStage, gStageNumber);
      if (IsRockWallAtWork()) ++run.rockWallFrames;
      if (gDeathTimer != 0 && !dying) ++run.livesLost;
      dying = gDeathTimer != 0;
      StateDigest digest{run.digest};
      MixScoreAndShip(digest);
      run.digest = digest.h;
    }
    if (gSceneState == SceneGameOver || gSceneState == SceneContinuePrompt) run.gameOver = true;
    if (gSceneState == SceneGameEnd && gStageNumber == 3) run.stage2Tallied = true;
    run.score = std::max(run.score, gScore);
  }
  if (!RunUntil(SceneTitleMenu)) return run;
  run.difficultyAfter = gDifficulty;
  return run;
}
