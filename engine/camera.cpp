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
double gScrollStepX;
double gScrollStepY;
double gScreenOffsetX;
double gScreenOffsetY;
short gWrapYTop;
short gWrapYBottom;

void UpdateCameraAndPlayer() {}
void RestartAtCheckpoint() {}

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

bool IsOffView(double x, double y, int margin, uint8_t cameraWindow) {
  return IsOffViewXY(x, y, margin, margin, cameraWindow, 0);
}

bool IsWrapShiftPending() {
  return gWrapXState == 2 || (gWrapYState >= 1 && gWrapYState <= 4) || gViewJumpY != 0;
}

// Until the loops exist only the view jump moves anything.
void ApplyWrapShift(double&, double& y) {
  if (gViewJumpY != 0) y -= gViewJumpY;
}

double ScreenToWorldX(double x) { return x - gScreenOffsetX; }
double ScreenToWorldY(double y) { return y - gScreenOffsetY; }
double WorldToScreenX(double x) { return x + gScreenOffsetX; }
double WorldToScreenY(double y) { return y + gScreenOffsetY; }
