/*
 * Checks that stage loading reads the compiled maps into the game's layer arrays, and that a stage
 * whose maps cannot be read ends the program. Each test runs in a temporary folder of its own.
 * CompileTestMap compiles a source map from the source tree and writes the stage map files under
 * data. LoadStage then reads those files back, and ExpectLayersMatch compares every cell with the
 * compiled set. TearDown frees the stage set and puts back the difficulty, the exit status and the
 * working folder, in that order, before deleting the folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <string>
#include <vector>

#include "engine/fmf_map.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/stage_resources.h"
#include "tools/mapc/map_compile.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh working folder of its own.
class StageLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    // The process id keeps parallel test processes apart. Anything left by an earlier process with
    // the same id is removed first.
    folder_ = fs::temp_directory_path() / ("korvanex_stage_load_" + std::to_string(::getpid()));
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    fs::current_path(folder_);
    gExitStatus = 0;
  }
  void TearDown() override {
    // The stage set is freed before leaving, so the next test starts with nothing loaded.
    FreeStageResources();
    gDifficulty = DifficultyNormal;
    gExitStatus = 0;
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }
  static StageMapSet CompileTestMap(const std::string& name) {
    std::ifstream in(fs::path(KORVANEX_SOURCE_DIR) / "content/maps" / name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    StageMapSet maps;
    std::vector<std::string> errors;
    // Only the first compile error is shown on failure.
    EXPECT_TRUE(CompileMapSource(text, name, &maps, &errors)) << (errors.empty() ? "" : errors[0]);
    std::string error;
    EXPECT_TRUE(WriteStageMaps(maps, "data", &error)) << error;
    return maps;
  }
  static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  fs::path previous_;
  fs::path folder_;
};

// Every layer cell as the game must have read it from the compiled maps.
void ExpectLayersMatch(const StageMapSet& maps, int variant, int loopRows) {
  int checkpoints = 0;
  for (int r = 0; r < maps.height + loopRows; ++r) {
    // Rows at and past maps.height are the loop rows. Row height+k repeats source row k for the
    // tile, terrain and back layers.
    const bool copied = r >= maps.height;
    const int source = copied ? r - maps.height : r;
    for (int c = 0; c < maps.width; ++c) {
      const size_t i = static_cast<size_t>(source) * maps.width + c;
      ASSERT_EQ(gTileLayerA[r][c], maps.tiles[0][i]) << c << "," << r;
      ASSERT_EQ(gTileLayerB[r][c], maps.tiles[1][i]) << c << "," << r;
      // An empty terrain cell (0 in the compiled map) becomes -1 in the game.
      ASSERT_EQ(gTerrainLayer[r][c], maps.terrain[i] != 0 ? maps.terrain[i] : -1) << c << "," << r;
      const MapObject& o = maps.object[variant][i];
      // An object cell holds p*1000+code; for example p 2 with code 15 gives 2015. A negative code
      // gives 0, and so does every loop row, so copied rows hold no objects.
      ASSERT_EQ(gObjectLayer[r][c], copied || o.code < 0 ? 0 : o.p * 1000 + o.code) << c << "," << r;
      const int checkpoint = maps.checkpoint[variant][i];
      // Checkpoints are counted only in source rows, so the count must equal gCheckpointCount.
      if (!copied && checkpoint >= 0) {
        ++checkpoints;
        EXPECT_EQ(gCheckpointColumn[checkpoint], c);
        EXPECT_EQ(gCheckpointRow[checkpoint], r);
      }
    }
  }
  EXPECT_EQ(gCheckpointCount, checkpoints);
  for (int r = 0; r < maps.backHeight; ++r) {
    for (int c = 0; c < maps.backWidth; ++c) {
      ASSERT_EQ(gBackLayer0[r][c], maps.back[0][static_cast<size_t>(r) * maps.backWidth + c]);
      ASSERT_EQ(gBackLayer1[r][c], maps.back[1][static_cast<size_t>(r) * maps.backWidth + c]);
    }
  }
}

TEST_F(StageLoad, EveryTestMapLoadsOnEveryStageAndDifficultyItNames) {
  for (const char* name : {"flat.map", "shapes.map", "loop.map"}) {
    SCOPED_TRACE(name);
    fs::remove_all("data");
    const StageMapSet maps = CompileTestMap(name);
    for (int stage : maps.stages) {
      for (short difficulty = DifficultyEasy; difficulty <= DifficultyInsane; ++difficulty) {
        SCOPED_TRACE("stage " + std::to_string(stage) + ", difficulty " + std::to_string(difficulty));
        gDifficulty = difficulty;
        InitStage(static_cast<short>(stage));
        ASSERT_EQ(LoadStage(static_cast<short>(stage)), 1);
        EXPECT_EQ(gStageSetLoaded, 1);
        // Stages 2 and 5 are loaded with ten extra rows copied from the top of the map.
        const int loopRows = stage == 2 || stage == 5 ? 10 : 0;
        EXPECT_EQ(gMapWidth, maps.width);
        EXPECT_EQ(gMapHeight, maps.height + loopRows);
        EXPECT_EQ(gBackMapWidth, maps.backWidth);
        EXPECT_EQ(gBackMapHeight, maps.backHeight);
        // Hard and insane read map%d.fmf, easy and normal map%de.fmf;
        // stage 7 reads map%d.fmf on every difficulty.
        const int variant = stage == 7 || difficulty >= DifficultyHard ? kVariantHard : kVariantEasy;
        ExpectLayersMatch(maps, variant, loopRows);
        FreeStageResources();
        EXPECT_EQ(gStageSetLoaded, 0);
        // After a free, tile and terrain cells go back to -1 and object cells to 0.
        EXPECT_EQ(gTileLayerA[1][1], -1);
        EXPECT_EQ(gTerrainLayer[0][0], -1);
        EXPECT_EQ(gObjectLayer[maps.height - 2][2], 0);
      }
    }
  }
}

// A stage whose maps cannot be read ends the program through the quit
// scene, saying why, with a status that is not success.
TEST_F(StageLoad, AMapThatCannotBeReadEndsTheProgramWithAFailure) {
  CompileTestMap("flat.map");
  std::vector<uint8_t> wide = {'F', 'M', 'F', '_'};
  // The FMF header holds three little-endian 32-bit words after the magic: 84000 bytes of layer
  // data (700*12*5*2), width 700 and height 12. Four more header bytes follow, for 20 in all.
  const uint32_t header[3] = {700 * 12 * 5 * 2, 700, 12};
  for (uint32_t v : header) {
    for (int i = 0; i < 4; ++i) wide.push_back(static_cast<uint8_t>(v >> (i * 8)));
  }
  wide.insert(wide.end(), {40, 40, 5, 16});
  // Padding to the full size keeps the file from being truncated, so only its width can be
  // refused.
  wide.resize(20 + 700 * 12 * 5 * 2, 0xFF);
  struct Case {
    const char* what;
    short stage;
    std::string file;  // written with the bytes below; the stage folder is fresh
    std::vector<uint8_t> bytes;
    std::string message;
  } cases[] = {
      {"missing background map", 4, "", {}, "map data/map/stage4_1/map4b.fmf: cannot be opened"},
      {"truncated main map", 1, "data/map/stage1_1/map1e.fmf", {'F', 'M', 'F', '_', 200, 0, 0, 0, 20, 0, 0, 0, 1, 0, 0, 0, 40, 40, 5, 16, 1, 2},
       "map data/map/stage1_1/map1e.fmf: is truncated: header asks for 200 bytes of layer data, only 2 follow"},
      {"oversized main map", 3, "data/map/stage3_1/map3e.fmf", wide,
       "map data/map/stage3_1/map3e.fmf: main map is 700x12 cells"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removed before every case, so the first case's background map is missing. The other two
    // cases load stages 1 and 3 instead.
    fs::remove_all("data/map/stage4_1");
    if (!c.file.empty()) WriteFile(c.file, c.bytes);
    gExitStatus = 0;
    // Started fresh for each case, since ShutDown ends each one.
    ASSERT_TRUE(StartUp());
    gStageNumber = c.stage;
    gDifficulty = DifficultyNormal;
    gSceneState = SceneStageLoad;
    testing::internal::CaptureStderr();
    // RunFrame returns false once the quit scene has ended the loop.
    EXPECT_FALSE(RunFrame());  // the frame ends the loop
    const std::string said = testing::internal::GetCapturedStderr();
    ShutDown();
    EXPECT_EQ(gSceneState, SceneQuit);
    EXPECT_EQ(gExitStatus, 1);
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    EXPECT_EQ(gStageSetLoaded, 0);  // the quit released the stage set
  }
}

}  // namespace
