// The Option/ files against saves that die part way, files far larger than
// a number, and the leftovers a killed save leaves behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/lifetimes.h"
#include "shell/power_on.h"
#include "core/power_on.h"
#include "shell/settings_files.h"
#include "platform/headless/headless.h"
#include "tests/support/headless_game.h"

namespace fs = std::filesystem;

namespace {

// The sixteen settings files in the order they are saved.
constexpr int kSetSize = 16;
const char* const kSetFiles[kSetSize] = {
    "Option/volumese.dat", "Option/volumemusic.dat", "Option/conf0.dat",    "Option/conf1.dat",
    "Option/conf2.dat",    "Option/conf3.dat",       "Option/confKey0.dat", "Option/confKey1.dat",
    "Option/confKey2.dat", "Option/confKey3.dat",    "Option/confKey4.dat", "Option/confKey5.dat",
    "Option/confKey6.dat", "Option/confKey7.dat",    "Option/confKey8.dat", "Option/confKey9.dat",
};
// The actions of confKey0-confKey9.
constexpr Action kKeyFileActions[10] = {ActionLeft,         ActionRight,        ActionUp,
                                        ActionDown,         ActionShot,         ActionChargeWeapon,
                                        ActionWeaponChange, ActionScreenShot,   ActionBackToTitle,
                                        ActionPause};

void WriteText(const char* path, const std::string& text) {
  FILE* file = std::fopen(path, "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

// The values of the set, in file order, into the game's globals.
void SetSettings(const int (&values)[kSetSize]) {
  gSoundEffectVolume = static_cast<short>(values[0]);
  gMusicVolume = static_cast<short>(values[1]);
  const Action padActions[4] = {ActionShot, ActionChargeWeapon, ActionWeaponChange, ActionScreenShot};
  for (int i = 0; i < 4; i++) gPadButtonOfAction[padActions[i]] = values[2 + i];
  for (int i = 0; i < 10; i++) gKeyOfAction[kKeyFileActions[i]] = values[6 + i];
}

// A config save in a child process that dies the moment a file grows past
// three bytes ("N\r\n"): the save is stopped at the first file whose
// number has two digits, as a kill would stop it. True when it died there.
bool SaveConfigKilledAtFirstLongNumber(const int (&values)[kSetSize]) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    struct sigaction dies = {};
    dies.sa_handler = [](int) { _exit(42); };
    sigaction(SIGXFSZ, &dies, nullptr);
    const rlimit limit = {3, 3};
    setrlimit(RLIMIT_FSIZE, &limit);
    SetSettings(values);
    SaveConfigFiles();
    _exit(0);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 42;
}

// Where a config save in progress keeps the whole new set.
constexpr const char* kSetRecord = "Option/configset.pending";

constexpr int kKilled = 42;
int gStopAtStep = -1;
void StopAtStep(int step) {
  if (step == gStopAtStep) _exit(kKilled);
}

// Runs work in a child process that stops itself before its Nth step that
// changes the disk, as a kill at that moment would. True when it stopped
// there; false when it ran to its end first.
template <typename Work>
bool KilledBeforeStep(int step, Work work) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) {
    ADD_FAILURE() << "fork";
    return false;
  }
  if (child == 0) {
    // What the child says is its own affair.
    std::freopen("/dev/null", "w", stderr);
    gStopAtStep = step;
    WatchFileSetSteps(StopAtStep);
    work();
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status));
  return WIFEXITED(status) && WEXITSTATUS(status) == kKilled;
}

// The set as the files hold it, file by file; -1 for a missing one.
std::vector<int> SetOnDisk() {
  std::vector<int> values;
  for (const char* path : kSetFiles) {
    const std::string text = FileText(path);
    values.push_back(text.empty() ? -1 : std::stoi(text));
  }
  return values;
}

// Runs a save in a child process killed at the first step at which its
// record is down: true when it was cut off there.
template <typename Save>
bool CutOffOnceTheRecordIsDown(Save save) {
  for (int step = 0; step < 200; step++) {
    if (!KilledBeforeStep(step, save)) return false;
    if (fs::exists(kSetRecord)) return true;
  }
  return false;
}

