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
#include <filesystem>
#include <string>

#include "core/game_state.h"
#include "core/input.h"
#include "core/sound.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/settings_files.h"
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

class SettingsSaveKillTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetGameForTest();
    ASSERT_EQ(mkdir("Option", 0755), 0);
  }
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

// Start-up clears out the temporary files of killed saves in every folder
// the game writes to, and leaves everything else alone.
TEST_F(SettingsSaveKillTest, StartUpRemovesOnlyTheLeftoversOfKilledSaves) {
  for (const char* folder : {"ScreenShots", "replay/easy", "replay/normal", "replay/hard", "replay/insane", "data"}) {
    fs::create_directories(folder);
  }
  const char* const leftovers[] = {
      "Option/conf0.dat.1234-0.tmp",
      "Option/savess.dat.99-12.tmp",
      "Option/score_hard.dat.4194304-4294967295.tmp",
      "ScreenShots/SS0003.bmp.4321-7.tmp",
      "replay/easy/easy_000001000.rpy.5-0.tmp",
      "replay/normal/normal_000123400.rpy.77-3.tmp",
      "replay/hard/hard_000000000.rpy.8-1.tmp",
      "replay/insane/x.1-2.tmp",
  };
  const char* const others[] = {
      "Option/conf0.dat",
      "Option/conf0.dat.12a4-0.tmp",   // not a process number
      "Option/conf0.dat.-12-0.tmp",
      "Option/conf0.dat.1234-0.temp",  // another suffix
      "Option/conf0.dat.1234-0.tmp.bak",
      "Option/conf0.dat.1234-0.TMP",
      "Option/conf0.dat.1234.tmp",     // no serial
      "Option/conf0.dat.1234-.tmp",
      "Option/conf0.dat-1234-0.tmp",
      "Option/.1234-0.tmp",            // no name before it
      "ScreenShots/SS0004.bmp",
      "replay/normal/normal_000123400.rpy",
      "replay/x.1-1.tmp",              // not a folder saves go to
      "data/se.wav.1-1.tmp",
      "settings.dat.1-1.tmp",
  };
  for (const char* path : leftovers) WriteText(path, "part");
  for (const char* path : others) WriteText(path, "keep");
  // A folder and a link of the same shape are not followed or removed.
  fs::create_directory("Option/old.dat.1-1.tmp");
  WriteText("Option/old.dat.1-1.tmp/inner.dat.1-1.tmp", "keep");
  WriteText("target.dat", "keep");
  fs::create_symlink("../target.dat", "Option/link.dat.1-1.tmp");
  fs::create_symlink("../nowhere.dat", "ScreenShots/broken.bmp.1-1.tmp");

  ASSERT_TRUE(StartUp());
  ASSERT_TRUE(RunFrame());
  ShutDownKit();

  for (const char* path : leftovers) EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
  for (const char* path : others) EXPECT_EQ(FileText(path), "keep") << path;
  EXPECT_EQ(FileText("Option/old.dat.1-1.tmp/inner.dat.1-1.tmp"), "keep");
  EXPECT_TRUE(fs::is_symlink("Option/link.dat.1-1.tmp"));
  EXPECT_TRUE(fs::is_symlink("ScreenShots/broken.bmp.1-1.tmp"));
  EXPECT_EQ(FileText("target.dat"), "keep");
}

}  // namespace
