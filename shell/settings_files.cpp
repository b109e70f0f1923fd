#include "shell/settings_files.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "platform/kit.h"
#include "shell/power_on.h"
#include "shell/replay.h"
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
// One byte more tells a file that ends with the prefix from a longer one.
using NumberText = char[kNumberFilePrefix + 1];

// Skips leading white space and takes the longest decimal number there;
// whatever follows is ignored. Values beyond the int range saturate. A
// number that runs on past the prefix is not one; one that ends the text
// on its last byte is.
bool ParseNumberText(const char* text, size_t size, long long* value) {
  const bool wholeText = size <= kNumberFilePrefix;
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
  if (!anyDigit || (at == size && !wholeText)) return false;
  long long number = negative ? -magnitude : magnitude;
  if (number > INT_MAX) number = INT_MAX;
  if (number < INT_MIN) number = INT_MIN;
  *value = number;
  return true;
}

long long Clamp(long long value, long long low, long long high) {
  return value < low ? low : (value > high ? high : value);
}

// The sixteen files the config page saves, as one set: the volumes, the
// pads and the keys, skipping the unused conf4 between pads and keys.
constexpr int kConfigSetSize = 2 + kPadFileCount + kKeyFileCount;
static_assert(kConfigSetSize <= kMaxFilesInSet);
static_assert(kFirstKeyFile == kFirstPadFile + kPadFileCount + 1);
const char* ConfigSetFileName(int i) { return gOptionFileNames[i < kFirstKeyFile - 1 ? i : i + 1]; }
// The place of an Option/ file in the set, or -1.
int ConfigSetIndexOf(int file) {
  if (file < 0 || file >= kFirstKeyFile + kKeyFileCount || file == kFirstPadFile + kPadFileCount) return -1;
  return file < kFirstKeyFile ? file : file - 1;
}
// While a config save runs, the whole new set, for the next start to
// finish a save that was cut off.
constexpr const char* kConfigSetRecord = "Option/configset.pending";

// The set a record holds when its files could not be put in place (or
// were not, without the single-instance guard): what the player chose
// last, read instead of the files until a save puts a set in place.
bool gConfigSetHeld = false;
HeldFile gHeldConfigSet[kConfigSetSize];

// A file that is there but could not be read (a disk error, say) may hold
// what the player chose: the session plays its default and never writes
// over it, so the next start reads it again.
struct UnreadFile {
  bool unread;
  char reason[160];
};
UnreadFile gUnreadOptionFiles[kOptionFileCount];
// The same for the record of a cut-off settings save: it may hold the last
// save, so no settings save replaces it in this session.
UnreadFile gUnreadConfigSetRecord;

// The first bytes of an Option/ file, from the held set when it is held;
// false when there is no such file or it cannot be read (said in a line).
bool ReadNumberText(int file, NumberText& text, size_t* size) {
  const int inSet = ConfigSetIndexOf(file);
  if (gConfigSetHeld && inSet >= 0) {
    const HeldFile& held = gHeldConfigSet[inSet];
    *size = held.size < sizeof text ? held.size : sizeof text;
    std::memcpy(text, held.bytes, *size);
    return true;
  }
  UnreadFile& unread = gUnreadOptionFiles[file];
  const FileStartRead read =
      ReadFileStart(gOptionFileNames[file], text, sizeof text, size, unread.reason, sizeof unread.reason);
  unread.unread = read == FileIsUnreadable;
  if (unread.unread) {
    std::fprintf(stderr, "KORVANEX: cannot read \"%s\": %s; its default is used, and the file is kept as it is "
                 "for the next start\n", gOptionFileNames[file], unread.reason);
  }
  return read == FileWasRead;
}

bool ReadNumberFile(int file, long long* value) {
  NumberText text;
  size_t size = 0;
  return ReadNumberText(file, text, &size) && ParseNumberText(text, size, value);
}

// The line of a save refused because what it would write over could not
// be read at start.
void ReportRefusedAsUnread(const char* saving, const char* path, const char* reason, const char* outcome) {
  std::fprintf(stderr, "KORVANEX: not saving %s\"%s\": %s, so it could not be read at start%s\n", saving, path,
               reason, outcome);
}

