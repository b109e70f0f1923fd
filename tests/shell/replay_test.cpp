#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/resources.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/items.h"
#include "engine/rank_score.h"
#include "engine/weapons.h"
#include "shell/lifetimes.h"
#include "shell/replay.h"
#include "shell/settings_files.h"
#include "shell/title_menu.h"

#include "tests/support/cut_off_save.h"
#include "tests/support/headless_game.h"
#include "tests/support/session_fixture.h"
#include "tests/support/state_digest.h"

namespace fs = std::filesystem;

namespace {

// Runs each test in a fresh empty working directory.
class ReplayFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Enter("korvanex_replay"));
    ClearReplayFileList();
    gDemoActive = 0;
    gMenuCursor[MenuPageTop] = GameModeNormal;
    gDifficulty = DifficultyNormal;
    gSavedDifficulty = DifficultyNormal;
    gSceneState = ScenePlaying;
  }
  void TearDown() override {
    ClearReplayFileList();
    folder_.Leave();
  }
  static void Touch(const std::string& path, size_t bytes = 0) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::vector<unsigned char> data(bytes, 0);
    if (bytes > 0) std::fwrite(data.data(), 1, bytes, f);
    std::fclose(f);
  }
  static std::vector<std::string> ListedNames() {
    std::vector<std::string> names;
    int expected = 0;
    for (const ReplayFileNode* n = gReplayFileList.head; n != nullptr; n = n->next) {
      EXPECT_EQ(n->index, expected++);
      names.push_back(n->name);
    }
    return names;
  }
  FreshWorkingFolder folder_;
};

TEST_F(ReplayFiles, ScanListsReplayFilesSortedByNameWithinTheLengthLimits) {
  fs::create_directories("replay/normal/folder.rpy");
  const std::string longest(24, 'l');  // 28 characters with ".rpy"
  const std::string tooLong(25, 't');  // 29 characters
  for (const std::string& name : {std::string("c.rpy"), std::string("a.rpy"), std::string("B.RPY"), longest + ".rpy",
                                  tooLong + ".rpy", std::string("notes.txt"), std::string("b.rpy")}) {
    Touch("replay/normal/" + name);
  }
  fs::create_directories("replay/hard");
  Touch("replay/hard/other.rpy");  // another difficulty's folder
  EXPECT_EQ(ScanReplayFiles(DifficultyNormal), 5);
  EXPECT_EQ(ListedNames(), (std::vector<std::string>{"B.RPY", "a.rpy", "b.rpy", "c.rpy", longest + ".rpy"}));
  ASSERT_NE(FindReplayFileNode(4), nullptr);
  EXPECT_STREQ(FindReplayFileNode(4)->name, (longest + ".rpy").c_str());
  EXPECT_EQ(FindReplayFileNode(5), nullptr);

  // A second scan replaces the list rather than adding to it.
  EXPECT_EQ(ScanReplayFiles(DifficultyNormal), 5);
  EXPECT_EQ(ListedNames().size(), 5u);
}

TEST_F(ReplayFiles, ScanOfAMissingOrEmptyFolderFindsNothing) {
  EXPECT_EQ(ScanReplayFiles(DifficultyEasy), 0);
  EXPECT_EQ(gReplayFileList.head, nullptr);
  fs::create_directories("replay/easy");
  EXPECT_EQ(ScanReplayFiles(DifficultyEasy), 0);
  EXPECT_EQ(gReplayFileList.tail, nullptr);
}

TEST_F(ReplayFiles, ScanKeepsTheFirstThousandNames) {
  fs::create_directories("replay/insane");
  // Created in descending order, so the folder's own order is no help.
  for (int i = 1000; i >= 0; i--) {
    char name[32];
    std::snprintf(name, sizeof name, "replay/insane/r%04d.rpy", i);
    Touch(name);
  }
  EXPECT_EQ(ScanReplayFiles(DifficultyInsane), 1000);
  const std::vector<std::string> names = ListedNames();
  ASSERT_EQ(names.size(), 1000u);
  EXPECT_EQ(names.front(), "r0000.rpy");
  EXPECT_EQ(names.back(), "r0999.rpy");
}

