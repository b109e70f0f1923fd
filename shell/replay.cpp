#include "shell/replay.h"

uint8_t gReplayBuffer[kReplayBufferSize];
int gReplayPosition;

void ClearReplayFileList() {}
void UpdateReplayPlaybackControl() {}
