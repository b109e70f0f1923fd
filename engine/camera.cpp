#include "engine/camera.h"

#include "shell/game_state.h"

short gCheckpointIndex;
short gPlayerControllable;
short gWrapXState;
short gWrapYState;
double gViewJumpY;
double gBackDivisorX0;
double gBackDivisorY0;
double gBackDivisorX1;
double gBackDivisorY1;
short gBackLoopStart0;
short gBackLoopStart1;
short gBackLoopEnd0;
short gBackLoopEnd1;
double gCameraLeft;
double gCameraRight;
double gCameraTop;
double gCameraBottom;
double gCameraTopTarget;
double gCameraBottomTarget;
double gScrollSpeed;
double gScrollSpeedTarget;
short gScrollAngle;
double gScrollStepX;
double gScrollStepY;
double gScreenOffsetX;
double gScreenOffsetY;
uint8_t gCameraSnap;
short gWrapXStart;
short gWrapXEnd;
short gWrapYTop;
short gWrapYBottom;
double gBackOffsetX0;
double gBackOffsetY0;
double gBackOffsetX1;
double gBackOffsetY1;
double gBackDrawX0;
double gBackDrawY0;
double gBackDrawX1;
double gBackDrawY1;
double gStage4BackOriginX;

void UpdateCameraAndPlayer() {}
void RestartAtCheckpoint() {}
void RespawnAtCheckpoint() {}

// Until respawning exists the timer just runs; 80 is where it would respawn.
void UpdateDeathTimer() {
  if (gDeathTimer > 0 && gDeathTimer < 80) gDeathTimer = static_cast<short>(gDeathTimer + 1);
}

// A point exactly on a limit still counts as inside.
bool IsOffScreenXY(double x, double y, int marginX, int marginY) {
  const double sx = WorldToScreenX(x);
  const double sy = WorldToScreenY(y);
  return sx < -marginX || sx > 640 + marginX || sy < -marginY || sy > 400 + marginY;
}

// Inside a vertical loop only x counts: the loop moves things vertically itself.
bool IsOutsideCameraWindowXY(double x, double y, int marginX, int marginY) {
  if (x < gCameraLeft - marginX || x > gCameraRight + marginX) return true;
  if (gWrapYBottom > 0) return false;
  return y < gCameraTop - marginY || y > gCameraBottom + marginY;
}

// A negative margin means never culled, unless the caller forces the test.
bool IsOffViewXY(double x, double y, int marginX, int marginY, uint8_t cameraWindow, uint8_t force) {
  if (force == 0 && (marginX < 0 || marginY < 0)) return false;
  if (cameraWindow != 0) return IsOutsideCameraWindowXY(x, y, marginX, marginY);
  return IsOffScreenXY(x, y, marginX, marginY);
}

double ScreenToWorldX(double x) { return x - gScreenOffsetX; }
double ScreenToWorldY(double y) { return y - gScreenOffsetY; }
double WorldToScreenX(double x) { return x + gScreenOffsetX; }
double WorldToScreenY(double y) { return y + gScreenOffsetY; }
