// Replay recording and playback, replay files and the replay list.
#pragma once

#include <cstdint>

// The replay stream of the current game, being recorded or loaded for
// playback; gReplayPosition is its next byte. Its layout (no header, no
// version, no seed), in the order the game runs:
//  - each stage entered through the weapon select opens with 4 bytes, the
//    choices as signed bytes: main weapon, primary sub weapon, secondary
//    sub weapon, charge weapon;
//  - then one byte for every stage frame that began unpaused: bit n is set
//    while action n (left, up, right, down, shot, charge weapon, weapon
//    change) was held, bit 7 is clear;
//  - after the last stage played the buffer keeps what it held before.
// The buffer is read and written only here; the scenes use the steps below.
constexpr int kReplayBufferSize = 512000;
extern uint8_t gReplayBuffer[kReplayBufferSize];
extern int gReplayPosition;

// The four weapon choices that open a stage's part of the stream.
struct ReplayWeaponChoices {
  int8_t mainWeapon;
  int8_t subWeapon1;
  int8_t subWeapon2;
  int8_t chargeWeapon;
};

// Takes the choices at the position and steps past them; false (and the
// position stays) when they run past the buffer or out of the weapons'
// ranges.
bool ReadReplayWeaponChoices(ReplayWeaponChoices* choices);
// Puts the choices at the position and steps past them; a recording that
// has filled the buffer keeps what it has.
void WriteReplayWeaponChoices(const ReplayWeaponChoices& choices);
// The byte of this frame; past either end of the buffer, no input at all.
uint8_t ReadReplayFrameByte();
// Puts this frame's byte at the position; past the end the recording stops.
void WriteReplayFrameByte(uint8_t byte);
// Steps past the byte of a stage frame that began unpaused.
void AdvanceReplayFrame();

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

// Reads a whole replay file into the buffer. A missing or short file, or
// one whose first weapon choices are out of range, is refused (false, with
// a message on stderr).
bool LoadReplayFile(const char* path);
// Writes the buffer as replay/<difficulty>/<difficulty>_<score>.rpy (the
// score in at least nine digits); false (reported on stderr) when the file
// cannot be written.
bool SaveReplayFile();
// True for a name (without its folder) that SaveReplayFile gives a replay
// of this difficulty (0-3).
bool IsSavedReplayName(const char* name, int difficulty);
// Writes the whole buffer to path, replacing the file; false (reported on
// stderr) when it cannot be written.
bool SaveReplayFileAs(const char* path);
// Starts the demonstration replay; false (the title stays) when it
// cannot be loaded.
bool StartDemonstration();

// Ends a replay whose stream ran out: to the end scene, with the
// demonstration's difficulty given back.
void EndReplayPlayback();

void UpdateReplayPlaybackControl();
