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

// The camera window, the view and the scroll; reset by the map loader.
extern double gCameraLeft;
extern double gCameraRight;
extern double gCameraTop;
extern double gCameraBottom;
extern double gCameraTopTarget;
extern double gCameraBottomTarget;
extern double gScrollSpeed;
extern double gScrollSpeedTarget;
extern short gScrollAngle;
extern double gScrollStepX;
extern double gScrollStepY;
extern double gScreenOffsetX;
extern double gScreenOffsetY;
extern uint8_t gCameraSnap;
extern short gWrapXStart;
extern short gWrapXEnd;
extern short gWrapYTop;
extern short gWrapYBottom;  // 0: no vertical loop
extern double gBackOffsetX0;
extern double gBackOffsetY0;
extern double gBackOffsetX1;
extern double gBackOffsetY1;
extern double gBackDrawX0;
extern double gBackDrawY0;
extern double gBackDrawX1;
extern double gBackDrawY1;
extern double gStage4BackOriginX;

void UpdateCameraAndPlayer();
void RestartAtCheckpoint();
void RespawnAtCheckpoint();
void UpdateDeathTimer();

// Visibility tests and coordinate conversions.
bool IsOffScreenXY(double x, double y, int marginX, int marginY);
bool IsOutsideCameraWindowXY(double x, double y, int marginX, int marginY);
bool IsOffViewXY(double x, double y, int marginX, int marginY, uint8_t cameraWindow, uint8_t force);
double ScreenToWorldX(double x);
double ScreenToWorldY(double y);
double WorldToScreenX(double x);
double WorldToScreenY(double y);