TEST_F(ReplayFiles, SavedReplayLoadsBackWholeAndReplacesTheSameName) {
  fs::create_directories("replay/normal");
  for (int i = 0; i < kReplayBufferSize; i++) gReplayBuffer[i] = static_cast<uint8_t>(i * 7);
  gReplayBuffer[0] = 1;
  gReplayBuffer[1] = 2;
  gReplayBuffer[2] = 3;
  gReplayBuffer[3] = 2;
  gScore = 1234;
  ASSERT_TRUE(SaveReplayFile());
  const char* path = "replay/normal/normal_000001234.rpy";
  ASSERT_TRUE(fs::exists(path));
  EXPECT_EQ(fs::file_size(path), static_cast<uintmax_t>(kReplayBufferSize));

  gReplayBuffer[100] ^= 0xFF;
  ASSERT_TRUE(SaveReplayFile());  // the same difficulty and score: replaced
  EXPECT_EQ(ScanReplayFiles(DifficultyNormal), 1);

  const uint8_t changed = gReplayBuffer[100];
  std::memset(gReplayBuffer, 0, sizeof gReplayBuffer);
  ASSERT_TRUE(LoadReplayFile(path));
  EXPECT_EQ(gReplayBuffer[100], changed);
  EXPECT_EQ(gReplayBuffer[kReplayBufferSize - 1], static_cast<uint8_t>((kReplayBufferSize - 1) * 7));
}

TEST_F(ReplayFiles, SavingWithoutItsFolderFailsAndTheGameGoesOn) {
  gScore = 5;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(SaveReplayFile());
  const std::string message = testing::internal::GetCapturedStderr();
  EXPECT_NE(message.find("replay/normal/normal_000000005.rpy"), std::string::npos) << message;
}

// A disk that fills up during the save: no cut-off replay is left for the
// list to show, an older one of the same name stays whole, and the message
// names the file and the system's reason.
TEST_F(ReplayFiles, CutOffSaveLeavesNoPartialReplay) {
  fs::create_directories("replay/normal");
  std::memset(gReplayBuffer, 2, sizeof gReplayBuffer);
  gScore = 77;
  const char* path = "replay/normal/normal_000000077.rpy";
  for (bool older : {false, true}) {
    SCOPED_TRACE(older ? "over an older replay" : "a new replay");
    if (older) Touch(path, 300);
    const CutOffSave result = RunSaveCutOff({.fileSizeLimit = 1000}, [] { return SaveReplayFile(); });
    ASSERT_TRUE(result.finished);
    EXPECT_FALSE(result.saved);
    EXPECT_NE(result.log.find(path), std::string::npos) << result.log;
    EXPECT_NE(result.log.find(std::strerror(EFBIG)), std::string::npos) << result.log;
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator("replay/normal")) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, older ? std::vector<std::string>{"normal_000000077.rpy"} : std::vector<std::string>{});
    if (older) {
      EXPECT_EQ(fs::file_size(path), 300u);
    }
  }
}

