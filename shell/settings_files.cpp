#include "shell/settings_files.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "platform/kit.h"
#include "shell/power_on.h"
#include "shell/title_menu.h"

const char* const gOptionFileNames[kOptionFileCount] = {
    "Option/volumese.dat",     "Option/volumemusic.dat",  "Option/conf0.dat",
    "Option/conf1.dat",        "Option/conf2.dat",        "Option/conf3.dat",
    "Option/conf4.dat",        "Option/confKey0.dat",     "Option/confKey1.dat",
    "Option/confKey2.dat",     "Option/confKey3.dat",     "Option/confKey4.dat",
    "Option/confKey5.dat",     "Option/confKey6.dat",     "Option/confKey7.dat",
    "Option/confKey8.dat",     "Option/confKey9.dat",     "Option/confKey10.dat",
    "Option/score_easy.dat",   "Option/score_normal.dat", "Option/score_hard.dat",
    "Option/score_insane.dat", "Option/start0.dat",       "Option/start1.dat",
    "Option/start2.dat",       "Option/start3.dat",       "Option/savess.dat",
};

const char* const gDifficultyNames[4] = {"easy", "normal", "hard", "insane"};

short gStageProgress[4];
int gScreenshotCounter;

// Puts the values read from the files back to what the program starts
// with, before any file is read.
void ResetSettingsFilesAtPowerOn() {
  std::memset(&gStageProgress, 0, sizeof gStageProgress);
  gScreenshotCounter = 0;
}

namespace {

constexpr int kFileSoundEffectVolume = 0;
constexpr int kFileMusicVolume = 1;
constexpr int kFirstPadFile = 2;
constexpr int kFirstKeyFile = 7;
constexpr int kFirstScoreFile = 18;
constexpr int kFirstProgressFile = 22;
constexpr int kScreenshotCounterFile = 26;

constexpr int kPadFileCount = 4;
constexpr int kKeyFileCount = 10;

// The actions of conf0-conf3 and of confKey0-confKey9, in file order.
constexpr Action kPadFileActions[kPadFileCount] = {ActionShot, ActionChargeWeapon,
                                                   ActionWeaponChange, ActionScreenShot};
constexpr int kDefaultPadButtons[kPadFileCount] = {4, 5, 6, 8};
constexpr Action kKeyFileActions[kKeyFileCount] = {
    ActionLeft,         ActionRight,        ActionUp,          ActionDown,
    ActionShot,         ActionChargeWeapon, ActionWeaponChange, ActionScreenShot,
    ActionBackToTitle,  ActionPause};
// NUMPAD4, NUMPAD6, NUMPAD8, NUMPAD2, Z, X, C, P, R, Q.
constexpr int kDefaultKeys[kKeyFileCount] = {75, 77, 72, 80, 44, 45, 46, 25, 19, 16};

constexpr int kMaxStageProgress = 7;

bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The files hold one short number: only this much of each is read, so a
// huge file costs no time. Room for plenty of white space before it.
constexpr size_t kNumberFilePrefix = 4096;

// Skips leading white space and takes the longest decimal number there;
// whatever follows is ignored. Values beyond the int range saturate. A
// number that runs on past the prefix is not one; one that ends the file
// on its last byte is.
bool ReadNumberFile(const char* path, long long* value) {
  FILE* file = OpenRegularFileForReading(path);
  if (file == nullptr) return false;
  // One byte more tells a file that ends with the prefix from a longer one.
  char text[kNumberFilePrefix + 1];
  const size_t size = std::fread(text, 1, sizeof text, file);
  const bool wholeFile = size <= kNumberFilePrefix;
  std::fclose(file);
  size_t at = 0;
  while (at < size && IsSpace(static_cast<unsigned char>(text[at]))) at++;
  bool negative = false;
  if (at < size && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    at++;
  }
  bool anyDigit = false;
  long long magnitude = 0;
  while (at < size && text[at] >= '0' && text[at] <= '9') {
    anyDigit = true;
    if (magnitude <= static_cast<long long>(INT_MAX) + 1) magnitude = magnitude * 10 + (text[at] - '0');
    at++;
  }
  if (!anyDigit || (at == size && !wholeFile)) return false;
  long long number = negative ? -magnitude : magnitude;
  if (number > INT_MAX) number = INT_MAX;
  if (number < INT_MIN) number = INT_MIN;
  *value = number;
  return true;
}

long long Clamp(long long value, long long low, long long high) {
  return value < low ? low : (value > high ? high : value);
}

void ReadIntFile(const char* path, int* target) {
  long long value;
  if (ReadNumberFile(path, &value)) *target = static_cast<int>(value);
}

void ReadPercentFile(const char* path, short* target) {
  long long value;
  if (ReadNumberFile(path, &value)) *target = static_cast<short>(Clamp(value, 0, 100));
}

// A file's whole text: the number and CR LF.
constexpr size_t kNumberTextSize = 16;
size_t FormatNumberText(int value, char (&text)[kNumberTextSize]) {
  return static_cast<size_t>(std::snprintf(text, sizeof text, "%d\r\n", value));
}

// False on failure, with the reason; the old file then stays as it was.
bool WriteNumberFile(const char* path, int value, char* reason, size_t reasonSize) {
  char text[kNumberTextSize];
  const size_t length = FormatNumberText(value, text);
  return SaveWholeFile(path, text, length, SaveReplacing, reason, reasonSize);
}

void ReportWriteFailure(const char* path, const char* reason) {
  std::fprintf(stderr, "KORVANEX: cannot write \"%s\": %s\n", path, reason);
}

void WriteNumberFileOrReport(const char* path, int value) {
  char reason[128];
  if (!WriteNumberFile(path, value, reason, sizeof reason)) ReportWriteFailure(path, reason);
}

// A file that gives no number the counters can be indexed by (missing,
// empty, unreadable, out of range) leaves its action on the default.
void ReadAssignmentFile(const char* path, int limit, int fallback, int* target) {
  long long value;
  *target = ReadNumberFile(path, &value) && value >= 0 && value <= limit ? static_cast<int>(value) : fallback;
}

void SetDefaultAssignments() {
  for (int i = 0; i < kPadFileCount; i++) gPadButtonOfAction[kPadFileActions[i]] = kDefaultPadButtons[i];
  for (int i = 0; i < kKeyFileCount; i++) gKeyOfAction[kKeyFileActions[i]] = kDefaultKeys[i];
}

// The sixteen files the config page saves, as one set: the volumes, the
// pads and the keys, skipping the unused conf4 between pads and keys.
constexpr int kConfigSetSize = 2 + kPadFileCount + kKeyFileCount;
static_assert(kConfigSetSize <= kMaxFilesInSet);
static_assert(kFirstKeyFile == kFirstPadFile + kPadFileCount + 1);
const char* ConfigSetFileName(int i) { return gOptionFileNames[i < kFirstKeyFile - 1 ? i : i + 1]; }
// While a config save runs, the whole new set, for the next start to
// finish a save that was cut off.
constexpr const char* kConfigSetRecord = "Option/configset.pending";

// The names of the files the game writes in each folder, the temporaries
// of which the start-up clean-up may remove.
bool IsOwnOptionFile(const char* name) {
  if (std::strcmp(name, std::strrchr(kConfigSetRecord, '/') + 1) == 0) return true;
  for (int i = 0; i < kOptionFileCount; i++) {
    if (i == kFirstPadFile + kPadFileCount || i == kFirstKeyFile + kKeyFileCount) continue;  // conf4, confKey10
    if (std::strcmp(name, std::strrchr(gOptionFileNames[i], '/') + 1) == 0) return true;
  }
  return false;
}

// prefix, then minDigits to 10 digits, then suffix.
bool IsNumberedName(const char* name, const char* prefix, int minDigits, const char* suffix) {
  const size_t prefixLength = std::strlen(prefix);
  if (std::strncmp(name, prefix, prefixLength) != 0) return false;
  const char* at = name + prefixLength;
  int digits = 0;
  while (*at >= '0' && *at <= '9') {
    at++;
    digits++;
  }
  return digits >= minDigits && digits <= 10 && std::strcmp(at, suffix) == 0;
}

bool IsOwnScreenshot(const char* name) { return IsNumberedName(name, "SS", 4, ".bmp"); }

template <int kDifficulty>
bool IsOwnReplay(const char* name) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%s_", gDifficultyNames[kDifficulty]);
  return IsNumberedName(name, prefix, 9, ".rpy");
}