// True, with a line, when the file could not be read in this session: a
// save then must not write over it.
bool RefusedAsUnread(int file) {
  const UnreadFile& unread = gUnreadOptionFiles[file];
  if (!unread.unread) return false;
  ReportRefusedAsUnread("", gOptionFileNames[file], unread.reason, "; it is kept as it is for the next start");
  return true;
}

// True, with a line, when a record or a file of the settings set could not
// be read in this session: it may hold the player's last choice, which the
// next start tries again.
bool SettingsSaveRefusedAsUnread() {
  if (gUnreadConfigSetRecord.unread) {
    ReportRefusedAsUnread("the settings: ", kConfigSetRecord, gUnreadConfigSetRecord.reason,
                          ", and it may hold the last save; it is kept for the next start to try again");
    return true;
  }
  for (int i = 0; i < kOptionFileCount; i++) {
    if (ConfigSetIndexOf(i) < 0 || !gUnreadOptionFiles[i].unread) continue;
    ReportRefusedAsUnread("the settings: ", gOptionFileNames[i], gUnreadOptionFiles[i].reason,
                          "; the settings files are kept as they are for the next start");
    return true;
  }
  return false;
}

void ReadIntFile(int file, int* target) {
  long long value;
  if (ReadNumberFile(file, &value)) *target = static_cast<int>(value);
}

void ReadPercentFile(int file, short* target) {
  long long value;
  if (ReadNumberFile(file, &value)) *target = static_cast<short>(Clamp(value, 0, 100));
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

void WriteNumberFileOrReport(int file, int value) {
  if (RefusedAsUnread(file)) return;
  const char* path = gOptionFileNames[file];
  char reason[128];
  if (!WriteNumberFile(path, value, reason, sizeof reason)) ReportWriteFailure(path, reason);
}

// A file that gives no number the counters can be indexed by (missing,
// empty, unreadable, out of range) leaves its action on the default.
void ReadAssignmentFile(int file, int limit, int fallback, int* target) {
  long long value;
  *target = ReadNumberFile(file, &value) && value >= 0 && value <= limit ? static_cast<int>(value) : fallback;
}

void SetDefaultAssignments() {
  for (int i = 0; i < kPadFileCount; i++) gPadButtonOfAction[kPadFileActions[i]] = kDefaultPadButtons[i];
  for (int i = 0; i < kKeyFileCount; i++) gKeyOfAction[kKeyFileActions[i]] = kDefaultKeys[i];
}

// The names of the files the game writes in each folder, the temporaries
// of which the start-up clean-up may remove.
bool IsOwnOptionFile(const char* name, int) {
  if (std::strcmp(name, std::strrchr(kConfigSetRecord, '/') + 1) == 0) return true;
  for (int i = 0; i < kOptionFileCount; i++) {
    if (i == kFirstPadFile + kPadFileCount || i == kFirstKeyFile + kKeyFileCount) continue;  // conf4, confKey10
    if (std::strcmp(name, std::strrchr(gOptionFileNames[i], '/') + 1) == 0) return true;
  }
  return false;
}

// SS, then 4 to 10 digits, then .bmp.
bool IsOwnScreenshot(const char* name, int) {
  if (std::strncmp(name, "SS", 2) != 0) return false;
  const char* at = name + 2;
  int digits = 0;
  while (*at >= '0' && *at <= '9') {
    at++;
    digits++;
  }
  return digits >= 4 && digits <= 10 && std::strcmp(at, ".bmp") == 0;
}

bool IsDifficulty(short difficulty) { return difficulty >= DifficultyEasy && difficulty <= DifficultyInsane; }

// The folders a start could not make, for its one line.
struct FolderFailures {
  char text[640];
  size_t length;
};

// Makes a folder the game saves in, unless one is there; false when none
// is, with the folder and why added to failures.
bool MakeOwnFolder(const char* folder, FolderFailures& failures) {
  char reason[96];
  if (MakeFolder(folder, reason, sizeof reason)) return true;
  if (failures.length < sizeof failures.text) {
    const int wrote = std::snprintf(failures.text + failures.length, sizeof failures.text - failures.length,
                                    "%s\"%s\" (%s)", failures.length == 0 ? "" : ", ", folder, reason);
    if (wrote > 0) failures.length += static_cast<size_t>(wrote);
  }
  return false;
}

// What a start found at the record's name and did with it, in one line.
void ReportRecovery(FileSetRecovery recovery, bool guarded, const char* failed, const char* reason) {
  const char* const record = kConfigSetRecord;
  switch (recovery) {
    case FileSetNoRecord:
    case FileSetFinished:
      break;
    case FileSetHeld:
      if (guarded) {
        std::fprintf(stderr,
                     "KORVANEX: cannot finish the last settings save (\"%s\": %s); playing with the settings in "
                     "\"%s\", the next start tries again\n",
                     failed, reason, record);
      } else {
        std::fprintf(stderr,
                     "KORVANEX: not guarding against a second copy, the last settings save is not finished; "
                     "playing with the settings in \"%s\"\n",
                     record);
      }
      break;
    case FileSetRecordUnread:
      std::fprintf(stderr,
                   "KORVANEX: cannot read \"%s\": %s; the settings files are read as they are, it is kept for "
                   "the next start, and the settings are not saved until then\n",
                   record, reason);
      break;
    case FileSetRecordRemoved:
      std::fprintf(stderr, "KORVANEX: removed \"%s\", which %s; the settings files are read as they are\n", record,
                   reason);
      break;
    case FileSetRecordLeft:
      std::fprintf(stderr, "KORVANEX: \"%s\" %s%s; the settings files are read as they are\n", record, reason,
                   guarded ? "" : ", left for a start that guards against a second copy");
      break;
    case FileSetRecordInTheWay:
      std::fprintf(stderr,
                   "KORVANEX: \"%s\" is a folder with something in it; the settings cannot be saved until it is "
                   "moved away\n",
                   record);
      break;
  }
}

}  // namespace