TEST_F(ReplayFiles, BrokenReplaysAreRefusedWithAMessage) {
  struct Case {
    const char* what;
    size_t bytes;  // 0: no file at all
    uint8_t choices[4];
  };
  const Case cases[] = {
      {"missing", 0, {0, 0, 1, 0}},
      {"short", 1000, {0, 0, 1, 0}},
      {"main weapon 4", kReplayBufferSize, {4, 0, 1, 0}},
      {"sub weapon 6", kReplayBufferSize, {0, 6, 1, 0}},
      {"second sub weapon -1", kReplayBufferSize, {0, 0, 0xFF, 0}},
      {"charge weapon 3", kReplayBufferSize, {0, 0, 1, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const char* path = "test.rpy";
    std::remove(path);
    if (c.bytes > 0) {
      std::vector<uint8_t> data(c.bytes, 0);
      std::memcpy(data.data(), c.choices, 4);
      std::FILE* f = std::fopen(path, "wb");
      std::fwrite(data.data(), 1, data.size(), f);
      std::fclose(f);
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(LoadReplayFile(path));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("test.rpy"), std::string::npos);
  }
  // The highest values of each range are accepted.
  std::vector<uint8_t> data(kReplayBufferSize, 0);
  const uint8_t highest[4] = {3, 5, 4, 2};
  std::memcpy(data.data(), highest, 4);
  std::FILE* f = std::fopen("test.rpy", "wb");
  std::fwrite(data.data(), 1, data.size(), f);
  std::fclose(f);
  EXPECT_TRUE(LoadReplayFile("test.rpy"));
}

TEST_F(ReplayFiles, MissingDemonstrationStartsNothing) {
  gDifficulty = DifficultyEasy;
  gSceneState = SceneTitleMenu;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(StartDemonstration());
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(gDemoActive, 0);
  EXPECT_EQ(gDifficulty, DifficultyEasy);
  EXPECT_EQ(gSceneState, SceneTitleMenu);
}

TEST_F(ReplayFiles, DemonstrationStartsOnHardAndGivesTheDifficultyBack) {
  fs::create_directories("data");
  Touch("data/mihon.rpy", kReplayBufferSize);
  gDifficulty = DifficultyEasy;
  gSceneState = SceneTitleMenu;
  ASSERT_TRUE(StartDemonstration());
  EXPECT_EQ(gDemoActive, 1);
  EXPECT_EQ(gDifficulty, DifficultyHard);
  EXPECT_EQ(GetGameMode(), GameModeReplay);
  EXPECT_EQ(gSceneState, SceneWeaponSelectLoad);
  EXPECT_EQ(gReplayPosition, 0);

  // The stream runs out: the replay ends cleanly in the end scene.
  gSceneState = ScenePlaying;
  gReplayPosition = kReplayBufferSize;
  gFastForward = 1;
  UpdateReplayPlaybackControl();
  EXPECT_EQ(gSceneState, SceneGameEnd);
  EXPECT_EQ(gSceneFrame, 0);
  EXPECT_EQ(gFastForward, 0);
  EXPECT_EQ(gDifficulty, DifficultyEasy);
  gDemoActive = 0;
}

TEST_F(ReplayFiles, PlaybackControlLeavesANormalGameAlone) {
  gReplayPosition = kReplayBufferSize;
  UpdateReplayPlaybackControl();
  EXPECT_EQ(gSceneState, ScenePlaying);
  EXPECT_EQ(gBackToTitleRequest, 0);
}

// A normal game recorded from scripted input, saved, chosen from the
// replay list and played back: every stage frame that ran its logic must
// come out the same.
class ReplaySession : public SessionTest {
 protected:
  // What the game state of a stage frame amounts to, as far as the engine
  // keeps it: inputs seen, counters, the ship and its weapons, the camera
  // and every live record of the pools.
  static uint64_t StateHash() {
    StateDigest d;
    auto mix = [&d](const auto& value) { d.Mix(value); };
    for (int a = 0; a < 7; a++) mix(gButtonCounters[gPadButtonOfAction[a]]);
    mix(gReplayPosition);
    mix(gStageFrame);
    mix(gSceneFrame);
    mix(gStageNumber);
    for (double v : {gPlayerX, gPlayerY, gPlayerVelX, gPlayerVelY, gCameraLeft, gCameraTop, gScrollSpeed}) mix(v);
    for (short v : {gPlayerBank, gLives, gDeathTimer, gMainWeapon, gSubWeapon1, gSubWeapon2, gChargeWeapon,
                    gActiveSubSlot, gSpeedLevel, gStars, gChargeGauge, gShieldState, gTimeRank, gPowerRank,
                    gStageClearTimer, gCheckpointIndex}) {
      mix(v);
    }
    mix(gScore);
    mix(gExtendProgress);
    mix(gMainWeaponPower);
    mix(gSubWeaponPower);
    mix(gChargeWeaponPower);
    auto mixPool = [&mix](const auto& pool) {
      for (const auto& r : pool) {
        if (r.state == 0) continue;
        mix(r.state);
        mix(r.type);
        mix(r.posX);
        mix(r.posY);
      }
    };
    mixPool(gActorPoolA);
    mixPool(gActorPoolB);
    mixPool(gActorPoolC);
    mixPool(gActorPoolD);
    mixPool(gEnemyBullets);
    mixPool(gEffects);
    mixPool(gItems);
    mixPool(gPlayerShots);
    return d.h;
  }
  // The scripted player: moves in a slow circle, fires in bursts, holds the
  // charge weapon for a while and changes weapons twice.
  static void SetInputOfFrame(int i) {
    static const int kArrows[4] = {kKeyRightArrow, kKeyDownArrow, kKeyLeftArrow, kKeyUpArrow};
    for (int k = 0; k < 4; k++) HeadlessSetKey(kArrows[k], (i / 37) % 5 == k);
    HeadlessSetKey(kKeyZ, (i / 13) % 3 != 0);
    HeadlessSetKey(kKeyX, i >= 300 && i < 420);
    HeadlessSetKey(kKeyC, i == 500 || i == 501 || i == 700);
  }
  static bool LogicRan() { return gSceneState == ScenePlaying && gPaused == 0; }
};

TEST_F(ReplaySession, RecordedGameWithAPausePlaysBackTheSame) {
  InstallContentMap("flat.map");  // turrets, walkers, flyers and an item carrier

  // Record.
  ToTitleMenu();
  Tap(kKeyZ);  // START
  Tap(kKeyZ);  // NORMAL
  RunUntilScene(SceneWeaponSelect, 5);
  Tap(kKeyRightArrow);
  Tap(kKeyZ);
  Tap(kKeyZ);
  Tap(kKeyZ);
  Tap(kKeyZ);
  RunUntilScene(ScenePlaying, 5);
  // Stands in for stage 1's opening, which hands the ship to the player.
  gPlayerControllable = 1;

  std::vector<uint64_t> recorded;
  double leftmost = gPlayerX - gCameraLeft;
  double rightmost = leftmost;
  int actorsSeen = 0;
  int pausedFrames = 0;
  for (int i = 0; i < 1200; i++) {
    SetInputOfFrame(i);
    // Paused from frame 600: the keys held meanwhile must not count.
    HeadlessSetKey(kKeyQ, i == 600 || i == 660);
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gSceneState, ScenePlaying);
    if (LogicRan()) {
      recorded.push_back(StateHash());
      leftmost = std::min(leftmost, gPlayerX - gCameraLeft);
      rightmost = std::max(rightmost, gPlayerX - gCameraLeft);
      for (const Actor& a : gActorPoolA) actorsSeen += a.state != 0;
    } else {
      pausedFrames++;
    }
  }
  HeadlessReleaseAllInput();
  EXPECT_GT(rightmost - leftmost, 100.0);  // the input steered the ship
  EXPECT_GT(actorsSeen, 0);                // and the map's enemies came
  EXPECT_EQ(pausedFrames, 60);  // the pause-press frame and the 59 after it
  EXPECT_EQ(recorded.size(), 1140u);
  // The pause-press frame has its byte, the frame that ends the pause none.
  EXPECT_EQ(gReplayPosition, 4 + 1140);
  const int recordedScore = gScore;
  const int recordedDraw = RuntimeRandom();
  ASSERT_TRUE(SaveReplayFile());
  Tap(kKeyR);
  ASSERT_EQ(gSceneState, SceneTitleIntro);
  Tap(kKeyZ);  // skipped at the same point as after power-on
  WaitForMenuInput();

  // Play back from the replay list; the viewer's arrow keys change nothing,
  // and holding shot runs it fast.
  std::memset(gReplayBuffer, 0, sizeof gReplayBuffer);
  Tap(kKeyDownArrow);
  Tap(kKeyZ);  // REPLAY
  Tap(kKeyZ);  // NORMAL
  ASSERT_EQ(gMenuPage, MenuPageReplayList);
  ASSERT_EQ(gReplayFileCount, 1);
  Frames(32);
  Tap(kKeyZ);
  RunUntilScene(ScenePlaying, 5);
  gPlayerControllable = 1;
  EXPECT_EQ(gMainWeapon, 1);

  std::vector<uint64_t> played;
  int presentsWhileFast = 0;
  while (played.size() < recorded.size()) {
    const size_t n = played.size();
    HeadlessSetKey(kKeyUpArrow, n % 50 < 25);
    HeadlessSetKey(kKeyZ, n >= 200 && n < 400);
    const int presents = HeadlessPresentCount();
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gSceneState, ScenePlaying);
    ASSERT_TRUE(LogicRan());
    if (n >= 208 && n < 400) presentsWhileFast += HeadlessPresentCount() - presents;
    played.push_back(StateHash());
    ASSERT_EQ(played.back(), recorded[n]) << "stage frame " << gStageFrame;
  }
  EXPECT_EQ(presentsWhileFast, 192 / 8);
  EXPECT_EQ(gScore, recordedScore);
  EXPECT_EQ(RuntimeRandom(), recordedDraw);

  // Charge weapon leaves the replay for the title.
  HeadlessReleaseAllInput();
  HeadlessSetKey(kKeyX, true);
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, SceneReturnToTitle);
}

