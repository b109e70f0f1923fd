// Files the game expects that are not regular files, as a new user's
// machine may hold them: a named pipe (open() waits for a writer that never
// comes) or a folder. Every reader and writer refuses them at once, says
// why where it reports failures, and the game goes on as without the file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/game_state.h"
#include "core/input.h"
#include "core/resources.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/power_on.h"
#include "shell/replay.h"
#include "shell/settings_files.h"
#include "tests/support/headless_game.h"

namespace fs = std::filesystem;

namespace {

enum class Odd { Pipe, Folder };

class UnusualFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Enter("korvanex_unusual"));
    EmptyFolders();
    // A reader that blocks again would hold the whole test run: end it.
    alarm(60);
  }
  // Each case starts as a fresh start would: no file of an earlier case is
  // still remembered as one that could not be read.
  static void EmptyFolders() {
    ResetSettingsFilesAtPowerOn();
    std::error_code ec;
    for (const char* dir : {"Option", "data", "replay", "ScreenShots"}) fs::remove_all(dir, ec);
    for (const char* dir : {"Option", "data/music", "replay/normal", "ScreenShots"}) fs::create_directories(dir, ec);
  }
  void TearDown() override {
    alarm(0);
    folder_.Leave();
  }
  static void Make(const char* path, Odd odd) {
    if (odd == Odd::Pipe) {
      ASSERT_EQ(mkfifo(path, 0600), 0) << path;
    } else {
      std::error_code ec;
      ASSERT_TRUE(fs::create_directory(path, ec)) << path;
    }
  }
  static bool StillThere(const char* path, Odd odd) {
    std::error_code ec;
    return odd == Odd::Pipe ? fs::is_fifo(path, ec) : fs::is_directory(path, ec);
  }
  FreshWorkingFolder folder_;
};

TEST_F(UnusualFiles, EveryReaderAndWriterRefusesPipesAndFoldersAtOnce) {
  ASSERT_EQ(InitializeKit(), 0);
  struct Case {
    const char* path;
    // Runs the reader or writer; true when it went on as without the file.
    std::function<bool()> goesOn;
    bool reported;  // it says so on stderr, naming the file and why
  };
  const Case cases[] = {
      {"Option/conf0.dat", [] { LoadConfigFiles(); return gPadButtonOfAction[ActionShot] == 4; }, true},
      {"Option/score_normal.dat",
       [] {
         gHighScores[DifficultyNormal] = 5;
         LoadHighScores();
         return gHighScores[DifficultyNormal] == 5;
       },
       true},
      {"Option/start1.dat", [] { LoadStageProgress(); return gStageProgress[DifficultyNormal] == 1; }, true},
      {"Option/savess.dat",
       [] {
         gScreenshotCounter = 7;
         LoadScreenshotCounter();
         return gScreenshotCounter == 7;
       },
       true},
      {"data/ed.txt", [] { LoadEndingText(); return gSceneScratch1 == 0; }, false},
      {"replay/normal/normal_000000001.rpy",
       [] { return !LoadReplayFile("replay/normal/normal_000000001.rpy"); }, true},
      {"data/font.png", [] { return LoadImageFile("data/font.png") == -1; }, true},
      {"data/se.wav", [] { return LoadSoundFile("data/se.wav") == -1; }, true},
      {"data/music/boss.ogg", [] { return LoadSoundFile("data/music/boss.ogg") == -1; }, true},
      // Writers: a pipe with no reader once held the game as well.
      {"Option/volumese.dat",
       [] {
         gPadButtonOfAction[ActionShot] = 4;
         gPadButtonOfAction[ActionChargeWeapon] = 5;
         SaveConfigFiles();
         return true;
       },
       true},
      {"replay/normal/normal_000000000.rpy",
       [] {
         gDifficulty = DifficultyNormal;
         gScore = 0;
         return !SaveReplayFile();
       },
       true},
      {"ScreenShots/SS0000.bmp",
       [] { return SaveDrawScreen(0, 0, 640, 480, "ScreenShots/SS0000.bmp", 0, 80, 1, -1) == -1; }, true},
  };
  for (Odd odd : {Odd::Pipe, Odd::Folder}) {
    const std::string reason = odd == Odd::Pipe ? "is not a regular file" : "is a folder, not a file";
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.path) + (odd == Odd::Pipe ? " as a pipe" : " as a folder"));
      ASSERT_NO_FATAL_FAILURE(Make(c.path, odd));
      testing::internal::CaptureStderr();
      EXPECT_TRUE(c.goesOn());
      const std::string log = testing::internal::GetCapturedStderr();
      if (c.reported) {
        EXPECT_NE(log.find(c.path), std::string::npos) << log;
        EXPECT_NE(log.find(reason), std::string::npos) << log;
      }
      EXPECT_TRUE(StillThere(c.path, odd)) << "a writer replaced it";
      EmptyFolders();
    }
  }
  ShutDownKit();
}

// Pipes in place of every file of Option/: the game starts with its
// defaults and ends, saving nothing, instead of waiting before its window.
TEST_F(UnusualFiles, PipesForEveryOptionFileHoldUpNeitherStartNorEnd) {
  for (const char* name : gOptionFileNames) ASSERT_NO_FATAL_FAILURE(Make(name, Odd::Pipe));
  ASSERT_TRUE(StartUp());
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, SceneLogoLoad);
  EXPECT_EQ(gPadButtonOfAction[ActionShot], 4);
  EXPECT_EQ(gKeyOfAction[ActionShot], 44);
  EXPECT_EQ(gStageProgress[DifficultyNormal], 1);
  testing::internal::CaptureStderr();
  ShutDown();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Option/savess.dat\": is not a regular file"), std::string::npos) << log;
  for (const char* name : gOptionFileNames) EXPECT_TRUE(StillThere(name, Odd::Pipe)) << name;
}

}  // namespace
