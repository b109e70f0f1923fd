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

void UpdateCameraAndPlayer();
void RestartAtCheckpoint();
void UpdateDeathTimer();
