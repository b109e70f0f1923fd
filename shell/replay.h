// Replay recording and playback, replay files and the replay list.
#pragma once

#include <cstdint>

constexpr int kReplayBufferSize = 512000;
extern uint8_t gReplayBuffer[kReplayBufferSize];
extern int gReplayPosition;

void ClearReplayFileList();
void UpdateReplayPlaybackControl();
