// The Option/ files against saves that die part way, files far larger than
// a number, and the leftovers a killed save leaves behind.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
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
#include "tests/support/cut_off_save.h"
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
  return RunSaveCutOff({.fileSizeLimit = 3, .killedAtLimit = true}, [&] {
           SetSettings(values);
           SaveConfigFiles();
           return true;
         }).killed;
}

// Where a config save in progress keeps the whole new set.
constexpr const char* kSetRecord = "Option/configset.pending";

// Runs work in a child process that stops itself before its Nth step that
// changes the disk, as a kill at that moment would. True when it stopped
// there; false when it ran to its end first.
template <typename Work>
bool KilledBeforeStep(int step, Work work) {
  const CutOffSave run = RunSaveCutOff({.killedBeforeStep = step}, [&] {
    work();
    return true;
  });
  EXPECT_TRUE(run.killed || run.finished);
  return run.killed;
}

// The set as the files hold it, file by file; -1 for a missing file, -2
// for one that is not a number and a line end.
std::vector<int> SetOnDisk() {
  std::vector<int> values;
  for (const char* path : kSetFiles) {
    const std::string text = FileText(path);
    int value = -1;
    if (!text.empty()) {
      const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
      if (error != std::errc() || std::string(end, text.data() + text.size()) != "\r\n") value = -2;
    }
    values.push_back(value);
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

// The settings the game plays with, in file order.
std::vector<int> SettingsInPlay() {
  std::vector<int> values = {gSoundEffectVolume, gMusicVolume};
  for (Action action : {ActionShot, ActionChargeWeapon, ActionWeaponChange, ActionScreenShot}) {
    values.push_back(gPadButtonOfAction[action]);
  }
  for (Action action : kKeyFileActions) values.push_back(gKeyOfAction[action]);
  return values;
}

// What the next start reads: the boot's own steps, from the power-on
// values of what they read (the whole power-on reset, run hundreds of
// times after forks, would cost seconds).
std::vector<int> NextStartReads() {
  ResetInputAtPowerOn();
  ResetSoundAtPowerOn();
  ResetSettingsFilesAtPowerOn();
  InitPowerOnDefaults();
  return SettingsInPlay();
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

// The next start finishes a record's set without a word: it reads the set,
// the files hold it and the record is gone.
void ExpectTheNextStartFinishesQuietly(const std::vector<int>& set) {
  testing::internal::CaptureStderr();
  EXPECT_EQ(NextStartReads(), set);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(SetOnDisk(), set);
  EXPECT_FALSE(fs::exists(kSetRecord));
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
    ResetFileOpenAtPowerOn();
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
  ExpectTheNextStartFinishesQuietly(AsVector(after));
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
  // Inside a number: the new sound volume's "30" becomes "10", every
  // length and path still right; only the check sum tells.
  std::string numberFlipped = record;
  const size_t volume = record.find("Option/volumese.dat") + 19 + 4;
  ASSERT_EQ(record.substr(volume, 4), "30\r\n");
  numberFlipped[volume] ^= 0x02;
  std::string sumFlipped = record;
  sumFlipped[sumFlipped.size() - 3] ^= 0x10;
  // A whole record of another set, whose last file is lastPath instead of
  // confKey9, as a cut-off save leaves it.
  const auto recordOfOtherFiles = [](const char* lastPath) {
    fs::remove(kSetRecord);
    const bool down = CutOffOnceTheRecordIsDown([&] {
      FileToSave files[kSetSize];
      for (int i = 0; i < kSetSize; i++) files[i] = {kSetFiles[i], "1\r\n", 3};
      files[kSetSize - 1].path = lastPath;
      SaveWholeFileSet(kSetRecord, files, kSetSize, nullptr, nullptr, 0);
    });
    return down ? FileText(kSetRecord) : std::string();
  };
  // The unused confKey10; and a name of the very length of confKey9's, so
  // only the names tell the sets apart.
  const std::string otherFiles = recordOfOtherFiles("Option/confKey10.dat");
  ASSERT_FALSE(otherFiles.empty());
  const std::string sameLengths = recordOfOtherFiles("Option/confKeyX.dat");
  ASSERT_FALSE(sameLengths.empty());
  for (const fs::directory_entry& entry : fs::directory_iterator("Option")) {
    if (entry.path().extension() == ".tmp") fs::remove(entry.path());
  }
  const struct {
    const char* name;
    std::string text;
    const char* said;  // what the line calls it
  } cases[] = {
      {"empty", "", "damaged"},
      {"cut off", record.substr(0, record.size() / 2), "damaged"},
      {"one bit flipped in a path", flipped, "damaged"},
      {"one bit flipped in a number", numberFlipped, "damaged"},
      {"one bit flipped in the check sum", sumFlipped, "damaged"},
      {"a byte more", record + "x", "damaged"},
      {"other files", otherFiles, "a record of other files"},
      {"other files of the same lengths", sameLengths, "a record of other files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(kSetRecord, c.text);
    testing::internal::CaptureStderr();
    EXPECT_EQ(NextStartReads(), AsVector(before));
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(kSetRecord), std::string::npos) << log;
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
    EXPECT_NE(log.find(c.said), std::string::npos) << log;
    EXPECT_EQ(log.find(c.said[0] == 'd' ? "other files" : "damaged"), std::string::npos) << log;
    // The files may be a mix of two sets: only what is known is said.
    EXPECT_EQ(log.find("stay as they were"), std::string::npos) << log;
    EXPECT_EQ(SetOnDisk(), AsVector(before));
    EXPECT_FALSE(fs::exists(kSetRecord));
    EXPECT_FALSE(fs::exists("Option/confKey10.dat"));
    EXPECT_FALSE(fs::exists("Option/confKeyX.dat"));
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
      "mine/insane_000000100.rpy.5-1.tmp",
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

// The old set saved whole, then a save of the new one killed once conf0
// holds its new number: conf0 and conf1 both hold button 4 (the new shot
// and the old charge), a mix that throws every assignment away.
void KillOnceConf0IsNew(int) {
  if (FileText("Option/conf0.dat") == "4\r\n") _exit(cut_off_save::kKilled);
}
bool SaveThenKillMidRenames() {
  SetSettings(kOldSet);
  SaveConfigFiles();
  const bool killed = RunSaveCutOff({}, [] {
                        WatchFileSetSteps(KillOnceConf0IsNew);
                        SetSettings(kNewSet);
                        SaveConfigFiles();
                        return true;
                      }).killed;
  const std::vector<int> files = SetOnDisk();
  return killed && files[2] == 4 && files[3] == 4 && fs::exists(kSetRecord);
}

// In a child: true when the start plays with the values expected, said on
// stderr when not.
bool StartReads(const std::vector<int>& expected) {
  const std::vector<int> read = NextStartReads();
  if (read == expected) return true;
  std::fprintf(stderr, "the start read %s\n", testing::PrintToString(read).c_str());
  return false;
}

// The start after a killed save cannot put the record's set in place (a
// full disk, a read-only folder): it plays with the record's set, not the
// mixed files, says so once and keeps the record. When the disk can be
// written again, a change saved in that session is the player's choice on
// top of that set, and the start after reads it.
TEST_F(SettingsSaveKillTest, AStartThatCannotFinishPlaysWithTheRecordsSet) {
  std::vector<int> chosen = AsVector(kNewSet);
  chosen[0] = 55;  // the sound volume changed once the disk can be written again
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "full disk" : "read-only folder");
    fs::remove_all("Option");
    fs::create_directory("Option");
    ASSERT_TRUE(SaveThenKillMidRenames());
    const CutOffSave session = RunSaveCutOff({.fileSizeLimit = full ? 2 : RLIM_INFINITY}, [&] {
      // Where the child may not mount, the kit is made to fail as such a folder would.
      const bool mounted = !full && MakeFolderReadOnly("Option");
      if (!full && !mounted) FailDiskOperations(DiskWrite, 0, -1, EROFS);
      const bool played = StartReads(AsVector(kNewSet));
      const bool kept = fs::exists(kSetRecord);
      if (full) GiveTheSpaceBack();
      if (mounted) MakeFolderWritableAgain("Option");
      FailDiskOperations(DiskWrite, 0, 0, 0);
      gSoundEffectVolume = 55;
      SaveConfigFiles();
      return played && kept;
    });
    EXPECT_TRUE(session.saved) << session.log;
    EXPECT_EQ(std::count(session.log.begin(), session.log.end(), '\n'), 1) << session.log;
    EXPECT_NE(session.log.find("cannot finish"), std::string::npos) << session.log;
    EXPECT_NE(session.log.find(kSetRecord), std::string::npos) << session.log;
    EXPECT_EQ(NextStartReads(), chosen);
    EXPECT_EQ(SetOnDisk(), chosen);
    EXPECT_FALSE(fs::exists(kSetRecord));
  }
}

// While the game plays with a record's set, a config save is the player's
// new choice: saved, it is the set; cut off before its record is down, the
// record's set stays what the game reads; cut off after, its own record
// holds it. Reading the settings again in that session reads that.
TEST_F(SettingsSaveKillTest, ASaveWhileARecordsSetIsHeldIsTheNewChoice) {
  std::vector<int> chosen = AsVector(kNewSet);
  chosen[1] = 90;
  const struct {
    const char* name;
    bool held;  // else the start finished the record's set
    DiskOperation failing;
    int first;
    int lines;
    bool chosenKept;  // else the record's set stays
  } cases[] = {
      {"saved", true, DiskWrite, -1, 0, true},
      {"a file cannot be written", true, DiskWrite, 0, 1, false},
      // Rename 0 is the record's, 2 the music volume's.
      {"a file cannot take its name", true, DiskRename, 2, 1, true},
      {"nothing held, a file cannot take its name", false, DiskRename, 2, 1, true},
      // The record took its name, over the held one: the one whole copy of
      // the choice, it stays for the next start.
      {"the record's folder is not flushed", true, DiskFolderFlush, 0, 1, true},
      {"nothing held, the record's folder is not flushed", false, DiskFolderFlush, 0, 1, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("Option");
    fs::create_directory("Option");
    ASSERT_TRUE(SaveThenKillMidRenames());
    if (c.held) FailDiskOperations(DiskWrite, 0, -1, ENOSPC);
    testing::internal::CaptureStderr();
    EXPECT_EQ(NextStartReads(), AsVector(kNewSet));
    testing::internal::GetCapturedStderr();
    FailDiskOperations(DiskWrite, 0, 0, 0);
    if (c.first >= 0) FailDiskOperations(c.failing, c.first, -1, EIO);
    gMusicVolume = 90;
    testing::internal::CaptureStderr();
    SaveConfigFiles();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), c.lines) << log;
    FailDiskOperations(c.failing, 0, 0, 0);
    // Read again in the same session.
    SetSettings(kOldSet);
    LoadConfigFiles();
    const std::vector<int> kept = c.chosenKept ? chosen : AsVector(kNewSet);
    EXPECT_EQ(SettingsInPlay(), kept);
    EXPECT_EQ(NextStartReads(), kept);
    EXPECT_EQ(SetOnDisk(), kept);
    EXPECT_FALSE(fs::exists(kSetRecord));
  }
}

// A record that cannot be read is kept, with a line that says so, and the
// files are read as they are; the next start finishes the set.
TEST_F(SettingsSaveKillTest, ARecordThatCannotBeReadIsKeptForTheNextStart) {
  ASSERT_TRUE(SaveThenCutOffOnceTheRecordIsDown(kOldSet, kNewSet));
  FailDiskOperations(DiskRecordRead, 0, 1, EIO);
  testing::internal::CaptureStderr();
  EXPECT_EQ(NextStartReads(), AsVector(kOldSet));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
  EXPECT_NE(log.find("cannot read \"Option/configset.pending\": " + std::string(std::strerror(EIO))),
            std::string::npos)
      << log;
  EXPECT_EQ(log.find("cannot write"), std::string::npos) << log;
  EXPECT_TRUE(fs::exists(kSetRecord));

  ExpectTheNextStartFinishesQuietly(AsVector(kNewSet));
}

// A flush that fails is said, once. Before the record takes its name the
// save stops and the old set stays; once it has, the record stays and the
// next start finishes the new set; the same for a start that finishes one.
TEST_F(SettingsSaveKillTest, AFailedFlushIsSaidAndLeavesOneWholeSet) {
  const struct {
    const char* name;
    DiskOperation failing;
    int first, count;
    bool atStart;        // the start that finishes a cut-off save fails, not the save
    bool recordStays;    // else the old set stays and the record goes
    const char* failed;  // the path the line names
  } cases[] = {
      // Rename 0 is the record's: no file takes its name.
      {"the record's rename", DiskRename, 0, 1, false, false, kSetRecord},
      {"the folder after the record's rename", DiskFolderFlush, 0, 1, false, true, kSetRecord},
      {"both folder flushes", DiskFolderFlush, 0, 2, false, true, kSetRecord},
      {"the folder after the renames", DiskFolderFlush, 1, 1, false, true, "Option/volumese.dat"},
      {"the record's removal", DiskRemove, 0, 1, false, true, kSetRecord},
      {"the folder, finishing at start", DiskFolderFlush, 0, 1, true, true, "Option/volumese.dat"},
      {"the record's removal, finishing at start", DiskRemove, 0, 1, true, true, kSetRecord},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("Option");
    fs::create_directory("Option");
    if (c.atStart) {
      ASSERT_TRUE(SaveThenCutOffOnceTheRecordIsDown(kOldSet, kNewSet));
    } else {
      SetSettings(kOldSet);
      SaveConfigFiles();
    }
    FailDiskOperations(c.failing, c.first, c.count, EIO);
    testing::internal::CaptureStderr();
    if (c.atStart) {
      EXPECT_EQ(NextStartReads(), AsVector(kNewSet));
    } else {
      SetSettings(kNewSet);
      SaveConfigFiles();
    }
    const std::string log = testing::internal::GetCapturedStderr();
    FailDiskOperations(c.failing, 0, 0, 0);
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
    EXPECT_NE(log.find('"' + std::string(c.failed) + "\": "), std::string::npos) << log;
    EXPECT_NE(log.find(std::strerror(EIO)), std::string::npos) << log;
    EXPECT_EQ(fs::exists(kSetRecord), c.recordStays);
    const std::vector<int> whole = AsVector(c.recordStays ? kNewSet : kOldSet);
    if (!c.recordStays) {
      EXPECT_TRUE(OthersIn("Option").empty()) << testing::PrintToString(OthersIn("Option"));
    }
    ExpectTheNextStartFinishesQuietly(whole);
  }
}

// A record that took its name but whose folder could not be flushed was
// written: the line says so, not that it could not be written, and the
// game plays the new set that the next start finishes.
TEST_F(SettingsSaveKillTest, ARecordWhoseFolderIsNotFlushedIsSaidAsWritten) {
  SetSettings(kOldSet);
  SaveConfigFiles();
  FailDiskOperations(DiskFolderFlush, 0, 1, EIO);
  SetSettings(kNewSet);
  testing::internal::CaptureStderr();
  SaveConfigFiles();
  const std::string log = testing::internal::GetCapturedStderr();
  FailDiskOperations(DiskFolderFlush, 0, 0, 0);
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
  EXPECT_EQ(log.find("cannot write"), std::string::npos) << log;
  EXPECT_NE(log.find("the new settings are written in \"Option/configset.pending\": its folder could not be "
                     "flushed (" + std::string(std::strerror(EIO)) + "); playing with them, and the next start "
                     "finishes the save"),
            std::string::npos)
      << log;
  LoadConfigFiles();
  EXPECT_EQ(SettingsInPlay(), AsVector(kNewSet));
  ExpectTheNextStartFinishesQuietly(AsVector(kNewSet));
}

// Some file systems (network, FUSE, a virtual machine's shared folder)
// cannot flush a folder and answer EINVAL or EBADF: a save goes through
// there without a word, and so does a start that finishes a cut-off one.
TEST_F(SettingsSaveKillTest, AFolderThatCannotBeFlushedDoesNotStopTheSettings) {
  for (const int error : {EINVAL, EBADF}) {
    SCOPED_TRACE(std::strerror(error));
    fs::remove_all("Option");
    fs::create_directory("Option");
    SetSettings(kOldSet);
    SaveConfigFiles();
    FailDiskOperations(DiskFolderFlush, 0, -1, error);
    SetSettings(kNewSet);
    testing::internal::CaptureStderr();
    SaveConfigFiles();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(SetOnDisk(), AsVector(kNewSet));
    EXPECT_TRUE(OthersIn("Option").empty()) << testing::PrintToString(OthersIn("Option"));

    FailDiskOperations(DiskFolderFlush, 0, 0, 0);
    ASSERT_TRUE(SaveThenCutOffOnceTheRecordIsDown(kNewSet, kOldSet));
    FailDiskOperations(DiskFolderFlush, 0, -1, error);
    ExpectTheNextStartFinishesQuietly(AsVector(kOldSet));
    FailDiskOperations(DiskFolderFlush, 0, 0, 0);
  }
}

// A record that cannot be read may hold the last save: no settings save of
// that session replaces it. The save says so in a line, the session plays
// what was chosen, and the next start finishes the record's set.
TEST_F(SettingsSaveKillTest, ARecordThatCannotBeReadStopsTheSettingsSavesOfThatSession) {
  ASSERT_TRUE(SaveThenCutOffOnceTheRecordIsDown(kOldSet, kNewSet));
  const std::string record = FileText(kSetRecord);
  FailDiskOperations(DiskRecordRead, 0, 1, EIO);
  testing::internal::CaptureStderr();
  EXPECT_EQ(NextStartReads(), AsVector(kOldSet));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("kept for the next start, and the settings are not saved until then"), std::string::npos)
      << log;
  std::vector<int> chosen = AsVector(kOldSet);
  chosen[1] = 25;
  gMusicVolume = 25;
  testing::internal::CaptureStderr();
  SaveConfigFiles();
  log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
  EXPECT_NE(log.find("not saving the settings: \"Option/configset.pending\": " + std::string(std::strerror(EIO))),
            std::string::npos)
      << log;
  EXPECT_EQ(SettingsInPlay(), chosen);
  EXPECT_EQ(FileText(kSetRecord), record);
  EXPECT_EQ(SetOnDisk(), AsVector(kOldSet));

  ExpectTheNextStartFinishesQuietly(AsVector(kNewSet));
}

// The record's name is the game's own: a link (never followed, though it
// leads to a whole record), a named pipe, a socket or an empty folder
// there is removed at start with one line, and the next save works. A
// folder with something in it stays, and the line says why saves fail.
TEST_F(SettingsSaveKillTest, SomethingElseAtTheRecordsNameIsRemovedUnfollowed) {
  enum Thing { Link, Pipe, Socket, EmptyFolder, FullFolder };
  const struct {
    const char* name;
    Thing thing;
    const char* said;
  } cases[] = {
      {"a link to a whole record", Link, "link"},
      {"a named pipe", Pipe, "pipe"},
      {"a socket", Socket, "socket"},
      {"an empty folder", EmptyFolder, "folder"},
      {"a folder with a file in it", FullFolder, "moved away"},
  };
  std::vector<int> chosen = AsVector(kOldSet);
  chosen[0] = 15;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all("Option");
    fs::create_directory("Option");
    fs::remove("elsewhere.pending");
    ASSERT_TRUE(SaveThenCutOffOnceTheRecordIsDown(kOldSet, kNewSet));
    fs::rename(kSetRecord, "elsewhere.pending");
    const std::string elsewhere = FileText("elsewhere.pending");
    switch (c.thing) {
      case Link: fs::create_symlink("../elsewhere.pending", kSetRecord); break;
      case Pipe: ASSERT_EQ(mkfifo(kSetRecord, 0644), 0); break;
      case Socket: {
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::snprintf(address.sun_path, sizeof address.sun_path, "%s", kSetRecord);
        ASSERT_EQ(bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        close(fd);
        break;
      }
      case EmptyFolder: fs::create_directory(kSetRecord); break;
      case FullFolder:
        fs::create_directory(kSetRecord);
        WriteText("Option/configset.pending/mine.txt", "keep");
        break;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(NextStartReads(), AsVector(kOldSet));
    const std::string start = testing::internal::GetCapturedStderr();
    EXPECT_EQ(start.find('\n'), start.size() - 1) << start;
    EXPECT_NE(start.find(kSetRecord), std::string::npos) << start;
    EXPECT_NE(start.find(c.said), std::string::npos) << start;
    EXPECT_EQ(FileText("elsewhere.pending"), elsewhere);
    EXPECT_EQ(fs::exists(fs::symlink_status(kSetRecord)), c.thing == FullFolder);

    SetSettings(kOldSet);
    gSoundEffectVolume = 15;
    testing::internal::CaptureStderr();
    SaveConfigFiles();
    const std::string save = testing::internal::GetCapturedStderr();
    EXPECT_EQ(save.empty(), c.thing != FullFolder) << save;
    EXPECT_EQ(NextStartReads(), c.thing == FullFolder ? AsVector(kOldSet) : chosen);
  }
  EXPECT_EQ(FileText("Option/configset.pending/mine.txt"), "keep");
}

// Every name below the folder with what it holds: a file's bytes, a link's
// target, a folder's or another thing's kind.
std::vector<std::string> Listing(const char* folder) {
  std::vector<std::string> listing;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    const fs::file_status status = entry.symlink_status();
    std::string what = entry.path().string() + " ";
    if (fs::is_symlink(status)) {
      what += "-> " + fs::read_symlink(entry.path()).string();
    } else if (fs::is_regular_file(status)) {
      what += FileText(entry.path().c_str());
    } else {
      what += fs::is_directory(status) ? "folder" : "other";
    }
    listing.push_back(what);
  }
  std::sort(listing.begin(), listing.end());
  return listing;
}

// Without the single-instance guard another copy may be saving: a start
// changes no byte in Option/ (no finishing, no removal, no clean-up). It
// plays with the set of a whole record and leaves everything else to a
// start that holds the guard.
TEST_F(SettingsSaveKillTest, AStartWithoutTheGuardChangesNothingInOption) {
  enum Record { Whole, Damaged, Link, EmptyFolder };
  const struct {
    const char* name;
    Record record;
  } cases[] = {
      {"a whole record", Whole},
      {"a damaged record", Damaged},
      {"a link", Link},
      {"an empty folder", EmptyFolder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ResetGameForTest();
    fs::create_directory("Option");
    ASSERT_TRUE(SaveThenKillMidRenames());
    WriteText("Option/conf2.dat.1234-5.tmp", "part");
    if (c.record == Damaged) WriteText(kSetRecord, "KVXSET1\n");
    if (c.record == Link || c.record == EmptyFolder) fs::remove(kSetRecord);
    if (c.record == Link) fs::create_symlink("nowhere", kSetRecord);
    if (c.record == EmptyFolder) fs::create_directory(kSetRecord);
    const std::vector<std::string> before = Listing("Option");
    const std::vector<int> mixed = SetOnDisk();
    HeadlessLoseInstanceGuard(true);

    testing::internal::CaptureStderr();
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(RunFrame());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Listing("Option"), before);
    // The start says more (no game data here): one line of the record.
    int recordLines = 0;
    for (size_t at = log.find(kSetRecord); at != std::string::npos; at = log.find(kSetRecord, log.find('\n', at))) {
      recordLines++;
    }
    EXPECT_EQ(recordLines, 1) << log;
    if (c.record == Whole) {
      EXPECT_EQ(gSoundEffectVolume, kNewSet[0]);
      EXPECT_EQ(gPadButtonOfAction[ActionShot], kNewSet[2]);
      EXPECT_EQ(gPadButtonOfAction[ActionChargeWeapon], kNewSet[3]);
      EXPECT_EQ(gKeyOfAction[ActionShot], kNewSet[10]);
    } else {
      // The files as they are: the mix, whose equal buttons mean the defaults.
      EXPECT_EQ(gSoundEffectVolume, mixed[0]);
      EXPECT_EQ(gPadButtonOfAction[ActionShot], 4);
      EXPECT_EQ(gPadButtonOfAction[ActionChargeWeapon], 5);
    }
    ShutDownKit();
  }
}

}  // namespace
