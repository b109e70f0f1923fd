/*
 * Owns the replay stream buffer with its position, and the sorted list of replay files for one
 * difficulty. Each playing frame, the input reader reads or writes one byte at the position, and
 * AdvanceReplayFrame steps past it. Weapon choices are read or written four bytes at a time at
 * stage entry. Files are whole-buffer images: LoadReplayFile fills the buffer and checks its
 * opening choices, and SaveReplayFile writes the buffer back under a difficulty-and-score name.
 * The file list is a doubly linked list of heap nodes that ScanReplayFiles builds and
 * ClearReplayFileList frees.
 */
#include "shell/replay.h"

#include <dirent.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/game_state.h"
#include "core/input.h"
#include "platform/kit.h"
#include "shell/input_read.h"
#include "shell/lifetimes.h"
#include "shell/power_on.h"
#include "shell/settings_files.h"
#include "shell/title_menu.h"

uint8_t gReplayBuffer[kReplayBufferSize];
// Incremented without a bound check; each read and write step checks it against kReplayBufferSize
// instead.
int gReplayPosition;
ReplayFileList gReplayFileList;
int gReplayFileCount;

// Frees the replay list and empties the buffer, as the program starts.
void ResetReplayAtPowerOn() {
  ClearReplayFileList();
  gReplayFileCount = 0;
  std::memset(&gReplayBuffer, 0, sizeof gReplayBuffer);
  gReplayPosition = 0;
}

// A new game records (or plays) from the start; the title's file list goes.
void ResetReplayAtNewGame() {
  ClearReplayFileList();
  gReplayPosition = 0;
}

namespace {

// ScanReplayFiles keeps at most this many names: the smallest in byte order.
constexpr int kMaxReplayFiles = 1000;
constexpr int kMinReplayNameLength = 4;
// 28 characters plus the terminator fit in name[100], as the static_assert in ScanReplayFiles
// checks.
constexpr int kMaxReplayNameLength = 28;
constexpr const char* kDemonstrationPath = "data/mihon.rpy";

void DestroyReplayFileListAtExit() { DestroyReplayFileList(); }

// Runs during namespace-scope initialisation, so the list is empty before main, and atexit frees
// its nodes on a normal exit.
int ConstructReplayFileListAtStartUp() {
  InitReplayFileList();
  std::atexit(DestroyReplayFileListAtExit);
  return 0;
}

[[maybe_unused]] const int gReplayFileListConstructed = ConstructReplayFileListAtStartUp();

// Only 0-3 index the table; any other value falls back to entry 1 ("normal"), for both the folder
// scanned and the folder saved to.
const char* DifficultyName(short difficulty) {
  return gDifficultyNames[(difficulty >= 0 && difficulty < 4) ? difficulty : 1];
}

// Folds ASCII A-Z to lower case before comparing, so "X.RPY" passes. The caller passes the length
// it already measured.
bool EndsWithReplayExtension(const char* name, size_t length) {
  if (length < 4) return false;
  static const char kExtension[] = ".rpy";
  for (int i = 0; i < 4; i++) {
    char c = name[length - 4 + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    if (c != kExtension[i]) return false;
  }
  return true;
}

// Uses d_type where the platform has it. An unknown type or a symbolic link falls through to stat
// on the joined path, which follows links, so a link to a folder counts as a folder. A failed stat
// counts as not a folder.
bool IsFolder(const char* folder, const dirent* entry) {
#ifdef DT_DIR
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK) return false;
#endif
  char path[512];
  std::snprintf(path, sizeof path, "%s/%s", folder, entry->d_name);
  struct stat info;
  return stat(path, &info) == 0 && S_ISDIR(info.st_mode);
}

// Links a new node into the list so that the names stay in byte order.
void InsertReplayFileNodeSorted(ReplayFileNode* node) {
  // Walks back from the tail past names that compare greater, so after is the last node not
  // greater, and equal names land after existing ones. Names that arrive already sorted cost one
  // step each.
  ReplayFileNode* after = gReplayFileList.tail;
  while (after != nullptr && std::strcmp(after->name, node->name) > 0) after = after->prev;
  node->prev = after;
  node->next = after != nullptr ? after->next : gReplayFileList.head;
  if (node->next != nullptr) {
    node->next->prev = node;
  } else {
    gReplayFileList.tail = node;
  }
  if (after != nullptr) {
    after->next = node;
  } else {
    gReplayFileList.head = node;
  }
}

// Drops the greatest name; ScanReplayFiles uses it to get back to the cap after inserting a
// smaller name.
void RemoveReplayFileTail() {
  ReplayFileNode* node = gReplayFileList.tail;
  if (node == nullptr) return;
  gReplayFileList.tail = node->prev;
  if (node->prev != nullptr) {
    node->prev->next = nullptr;
  } else {
    gReplayFileList.head = nullptr;
  }
  delete node;
}

}  // namespace