bool IsDifficulty(short difficulty) { return difficulty >= DifficultyEasy && difficulty <= DifficultyInsane; }

}  // namespace

void LoadConfigFiles() {
  ReadPercentFile(gOptionFileNames[kFileSoundEffectVolume], &gSoundEffectVolume);
  ReadPercentFile(gOptionFileNames[kFileMusicVolume], &gMusicVolume);
  for (int i = 0; i < kPadFileCount; i++) {
    ReadAssignmentFile(gOptionFileNames[kFirstPadFile + i], 15, kDefaultPadButtons[i],
                       &gPadButtonOfAction[kPadFileActions[i]]);
  }
  for (int i = 0; i < kKeyFileCount; i++) {
    ReadAssignmentFile(gOptionFileNames[kFirstKeyFile + i], 255, kDefaultKeys[i], &gKeyOfAction[kKeyFileActions[i]]);
  }
  if (gPadButtonOfAction[ActionShot] == gPadButtonOfAction[ActionChargeWeapon]) SetDefaultAssignments();
}

void SaveConfigFiles() {
  if (gPadButtonOfAction[ActionShot] == gPadButtonOfAction[ActionChargeWeapon]) return;
  int values[kConfigSetSize];
  values[0] = gSoundEffectVolume;
  values[1] = gMusicVolume;
  for (int i = 0; i < kPadFileCount; i++) values[2 + i] = gPadButtonOfAction[kPadFileActions[i]];
  for (int i = 0; i < kKeyFileCount; i++) values[2 + kPadFileCount + i] = gKeyOfAction[kKeyFileActions[i]];
  char texts[kConfigSetSize][kNumberTextSize];
  FileToSave files[kConfigSetSize];
  for (int i = 0; i < kConfigSetSize; i++) {
    const size_t length = FormatNumberText(values[i], texts[i]);
    files[i] = {ConfigSetFileName(i), texts[i], length};
  }
  // Saved as one set: a half-saved swap of two buttons would leave them
  // equal, and the next start would throw every assignment away.
  const char* failed = nullptr;
  char reason[128];
  if (!SaveWholeFileSet(kConfigSetRecord, files, kConfigSetSize, &failed, reason, sizeof reason)) {
    ReportWriteFailure(failed, reason);
  }
}

