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

void UpdateCameraAndPlayer() {}
void RestartAtCheckpoint() {}

// Until respawning exists the timer just runs; 80 is where it would respawn.
void UpdateDeathTimer() {
  if (gDeathTimer > 0 && gDeathTimer < 80) gDeathTimer = static_cast<short>(gDeathTimer + 1);
}