// Only nulls the ends and frees nothing, so it belongs before any node is linked.
void InitReplayFileList() {
  gReplayFileList.head = nullptr;
  gReplayFileList.tail = nullptr;
}

void DestroyReplayFileList() { ClearReplayFileList(); }

// Saves next before each delete; an empty list just gets its ends nulled.
void ClearReplayFileList() {
  ReplayFileNode* node = gReplayFileList.head;
  while (node != nullptr) {
    ReplayFileNode* next = node->next;
    delete node;
    node = next;
  }
  gReplayFileList.head = nullptr;
  gReplayFileList.tail = nullptr;
}

// Zeroes the whole name buffer, so a shorter copy into it stays terminated.
void ClearReplayFileNode(ReplayFileNode* node) {
  node->prev = nullptr;
  node->next = nullptr;
  std::memset(node->name, 0, sizeof node->name);
  node->index = 0;
}

// Appends at the tail without sorting or renumbering; the caller supplies the index.
void AppendReplayFileNode(ReplayFileNode* node) {
  node->next = nullptr;
  node->prev = gReplayFileList.tail;
  if (gReplayFileList.tail != nullptr) {
    gReplayFileList.tail->next = node;
  } else {
    gReplayFileList.head = node;
  }
  gReplayFileList.tail = node;
}

// A failed allocation drops the name without a message. Names longer than 99 characters are
// truncated by snprintf.
void AddReplayFileName(const char* name, int index) {
  ReplayFileNode* node = new (std::nothrow) ReplayFileNode;
  if (node == nullptr) return;
  ClearReplayFileNode(node);
  std::snprintf(node->name, sizeof node->name, "%s", name);
  node->index = index;
  AppendReplayFileNode(node);
}

// Clears the list first, so a missing folder leaves it empty and returns 0. An entry is kept only
// if it has 4-28 characters, ends in .rpy and is not a folder.
int ScanReplayFiles(short difficulty) {
  ClearReplayFileList();
  char folder[64];
  std::snprintf(folder, sizeof folder, "replay/%s", DifficultyName(difficulty));
  DIR* dir = opendir(folder);
  if (dir == nullptr) return 0;
  // The listing order of a folder is the file system's own; the names are
  // sorted so that the list reads the same everywhere, and the 1000 kept
  // are the first 1000 by name.
  int count = 0;
  for (const dirent* entry = readdir(dir); entry != nullptr; entry = readdir(dir)) {
    const size_t length = std::strlen(entry->d_name);
    if (length < kMinReplayNameLength || length > kMaxReplayNameLength) continue;
    if (!EndsWithReplayExtension(entry->d_name, length)) continue;
    if (IsFolder(folder, entry)) continue;
    // At the cap the tail is the greatest kept name, so a name not below it would be evicted at
    // once and no node is made. With the cap reached and "z.rpy" at the tail, "zz.rpy" is skipped,
    // while "b.rpy" goes in and the tail is dropped.
    if (count == kMaxReplayFiles && std::strcmp(entry->d_name, gReplayFileList.tail->name) >= 0) continue;
    ReplayFileNode* node = new (std::nothrow) ReplayFileNode;
    // Out of memory ends the scan early, keeping what was listed so far.
    if (node == nullptr) break;
    ClearReplayFileNode(node);
    static_assert(kMaxReplayNameLength < sizeof node->name);
    // Copies the terminator too.
    std::memcpy(node->name, entry->d_name, length + 1);
    InsertReplayFileNodeSorted(node);
    if (count == kMaxReplayFiles) {
      RemoveReplayFileTail();
    } else {
      count++;
    }
  }
  closedir(dir);
  int index = 0;
  // Indices are given only after the scan, 0 upwards in sorted order, since insertions shift
  // positions.
  for (ReplayFileNode* node = gReplayFileList.head; node != nullptr; node = node->next) node->index = index++;
  return count;
}