TEST_F(ReplaySession, DemonstrationRunsAfterIdleFramesAndShotEndsIt) {
  fs::create_directories("data");
  std::vector<uint8_t> demo(kReplayBufferSize, 0x10);  // shot held throughout
  const uint8_t choices[4] = {1, 2, 3, 1};
  std::memcpy(demo.data(), choices, 4);
  std::FILE* f = std::fopen("data/mihon.rpy", "wb");
  std::fwrite(demo.data(), 1, demo.size(), f);
  std::fclose(f);

  ToTitleMenu();
  gDifficulty = DifficultyEasy;
  while (gSceneState == SceneTitleMenu) {
    ASSERT_LE(gSceneFrame, 1200);
    ASSERT_TRUE(RunFrame());
  }
  EXPECT_EQ(gDemoActive, 1);
  EXPECT_EQ(gDifficulty, DifficultyHard);
  RunUntilScene(ScenePlaying, 5);
  gPlayerControllable = 1;
  EXPECT_EQ(gMainWeapon, 1);
  EXPECT_EQ(gSubWeapon2, 3);
  Frames(20);
  EXPECT_EQ(gButtonCounters[gPadButtonOfAction[ActionShot]], 20);  // held by the stream

  Tap(kKeyQ);  // no pause in a demonstration
  EXPECT_EQ(gPaused, 0);
  HeadlessSetKey(kKeyZ, true);
  ASSERT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, SceneReturnToTitle);
  EXPECT_EQ(gDifficulty, DifficultyEasy);
}

TEST_F(ReplaySession, TheEndOfTheBufferEndsRecordingAndPlaybackCleanly) {
  ToTitleMenu();
  Tap(kKeyZ);
  Tap(kKeyZ);
  RunUntilScene(SceneWeaponSelect, 5);
  for (int i = 0; i < 4; i++) Tap(kKeyZ);
  RunUntilScene(ScenePlaying, 5);

  // A very long game: the recording stops where the buffer ends.
  gReplayPosition = kReplayBufferSize - 2;
  HeadlessSetKey(kKeyZ, true);
  Frames(10);
  HeadlessSetKey(kKeyZ, false);
  EXPECT_EQ(gSceneState, ScenePlaying);
  EXPECT_EQ(gReplayBuffer[kReplayBufferSize - 1], 0x10);
  Tap(kKeyR);

  // Playing it back runs into the same end and finishes the replay.
  gMenuCursor[MenuPageTop] = GameModeReplay;
  gReplayPosition = 0;
  StartGame();
  RunUntilScene(ScenePlaying, 5);
  gReplayPosition = kReplayBufferSize - 3;
  Frames(3);
  EXPECT_EQ(gSceneState, SceneGameEnd);
  RunUntilScene(SceneLogoLoad, 1000);
}

}  // namespace
