// Whole sessions through the frame loop, driven by keys and the pad as a
// player would, in a fresh working folder with its Option/ and replay
// folders.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/power_on.h"
#include "core/sound.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "shell/settings_files.h"
#include "tests/support/headless_game.h"
#include "tools/mapc/map_compile.h"

// A quiet run between floor and ceiling for every stage: no enemies, so a
// scripted player lives as long as a test needs. Stage 1's opening hands
// over at checkpoint 1, so there is one.
inline constexpr const char* kQuietStageMap = R"(stages 1 2 3 4 5 6 7
[background]
chip a 0
layer 0
|aaaaaaaaaaaa
layer 1
|............
[terrain]
legend # 1
|################################################
|................................................
|................................................
|................................................
|................................................
|................................................
|................................................
|................................................
|................................................
|................................................
|................................................
|################################################
[markers]
2 7 speed 1.0
3 6 checkpoint 0
14 7 speed 1.0
16 6 checkpoint 1
44 5 speed 0.0
)";

class SessionTest : public ::testing::Test {
 protected:
  static constexpr int kKeyZ = 44;
  static constexpr int kKeyX = 45;
  static constexpr int kKeyC = 46;
  static constexpr int kKeyA = 30;
  static constexpr int kKeyQ = 16;
  static constexpr int kKeyR = 19;

  void SetUp() override {
    ResetGameForTest();
    std::filesystem::create_directories("Option");
    for (const char* d : {"easy", "normal", "hard", "insane"}) {
      std::filesystem::create_directories(std::string("replay/") + d);
    }
    InstallStageMaps(kQuietStageMap, "quiet");
  }
  void TearDown() override { HeadlessReleaseAllInput(); }

  // Power-on as the program starts it: what the files do not set is 0 (the
  // pad's direction bits are fixed), as in a fresh process.
  static void Boot() {
    HeadlessReset();
    ResetInputAtPowerOn();
    std::memset(gHighScores, 0, sizeof gHighScores);
    gSoundEffectVolume = 0;
    gMusicVolume = 0;
    gSceneState = SceneBoot;
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(RunFrame());
  }
  static void Frames(int count) {
    for (int i = 0; i < count; i++) ASSERT_TRUE(RunFrame());
  }
  // A key pressed for one frame, then released for one.
  static void Tap(int key) {
    HeadlessSetKey(key, true);
    ASSERT_TRUE(RunFrame());
    HeadlessSetKey(key, false);
    ASSERT_TRUE(RunFrame());
  }
  static void TapPad(int bit) {
    HeadlessSetPad(1 << bit);
    ASSERT_TRUE(RunFrame());
    HeadlessSetPad(0);
    ASSERT_TRUE(RunFrame());
  }
  static void RunUntilScene(int scene, int limit = 2000) {
    for (int i = 0; i < limit && gSceneState != scene; i++) ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gSceneState, scene);
  }
  // From power-on, skipping the logo and the intro, to a menu that takes input.
  static void ToTitleMenu() {
    Boot();
    RunUntilScene(SceneLogo);
    Tap(kKeyZ);
    RunUntilScene(SceneTitleIntro);
    Tap(kKeyZ);
    ASSERT_EQ(gSceneState, SceneTitleMenu);
    WaitForMenuInput();
  }
  // The menu takes no input while its items slide in after the intro.
  static void WaitForMenuInput() {
    while (6 * gScreenFade - 390 > 0) ASSERT_TRUE(RunFrame());
  }
};
