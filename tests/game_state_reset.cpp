// A fresh program's game state, put back without a new process: what the
// tests start from, and what each whole session played in one process
// starts from.
#include <cstring>

#include "core/game_state.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/fmf_map.h"
#include "engine/hit_geometry.h"
#include "engine/map_spawn.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "engine/weapons.h"
#include "shell/end_scenes.h"
#include "shell/frame_loop.h"
#include "shell/replay.h"
#include "shell/settings_files.h"
#include "shell/stage_resources.h"
#include "shell/title_intro.h"
#include "shell/title_menu.h"
#include "test_support.h"

namespace {

// Clears a whole variable byte by byte; for an array, sizeof spans every element, so one call
// empties a whole table. Fit only for plain data that memset may overwrite.
template <typename T>
void Zero(T& value) {
  std::memset(&value, 0, sizeof value);
}

// The engine's state: what the stage code reads and writes.
void ResetEngineState() {
  // The sine tables and a fixed seed of 1 come first, so every reset gives the same random
  // sequence.
  BuildSineTables();
  SeedRuntimeRandom(1);
  // Pools and map layers are emptied by their own clearers; the sizes, loop flag and checkpoints
  // below are then zeroed by hand.
  ClearAllPools();
  ClearMapLayers();
  gBackMapWidth = gBackMapHeight = 0;
  gMapWidth = gMapHeight = 0;
  gMapLoopRows = 0;
  gCheckpointCount = 0;
  Zero(gCheckpointX);
  Zero(gCheckpointY);
  Zero(gCheckpointColumn);
  Zero(gCheckpointRow);
  gCheckpointIndex = 0;
  gPlayerControllable = 0;
  gWrapXState = gWrapYState = 0;
  gViewJumpY = 0;
  gBackDivisorX0 = gBackDivisorY0 = gBackDivisorX1 = gBackDivisorY1 = 0;
  gBackLoopStart0 = gBackLoopStart1 = gBackLoopEnd0 = gBackLoopEnd1 = 0;
  gCameraLeft = gCameraRight = gCameraTop = gCameraBottom = 0;
  gCameraTopTarget = gCameraBottomTarget = 0;
  gScrollSpeed = gScrollSpeedTarget = 0;
  gScrollAngle = 0;
  gScrollStepX = gScrollStepY = 0;
  gScreenOffsetX = gScreenOffsetY = 0;
  gCameraSnap = 0;
  gWrapXStart = gWrapXEnd = gWrapYTop = gWrapYBottom = 0;
  gBackOffsetX0 = gBackOffsetY0 = gBackOffsetX1 = gBackOffsetY1 = 0;
  gBackDrawX0 = gBackDrawY0 = gBackDrawX1 = gBackDrawY1 = 0;
  gStage4BackOriginX = 0;
  gScanColumnFirst = gScanColumnEnd = gScanRowFirst = gScanRowEnd = 0;
  // Unlike the scan range above, the last scanned column and row start at -1, below any column or
  // row index counted from 0.
  gLastScanColumn = gLastScanRow = -1;
  gObjectScanFullHeight = 0;
  gSolidActorTimer = gSolidPartTimer = 0;
  gClearBulletsFlag = 0;
  gTimeRank = gPowerRank = 0;
  Zero(gStageWorkA);
  Zero(gStageWorkB);
  gScreenFade = gScreenFadeStep = 0;
  gStageSection = 0;
  gRedFlash = gRedFlashStep = 0;
  gStageCountdown = 0;
  gBackLayerSpeed = 0;
  gFireLatch = gMainWeaponCooldown = gSubWeaponCooldown = gBladeTimer = 0;
  Zero(gPlayerState);
}

// The handle tables: the kit's reset has forgotten every handle.
void ResetHandleTables() {
  Zero(gActorImagesA);
  Zero(gActorImagesB);
  Zero(gActorImagesC);
  Zero(gActorImagesD);
  Zero(gActorPartImages);
  Zero(gEnemyBulletImages);
  Zero(gLaserImages);
  Zero(gEffectImages);
  Zero(gPlayerShotImages);
  Zero(gItemImages);
  Zero(gPopupImages);
  Zero(gFontGlyphs);
  Zero(gWeaponIconImages);
  Zero(gShipImages);
  Zero(gShipExhaustImages);
  Zero(gShipJetImages);
  Zero(gShipShieldImages);
  gChargeFlashImage = gHudBoardImage = gHudSpeedImage = gHudStarImage = 0;
  Zero(gHudCoverImages);
  gUnlockedImage = gBlackEdgeImage = gTitleLogoImage = gWeaponBackImage = gScenePicture = 0;
  Zero(gBackgroundChips0);
  Zero(gBackgroundChips1);
  Zero(gTileChipsA);
  Zero(gTileChipsB);
  gBackgroundPicture = 0;
  // The loaded flags go to zero with the handles, so no set counts as loaded while its handles are
  // forgotten.
  gLogoLoaded = gTitleSetLoaded = gWeaponSelectSetLoaded = gWeaponBackSetLoaded = gStageSetLoaded = 0;
  Zero(gSoundEffectHandles);
  Zero(gMusicTrackHandles);
}

// Scenes, menus, input, sound requests, files and replays.
void ResetShellState() {
  // The scene machine starts again at boot, the scene frame_loop_test expects to find after
  // StartUp.
  gSceneState = SceneBoot;
  gSceneFrame = gStageFrame = 0;
  gStageNumber = 1;
  gDifficulty = gSavedDifficulty = DifficultyNormal;
  gDemoActive = gPaused = gBackToTitleRequest = 0;
  gFastForward = gFrameSkipCounter = 0;
  gFrameTimeMs = 17;
  gLastFrameTime = gFpsWindowStart = gFpsFrameCount = 0;
  gFpsShown = 0;
  gCredits = kCreditsOfNewGame;
  gSceneScratch0 = gSceneScratch1 = gSceneScratch2 = gSceneScratch3 = gSceneScratch4 = 0;
  Zero(gDifficultyScoreTable);
  gStageClearTimer = 0;
  gExitStatus = 0;
  gPromptCursor = 0;
  Zero(gIntroExplosionFrames);
  gMenuPage = 0;
  Zero(gMenuCursor);
  gPracticeStage = 1;
  gPracticeShotPower = gPracticeSpeed = 0;
  gReplayListTopRow = gReplayListVisibleRows = 0;
  gReplayListSlide = gLastCapturedKey = 0;
  Zero(gKeyCounters);
  Zero(gButtonCounters);
  Zero(gPadButtonOfAction);
  Zero(gKeyOfAction);
  Zero(gSoundEffectRequests);
  Zero(gSoundEffectCooldowns);
  gSoundEffectVolume = gMusicVolume = 0;
  // These start at -1, and gMusicFade at 1000, not zero, so a plain zero fill of this group would
  // not restore them.
  for (int& type : gMusicTrackPlayTypes) type = -1;
  gCurrentMusicSet = -1;
  gMusicTrack = -1;
  gMusicFade = 1000;
  gMusicPhase = 0;
  Zero(gHighScores);
  Zero(gStageProgress);
  gScreenshotCounter = 0;
  Zero(gEndingText);
  // The replay list is emptied through its clearer before its count is zeroed, the same order the
  // replay fuzz input uses.
  ClearReplayFileList();
  gReplayFileCount = 0;
  Zero(gReplayBuffer);
  gReplayPosition = 0;
}

}  // namespace

// Calls the three resets in turn; a global added to the game needs a line in the matching group,
// or it carries over from one test or session to the next.
void ResetGameStateForTest() {
  ResetEngineState();
  ResetHandleTables();
  ResetShellState();
}
