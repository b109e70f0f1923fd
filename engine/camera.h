// Camera, scrolling, checkpoints, loops, and
// the visibility tests and coordinate conversions everything else uses.
#pragma once

#include <cstdint>

extern short gCheckpointIndex;  // where the next respawn happens
extern short gPlayerControllable;
extern short gWrapXState;  // 0 off, 1 armed, 2 the camera jumped back this frame
// 0 none, 1 the view jumped up this frame, 2 jumped down, 3 at or below the
// loop's middle moving down, 4 at or above it moving up.
extern short gWrapYState;
extern double gViewJumpY;  // a one-frame vertical jump of the view and of every object
// Parallax divisors of the background layers; 1000 or more freezes the axis.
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
extern short gScrollAngle;  // -1 counts as 0
extern double gScrollStepX;  // the camera's movement this frame
extern double gScrollStepY;
extern double gScreenOffsetX;  // screen = world + offset
extern double gScreenOffsetY;
extern uint8_t gCameraSnap;  // 1: centre the view on the player at the next update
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

// One frame of scrolling, view, loops, checkpoints and ship movement.
void UpdateCameraAndPlayer();
void UpdateVerticalView();
void ClampCameraRight();
double GetBackLayerOriginX();

// The loops: the jump itself, and the shift that keeps every object in
// place relative to it.
void UpdateWrapScroll();
bool IsWrapShiftPending();
void ApplyWrapShift(double& x, double& y);
struct Actor;
void ApplyWrapShiftToActors(Actor* pool, short count);
void ApplyWrapShiftToAll();

// The slot of gCheckpointIndex, kept inside the checkpoints the map has.
short CurrentCheckpointSlot();

// Visibility tests. A point exactly on a limit is inside.
bool IsOffScreen(double x, double y, int margin);
bool IsOffScreenXY(double x, double y, int marginX, int marginY);
bool IsOutsideCameraWindow(double x, double y, int margin);
bool IsOutsideCameraWindowXY(double x, double y, int marginX, int marginY);
// A negative margin never culls.
bool IsOffView(double x, double y, int margin, uint8_t cameraWindow);
// Negative margins never cull unless forced.
bool IsOffViewXY(double x, double y, int marginX, int marginY, uint8_t cameraWindow, uint8_t force);

double ScreenToWorldX(double x);
double ScreenToWorldY(double y);
double WorldToScreenX(double x);
double WorldToScreenY(double y);
double ClampToScreenX(double x, double margin);
double ClampToScreenY(double y, double margin);