// The old set saved whole, then a save of the new one cut off once its
// record is down, before any file has its new number.
const int kOldSet[kSetSize] = {80, 60, 10, 4, 6, 8, 75, 77, 72, 80, 44, 45, 46, 25, 19, 16};
const int kNewSet[kSetSize] = {30, 20, 4, 10, 6, 8, 77, 75, 72, 80, 45, 44, 46, 25, 19, 16};
bool SaveThenCutOffOnceTheRecordIsDown(const int (&before)[kSetSize], const int (&after)[kSetSize]) {
  SetSettings(before);
  SaveConfigFiles();
  return CutOffOnceTheRecordIsDown([&] {
    SetSettings(after);
    SaveConfigFiles();
  });
}

// What the next start reads: the boot's own steps, from the power-on
// values of what they read (the whole power-on reset, run hundreds of
// times after forks, would cost seconds).
std::vector<int> NextStartReads() {
  ResetInputAtPowerOn();
  ResetSoundAtPowerOn();
  ResetSettingsFilesAtPowerOn();
  InitPowerOnDefaults();
  std::vector<int> values = {gSoundEffectVolume, gMusicVolume};
  for (Action action : {ActionShot, ActionChargeWeapon, ActionWeaponChange, ActionScreenShot}) {
    values.push_back(gPadButtonOfAction[action]);
  }
  for (Action action : kKeyFileActions) values.push_back(gKeyOfAction[action]);
  return values;
}

std::vector<int> AsVector(const int (&values)[kSetSize]) { return std::vector<int>(values, values + kSetSize); }

// Every name in the folder that is not one of the set's files.
std::vector<std::string> OthersIn(const char* folder) {
  std::vector<std::string> others;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    bool inSet = false;
    for (const char* path : kSetFiles) inSet = inSet || entry.path() == fs::path(path);
    if (!inSet) others.push_back(entry.path().string());
  }
  return others;
}

class SettingsSaveKillTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameForTest();
    // Hundreds of saves: in memory a flush costs nothing, and a killed
    // process (unlike a power cut) loses nothing the disk's cache holds.
    char pattern[] = "/dev/shm/korvanex_kill_XXXXXX";
    if (mkdtemp(pattern) != nullptr) {
      left_ = fs::current_path();
      inMemory_ = pattern;
      fs::current_path(inMemory_);
    }
    ASSERT_EQ(mkdir("Option", 0755), 0);
  }
  void TearDown() override {
    if (inMemory_.empty()) return;
    fs::current_path(left_);
    fs::remove_all(inMemory_);
  }

 private:
  fs::path left_;
  fs::path inMemory_;
};

// Whatever file the kill comes at, the files hold the whole old set or the
// whole new one, never a mix.
TEST_F(SettingsSaveKillTest, KilledConfigSaveKeepsTheWholeOldSet) {
  const struct {
    const char* name;
    int before[kSetSize];
    int after[kSetSize];  // killed at the first two-digit number
    // What the next start reads: shot and charge buttons, shot and charge keys.
    int shotButton, chargeButton, shotKey, chargeKey;
  } cases[] = {
      // Swapping the shot and charge buttons; dying between the two would
      // leave both on button 4, which throws away every assignment.
      {"pad swap",
       {80, 60, 10, 4, 6, 8, 75, 77, 72, 80, 44, 45, 46, 25, 19, 16},
       {5, 8, 4, 10, 6, 8, 75, 77, 72, 80, 44, 45, 46, 25, 19, 16},
       10, 4, 44, 45},
      // Killed at the last file, with every file before it already new.
      {"last key",
       {80, 60, 4, 5, 6, 8, 75, 77, 72, 80, 30, 44, 46, 25, 19, 16},
       {5, 8, 6, 7, 4, 9, 2, 3, 4, 5, 6, 7, 8, 9, 2, 16},
       4, 5, 30, 44},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("Option");
    fs::create_directory("Option");
    SetSettings(c.before);
    SaveConfigFiles();
    ASSERT_TRUE(SaveConfigKilledAtFirstLongNumber(c.after));

    for (int i = 0; i < kSetSize; i++) {
      EXPECT_EQ(FileText(kSetFiles[i]), std::to_string(c.before[i]) + "\r\n") << kSetFiles[i];
    }
    LoadConfigFiles();
    EXPECT_EQ(gPadButtonOfAction[ActionShot], c.shotButton);
    EXPECT_EQ(gPadButtonOfAction[ActionChargeWeapon], c.chargeButton);
    EXPECT_EQ(gKeyOfAction[ActionShot], c.shotKey);
    EXPECT_EQ(gKeyOfAction[ActionChargeWeapon], c.chargeKey);
    EXPECT_EQ(gSoundEffectVolume, 80);
  }
}

