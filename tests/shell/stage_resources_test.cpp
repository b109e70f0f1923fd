/*
 * Compiles the test maps from the source tree into a scratch data folder, loads them through
 * InitStage and LoadStage for each stage and difficulty they name, and compares every layer array
 * the game fills with the compiled cells, including the loop rows stages 2 and 5 append. Maps that
 * are missing, truncated or too wide must end the program within one frame of the loop, with exit
 * status 1, a message on stderr and the stage set released. When the generated data tree is
 * available, StageSets links it in beside the compiled maps and checks which image table cells,
 * chip sheets, background picture and sound slots each stage's load fills, and that
 * FreeStageResources returns them to 0. Both fixtures restore the shared globals in TearDown
 * because those globals outlive each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/resources.h"
#include "core/sound.h"
#include "engine/fmf_map.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "shell/frame_loop.h"
#include "shell/lifetimes.h"
#include "shell/stage_resources.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/stage_load.h"
#include "tools/mapc/map_compile.h"

namespace {

namespace fs = std::filesystem;

// Runs each test in a fresh working folder of its own.
class StageLoad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.Enter("korvanex_stage_load"));
    // gExitStatus is global, and a test that ended the program with a failure would otherwise
    // leave 1 for the next.
    gExitStatus = 0;
  }
  void TearDown() override {
    // Stage resources, difficulty and exit status are globals, so they are freed or reset here and
    // no test starts from another's stage.
    FreeStageResources();
    gDifficulty = DifficultyNormal;
    gExitStatus = 0;
    folder_.Leave();
  }
  static StageMapSet CompileTestMap(const std::string& name) {
    // Map sources come from content/maps in the source tree, read whole in binary mode so the
    // compiler sees the exact bytes.
    std::ifstream in(fs::path(KORVANEX_SOURCE_DIR) / "content/maps" / name, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    StageMapSet maps;
    std::vector<std::string> errors;
    // EXPECT rather than ASSERT, because this helper returns a value. On failure the first
    // compiler error is shown.
    EXPECT_TRUE(CompileMapSource(text, name, &maps, &errors)) << (errors.empty() ? "" : errors[0]);
    std::string error;
    // Writes the compiled maps under data/, where LoadStage reads them. The returned set is kept
    // for comparison.
    EXPECT_TRUE(WriteStageMaps(maps, "data", &error)) << error;
    return maps;
  }
  static void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    // Creates the parent folders first, because test files go into stage folders that may not
    // exist yet. trunc replaces any file already there.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  FreshWorkingFolder folder_;
};

// Every layer cell as the game must have read it from the compiled maps.
void ExpectLayersMatch(const StageMapSet& maps, int variant, int loopRows) {
  // Rows at and beyond maps.height are loop rows that copy the top rows. With a height of 30, row
  // 32 reads source row 2.
  int checkpoints = 0;
  for (int r = 0; r < maps.height + loopRows; ++r) {
    const bool copied = r >= maps.height;
    const int source = copied ? r - maps.height : r;
    for (int c = 0; c < maps.width; ++c) {
      // Row-major index into the compiled layers.
      const size_t i = static_cast<size_t>(source) * maps.width + c;
      ASSERT_EQ(gTileLayerA[r][c], maps.tiles[0][i]) << c << "," << r;
      ASSERT_EQ(gTileLayerB[r][c], maps.tiles[1][i]) << c << "," << r;
      // A terrain cell of 0 in the compiled map reads back as -1 in the game's layer.
      ASSERT_EQ(gTerrainLayer[r][c], maps.terrain[i] != 0 ? maps.terrain[i] : -1) << c << "," << r;
      const MapObject& o = maps.object[variant][i];
      // Objects read back as p × 1000 + code, so p 2 with code 15 gives 2015. Cells with no object
      // (code below 0) and every loop row read 0.
      ASSERT_EQ(gObjectLayer[r][c], copied || o.code < 0 ? 0 : o.p * 1000 + o.code) << c << "," << r;
      const int checkpoint = maps.checkpoint[variant][i];
      // Checkpoints are counted only in source rows, and each must sit at its own column and row.
      // The total must equal gCheckpointCount.
      if (!copied && checkpoint >= 0) {
        ++checkpoints;
        EXPECT_EQ(gCheckpointColumn[checkpoint], c);
        EXPECT_EQ(gCheckpointRow[checkpoint], r);
      }
    }
  }
  EXPECT_EQ(gCheckpointCount, checkpoints);
  // Background layers have their own size and no loop rows.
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
    // Clears the previous map's compiled files, so a stage cannot load what an earlier map left
    // behind.
    fs::remove_all("data");
    const StageMapSet maps = CompileTestMap(name);
    // Only the stages the map itself names are loaded, each on every difficulty from easy to
    // insane.
    for (int stage : maps.stages) {
      for (short difficulty = DifficultyEasy; difficulty <= DifficultyInsane; ++difficulty) {
        SCOPED_TRACE("stage " + std::to_string(stage) + ", difficulty " + std::to_string(difficulty));
        gDifficulty = difficulty;
        InitStage(static_cast<short>(stage));
        ASSERT_EQ(LoadStage(static_cast<short>(stage)), 1);
        EXPECT_EQ(gStageSetLoaded, 1);
        // Stages 2 and 5 read 10 more rows than the map has, as gMapHeight shows. The other stages
        // read none.
        const int loopRows = stage == 2 || stage == 5 ? 10 : 0;
        EXPECT_EQ(gMapWidth, maps.width);
        EXPECT_EQ(gMapHeight, maps.height + loopRows);
        EXPECT_EQ(gBackMapWidth, maps.backWidth);
        EXPECT_EQ(gBackMapHeight, maps.backHeight);
        // Hard and insane read map%d.fmf, easy and normal map%de.fmf;
        // stage 7 reads map%d.fmf on every difficulty.
        const int variant = stage == 7 || difficulty >= DifficultyHard ? kVariantHard : kVariantEasy;
        ExpectLayersMatch(maps, variant, loopRows);
        // After freeing, the loaded flag drops and the sampled cells return to their empty values:
        // -1 for tiles and terrain, 0 for objects.
        FreeStageResources();
        EXPECT_EQ(gStageSetLoaded, 0);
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
  // flat.map's files exist for every stage it names, so each case breaks only the one file it
  // writes or removes.
  CompileTestMap("flat.map");
  // A main map 700 cells wide and 12 high. The first header word is the layer byte count, 700 × 12
  // × 5 × 2 = 84000, then width and height, all little-endian.
  std::vector<uint8_t> wide = {'F', 'M', 'F', '_'};
  const uint32_t header[3] = {700 * 12 * 5 * 2, 700, 12};
  for (uint32_t v : header) {
    for (int i = 0; i < 4; ++i) wide.push_back(static_cast<uint8_t>(v >> (i * 8)));
  }
  wide.insert(wide.end(), {40, 40, 5, 16});
  // 20 header bytes (the tag, three words and four more bytes), then the layer data filled with
  // 0xFF.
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
    // Stage 4's folder is removed before every case, which makes the first case's background map
    // missing. The other cases load stages 1 and 3.
    fs::remove_all("data/map/stage4_1");
    if (!c.file.empty()) WriteFile(c.file, c.bytes);
    gExitStatus = 0;
    // Each case runs a full start-up and shutdown of its own.
    ASSERT_TRUE(StartUp());
    EnterStageLoad({.stage = c.stage, .lives = std::nullopt});
    // Stderr is captured around the single frame that attempts the load, so the message it prints
    // can be searched.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(RunFrame());  // the frame ends the loop
    const std::string said = testing::internal::GetCapturedStderr();
    ShutDown();
    EXPECT_EQ(gSceneState, SceneQuit);
    EXPECT_EQ(gExitStatus, 1);
    // The message names the file and why it failed: missing, truncated with its byte counts, or
    // too large with its size.
    EXPECT_NE(said.find(c.message), std::string::npos) << said;
    EXPECT_EQ(gStageSetLoaded, 0);  // the quit released the stage set
  }
}

#ifdef KORVANEX_DATA_ROOT

// What each stage's set fills: table and type, then the frames.
const char* const kStageRows[7] = {
    "A10:0-3 A11:0 A12:0-4 A13:0 A14:0-2 B10:0-5 B11:0-3 B12:0 B13:0 B14:0 B15:0 B16:0 B17:0 "
    "D1:0-15 D2:0 D3:0 P2:0-2,6-8,15 P5:0-11 P6:0 P7:0-3 P8:0 P9:0-5 P10:0-3 P11:1-5 P12:0 "
    "P20:0-5 P21:0-3 P22:0-1 P23:0 P24:0-2 P25:0-3 P26:0-4 P27:1 P28:0-1 Q17:0-11",
    "A10:0 A11:0 A12:0-3 A13:0 A14:0 A15:0 A16:0 B10:0 B11:0 B12:0 B13:0 B14:0 B15:0 B16:0 "
    "B17:0 B18:0-15 P2:0-3 P3:0-1 P4:0 P5:0-7 P6:0-4 P7:0-1 P8:0-1 P9:0 P10:0-1 P20:0-5 "
    "P21:0-4 P22:0-3 P23:0-3 P24:0 Q17:0-11",
    "A10:0 A18:0 A19:1-2 B10:0-3 B11:0-3 B12:0 B13:0 B14:0 B15:0-7 B16:0-3 B17:0-3 B19:0-1 "
    "P10:0-1 P11:0-1 P12:0 P13:0 P14:0 P15:0 P16:0-11 P17:0-11 P18:0 P19:0-12 P20:0-5 P21:0 "
    "P22:0-1 P23:0-1 P24:0-2 P25:0-2 P26:0-4 P27:0 P28:0-3 Q17:0-7 Q18:0-11 Q19:0-11 Q20:0-7 "
    "Q21:0-7 Q22:0-11",
    "A12:0-1 A13:0 A14:0 A15:0-1 A16:0 B10:0 B11:0-5 B12:0 B17:0-4 B18:0-11 P2:0-3 P3:0-11 "
    "P4:0 P5:0-3 P6:0 P7:0-1 P8:0-1 P9:0-4 P10:0 P11:0-3 P12:0-1 P13:0-3 P20:0-5 P21:0-5 "
    "P22:0 P23:0-3 P24:0-1 P25:0-3 P26:0-5 P27:0-1 P28:0-7 P29:0 P30:0-3 Q17:0-11 Q18:0-11 "
    "Q19:0-5 Q20:0-3 Q21:0-11 Q22:0-11 Q23:4-5 Q24:0-11 Q25:0-5 Q26:0-3",
    "A11:0 A12:0 A13:0 A14:0 A15:0 A16:0 A17:0-1 A18:0-1 A19:0 B10:0-5 B11:0-5 B12:0-2 "
    "B13:0-5 B15:0-5 B16:0-3 D0:0-9 D1:0-3 P3:0-3 P4:0 P5:0-7 P6:0-3 P7:0-3 P8:0-5 P9:0-5 "
    "P10:0 P11:0 P12:0 P13:0 P14:0 P15:0 P16:0 P17:0-3 P18:0-1 P19:0-1 P20:0-5 P21:0-1 "
    "P22:0-1 P23:0 P24:0-1 P25:0-9 P27:0-1 P28:0-1 P29:0-1 P30:0 P31:0-3 Q17:0-11 Q18:0-11 "
    "Q19:0-11 Q21:0-11 Q22:0-5",
    "A10:0 A11:0-8 A13:0 A15:0-3 A16:0-3 B11:0 B16:0 B17:0 P2:0 P3:0-3 P4:0-2 P5:0 P7:0 "
    "P8:1-6 P9:0-1 P10:0-15 P11:0-1 P12:0-2,6-10,15 P13:0-2 P14:0-4 P15:0-11 P16:0-8 P17:0-2 "
    "P18:0-3 P19:0-1 P20:0-5 P21:0-5 P22:0-6 P23:0-1 P24:0-3,5-8 P25:0 P26:0 P27:0-15 P28:0 "
    "P29:0-1 P30:0-11 P31:0-3 Q17:0-7 Q18:0-11 Q19:0-11 Q20:0-5 Q21:0-7 Q22:0-3 Q23:6-11 "
    "Q24:6-11 Q25:0-5 Q26:0-11",
    "A10:0 A11:0 A12:0 P2:0-3",
};

// Slots 49 to 54 that hold a sound after each stage's load.
const char* const kStageSoundSlots[7] = {"100001", "100000", "111111", "111100",
                                          "000000", "111101", "000000"};

// The stage rows of the tables: [table][type] -> frames.
struct StageRows {
  // Pointers into the shared image arrays, so reading them after a load or a free sees the handles
  // current at that moment. 32 leaves room for the 30 P types.
  int* row[5][32];
  // Frames per type, first type number and type count, for each table in ABDPQ order.
  int frames[5];
  int firstType[5];
  int types[5];
};

StageRows TheStageRows() {
  // Zero-initialised, so row pointers past each table's type count stay null.
  StageRows r{};
  const char tables[] = "ABDPQ";
  for (int t = 0; t < 5; ++t) {
    // Q rows have 12 frames and the others 16. Types run 10 to 19 for A and B, 0 to 15 for D, 2 to
    // 31 for P and 17 to 26 for Q, matching the names in kStageRows.
    r.frames[t] = tables[t] == 'Q' ? 12 : 16;
    r.firstType[t] = tables[t] == 'D' ? 0 : tables[t] == 'P' ? 2 : tables[t] == 'Q' ? 17 : 10;
    r.types[t] = tables[t] == 'D' ? 16 : tables[t] == 'P' ? 30 : 10;
    for (int i = 0; i < r.types[t]; ++i) {
      const int type = r.firstType[t] + i;
      switch (tables[t]) {
        // Indexed by the type's own number, not by its position in the table.
        case 'A': r.row[t][i] = gActorImagesA[type]; break;
        case 'B': r.row[t][i] = gActorImagesB[type]; break;
        case 'D': r.row[t][i] = gActorImagesD[type]; break;
        case 'P': r.row[t][i] = gActorPartImages[type]; break;
        default: r.row[t][i] = gEnemyBulletImages[type]; break;
      }
    }
  }
  return r;
}

// filled[table][type][frame] from a stage's description.
std::vector<std::vector<std::vector<bool>>> Filled(const char* description) {
  const StageRows rows = TheStageRows();
  // Starts all false for every table, type and frame, then marks what the description lists.
  std::vector<std::vector<std::vector<bool>>> filled(5);
  for (int t = 0; t < 5; ++t) {
    filled[t].assign(rows.types[t], std::vector<bool>(rows.frames[t], false));
  }
  std::istringstream in(description);
  std::string item;
  while (in >> item) {
    // The table comes from the first letter, and the type from the number before the colon minus
    // the table's first type. "P12:0-2,6-10,15" is table P, index 10, frames 0 to 2, 6 to 10 and
    // 15.
    const int t = static_cast<int>(std::string("ABDPQ").find(item[0]));
    const size_t colon = item.find(':');
    const int type = std::stoi(item.substr(1, colon - 1)) - rows.firstType[t];
    std::istringstream ranges(item.substr(colon + 1));
    std::string range;
    while (std::getline(ranges, range, ',')) {
      const size_t dash = range.find('-');
      const int first = std::stoi(range.substr(0, dash));
      // A range without a dash is a single frame.
      const int last = dash == std::string::npos ? first : std::stoi(range.substr(dash + 1));
      for (int f = first; f <= last; ++f) filled[t][type][f] = true;
    }
  }
  return filled;
}

// A working folder whose data/ shows the generated tree, with the stage
// folders' chip sheets beside compiled test maps.
class StageSets : public StageLoad {
 protected:
  void SetUp() override {
    StageLoad::SetUp();
    HeadlessReset();
    // Every top-level entry of the generated data except map is linked into data/. data/map is a
    // real folder so the compiled test maps can sit in it.
    const fs::path generated = fs::path(KORVANEX_DATA_ROOT) / "data";
    fs::create_directories("data/map");
    for (const auto& entry : fs::directory_iterator(generated)) {
      if (entry.path().filename() != "map") {
        fs::create_symlink(entry.path(), fs::path("data") / entry.path().filename());
      }
    }
    // Compiled before linking, so its files already exist when the stage folders are linked and
    // are skipped.
    CompileTestMap("flat.map");
    for (int stage = 1; stage <= 7; ++stage) {
      const fs::path folder = fs::path("map") / ("stage" + std::to_string(stage) + "_1");
      // Stages without a generated folder are skipped and keep only the compiled maps.
      if (!fs::exists(generated / folder)) continue;
      for (const auto& entry : fs::directory_iterator(generated / folder)) {
        // The compiled test map stands in for the stage's own maps.
        if (fs::exists("data" / folder / entry.path().filename())) continue;
        fs::create_symlink(entry.path(), "data" / folder / entry.path().filename());
      }
    }
    // Full effect volume, so Volume events carry 255 or its eighth, 31.
    gSoundEffectVolume = 100;
  }
  void TearDown() override {
    FreeStageResources();
    // The slot handles are zeroed before the base TearDown, so no handle from this test stays in
    // the shared slots.
    for (int& slot : gSoundEffectHandles) slot = 0;
    StageLoad::TearDown();
  }
};

TEST_F(StageSets, EachStageFillsItsRowsAndReleasesThemToZero) {
  // Skipped where the kit cannot decode images, since every check depends on loaded images.
  if (LoadImageFile("data/font.png") <= 0) GTEST_SKIP() << "the kit cannot load images yet";
  const StageRows rows = TheStageRows();
  for (int stage = 1; stage <= 7; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    InitStage(static_cast<short>(stage));
    ASSERT_EQ(LoadStage(static_cast<short>(stage)), 1);
    const auto filled = Filled(kStageRows[stage - 1]);
    for (int t = 0; t < 5; ++t) {
      for (int i = 0; i < rows.types[t]; ++i) {
        for (int f = 0; f < rows.frames[t]; ++f) {
          // Read through the pointer, so the value is the handle now in the shared array.
          const int handle = rows.row[t][i][f];
          // Labels a failure in the form P12+3: table, type number and frame.
          const std::string at = std::string(1, "ABDPQ"[t]) + std::to_string(rows.firstType[t] + i) +
                                 "+" + std::to_string(f);
          if (filled[t][i][f]) {
            EXPECT_GT(handle, 0) << at;
          } else {
            EXPECT_EQ(handle, 0) << at;
          }
        }
      }
    }
    // Both background chip sheets have 144 chips and the tile sheets 256, and all must be loaded.
    for (int c = 0; c < 144; ++c) {
      ASSERT_GT(gBackgroundChips0[c], 0) << c;
      ASSERT_GT(gBackgroundChips1[c], 0) << c;
    }
    for (int c = 0; c < 256; ++c) {
      ASSERT_GT(gTileChipsA[c], 0) << c;
      // The ending flight has no front tile layer.
      if (stage == 7) {
        ASSERT_EQ(gTileChipsB[c], 0) << c;
      } else {
        ASSERT_GT(gTileChipsB[c], 0) << c;
      }
    }
    // Only stage 1 loads a background picture.
    EXPECT_EQ(gBackgroundPicture > 0, stage == 1);
    for (int slot = 49; slot <= 54; ++slot) {
      // Slot 49 + k must hold a sound exactly when character k of the stage's string is '1'.
      EXPECT_EQ(gSoundEffectHandles[slot] > 0, kStageSoundSlots[stage - 1][slot - 49] == '1')
          << "slot " << slot;
    }
    // Freeing must zero every image handle, every chip and the picture, and clear the loaded flag.
    FreeStageResources();
    for (int t = 0; t < 5; ++t) {
      for (int i = 0; i < rows.types[t]; ++i) {
        for (int f = 0; f < rows.frames[t]; ++f) ASSERT_EQ(rows.row[t][i][f], 0);
      }
    }
    for (int c = 0; c < 144; ++c) ASSERT_EQ(gBackgroundChips0[c] | gBackgroundChips1[c], 0);
    for (int c = 0; c < 256; ++c) ASSERT_EQ(gTileChipsA[c] | gTileChipsB[c], 0);
    EXPECT_EQ(gBackgroundPicture, 0);
    EXPECT_EQ(gStageSetLoaded, 0);
    // The sounds stay until the next stage or the title loads its own.
    if (kStageSoundSlots[stage - 1][0] == '1') {
      EXPECT_GT(gSoundEffectHandles[49], 0);
    }
  }
}

TEST_F(StageSets, StageFourPlaysItsSecondExplosionsAtAnEighth) {
  InitStage(4);
  HeadlessClearSoundLog();
  ASSERT_EQ(LoadStage(4), 1);
  // Indexed by slot number up to 54, with 0 where a slot got no Volume event.
  int last[55] = {};
  for (const HeadlessSoundEvent& e : HeadlessSoundLog()) {
    if (e.op != HeadlessSoundOp::Volume) continue;
    for (int slot = 49; slot <= 54; ++slot) {
      // Handles of 0 are skipped, so an unloaded slot cannot match an event.
      if (gSoundEffectHandles[slot] > 0 && e.handle == gSoundEffectHandles[slot]) last[slot] = e.arg;
    }
  }
  // Slot 49 keeps the full level. Slots 50 to 52 end at an eighth, 255 / 8 → 31, which is set
  // after the full level.
  EXPECT_EQ(last[49], 255);
  EXPECT_EQ(last[50], 31);
  EXPECT_EQ(last[51], 31);
  EXPECT_EQ(last[52], 31);
}

#endif  // KORVANEX_DATA_ROOT

}  // namespace
