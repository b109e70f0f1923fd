// A working folder for a stage played headless with the real images: its
// data/ links to the generated tree, and one of the small test maps in
// content/maps is compiled in place of the stage maps.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "core/game_state.h"
#include "core/resources.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/fmf_map.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "tests/support/headless_game.h"
#include "tools/mapc/map_compile.h"

#ifdef KORVANEX_DATA_ROOT

// The fresh folder, or an empty string after a test failure.
inline std::string MakePlayFolder(const char* mapName) {
  namespace fs = std::filesystem;
  const fs::path generated = fs::path(KORVANEX_DATA_ROOT) / "data";
  const fs::path folder = MakeTempDir();
  const fs::path data = folder / "data";
  std::error_code ec;
  fs::create_directories(data / "map", ec);
  for (const fs::directory_entry& entry : fs::directory_iterator(generated, ec)) {
    const fs::path name = entry.path().filename();
    if (name == "map") continue;
    fs::create_directory_symlink(entry.path(), data / name, ec);
  }
  // The chip sheets stay; the maps come from the test map.
  for (const fs::directory_entry& stage : fs::directory_iterator(generated / "map", ec)) {
    const fs::path target = data / "map" / stage.path().filename();
    fs::create_directories(target, ec);
    for (const fs::directory_entry& file : fs::directory_iterator(stage.path(), ec)) {
      if (file.path().extension() != ".fmf") fs::create_symlink(file.path(), target / file.path().filename(), ec);
    }
  }
  const std::string source = (fs::path(KORVANEX_SOURCE_DIR) / "content" / "maps" / mapName).string();
  std::ifstream in(source, std::ios::binary);
  EXPECT_TRUE(in.good()) << source;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  StageMapSet maps;
  std::vector<std::string> errors;
  if (!CompileMapSource(text, mapName, &maps, &errors)) {
    ADD_FAILURE() << (errors.empty() ? "map not compiled" : errors[0]);
    return "";
  }
  std::string error;
  if (!WriteStageMaps(maps, data.string(), &error)) {
    ADD_FAILURE() << error;
    return "";
  }
  return folder.string();
}

// Boots the game headless in a fresh play folder for the life of the
// object; at its end the input is released and the test goes back to the
// folder it came from.
class PlayFolderBoot {
 public:
  explicit PlayFolderBoot(const char* mapName) : saved_(std::filesystem::current_path()) {
    const std::string folder = MakePlayFolder(mapName);
    if (folder.empty()) return;
    std::filesystem::current_path(folder);
    HeadlessReset();
    gSceneState = SceneBoot;
    booted_ = StartUp() && RunFrame();
  }
  ~PlayFolderBoot() {
    HeadlessReleaseAllInput();
    std::filesystem::current_path(saved_);
  }
  PlayFolderBoot(const PlayFolderBoot&) = delete;
  PlayFolderBoot& operator=(const PlayFolderBoot&) = delete;
  bool booted() const { return booted_; }

 private:
  std::filesystem::path saved_;
  bool booted_ = false;
};

// Only what the test puts on the stage: the test map's own enemies are
// taken off its object layer, the stage runs on to the given stage frame,
// and whatever came in meanwhile leaves pools A and B.
inline void KeepOnlyTestActors(int stageFrame) {
  for (auto& row : gObjectLayer) {
    for (int& cell : row) {
      if (cell % 1000 >= 1 && cell % 1000 <= 127) cell = 0;
    }
  }
  for (int i = 0; i < 400 && gStageFrame < stageFrame; i++) ASSERT_TRUE(RunFrame());
  for (Actor& a : gActorPoolA) a.state = 0;
  for (Actor& a : gActorPoolB) a.state = 0;
}

// The stage's map stays loaded after a stage: leave none to the next test.
inline void LeaveStage() {
  ShutDown();
  ClearMapLayers();
  gMapWidth = gMapHeight = 0;
}

// Pixels of the headless picture whose red, green and blue add up to more
// than brightness, on every second row and column of the rectangle.
inline int LitPixels(int x0, int y0, int x1, int y1, int brightness = 150) {
  int n = 0;
  for (int y = y0; y < y1; y += 2) {
    for (int x = x0; x < x1; x += 2) {
      const uint32_t p = HeadlessPixel(x, y);
      n += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > static_cast<uint32_t>(brightness);
    }
  }
  return n;
}

// Where the test runs leave pictures to look at.
inline std::string ArtifactPath(const char* name) {
  const std::filesystem::path folder = std::filesystem::path(KORVANEX_DATA_ROOT) / "artifacts";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return (folder / name).string();
}

#endif  // KORVANEX_DATA_ROOT
