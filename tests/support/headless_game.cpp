/*
 * A gtest event listener, appended once during static initialisation, puts every test back in the
 * folder the program started in and resets the headless kit and the game state before each test
 * starts. ResetGameForTest repeats that reset inside a test and then moves into a fresh temporary
 * folder. The map helpers write to "data" relative to the working folder, so they belong after
 * that move. The pad helpers fill gPadButtonOfAction and gButtonCounters so that scenes see one
 * chosen action pressed.
 */
#include "tests/support/headless_game.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/fmf_map.h"
#include "engine/hit_geometry.h"
#include "engine/map_spawn.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "engine/weapons.h"
#include "platform/headless/headless.h"
#include "shell/end_scenes.h"
#include "shell/frame_loop.h"
#include "shell/lifetimes.h"
#include "shell/replay.h"
#include "shell/settings_files.h"
#include "shell/stage_resources.h"
#include "shell/title_intro.h"
#include "shell/title_menu.h"
#include "tools/mapc/map_compile.h"

namespace {

// Every test starts from a fresh program's state in the folder the program
// started in, whichever tests ran before it in the same process.
class FreshStateForEachTest : public testing::EmptyTestEventListener {
 public:
  FreshStateForEachTest() {
    std::error_code ec;
    // This runs while kFreshStateListenerAdded is built, before any test, so folder_ is the
    // starting folder; on error folder_ stays empty instead of throwing.
    folder_ = std::filesystem::current_path(ec);
  }

 private:
  void OnTestStart(const testing::TestInfo&) override {
    std::error_code ec;
    // Moving back undoes any chdir an earlier test made, for example through ResetGameForTest.
    std::filesystem::current_path(folder_, ec);
    HeadlessReset();
    ResetAtPowerOn();
  }
  std::filesystem::path folder_;
};

const bool kFreshStateListenerAdded = [] {
  // gtest takes ownership of the appended listener, so it is never deleted here.
  testing::UnitTest::GetInstance()->listeners().Append(new FreshStateForEachTest);
  return true;
}();

}  // namespace

void ResetGameForTest() {
  HeadlessReset();
  ResetAtPowerOn();
  // MakeTempDir gives "/tmp" when no fresh folder can be made, so the chdir still succeeds in that
  // case.
  const std::string dir = MakeTempDir();
  EXPECT_EQ(chdir(dir.c_str()), 0);
}

void InstallStageMaps(const std::string& source, const std::string& name) {
  StageMapSet maps;
  std::vector<std::string> errors;
  // ASSERT in a void function returns only from this function; only the first compile error is
  // reported.
  ASSERT_TRUE(CompileMapSource(source, name, &maps, &errors)) << (errors.empty() ? "" : errors[0]);
  std::string error;
  ASSERT_TRUE(WriteStageMaps(maps, "data", &error)) << error;
}

void InstallContentMap(const char* file) {
  const std::string path = KORVANEX_SOURCE_DIR "/content/maps/" + std::string(file);
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in.good()) << path;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // An empty file is reported as a failure before it is compiled.
  ASSERT_FALSE(text.empty()) << file;
  InstallStageMaps(text, file);
}

std::string FileText(const char* path) {
  std::string text;
  std::FILE* f = std::fopen(path, "rb");
  if (f == nullptr) return text;
  for (int c = std::fgetc(f); c != EOF; c = std::fgetc(f)) text += static_cast<char>(c);
  std::fclose(f);
  return text;
}

void UseTestPadButtons() {
  // Entry i is the index in gButtonCounters that PressOnly sets for action i.
  const int padBits[8] = {1, 3, 2, 0, 4, 5, 6, 8};
  std::memcpy(gPadButtonOfAction, padBits, sizeof padBits);
  std::memset(gButtonCounters, 0, sizeof gButtonCounters);
}

void PressOnly(int action) {
  std::memset(gButtonCounters, 0, sizeof gButtonCounters);
  // With the test layout, action 1 sets gButtonCounters[3]; the action must index
  // gPadButtonOfAction.
  if (action >= 0) gButtonCounters[gPadButtonOfAction[action]] = 1;
}
