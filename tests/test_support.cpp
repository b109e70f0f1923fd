/*
 * Makes scratch working folders for tests and puts the game back into its power-on scene inside
 * one. MakeTempDir creates a unique folder under /tmp and records it in a process-wide list, which
 * an exit handler deletes with rm -rf. ResetGameForTest resets the headless kit, moves into such a
 * folder and clears the frame loop's flags. FreshWorkingFolder instead enters its own folder,
 * remembers the previous working folder, and Leave goes back and deletes it.
 */
#include "test_support.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "shell/game_state.h"

namespace {

// A function-local static, so the list exists on first use whatever the order of static
// initialisation.
std::vector<std::string>& TempDirs() {
  static std::vector<std::string> dirs;
  return dirs;
}

// Runs at process exit; each recorded folder is removed by a shell command, and a failed removal
// is ignored.
void RemoveTempDirs() {
  for (const std::string& dir : TempDirs()) {
    const std::string command = "rm -rf '" + dir + "'";
    if (std::system(command.c_str()) != 0) {
    }
  }
}

}  // namespace

std::string MakeTempDir() {
  // The exit handler is registered once per process, on the first call.
  static bool registered = false;
  if (!registered) {
    TempDirs();  // built before the exit handler is registered, so it outlives it
    std::atexit(RemoveTempDirs);
    registered = true;
  }
  char pattern[] = "/tmp/korvanex-test-XXXXXX";
  const char* dir = mkdtemp(pattern);
  // When mkdtemp fails, "/tmp" itself is returned and not recorded, so it is never removed.
  if (dir == nullptr) return "/tmp";
  TempDirs().push_back(dir);
  return dir;
}

void ResetGameForTest() {
  HeadlessReset();
  const std::string dir = MakeTempDir();
  EXPECT_EQ(chdir(dir.c_str()), 0);
  gSceneState = SceneBoot;
  gPaused = 0;
  gDemoActive = 0;
  gFastForward = 0;
  gFrameSkipCounter = 0;
  gBackToTitleRequest = 0;
  gLastFrameTime = 0;
}

// mkdtemp rewrites the pattern's XXXXXX in place, so pattern then holds the created name; false
// comes back if the folder can't be made or either working-folder step fails.
bool FreshWorkingFolder::Enter(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + "_XXXXXX";
  if (mkdtemp(pattern.data()) == nullptr) return false;
  dir_ = pattern;
  std::error_code ec;
  old_ = std::filesystem::current_path(ec);
  std::filesystem::current_path(dir_, ec);
  return !ec;
}

// Does nothing when never entered or already left, because clearing dir_ makes a second call a
// no-op.
void FreshWorkingFolder::Leave() {
  if (dir_.empty()) return;
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
  std::filesystem::remove_all(dir_, ec);
  dir_.clear();
}