// A save killed at any step, before, between or after the renames: the
// next start reads the whole old set up to some step and the whole new one
// from then on, never a mix, and leaves no record or temporary behind.
TEST_F(SettingsSaveKillTest, KilledAtEveryStepTheNextStartReadsOneWholeSet) {
  const struct {
    const char* name;
    int before[kSetSize];
    int after[kSetSize];
  } cases[] = {
      // Half a swap of the shot and charge buttons would leave them equal,
      // and the start would put every assignment back to its default.
      {"pad swap",
       {80, 60, 10, 4, 6, 8, 75, 77, 72, 80, 44, 45, 46, 25, 19, 16},
       {80, 60, 4, 10, 6, 8, 75, 77, 72, 80, 44, 45, 46, 25, 19, 16}},
      {"every file new",
       {80, 60, 4, 5, 6, 8, 75, 77, 72, 80, 30, 44, 46, 25, 19, 16},
       {5, 8, 6, 7, 4, 9, 2, 3, 4, 5, 6, 7, 8, 9, 2, 17}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string outcomes;  // per kill point: o for the old set, n for the new
    for (int step = 0;; step++) {
      SCOPED_TRACE("killed before step " + std::to_string(step));
      fs::remove_all("Option");
      fs::create_directory("Option");
      SetSettings(c.before);
      SaveConfigFiles();
      if (!KilledBeforeStep(step, [&] {
            SetSettings(c.after);
            SaveConfigFiles();
          })) {
        break;
      }
      const std::vector<int> read = NextStartReads();
      const bool old = read == AsVector(c.before);
      EXPECT_TRUE(old || read == AsVector(c.after)) << testing::PrintToString(read);
      EXPECT_EQ(SetOnDisk(), read);
      EXPECT_TRUE(OthersIn("Option").empty()) << testing::PrintToString(OthersIn("Option"));
      outcomes += old ? 'o' : 'n';
      ASSERT_LT(step, 200) << "the save never ends";
    }
    // Old while the new set is only in temporaries, new once its record is
    // down: at least one kill point before every rename and one after the last.
    const size_t firstNew = outcomes.find('n');
    EXPECT_NE(outcomes.find('o'), std::string::npos) << outcomes;
    ASSERT_NE(firstNew, std::string::npos) << outcomes;
    EXPECT_EQ(outcomes.find('o', firstNew), std::string::npos) << outcomes;
    EXPECT_GE(outcomes.size() - firstNew, static_cast<size_t>(kSetSize + 1)) << outcomes;
  }
}

// A start that finishes a cut-off save can itself be killed at any step:
// the start after it still finishes the set.
TEST_F(SettingsSaveKillTest, KilledWhileFinishingACutOffSaveTheStartAfterFinishesIt) {
  const int (&before)[kSetSize] = kOldSet;
  const int (&after)[kSetSize] = kNewSet;
  ASSERT_TRUE(SaveThenCutOffOnceTheRecordIsDown(before, after));
  ASSERT_EQ(SetOnDisk(), AsVector(before));
  fs::copy("Option", "cut-off", fs::copy_options::recursive);

  bool finishedAlone = false;
  for (int restart = 0; !finishedAlone; restart++) {
    SCOPED_TRACE("start killed before step " + std::to_string(restart));
    fs::remove_all("Option");
    fs::copy("cut-off", "Option", fs::copy_options::recursive);
    finishedAlone = !KilledBeforeStep(restart, [] { NextStartReads(); });
    EXPECT_EQ(NextStartReads(), AsVector(after));
    EXPECT_EQ(SetOnDisk(), AsVector(after));
    EXPECT_TRUE(OthersIn("Option").empty()) << testing::PrintToString(OthersIn("Option"));
    ASSERT_LT(restart, 200);
  }
}

// A file that cannot take its name: the rest do, the record stays and the
// failure names the file; the next start, with the obstacle gone, finishes
// the set.
bool gConf1Blocked = false;
void BlockConf1OnceTheRecordIsDown(int) {
  if (gConf1Blocked || !fs::exists(kSetRecord)) return;
  gConf1Blocked = true;
  fs::remove("Option/conf1.dat");
  fs::create_directories("Option/conf1.dat/in-the-way");
}

TEST_F(SettingsSaveKillTest, AFailedRenameIsFinishedAtTheNextStart) {
  const int before[kSetSize] = {80, 60, 10, 4, 6, 8, 75, 77, 72, 80, 44, 45, 46, 25, 19, 16};
  const int after[kSetSize] = {80, 60, 4, 10, 6, 8, 75, 77, 72, 80, 44, 45, 46, 25, 19, 16};
  SetSettings(before);
  SaveConfigFiles();
  gConf1Blocked = false;
  WatchFileSetSteps(BlockConf1OnceTheRecordIsDown);
  SetSettings(after);
  testing::internal::CaptureStderr();
  SaveConfigFiles();
  const std::string log = testing::internal::GetCapturedStderr();
  WatchFileSetSteps(nullptr);
  EXPECT_NE(log.find("\"Option/conf1.dat\""), std::string::npos) << log;
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
  EXPECT_TRUE(fs::exists(kSetRecord));
  std::vector<int> expected = AsVector(after);
  expected[3] = -1;  // the folder
  EXPECT_EQ(SetOnDisk(), expected);

  fs::remove_all("Option/conf1.dat");
  testing::internal::CaptureStderr();
  EXPECT_EQ(NextStartReads(), AsVector(after));
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(SetOnDisk(), AsVector(after));
  EXPECT_FALSE(fs::exists(kSetRecord));
}

// A record that does not read whole, or is not of this set, is removed and
// changes nothing, with one line said.
TEST_F(SettingsSaveKillTest, ADamagedRecordIsRemovedAndTheOldSetStays) {
  const int (&before)[kSetSize] = kOldSet;
  ASSERT_TRUE(SaveThenCutOffOnceTheRecordIsDown(before, kNewSet));
  const std::string record = FileText(kSetRecord);
  ASSERT_FALSE(record.empty());
  ASSERT_EQ(SetOnDisk(), AsVector(before));
  fs::remove(kSetRecord);
  std::string flipped = record;
  flipped[flipped.size() / 2] ^= 0x01;
  // A whole record of another set: the last file is the unused confKey10.
  ASSERT_TRUE(CutOffOnceTheRecordIsDown([&] {
    FileToSave files[kSetSize];
    for (int i = 0; i < kSetSize; i++) files[i] = {kSetFiles[i], "1\r\n", 3};
    files[kSetSize - 1].path = "Option/confKey10.dat";
    SaveWholeFileSet(kSetRecord, files, kSetSize, nullptr, nullptr, 0);
  }));
  const std::string otherFiles = FileText(kSetRecord);
  ASSERT_FALSE(otherFiles.empty());
  for (const fs::directory_entry& entry : fs::directory_iterator("Option")) {
    if (entry.path().extension() == ".tmp") fs::remove(entry.path());
  }
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"cut off", record.substr(0, record.size() / 2)},
      {"one bit flipped", flipped},
      {"a byte more", record + "x"},
      {"other files", otherFiles},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(kSetRecord, c.text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(NextStartReads(), AsVector(before));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(kSetRecord), std::string::npos) << log;
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
    EXPECT_EQ(SetOnDisk(), AsVector(before));
    EXPECT_FALSE(fs::exists(kSetRecord));
    EXPECT_FALSE(fs::exists("Option/confKey10.dat"));
  }
}

