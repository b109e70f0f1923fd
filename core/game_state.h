// Scene values, game modes and the state every scene shares: the
// values set at power-on, at each new game and at each stage start.
#pragma once

#include <cstdint>

enum Scene : int {
  SceneBoot = 0,
  SceneReturnToTitle = 1,
  SceneTitleMenu = 2,
  SceneStageLoad = 99,
  ScenePlaying = 100,
  SceneContinuePrompt = 998,
  SceneGameEnd = 999,
  SceneGameOver = 1000,
  SceneGameClear = 1001,
  SceneStageClear = 1002,
  SceneLogoLoad = 2000,
  SceneLogo = 2001,
  SceneTitleIntro = 2002,
  SceneWeaponSelectLoad = 5000,
  SceneWeaponSelect = 5001,
  SceneQuit = 9999,
};

enum GameMode : short {
  GameModeNormal = 0,
  GameModeReplay = 1,
  GameModePractice = 2,
};

enum Difficulty : short {
  DifficultyEasy = 0,
  DifficultyNormal = 1,
  DifficultyHard = 2,
  DifficultyInsane = 3,
};

extern int gSceneState;
extern int gSceneFrame;
extern int gStageFrame;
extern short gStageNumber;
// The ending flight after stage 6 runs as this stage.
constexpr short kEndingStage = 7;
extern short gDifficulty;
extern short gSavedDifficulty;
extern uint8_t gDemoActive;
extern uint8_t gPaused;
extern uint8_t gBackToTitleRequest;
extern short gFastForward;
extern short gFrameSkipCounter;
extern short gFrameTimeMs;
extern int gLastFrameTime;
extern int gFpsWindowStart;
extern int gFpsFrameCount;
extern short gFpsShown;
extern short gCredits;
// Every new game starts with these credits; a game still holding all of
// them used no continue (the good ending, the replay offered).
constexpr short kCreditsOfNewGame = 9;
inline bool NoContinueUsed() { return gCredits == kCreditsOfNewGame; }
extern short gSceneScratch0;
extern short gSceneScratch1;
extern short gSceneScratch2;
extern short gSceneScratch3;
extern short gSceneScratch4;
extern int gDifficultyScoreTable[4][4];
extern short gStageClearTimer;
// The best score of each difficulty: the HUD shows it, the settings files
// load and save it.
extern int gHighScores[4];

// The player and weapon state, cleared as one group at power-on.
struct PlayerState {
  short mainWeaponPower[4];
  short subWeaponPower[6];
  short chargeWeaponPower[3];
  short mainWeaponExperience[4];
  short subWeaponExperience[6];
  short chargeWeaponExperience[3];
  uint8_t mainWeaponUnlocked[4];
  uint8_t subWeaponUnlocked[6];
  uint8_t chargeWeaponUnlocked[3];
  short speedChangeFlash;
  double endingShipSpeed;
  double endingShipScreenX;
  short mainWeapon;
  short subWeapon1;
  short subWeapon2;
  short activeSubSlot;
  short chargeWeapon;
  short speedLevel;
  short stars;
  short chargeGauge;
  short chargeCapacity;
  short chargeFullFlash;
  short shieldState;
  short lives;
  short playerHitRadius[3];
  short playerHitOffsetX[3];
  short playerHitOffsetY[3];
  int score;
  int extendProgress;
  short extendCount;
  short deathTimer;
  short playerBank;
  double playerX;
  double playerY;
  double playerVelX;
  double playerVelY;
  short pushDownFlag;
  short unlockCode;
};
extern PlayerState gPlayerState;

// The group's members under the names the rest of the game uses.
inline auto& gMainWeaponPower = gPlayerState.mainWeaponPower;
inline auto& gSubWeaponPower = gPlayerState.subWeaponPower;
inline auto& gChargeWeaponPower = gPlayerState.chargeWeaponPower;
inline auto& gMainWeaponExperience = gPlayerState.mainWeaponExperience;
inline auto& gSubWeaponExperience = gPlayerState.subWeaponExperience;
inline auto& gChargeWeaponExperience = gPlayerState.chargeWeaponExperience;
inline auto& gMainWeaponUnlocked = gPlayerState.mainWeaponUnlocked;
inline auto& gSubWeaponUnlocked = gPlayerState.subWeaponUnlocked;
inline auto& gChargeWeaponUnlocked = gPlayerState.chargeWeaponUnlocked;
inline auto& gSpeedChangeFlash = gPlayerState.speedChangeFlash;
inline auto& gEndingShipSpeed = gPlayerState.endingShipSpeed;
inline auto& gEndingShipScreenX = gPlayerState.endingShipScreenX;
inline auto& gMainWeapon = gPlayerState.mainWeapon;
inline auto& gSubWeapon1 = gPlayerState.subWeapon1;
inline auto& gSubWeapon2 = gPlayerState.subWeapon2;
inline auto& gActiveSubSlot = gPlayerState.activeSubSlot;
inline auto& gChargeWeapon = gPlayerState.chargeWeapon;
inline auto& gSpeedLevel = gPlayerState.speedLevel;
inline auto& gStars = gPlayerState.stars;
inline auto& gChargeGauge = gPlayerState.chargeGauge;
inline auto& gChargeCapacity = gPlayerState.chargeCapacity;
inline auto& gChargeFullFlash = gPlayerState.chargeFullFlash;
inline auto& gShieldState = gPlayerState.shieldState;
inline auto& gLives = gPlayerState.lives;
inline auto& gPlayerHitRadius = gPlayerState.playerHitRadius;
inline auto& gPlayerHitOffsetX = gPlayerState.playerHitOffsetX;
inline auto& gPlayerHitOffsetY = gPlayerState.playerHitOffsetY;
inline auto& gScore = gPlayerState.score;
inline auto& gExtendProgress = gPlayerState.extendProgress;
inline auto& gExtendCount = gPlayerState.extendCount;
inline auto& gDeathTimer = gPlayerState.deathTimer;
inline auto& gPlayerBank = gPlayerState.playerBank;
inline auto& gPlayerX = gPlayerState.playerX;
inline auto& gPlayerY = gPlayerState.playerY;
inline auto& gPlayerVelX = gPlayerState.playerVelX;
inline auto& gPlayerVelY = gPlayerState.playerVelY;
inline auto& gPushDownFlag = gPlayerState.pushDownFlag;
inline auto& gUnlockCode = gPlayerState.unlockCode;

short GetDifficulty();

void ResetWeaponUnlocks();
void FillDifficultyScoreTable();
void ClearWeaponPowerAndExperience();

// True for the scenes in which back-to-title is ignored.
bool IsTitleScene(int scene);
