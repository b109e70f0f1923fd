// Replay recording and playback, replay files and the replay list.
#pragma once

#include <cstdint>

constexpr int kReplayBufferSize = 512000;
extern uint8_t gReplayBuffer[kReplayBufferSize];
extern int gReplayPosition;

// One replay file of the list (the name without its folder).
struct ReplayFileNode {
  ReplayFileNode* prev;
  ReplayFileNode* next;
  char name[100];
  int index;
};

struct ReplayFileList {
  ReplayFileNode* head;
  ReplayFileNode* tail;
};

extern ReplayFileList gReplayFileList;
extern int gReplayFileCount;

// The list lives from before the frame loop to the program's exit.
void InitReplayFileList();
void DestroyReplayFileList();
void ClearReplayFileList();
void ClearReplayFileNode(ReplayFileNode* node);
void AppendReplayFileNode(ReplayFileNode* node);
void AddReplayFileName(const char* name, int index);
// Rebuilds the list from replay/<difficulty>/: names sorted, 4 to 28
// characters, at most 1000; returns the count.
int ScanReplayFiles(short difficulty);
// The node at a list position, or null.
const ReplayFileNode* FindReplayFileNode(int index);

// True when the four weapon-choice bytes at pos lie inside the buffer and
// inside the weapon ranges.
bool AreReplayChoicesValid(int pos);
// Reads a whole replay file into the buffer. A missing or short file, or
// one whose first weapon choices are out of range, is refused (false, with
// a message on stderr).
bool LoadReplayFile(const char* path);
// Writes the buffer as replay/<difficulty>/<difficulty>_<score>.rpy;
// false (reported on stderr) when the file cannot be written.
bool SaveReplayFile();
// Starts the demonstration replay; false (the title stays) when it
// cannot be loaded.
bool StartDemonstration();

// Ends a replay whose stream ran out: to the end scene, with the
// demonstration's difficulty given back.
void EndReplayPlayback();

void UpdateReplayPlaybackControl();