// Compares stored indices rather than counting steps. After ScanReplayFiles these equal list
// positions, but AddReplayFileName keeps whatever index it is given.
const ReplayFileNode* FindReplayFileNode(int index) {
  for (const ReplayFileNode* node = gReplayFileList.head; node != nullptr; node = node->next) {
    if (node->index == index) return node;
  }
  return nullptr;
}

namespace {

// True when the four weapon-choice bytes at pos lie inside the buffer and
// inside the weapon ranges.
bool AreReplayChoicesValid(int pos) {
  // Rejects any start whose four bytes would cross the end: with 512000 bytes the last accepted
  // position is 511996.
  if (pos < 0 || pos > kReplayBufferSize - 4) return false;
  const int8_t mainWeapon = static_cast<int8_t>(gReplayBuffer[pos]);
  const int8_t subWeapon1 = static_cast<int8_t>(gReplayBuffer[pos + 1]);
  const int8_t subWeapon2 = static_cast<int8_t>(gReplayBuffer[pos + 2]);
  const int8_t chargeWeapon = static_cast<int8_t>(gReplayBuffer[pos + 3]);
  // Bytes are read as signed, so 0x80-0xFF come out negative and fail the ranges: main 0-3, each
  // sub weapon 0-5, charge 0-2.
  return mainWeapon >= 0 && mainWeapon <= 3 && subWeapon1 >= 0 && subWeapon1 <= 5 && subWeapon2 >= 0 &&
         subWeapon2 <= 5 && chargeWeapon >= 0 && chargeWeapon <= 2;
}

}  // namespace

bool ReadReplayWeaponChoices(ReplayWeaponChoices* choices) {
  if (!AreReplayChoicesValid(gReplayPosition)) return false;
  const uint8_t* at = gReplayBuffer + gReplayPosition;
  choices->mainWeapon = static_cast<int8_t>(at[0]);
  choices->subWeapon1 = static_cast<int8_t>(at[1]);
  choices->subWeapon2 = static_cast<int8_t>(at[2]);
  choices->chargeWeapon = static_cast<int8_t>(at[3]);
  gReplayPosition += 4;
  return true;
}

void WriteReplayWeaponChoices(const ReplayWeaponChoices& choices) {
  if (gReplayPosition >= 0 && gReplayPosition <= kReplayBufferSize - 4) {
    uint8_t* at = gReplayBuffer + gReplayPosition;
    at[0] = static_cast<uint8_t>(choices.mainWeapon);
    at[1] = static_cast<uint8_t>(choices.subWeapon1);
    at[2] = static_cast<uint8_t>(choices.subWeapon2);
    at[3] = static_cast<uint8_t>(choices.chargeWeapon);
  }
  // The position advances even when nothing was written, so a recording past the end keeps
  // counting, and reads there give no input.
  gReplayPosition += 4;
}

uint8_t ReadReplayFrameByte() {
  // A 0 byte means no action held.
  return gReplayPosition >= 0 && gReplayPosition < kReplayBufferSize ? gReplayBuffer[gReplayPosition] : 0;
}

void WriteReplayFrameByte(uint8_t byte) {
  if (gReplayPosition < 0 || gReplayPosition >= kReplayBufferSize) return;
  gReplayBuffer[gReplayPosition] = byte;
}

// The bound checks live in the read and write steps, not here.
void AdvanceReplayFrame() { gReplayPosition += 1; }

bool LoadReplayFile(const char* path) {
  // What the file does not cover reads as '0', as it always has.
  std::memset(gReplayBuffer, '0', sizeof gReplayBuffer);
  char reason[128];
  std::FILE* file = OpenRegularFileForReading(path, reason, sizeof reason);
  if (file == nullptr) {
    std::fprintf(stderr, "replay %s: cannot be opened (%s); not played\n", path, reason);
    return false;
  }
  // Reads at most the buffer's size, so a longer file loads only its first 512000 bytes. A refused
  // short file has already overwritten the start of the buffer.
  const size_t got = std::fread(gReplayBuffer, 1, sizeof gReplayBuffer, file);
  std::fclose(file);
  if (got < sizeof gReplayBuffer) {
    std::fprintf(stderr, "replay %s: %zu of %d bytes; not played\n", path, got, kReplayBufferSize);
    return false;
  }
  // Only the first stage's choices are checked here; ReadReplayWeaponChoices checks later stages'
  // choices as it reaches them.
  if (!AreReplayChoicesValid(0)) {
    std::fprintf(stderr, "replay %s: its weapon choices are out of range; not played\n", path);
    return false;
  }
  return true;
}

