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
#include "shell/settings_files.h"
#include "test_support.h"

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

}  // namespace