// One file of the set that cannot be written keeps all the others old
// too, leaves no temporary file, and the failure is said once.
TEST_F(SettingsSaveKillTest, OneUnwritableFileKeepsTheWholeOldSet) {
  const int before[kSetSize] = {80, 60, 9, 7, 11, 10, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
  const int after[kSetSize] = {40, 30, 7, 9, 11, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
  SetSettings(before);
  SaveConfigFiles();
  fs::remove("Option/confKey5.dat");
  fs::create_directory("Option/confKey5.dat");

  SetSettings(after);
  testing::internal::CaptureStderr();
  SaveConfigFiles();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Option/confKey5.dat\": is a folder, not a file"), std::string::npos) << log;
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;

  for (int i = 0; i < kSetSize; i++) {
    if (i == 11) continue;  // the folder
    EXPECT_EQ(FileText(kSetFiles[i]), std::to_string(before[i]) + "\r\n") << kSetFiles[i];
  }
  for (const fs::directory_entry& entry : fs::directory_iterator("Option")) {
    EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
  EXPECT_TRUE(fs::is_directory("Option/confKey5.dat"));
}

// A file far larger than a number is not read to its end: only its first
// few kilobytes count, and a number not found there is no number.
TEST_F(SettingsSaveKillTest, HugeNumberFilesAreReadOnlyAtTheirStart) {
  constexpr long long kGiB = 1LL << 30;
  const struct {
    const char* name;
    std::string start;    // written as it is
    long long holeBytes;  // then a hole of zero bytes (a sparse file)
    const char* end;      // and this after the hole
    int expected;         // -1: the volume stays 50
  } cases[] = {
      {"8 MiB of blanks, then a number", std::string(8 << 20, ' '), 0, "25\r\n", -1},
      {"a number, then 1 GiB of zeros", "25\r\n", kGiB, "", 25},
      {"digits that run on for 8 MiB", "7" + std::string(8 << 20, '0'), 0, "\r\n", -1},
      // The number ends on the last byte the read takes: 4,096 bytes in all.
      {"4,095 blanks, then a number", std::string(4095, ' '), 0, "7", 7},
      {"4,096 blanks, then a number", std::string(4096, ' '), 0, "7", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const char* path = "Option/volumese.dat";
    WriteText(path, c.start);
    if (c.holeBytes > 0) {
      const int fd = open(path, O_WRONLY);
      ASSERT_GE(fd, 0);
      const off_t end = static_cast<off_t>(c.start.size() + c.holeBytes);
      ASSERT_EQ(ftruncate(fd, end), 0);
      ASSERT_EQ(pwrite(fd, c.end, std::char_traits<char>::length(c.end), end),
                static_cast<ssize_t>(std::char_traits<char>::length(c.end)));
      close(fd);
    } else {
      FILE* file = std::fopen(path, "ab");
      ASSERT_NE(file, nullptr);
      std::fputs(c.end, file);
      std::fclose(file);
    }
    gSoundEffectVolume = 50;
    LoadConfigFiles();
    EXPECT_EQ(gSoundEffectVolume, c.expected < 0 ? 50 : c.expected);
    fs::remove(path);
  }
}

// Start-up clears out the temporary files of killed saves of the files the
// game writes, in every folder it writes to, and leaves everything else
// alone: other files of the same shape, folders and links of that shape,
// what lies behind a link in a folder's place, and everything when it runs
// without the guard against a second copy (whose saves may be running).
TEST_F(SettingsSaveKillTest, StartUpRemovesOnlyTheGamesOwnLeftovers) {
  const char* const leftovers[] = {
      "Option/conf0.dat.1234-0.tmp",
      "Option/savess.dat.99-12.tmp",
      "Option/score_hard.dat.4194304-4294967295.tmp",
      "Option/confKey9.dat.7-7.tmp",
      "Option/start3.dat.7-8.tmp",
      "Option/volumemusic.dat.7-9.tmp",
      "Option/configset.pending.7-10.tmp",
      "ScreenShots/SS0003.bmp.4321-7.tmp",
      "ScreenShots/SS12345.bmp.4321-8.tmp",
      "replay/easy/easy_000001000.rpy.5-0.tmp",
      "replay/normal/normal_000123400.rpy.77-3.tmp",
      "replay/hard/hard_000000000.rpy.8-1.tmp",
      "replay/insane/insane_2147483647.rpy.9-1.tmp",
  };
  const char* const others[] = {
      "Option/conf0.dat",
      // Not the shape of a temporary.
      "Option/conf0.dat.12a4-0.tmp",
      "Option/conf0.dat.-12-0.tmp",
      "Option/conf0.dat.1234-0.temp",
      "Option/conf0.dat.1234-0.tmp.bak",
      "Option/conf0.dat.1234-0.TMP",
      "Option/conf0.dat.1234.tmp",
      "Option/conf0.dat.1234-.tmp",
      "Option/conf0.dat-1234-0.tmp",
      "Option/.1234-0.tmp",
      // The shape, but not of a file the game writes there.
      "Option/backup-of-mine.20240101-1200.tmp",
      "Option/conf4.dat.1-1.tmp",
      "Option/confKey10.dat.1-1.tmp",
      "Option/SS0003.bmp.1-1.tmp",
      "Option/conf0.dat.bak.1-1.tmp",
      "ScreenShots/SS003.bmp.1-1.tmp",
      "ScreenShots/SS0003.png.1-1.tmp",
      "ScreenShots/holiday.2023-08.tmp",
      "replay/easy/normal_000001000.rpy.1-1.tmp",
      "replay/normal/normal_00012340.rpy.1-1.tmp",
      "replay/hard/hard_000000000.rpy.bak.1-1.tmp",
      "replay/insane/x.1-2.tmp",
      // Not a folder saves go to.
      "ScreenShots/SS0004.bmp",
      "replay/normal_000123400.rpy.1-1.tmp",
      "data/se.wav.1-1.tmp",
      "conf0.dat.1-1.tmp",
  };
  // Behind links in the place of a folder: the player's own folders.
  const char* const behindLinks[] = {
      "mine/normal_000123400.rpy.77-3.tmp",
      "mine/backup-of-mine.20240101-1200.tmp",
      "mine/holiday.2023-08.tmp",
      "mine/SS0003.bmp.4321-7.tmp",
  };
  for (const bool guarded : {true, false}) {
    SCOPED_TRACE(guarded ? "guarded" : "without the guard");
    ResetGameForTest();
    for (const char* folder : {"Option", "ScreenShots", "replay/easy", "replay/normal", "replay/hard", "data", "mine"}) {
      fs::create_directories(folder);
    }
    fs::create_directory_symlink("../mine", "replay/insane");
    for (const char* path : leftovers) {
      if (std::strncmp(path, "replay/insane/", 14) != 0) WriteText(path, "part");
    }
    for (const char* path : others) {
      if (std::strncmp(path, "replay/insane/", 14) != 0) WriteText(path, "keep");
    }
    for (const char* path : behindLinks) WriteText(path, "keep");
    // A folder and links of the shape are not followed or removed.
    fs::create_directory("Option/conf1.dat.1-1.tmp");
    WriteText("Option/conf1.dat.1-1.tmp/conf2.dat.1-1.tmp", "keep");
    WriteText("target.dat", "keep");
    fs::create_symlink("../target.dat", "Option/conf3.dat.1-1.tmp");
    fs::create_symlink("../nowhere.dat", "ScreenShots/SS0005.bmp.1-1.tmp");
    HeadlessLoseInstanceGuard(!guarded);

    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(RunFrame());
    ShutDownKit();

    for (const char* path : leftovers) {
      if (std::strncmp(path, "replay/insane/", 14) == 0) continue;
      EXPECT_EQ(fs::exists(fs::symlink_status(path)), !guarded) << path;
    }
    for (const char* path : others) {
      if (std::strncmp(path, "replay/insane/", 14) == 0) continue;
      EXPECT_EQ(FileText(path), "keep") << path;
    }
    for (const char* path : behindLinks) EXPECT_EQ(FileText(path), "keep") << path;
    EXPECT_EQ(FileText("Option/conf1.dat.1-1.tmp/conf2.dat.1-1.tmp"), "keep");
    EXPECT_TRUE(fs::is_symlink("Option/conf3.dat.1-1.tmp"));
    EXPECT_TRUE(fs::is_symlink("ScreenShots/SS0005.bmp.1-1.tmp"));
    EXPECT_EQ(FileText("target.dat"), "keep");
  }
}

}  // namespace