// Puts the values read from the files back to what the program starts
// with, before any file is read.
void ResetSettingsFilesAtPowerOn() {
  std::memset(&gStageProgress, 0, sizeof gStageProgress);
  gScreenshotCounter = 0;
  gConfigSetHeld = false;
  std::memset(&gUnreadOptionFiles, 0, sizeof gUnreadOptionFiles);
  gUnreadConfigSetRecord = {};
}

void LoadConfigFiles() {
  ReadPercentFile(kFileSoundEffectVolume, &gSoundEffectVolume);
  ReadPercentFile(kFileMusicVolume, &gMusicVolume);
  for (int i = 0; i < kPadFileCount; i++) {
    ReadAssignmentFile(kFirstPadFile + i, 15, kDefaultPadButtons[i], &gPadButtonOfAction[kPadFileActions[i]]);
  }
  for (int i = 0; i < kKeyFileCount; i++) {
    ReadAssignmentFile(kFirstKeyFile + i, 255, kDefaultKeys[i], &gKeyOfAction[kKeyFileActions[i]]);
  }
  if (gPadButtonOfAction[ActionShot] == gPadButtonOfAction[ActionChargeWeapon]) SetDefaultAssignments();
}

void SaveConfigFiles() {
  if (gPadButtonOfAction[ActionShot] == gPadButtonOfAction[ActionChargeWeapon]) return;
  if (SettingsSaveRefusedAsUnread()) return;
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
  char reason[160];
  const FileSetSave saved = SaveWholeFileSet(kConfigSetRecord, files, kConfigSetSize, &failed, reason, sizeof reason);
  switch (saved) {
    case FileSetSaved:
      gConfigSetHeld = false;
      break;
    case FileSetNotSaved:
      // No record of this save took its name: what was held (or is in the
      // files) is still the last whole set.
      ReportWriteFailure(failed, reason);
      break;
    case FileSetRecordNotFlushed:
    case FileSetLeftInRecord:
      // The record now holds this set, whatever the files hold.
      for (int i = 0; i < kConfigSetSize; i++) {
        gHeldConfigSet[i].size = files[i].size;
        std::memcpy(gHeldConfigSet[i].bytes, files[i].bytes, files[i].size);
      }
      gConfigSetHeld = true;
      if (saved == FileSetRecordNotFlushed) {
        // The record is written: only its name is not known to last.
        std::fprintf(stderr,
                     "KORVANEX: the new settings are written in \"%s\": its folder could not be flushed (%s); "
                     "playing with them, and the next start finishes the save\n",
                     kConfigSetRecord, reason);
      } else {
        std::fprintf(stderr,
                     "KORVANEX: cannot write \"%s\": %s; the settings are kept in \"%s\" for the next start\n",
                     failed, reason, kConfigSetRecord);
      }
      break;
  }
}

