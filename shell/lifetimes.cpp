#include "shell/lifetimes.h"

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
  ResetCollisionsAtPowerOn();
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

// The values the program starts from were set by ResetAtPowerOn before the
// frame loop; the boot scene only makes the folders the game saves in,
// clears what killed saves left behind and reads the files over them.
void InitPowerOnDefaults() {
  MakeMissingFolders();
  RecoverFromKilledSaves();
  LoadConfigFiles();
  LoadHighScores();
  LoadStageProgress();
  LoadScreenshotCounter();
}

// Also what a continue takes; the weapons keep their power.
void ResetScoreAndLives() {
  ResetGameStateAtNewGame();
  ResetRankScoreAtNewGame();
}

void InitStage(short stage) {
  // What every stage starts from, then the values in which stages differ,
  // all from the stage's traits row.
  ResetGameStateAtStageStart();
  ResetActionCounters();
  ResetEffectsAtStageStart();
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
  gSceneState = gStageNumber == kEndingStage ? SceneStageLoad : SceneWeaponSelectLoad;
}
