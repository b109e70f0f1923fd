/*
 * Defines the scene, timing, difficulty, credit and player globals and their resets for three
 * lifetimes. The power-on reset restores every initializer and zeroes the whole PlayerState at
 * once. The new-game and stage-start resets then overwrite only the members their lifetime owns,
 * reaching PlayerState through the header's reference aliases. The two weapon helpers clear power,
 * experience and unlock arrays in different combinations.
 */
#include "core/game_state.h"

#include <cstring>

#include "core/power_on.h"

int gSceneState = SceneBoot;
int gSceneFrame;
int gStageFrame;
short gStageNumber = 1;
short gDifficulty = DifficultyNormal;
short gSavedDifficulty = DifficultyNormal;
uint8_t gDemoActive;
uint8_t gPaused;
uint8_t gBackToTitleRequest;
short gFastForward;
short gFrameSkipCounter;
short gFrameTimeMs = 17;
int gLastFrameTime;
int gFpsWindowStart;
int gFpsFrameCount;
short gFpsShown;
short gCredits = kCreditsOfNewGame;
short gSceneScratch0;
short gSceneScratch1;
short gSceneScratch2;
short gSceneScratch3;
short gSceneScratch4;
int gDifficultyScoreTable[4][4];
short gStageClearTimer;
int gHighScores[4];
PlayerState gPlayerState;

// Puts every global of this file back to the value the program starts with.
void ResetGameStateAtPowerOn() {
  gSceneState = SceneBoot;
  gSceneFrame = 0;
  gStageFrame = 0;
  gStageNumber = 1;
  gDifficulty = DifficultyNormal;
  gSavedDifficulty = DifficultyNormal;
  gDemoActive = 0;
  gPaused = 0;
  gBackToTitleRequest = 0;
  gFastForward = 0;
  gFrameSkipCounter = 0;
  gFrameTimeMs = 17;
  gLastFrameTime = 0;
  gFpsWindowStart = 0;
  gFpsFrameCount = 0;
  gFpsShown = 0;
  gCredits = kCreditsOfNewGame;
  gSceneScratch0 = 0;
  gSceneScratch1 = 0;
  gSceneScratch2 = 0;
  gSceneScratch3 = 0;
  gSceneScratch4 = 0;
  // The score table is refilled with its fixed values rather than zeroed.
  FillDifficultyScoreTable();
  gStageClearTimer = 0;
  std::memset(&gHighScores, 0, sizeof gHighScores);
  // Zeroing the struct locks every weapon and sets all power and experience to 0;
  // ResetWeaponUnlocks is what unlocks the starting weapons again.
  std::memset(&gPlayerState, 0, sizeof gPlayerState);
}

// A new game's score, lives, ship and weapon choice; a continue takes the
// same. The weapons' power and experience are kept.
void ResetGameStateAtNewGame() {
  gScore = 0;
  gExtendProgress = 0;
  gExtendCount = 0;
  gMainWeapon = 0;
  gSubWeapon1 = 0;
  // The two sub slots start on different weapons, 0 and 1.
  gSubWeapon2 = 1;
  gActiveSubSlot = 0;
  gChargeWeapon = 0;
  gStars = 0;
  gLives = 3;
  // Three hit circles: a radius-6 one at the ship's centre and two radius-3 ones offset 9 to the
  // right and 9 to the left at the same height.
  static const short kRadius[3] = {6, 3, 3};
  static const short kOffsetX[3] = {0, 9, -9};
  for (int i = 0; i < 3; i++) {
    gPlayerHitRadius[i] = kRadius[i];
    gPlayerHitOffsetX[i] = kOffsetX[i];
    gPlayerHitOffsetY[i] = 0;
  }
  gShieldState = 0;
}

// The values every stage starts from; the stage frame is per stage and set
// by the caller.
void ResetGameStateAtStageStart() {
  gSceneFrame = 0;
  gPaused = 0;
  gDeathTimer = 0;
  gPushDownFlag = 0;
  gPlayerVelX = gPlayerVelY = 0;
  gStageClearTimer = 0;
  gFastForward = 0;
  gFrameSkipCounter = 0;
  gBackToTitleRequest = 0;
  gFrameTimeMs = 17;
  gStars = 0;
  gUnlockCode = -1;
}

short GetDifficulty() { return gDifficulty; }

bool IsTitleScene(int scene) {
  // Two ranges: boot to title menu (0 to 2) and logo load to title intro (2000 to 2002); SceneLogo
  // (2001) is true, SceneStageLoad (99) false.
  return (scene >= SceneBoot && scene <= SceneTitleMenu) ||
         (scene >= SceneLogoLoad && scene <= SceneTitleIntro);
}

// Each row is the Easy row times the index plus one; Hard (2) gets 7500, 30000, 15000 and 450000.
void FillDifficultyScoreTable() {
  for (int d = 0; d < 4; d++) {
    gDifficultyScoreTable[d][0] = 2500 * (d + 1);
    gDifficultyScoreTable[d][1] = 10000 * (d + 1);
    gDifficultyScoreTable[d][2] = 5000 * (d + 1);
    gDifficultyScoreTable[d][3] = 150000 * (d + 1);
  }
}

// Clears power and unlocks but keeps experience, then unlocks main 0 and 1, sub 0 to 3 and charge
// 0 and 1, and sets speed level 0.
void ResetWeaponUnlocks() {
  std::memset(gMainWeaponPower, 0, sizeof gMainWeaponPower);
  std::memset(gSubWeaponPower, 0, sizeof gSubWeaponPower);
  std::memset(gChargeWeaponPower, 0, sizeof gChargeWeaponPower);
  std::memset(gMainWeaponUnlocked, 0, sizeof gMainWeaponUnlocked);
  std::memset(gSubWeaponUnlocked, 0, sizeof gSubWeaponUnlocked);
  std::memset(gChargeWeaponUnlocked, 0, sizeof gChargeWeaponUnlocked);
  gMainWeaponUnlocked[0] = gMainWeaponUnlocked[1] = 1;
  for (int i = 0; i < 4; i++) gSubWeaponUnlocked[i] = 1;
  gChargeWeaponUnlocked[0] = gChargeWeaponUnlocked[1] = 1;
  gSpeedLevel = 0;
}

// Power and experience go to 0 while every unlock flag stays as it is.
void ClearWeaponPowerAndExperience() {
  std::memset(gMainWeaponPower, 0, sizeof gMainWeaponPower);
  std::memset(gSubWeaponPower, 0, sizeof gSubWeaponPower);
  std::memset(gChargeWeaponPower, 0, sizeof gChargeWeaponPower);
  std::memset(gMainWeaponExperience, 0, sizeof gMainWeaponExperience);
  std::memset(gSubWeaponExperience, 0, sizeof gSubWeaponExperience);
  std::memset(gChargeWeaponExperience, 0, sizeof gChargeWeaponExperience);
}

