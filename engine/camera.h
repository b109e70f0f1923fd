// Camera, scrolling, checkpoints, loops, the ship's flight and respawn.
#pragma once

#include <cstdint>

extern short gCheckpointIndex;
extern short gPlayerControllable;
extern short gWrapXState;
extern short gWrapYState;
extern double gViewJumpY;
extern double gBackDivisorX0;
extern double gBackDivisorY0;
extern double gBackDivisorX1;
extern double gBackDivisorY1;
extern short gBackLoopStart0;
extern short gBackLoopStart1;
extern short gBackLoopEnd0;
extern short gBackLoopEnd1;

// Camera window, the scroll step of this frame and the world-to-screen offsets.
extern double gCameraLeft;
extern double gCameraRight;
extern double gCameraTop;
extern double gCameraBottom;
extern double gScrollStepX;
extern double gScrollStepY;
extern double gScreenOffsetX;
extern double gScreenOffsetY;
extern short gWrapYTop;
extern short gWrapYBottom;  // 0: no vertical loop

void UpdateCameraAndPlayer();
void RestartAtCheckpoint();
void UpdateDeathTimer();

// Visibility tests and coordinate conversions.
bool IsOffScreenXY(double x, double y, int marginX, int marginY);
bool IsOutsideCameraWindowXY(double x, double y, int marginX, int marginY);
bool IsOffViewXY(double x, double y, int marginX, int marginY, uint8_t cameraWindow, uint8_t force);
// A negative margin never culls.
bool IsOffView(double x, double y, int margin, uint8_t cameraWindow);

// The loops: true in a frame that carries a loop jump or a view jump, and
// the shift of one world point by it.
bool IsWrapShiftPending();
void ApplyWrapShift(double& x, double& y);
double ScreenToWorldX(double x);
double ScreenToWorldY(double y);
double WorldToScreenX(double x);
double WorldToScreenY(double y);
