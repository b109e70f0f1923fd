#include "shell/lifetimes.h"

#include <cstring>

#include "core/game_state.h"
#include "core/input.h"
#include "core/power_on.h"
#include "core/resources.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/fmf_map.h"
#include "engine/hit_geometry.h"
#include "engine/power_on.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "engine/stage_traits.h"
#include "shell/end_scenes.h"
#include "shell/power_on.h"
#include "shell/replay.h"
#include "shell/settings_files.h"
#include "shell/stage_resources.h"
#include "shell/title_menu.h"

void ResetAtPowerOn() {
  ResetGameStateAtPowerOn();
  ResetInputAtPowerOn();
  ResetSoundAtPowerOn();
  ResetResourcesAtPowerOn();

  ResetAnglesAtPowerOn();
  ResetActorsAtPowerOn();
  ResetItemsAtPowerOn();
  ResetEnemyBulletsAtPowerOn();
  ResetEffectsAtPowerOn();
  ResetWeaponsAtPowerOn();
  ResetCameraAtPowerOn();
  ResetMapAtPowerOn();
  ResetHitGeometryAtPowerOn();
  ResetMapSpawnAtPowerOn();
  ResetRankScoreAtPowerOn();
  ResetStageScriptAtPowerOn();

  ResetEndScenesAtPowerOn();
  ResetFrameLoopAtPowerOn();
  ResetReplayAtPowerOn();
  ResetSettingsFilesAtPowerOn();
  ResetStageResourcesAtPowerOn();
  ResetTitleIntroAtPowerOn();
  ResetTitleMenuAtPowerOn();
}

void InitPowerOnDefaults() {
  gPaused = 0;
  gTitleSetLoaded = 0;
  gLogoLoaded = 0;
  gWeaponSelectSetLoaded = 0;
  gStageSetLoaded = 0;
  gWeaponBackSetLoaded = 0;
  gPracticeStage = 1;
  gPracticeShotPower = 0;
  gPracticeSpeed = 0;
  gFpsShown = 0;
  gSceneFrame = 0;
  // The direction bits are fixed; only the buttons are configurable.
  gPadButtonOfAction[ActionDown] = 0;
  gPadButtonOfAction[ActionLeft] = 1;
  gPadButtonOfAction[ActionRight] = 2;
  gPadButtonOfAction[ActionUp] = 3;
  gCurrentMusicSet = -1;
  gMusicTrack = -1;
  gDifficulty = DifficultyNormal;
  gSavedDifficulty = DifficultyNormal;
  std::memset(&gPlayerState, 0, sizeof gPlayerState);
  RemoveTemporaryFilesOfKilledSaves();
  LoadConfigFiles();
  LoadHighScores();
  LoadStageProgress();
  LoadScreenshotCounter();
  for (short& cursor : gMenuCursor) cursor = 0;
  gDemoActive = 0;
  gFastForward = 0;
  gFrameSkipCounter = 0;
  gBackToTitleRequest = 0;
  FillDifficultyScoreTable();
}

// Also what a continue takes; the weapons keep their power.
void ResetScoreAndLives() {
  ResetGameStateAtNewGame();
  ResetRankScoreAtNewGame();
}

void InitStage(short stage) {
  // What every stage starts from; the stage's own values below override it.
  ResetGameStateAtStageStart();
  ResetSoundAtStageStart();
  ResetActionCounters();
  ResetEffectsAtStageStart();
  ResetCameraAtStageStart();
  ResetMapAtStageStart();
  ResetHitGeometryAtStageStart();
  ResetStageScriptAtStageStart();
  ClearAllPools();
  ResetEndScenesAtStageStart();

  const StageStart& start = StageTraitsOf(stage).start;
  gStageFrame = start.stageFrame;
  gBackDivisorX0 = start.backDivisorX0;
  gBackDivisorY0 = start.backDivisorY0;
  gBackDivisorX1 = start.backDivisorX1;
  gBackDivisorY1 = start.backDivisorY1;
  gBackLoopStart0 = gBackLoopStart1 = start.backLoopStart;
  gBackLoopEnd0 = gBackLoopEnd1 = start.backLoopEnd;
  gMapLoopRows = start.mapLoopRows;
  gStageCountdown = start.countdown;
  gMusicPhase = start.musicPhase;
  if (start.reseedRandom) SeedRuntimeRandom(1);
  gPlayerControllable = start.shipControllable ? 1 : 0;
}

void StartGame() {
  ResetReplayAtNewGame();
  FreeTitleResources();
  ClearWeaponPowerAndExperience();
  if (GetGameMode() == GameModePractice) {
    gStageNumber = gPracticeStage;
    const short power = gPracticeShotPower;
    const short experience = power == 8 ? 3000 : 0;
    for (int i = 0; i < 4; i++) {
      gMainWeaponPower[i] = power;
      gMainWeaponExperience[i] = experience;
    }
    for (int i = 0; i < 6; i++) {
      gSubWeaponPower[i] = power;
      gSubWeaponExperience[i] = experience;
    }
    for (int i = 0; i < 3; i++) {
      gChargeWeaponPower[i] = power;
      gChargeWeaponExperience[i] = experience;
    }
    gSpeedLevel = gPracticeSpeed;
  } else {
    gStageNumber = 1;
  }
  gLives = 3;
  gDeathTimer = 0;
  LoadCommonEnemyImages();
  gSceneState = gStageNumber == 7 ? SceneStageLoad : SceneWeaponSelectLoad;
}