void LoadHighScores() {
  for (int d = 0; d < 4; d++) {
    ReadIntFile(kFirstScoreFile + d, &gHighScores[d]);
    if (gHighScores[d] < 0) gHighScores[d] = 0;
  }
}

void SaveHighScore(short difficulty) {
  if (GetGameMode() != GameModeNormal || !IsDifficulty(difficulty)) return;
  WriteNumberFileOrReport(kFirstScoreFile + difficulty, gHighScores[difficulty]);
}

void LoadStageProgress() {
  for (int d = 0; d < 4; d++) {
    gStageProgress[d] = 1;
    long long value;
    if (ReadNumberFile(kFirstProgressFile + d, &value)) {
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
  WriteNumberFileOrReport(kFirstProgressFile + difficulty, value);
}

void LoadScreenshotCounter() { ReadIntFile(kScreenshotCounterFile, &gScreenshotCounter); }

void SaveScreenshotCounter() {
  WriteNumberFileOrReport(kScreenshotCounterFile, gScreenshotCounter);
}

void MakeMissingFolders() {
  // Another copy may be starting here too: without the guard, nothing is
  // written at start.
  if (!HoldsSingleInstanceGuard()) return;
  FolderFailures failures = {};
  MakeOwnFolder("Option", failures);
  MakeOwnFolder("ScreenShots", failures);
  // The difficulties' folders cannot be made where replay/ is not one.
  if (MakeOwnFolder("replay", failures)) {
    for (const char* difficulty : gDifficultyNames) {
      char folder[32];
      std::snprintf(folder, sizeof folder, "replay/%s", difficulty);
      MakeOwnFolder(folder, failures);
    }
  }
  if (failures.length > 0) {
    std::fprintf(stderr, "KORVANEX: cannot make the folder %s; what the game saves there is not saved\n",
                 failures.text);
  }
}

void RecoverFromKilledSaves() {
  const char* paths[kConfigSetSize];
  for (int i = 0; i < kConfigSetSize; i++) paths[i] = ConfigSetFileName(i);
  // Without the guard another copy may be saving right now: nothing in
  // Option/ is ours to change, and its temporaries are not leftovers.
  const bool guarded = HoldsSingleInstanceGuard();
  const char* failed = nullptr;
  char reason[160];
  const FileSetRecovery recovery =
      FinishFileSet(kConfigSetRecord, paths, kConfigSetSize, guarded, gHeldConfigSet, &failed, reason, sizeof reason);
  gConfigSetHeld = recovery == FileSetHeld;
  gUnreadConfigSetRecord.unread = recovery == FileSetRecordUnread;
  if (gUnreadConfigSetRecord.unread) {
    std::snprintf(gUnreadConfigSetRecord.reason, sizeof gUnreadConfigSetRecord.reason, "%s", reason);
  }
  ReportRecovery(recovery, guarded, failed, reason);
  if (!guarded) return;
  RemoveLeftoverTemporaryFiles("Option", IsOwnOptionFile, 0);
  RemoveLeftoverTemporaryFiles("ScreenShots", IsOwnScreenshot, 0);
  for (int d = 0; d < 4; d++) {
    char folder[32];
    std::snprintf(folder, sizeof folder, "replay/%s", gDifficultyNames[d]);
    RemoveLeftoverTemporaryFiles(folder, IsSavedReplayName, d);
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
