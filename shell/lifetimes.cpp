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
// frame loop; the boot scene only reads the files over them.
void InitPowerOnDefaults() {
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

namespace {

struct StageDefaults {
  double divisorX0, divisorY0, divisorX1, divisorY1;
  bool loopStarts;  // the loop columns set are the starts (else the ends)
};

// Per-stage parallax divisors and which background loop columns are 12.
constexpr StageDefaults kStageDefaults[8] = {
    {8, 8, 4, 4, false},
    {4, 9999, 2, 2, false},
    {8, 9999, 4, 4, true},
    {20, 20, 4, 4, false},
    {0.3, 9999, 0.15, 9999, false},
    {8, 9999, 4, 4, true},
    {5.9, 5.9, 8.5, 8.5, false},
    {24, 24, 12, 12, false},
};

}  // namespace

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

  gStageFrame = stage == 7 ? 0 : -80;
  const StageDefaults& d = kStageDefaults[(stage >= 1 && stage <= 7) ? stage : 0];
  gBackDivisorX0 = d.divisorX0;
  gBackDivisorY0 = d.divisorY0;
  gBackDivisorX1 = d.divisorX1;
  gBackDivisorY1 = d.divisorY1;
  if (stage >= 1 && stage <= 7) {
    if (d.loopStarts) {
      gBackLoopStart0 = gBackLoopStart1 = 12;
    } else {
      gBackLoopEnd0 = gBackLoopEnd1 = 12;
    }
  }
  switch (stage) {
    case 1:
      gMusicPhase = -1;  // silent until the opening hands control over
      SeedRuntimeRandom(1);
      gPlayerControllable = 0;
      break;
    case 2:
      gMapLoopRows = 1;
      break;
    case 5:
      gMapLoopRows = 1;
      gStageCountdown = 10;
      break;
    case 7:
      SeedRuntimeRandom(1);
      gPlayerControllable = 0;
      break;
    default:
      break;
  }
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