void LoadHighScores() {
  for (int d = 0; d < 4; d++) {
    ReadIntFile(gOptionFileNames[kFirstScoreFile + d], &gHighScores[d]);
    if (gHighScores[d] < 0) gHighScores[d] = 0;
  }
}

void SaveHighScore(short difficulty) {
  if (GetGameMode() != GameModeNormal || !IsDifficulty(difficulty)) return;
  WriteNumberFileOrReport(gOptionFileNames[kFirstScoreFile + difficulty], gHighScores[difficulty]);
}

void LoadStageProgress() {
  for (int d = 0; d < 4; d++) {
    gStageProgress[d] = 1;
    long long value;
    if (ReadNumberFile(gOptionFileNames[kFirstProgressFile + d], &value)) {
      gStageProgress[d] = static_cast<short>(Clamp(value, 1, kMaxStageProgress));
    }
  }
}

void SaveStageProgress(short difficulty, short value) {
  if (GetGameMode() != GameModeNormal || !IsDifficulty(difficulty)) return;
  if (value < 1 || value > kMaxStageProgress) return;
  // Progress never goes down.
  if (gStageProgress[difficulty] >= value) return;
  gStageProgress[difficulty] = value;
  WriteNumberFileOrReport(gOptionFileNames[kFirstProgressFile + difficulty], value);
}

void LoadScreenshotCounter() { ReadIntFile(gOptionFileNames[kScreenshotCounterFile], &gScreenshotCounter); }

void SaveScreenshotCounter() {
  WriteNumberFileOrReport(gOptionFileNames[kScreenshotCounterFile], gScreenshotCounter);
}

void RecoverFromKilledSaves() {
  const char* paths[kConfigSetSize];
  for (int i = 0; i < kConfigSetSize; i++) paths[i] = ConfigSetFileName(i);
  const char* failed = nullptr;
  char reason[128];
  switch (FinishFileSet(kConfigSetRecord, paths, kConfigSetSize, &failed, reason, sizeof reason)) {
    case FileSetNotFinished:
      ReportWriteFailure(failed, reason);
      break;
    case FileSetRecordDiscarded:
      std::fprintf(stderr, "KORVANEX: \"%s\" was damaged and is removed; the settings stay as they were\n",
                   kConfigSetRecord);
      break;
    case FileSetNoRecord:
    case FileSetFinished:
      break;
  }
  // Without the guard another copy may be saving right now: its
  // temporaries are not leftovers.
  if (!HoldsSingleInstanceGuard()) return;
  RemoveLeftoverTemporaryFiles("Option", IsOwnOptionFile);
  RemoveLeftoverTemporaryFiles("ScreenShots", IsOwnScreenshot);
  bool (*const replayNames[4])(const char*) = {IsOwnReplay<0>, IsOwnReplay<1>, IsOwnReplay<2>, IsOwnReplay<3>};
  for (int d = 0; d < 4; d++) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "replay/%s", gDifficultyNames[d]);
    RemoveLeftoverTemporaryFiles(folder, replayNames[d]);
  }
}

void TakeScreenshotOnRequest() {
  if (IsConfigPageOpen()) return;
  if (GetButtonCounter(static_cast<unsigned>(gPadButtonOfAction[ActionScreenShot])) != 1) return;
  if (gScreenshotCounter < 0) return;
  char name[40];
  std::snprintf(name, sizeof name, "ScreenShots/SS%04d.bmp", gScreenshotCounter);
  // A screenshot never replaces a file: the numbers already taken (by an
  // older run whose counter was lost) are skipped.
  while (PathIsTaken(name) && gScreenshotCounter < INT_MAX) {
    gScreenshotCounter++;
    std::snprintf(name, sizeof name, "ScreenShots/SS%04d.bmp", gScreenshotCounter);
  }
  // The numbers are used up at the top of the int range: screenshots stop.
  gScreenshotCounter = gScreenshotCounter == INT_MAX ? -1 : gScreenshotCounter + 1;
  // A failed write (no ScreenShots folder, the name taken) is reported by the kit.
  SaveDrawScreen(0, 0, 640, 480, name, 0, 80, 1, -1);
  // Saved at once, so a run that ends abnormally never reuses these numbers.
  SaveScreenshotCounter();
}
