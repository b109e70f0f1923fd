/*
 * Moves the ship each frame from the pad, the scroll step and the push-down flag, keeps it inside
 * the camera window, banks it and kills it on terrain. UpdateDeathTimer counts a death out over 80
 * frames, then clears the pools and calls RespawnAtCheckpoint, which resets the weapon state and
 * rebuilds the camera around the saved checkpoint position. RestartAtCheckpoint does the same
 * reset at once, or moves to the stage-clear scene when no checkpoint is left.
 */
#include "engine/player_ship.h"

#include <cstring>

#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/effects.h"
#include "engine/fmf_map.h"
#include "engine/stage_script.h"
#include "engine/terrain.h"
#include "engine/weapons.h"

namespace {

bool IsHeld(int action) { return GetButtonCounter(static_cast<unsigned>(gPadButtonOfAction[action])) > 0; }

}  // namespace

void MovePlayer() {
  gPlayerVelX = 0;
  gPlayerVelY = 0;
  if (gPlayerControllable == 1) {
    // Speed is gSpeedLevel plus 2.5, so level 0 gives 2.5 px a frame and level 2 gives 4.5; Right
    // and Down are tested last, so they win over Left and Up.
    const double s = gSpeedLevel + 2.5;
    if (IsHeld(ActionLeft)) gPlayerVelX = -s;
    if (IsHeld(ActionRight)) gPlayerVelX = s;
    if (IsHeld(ActionUp)) gPlayerVelY = -s;
    if (IsHeld(ActionDown)) gPlayerVelY = s;
    // Dividing both axes by 1.4 keeps a diagonal near the straight speed: at 2.5 each axis gets
    // about 1.79.
    if (gPlayerVelX != 0 && gPlayerVelY != 0) {
      gPlayerVelX /= 1.4;
      gPlayerVelY /= 1.4;
    }
  }
  double newX = gPlayerX + gPlayerVelX + gScrollStepX;
  double newY = gPlayerY + gPlayerVelY + gScrollStepY;
  // Where the ship would be from the scroll alone; the bank below compares newY with it, so only
  // the pad and the push-down tilt the ship.
  const double yScroll = gPlayerY + gScrollStepY;
  if (gPushDownFlag == 1) newY += GetDifficulty() >= DifficultyHard ? 3.2 : 1.6;
  gPushDownFlag = 0;

  if (newX < gCameraLeft + 20) newX = gCameraLeft + 20;
  if (newX > gCameraRight - 20) newX = gCameraRight - 20;
  // Inside a vertical loop the ship may leave the window: the loop brings it back.
  if (gWrapYBottom <= 0) {
    if (newY < gCameraTop + 20) newY = gCameraTop + 20;
    if (newY > gCameraBottom - 20) newY = gCameraBottom - 20;
  }

  // The probe needs the old position, so it runs before gPlayerX and gPlayerY are overwritten.
  const short hit = ProbeTerrainMove(newX, newY, gPlayerX, gPlayerY, 1);
  gPlayerX = newX;
  // gPlayerBank stays in 0 to 62: 3 a frame toward 0 while rising, toward 62 while sinking, and 1
  // a frame back to the level value 31 otherwise.
  if (yScroll > newY) {
    gPlayerBank = static_cast<short>(gPlayerBank - 3 < 0 ? 0 : gPlayerBank - 3);
  } else if (yScroll < newY) {
    gPlayerBank = static_cast<short>(gPlayerBank + 3 > 62 ? 62 : gPlayerBank + 3);
  } else if (gPlayerBank < 31) {
    gPlayerBank = static_cast<short>(gPlayerBank + 1);
  } else if (gPlayerBank > 31) {
    gPlayerBank = static_cast<short>(gPlayerBank - 1);
  }
  gPlayerY = newY;
  // Terrain always kills; a shield does not help.
  if (hit >= 0) {
    KillPlayer();
    ConsumeShield();
  }
}

void RespawnAtCheckpoint() {
  gFireLatch = 0;
  gMainWeaponCooldown = 0;
  gSubWeaponCooldown = 0;
  gBladeTimer = 0;
  gChargeGauge = 0;
  gChargeFullFlash = 0;
  gChargeCapacity = gChargeWeapon == 1 ? 1440 : gChargeWeapon == 2 ? 1260 : 1800;
  gSpeedChangeFlash = 0;
  gUnlockCode = -1;
  gClearBulletsFlag = 0;

  const short slot = CurrentCheckpointSlot();
  gPlayerX = gCheckpointX[slot];
  gPlayerY = gCheckpointY[slot];
  gCameraTop = gCameraTopTarget = gPlayerY - 200;
  gCameraBottom = gCameraBottomTarget = gPlayerY + 200;
  gCameraLeft = gPlayerX - 160;
  ClampCameraRight();
  // Near the map's left edge the camera is pinned at 0 and the ship is put 160 px in, the offset a
  // centred camera would give it.
  if (gCameraLeft < 0) {
    gCameraLeft = 0;
    ClampCameraRight();
    gPlayerX = 160;
  }

  gPlayerBank = 31;
  gCameraSnap = 1;
  UpdateVerticalView();
  std::memset(gStageWorkA, 0, sizeof gStageWorkA);
  std::memset(gStageWorkB, 0, sizeof gStageWorkB);
}

void UpdateDeathTimer() {
  if (gDeathTimer == 0) return;
  gPlayerControllable = 1;
  gDeathTimer = static_cast<short>(gDeathTimer + 1);
  if (gDeathTimer <= 80) return;
  gDeathTimer = 0;
  gMusicPhase = 0;
  ClearAllPools();
  // With lives left the stage frame restarts at -80, otherwise at 0.
  gStageFrame = gLives != 0 ? -80 : 0;
  gStageClearTimer = 0;
  RespawnAtCheckpoint();
}

void RestartAtCheckpoint() {
  gPlayerControllable = 1;
  if (gCheckpointIndex < gCheckpointCount) {
    gStageFrame = 0;
    ClearAllPools();
    RespawnAtCheckpoint();
  } else {
    gSceneFrame = 0;
    gSceneState = SceneStageClear;
  }
}
