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