namespace {

// The name a game's replay is saved under: the difficulty and the score.
constexpr const char* kReplayNameFormat = "%s_%09d.rpy";

}  // namespace

// Parses the digits, re-forms the name and compares, so signs, extra text or a different count of
// leading zeros all fail. For difficulty 2, "hard_000012345.rpy" parses as 12345 and re-forms
// identically, so it passes. "hard_12345.rpy" re-forms as the padded name, so it fails.
bool IsSavedReplayName(const char* name, int difficulty) {
  if (name == nullptr || difficulty < 0 || difficulty > 3) return false;
  // The name SaveReplayFile would give the score in it, and no other spelling.
  const size_t prefixLength = std::strlen(gDifficultyNames[difficulty]) + 1;
  if (std::strncmp(name, gDifficultyNames[difficulty], prefixLength - 1) != 0 || name[prefixLength - 1] != '_') {
    return false;
  }
  long long score = 0;
  // The loop stops once the score passes INT_MAX, so a long digit run cannot overflow; the check
  // after the loop rejects it.
  for (const char* at = name + prefixLength; *at >= '0' && *at <= '9' && score <= INT_MAX; at++) {
    score = score * 10 + (*at - '0');
  }
  if (score > INT_MAX) return false;
  char saved[64];
  std::snprintf(saved, sizeof saved, kReplayNameFormat, gDifficultyNames[difficulty], static_cast<int>(score));
  return std::strcmp(name, saved) == 0;
}

bool SaveReplayFile() {
  char path[128];
  // The folder is written first, and the file name is appended at the returned length. A
  // difficulty outside 0-3 uses the fallback name in both parts.
  const int length = std::snprintf(path, sizeof path, "replay/%s/", DifficultyName(gDifficulty));
  std::snprintf(path + length, sizeof path - static_cast<size_t>(length), kReplayNameFormat,
                DifficultyName(gDifficulty), gScore);
  return SaveReplayFileAs(path);
}

bool SaveReplayFileAs(const char* path) {
  char reason[128];
  if (!SaveWholeFile(path, gReplayBuffer, sizeof gReplayBuffer, SaveReplacing, reason, sizeof reason)) {
    std::fprintf(stderr, "replay %s: cannot be written (%s)\n", path, reason);
    return false;
  }
  return true;
}

// Loads before touching any state, so a failed load leaves the difficulty and the demo flag as
// they were. StartGame resets the position to 0 through ResetReplayAtNewGame, so playback begins
// at the first choices.
bool StartDemonstration() {
  if (!LoadReplayFile(kDemonstrationPath)) return false;
  gSavedDifficulty = gDifficulty;
  gDifficulty = DifficultyHard;
  gDemoActive = 1;
  StartGame();
  return true;
}

void EndReplayPlayback() {
  gFastForward = 0;
  gFrameSkipCounter = 0;
  if (gDemoActive) gDifficulty = gSavedDifficulty;
  gSceneFrame = 0;
  gSceneState = SceneGameEnd;
}

// Runs each frame but acts only in replay mode. For example, shot in the demonstration gives 1 and
// fails the first test. It is not 0 either, so it requests the title, the same as charge does.
void UpdateReplayPlaybackControl() {
  if (GetGameMode() != GameModeReplay) return;
  // The stream is used up: the next frame would have no byte to read.
  if (gReplayPosition >= kReplayBufferSize) {
    EndReplayPlayback();
    return;
  }
  const int buttons = ReadLivePlaybackButtons();
  if (buttons == 1 && !gDemoActive) {
    gFastForward = 1;
  } else if (buttons == 0) {
    gFastForward = 0;
    gFrameSkipCounter = 0;
  } else {
    gFastForward = 0;
    gFrameSkipCounter = 0;
    gBackToTitleRequest = 1;
    if (gDemoActive) gDifficulty = gSavedDifficulty;
  }
}
