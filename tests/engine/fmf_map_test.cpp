#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/camera.h"
#include "engine/fmf_map.h"
#include "tests/fuzz/fmf_fuzz_input.h"
#include "tests/support/headless_game.h"

namespace {

namespace fs = std::filesystem;

void PutLittle32(std::vector<uint8_t>* bytes, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes->push_back(static_cast<uint8_t>(v >> (i * 8)));
}

// A tile, terrain or object code as a cell: the sheet row in the high
// byte, the column (of 16) in the low byte.
int Chip(int code) { return ((code / 16) << 8) | (code % 16); }

// An FMF file made cell by cell; every cell starts as "no chip".
struct FmfBuilder {
  uint32_t width;
  uint32_t height;
  int layers;
  int bits = 16;
  std::vector<std::vector<int>> cells;

  FmfBuilder(uint32_t w, uint32_t h, int layerCount) : width(w), height(h), layers(layerCount) {
    cells.assign(layers, std::vector<int>(static_cast<size_t>(w) * h, 0xFFFF));
  }
  void Set(int layer, int column, int row, int value) {
    cells[layer][static_cast<size_t>(row) * width + column] = value;
  }
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> bytes = {'F', 'M', 'F', '_'};
    PutLittle32(&bytes, width * height * layers * (bits == 8 ? 1 : 2));
    PutLittle32(&bytes, width);
    PutLittle32(&bytes, height);
    bytes.push_back(40);
    bytes.push_back(40);
    bytes.push_back(static_cast<uint8_t>(layers));
    bytes.push_back(static_cast<uint8_t>(bits));
    for (const std::vector<int>& layer : cells) {
      for (int v : layer) {
        bytes.push_back(static_cast<uint8_t>(v & 0xFF));
        if (bits != 8) bytes.push_back(static_cast<uint8_t>(v >> 8));
      }
    }
    return bytes;
  }
};

std::vector<uint8_t> Header(const char* magic, uint32_t dataSize, uint32_t width,
                            uint32_t height, int layers, int bits) {
  std::vector<uint8_t> bytes(magic, magic + 4);
  PutLittle32(&bytes, dataSize);
  PutLittle32(&bytes, width);
  PutLittle32(&bytes, height);
  bytes.push_back(40);
  bytes.push_back(40);
  bytes.push_back(static_cast<uint8_t>(layers));
  bytes.push_back(static_cast<uint8_t>(bits));
  return bytes;
}

// A 20 x 12 main map with checkpoint 0 at column 2, row 5.
FmfBuilder MainMap() {
  FmfBuilder map(20, 12, 5);
  map.Set(2, 2, 5, Chip(16));
  return map;
}

class FmfMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitFmfMap(&map_);
    ClearMapLayers();
    gMapLoopRows = 0;
  }
  void TearDown() override {
    DestroyFmfMap(&map_);
    gMapLoopRows = 0;
    ClearMapLayers();
  }
  // Loads the builder's bytes as the main map; 0 when refused.
  int FillMain(const FmfBuilder& builder) {
    const std::vector<uint8_t> bytes = builder.Bytes();
    if (LoadFmfMapFromMemory(&map_, bytes.data(), bytes.size()) != 1) return -1;
    return FillMainLayers(&map_, "test", error_, sizeof(error_));
  }
  FmfMap map_;
  char error_[192] = {};
};

TEST_F(FmfMapTest, ReaderRefusesEveryFileThatDoesNotHoldItsLayers) {
  const fs::path folder = MakeTempDir();
  std::vector<uint8_t> oversized = Header("FMF_", 100, 0x10000, 0x10000, 5, 16);
  oversized.resize(120);
  std::vector<uint8_t> shortLayers = Header("FMF_", 2000, 20, 12, 5, 16);
  shortLayers.resize(2020);
  std::vector<uint8_t> truncated = Header("FMF_", 2400, 20, 12, 5, 16);
  truncated.resize(120);
  enum class Put { Bytes, Nothing, Folder, Pipe };
  struct Case {
    const char* what;
    Put put;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"missing", Put::Nothing, {}, "cannot be opened"},
      // A folder once read as a file of 2^63 - 1 bytes; a pipe with no
      // writer held the game in open().
      {"a folder", Put::Folder, {}, "cannot be opened (is a folder, not a file)"},
      {"a named pipe", Put::Pipe, {}, "cannot be opened (is not a regular file)"},
      {"short header", Put::Bytes, {'F', 'M', 'F', '_', 1, 2, 3}, "is 7 bytes long, shorter than its 20-byte header"},
      {"wrong magic", Put::Bytes, Header("FMG_", 0, 0, 0, 0, 16), "does not begin with \"FMF_\""},
      {"truncated", Put::Bytes, truncated, "is truncated: header asks for 2400 bytes of layer data, only 100 follow"},
      {"gigabytes", Put::Bytes, Header("FMF_", 0xF0000000u, 1, 1, 1, 16), "more than any map holds"},
      {"size products past 32 bits", Put::Bytes, oversized,
       "5 layers of 65536x65536 16-bit cells do not fit in its 100 bytes"},
      {"layers longer than the data", Put::Bytes, shortLayers,
       "5 layers of 20x12 16-bit cells do not fit in its 2000 bytes"},
  };
  for (const Case& c : cases) {
    const fs::path path = folder / "map.fmf";
    fs::remove_all(path);
    if (c.put == Put::Bytes) {
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
    } else if (c.put == Put::Folder) {
      fs::create_directory(path);
    } else if (c.put == Put::Pipe) {
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    EXPECT_EQ(LoadFmfMap(&map_, path.string().c_str()), 0) << c.what;
    EXPECT_NE(std::string(map_.error).find(c.message), std::string::npos) << c.what << ": " << map_.error;
    EXPECT_EQ(map_.layerData, nullptr) << c.what;
    EXPECT_EQ(GetFmfCell(&map_, 0, 0, 0), -1) << c.what;
    if (c.put == Put::Bytes) {
      EXPECT_EQ(LoadFmfMapFromMemory(&map_, c.bytes.data(), c.bytes.size()), 0) << c.what;
      EXPECT_NE(std::string(map_.error).find(c.message), std::string::npos) << c.what;
    }
  }
  fs::remove_all(folder / "map.fmf");
  // A sound file loads, and a later failed load leaves nothing behind.
  const std::vector<uint8_t> good = MainMap().Bytes();
  {
    std::ofstream out(folder / "good.fmf", std::ios::binary);
    out.write(reinterpret_cast<const char*>(good.data()), static_cast<std::streamsize>(good.size()));
  }
  ASSERT_EQ(LoadFmfMap(&map_, (folder / "good.fmf").string().c_str()), 1);
  EXPECT_EQ(GetFmfWidth(&map_), 20u);
  EXPECT_EQ(GetFmfHeight(&map_), 12u);
  EXPECT_EQ(GetFmfCell(&map_, 2, 2, 5), 0x0100);
  EXPECT_EQ(LoadFmfMap(&map_, (folder / "map.fmf").string().c_str()), 0);
  EXPECT_EQ(GetFmfCell(&map_, 2, 2, 5), -1);
}

TEST_F(FmfMapTest, CellsOutsideTheMapOrItsLayersReadMinusOne) {
  FmfBuilder eight(3, 2, 2);
  eight.bits = 8;
  eight.Set(1, 2, 1, 0xAB);
  std::vector<uint8_t> bytes = eight.Bytes();
  ASSERT_EQ(LoadFmfMapFromMemory(&map_, bytes.data(), bytes.size()), 1);
  EXPECT_EQ(GetFmfCell(&map_, 1, 2, 1), 0xAB);
  EXPECT_EQ(GetFmfCell(&map_, 0, 0, 0), 0xFF);
  const int outside[][3] = {{2, 0, 0}, {0, 3, 0}, {0, 0, 2}, {0, -1, 0}, {0, 0, -1}, {-1, 0, 0}};
  for (const auto& o : outside) EXPECT_EQ(GetFmfCell(&map_, o[0], o[1], o[2]), -1);
  EXPECT_NE(GetFmfLayerData(&map_, 1), nullptr);
  EXPECT_EQ(GetFmfLayerData(&map_, 2), nullptr);
  // Any cell size but 8 reads as 16 bits, little-endian.
  FmfBuilder wide(3, 2, 1);
  wide.bits = 12;
  wide.Set(0, 1, 1, 0x1234);
  bytes = wide.Bytes();
  ASSERT_EQ(LoadFmfMapFromMemory(&map_, bytes.data(), bytes.size()), 1);
  EXPECT_EQ(GetFmfCell(&map_, 0, 1, 1), 0x1234);
}

TEST_F(FmfMapTest, MainMapCellsBecomeChipsCodesAndSpawns) {
  FmfBuilder map = MainMap();
  map.Set(0, 1, 1, 0x0F0F);  // chip 255
  map.Set(0, 2, 1, 0x0010);  // column 16: no chip
  map.Set(0, 3, 1, 0x1000);  // chip 256 is past the sheet
  map.Set(1, 1, 1, 0x0000);  // chip 0
  map.Set(2, 1, 2, 0x0103);  // terrain code 19
  map.Set(2, 2, 2, 0x0110);  // column 16: no terrain
  map.Set(2, 3, 2, 0x0002);  // 2 is a shape
  map.Set(2, 4, 2, 0x0204);  // 36 is no terrain code
  map.Set(2, 5, 2, 0x0300);  // currents are kept
  map.Set(3, 1, 3, 2);
  map.Set(4, 1, 3, 0);       // parameter chip 0: cell 2
  map.Set(3, 2, 3, 2);
  map.Set(4, 2, 3, 5);       // parameter chip 5: cell 5002
  map.Set(3, 3, 3, 2);
  map.Set(4, 3, 3, 0x0400);  // parameter chip 64 is out of range: cell 2
  map.Set(3, 4, 3, 0x1001);  // code chip 257 is past the sheet: nothing
  map.Set(4, 4, 3, 3);
  map.Set(3, 5, 3, 0x0901);  // code 145 with parameter 0xFFFF (no chip): cell 145
  map.Set(2, 7, 5, Chip(17));      // checkpoint 1 at column 7, row 5
  ASSERT_EQ(FillMain(map), 1) << error_;
  EXPECT_EQ(gTileLayerA[1][1], 255);
  EXPECT_EQ(gTileLayerA[1][2], -1);
  EXPECT_EQ(gTileLayerA[1][3], -1);
  EXPECT_EQ(gTileLayerB[1][1], 0);
  EXPECT_EQ(gTerrainLayer[2][1], 19);
  EXPECT_EQ(gTerrainLayer[2][2], -1);
  EXPECT_EQ(gTerrainLayer[2][3], 2);
  EXPECT_EQ(gTerrainLayer[2][4], -1);
  EXPECT_EQ(gTerrainLayer[2][5], 48);
  EXPECT_EQ(gObjectLayer[3][1], 2);
  EXPECT_EQ(gObjectLayer[3][2], 5002);
  EXPECT_EQ(gObjectLayer[3][3], 2);
  EXPECT_EQ(gObjectLayer[3][4], 0);
  EXPECT_EQ(gObjectLayer[3][5], 145);
  EXPECT_EQ(gCheckpointCount, 2);
  EXPECT_EQ(gCheckpointX[1], 300);
  EXPECT_EQ(gCheckpointY[1], 220);
  EXPECT_EQ(gCheckpointColumn[1], 7);
  EXPECT_EQ(gCheckpointRow[1], 5);
  EXPECT_EQ(gTerrainLayer[5][7], -1);  // a checkpoint cell holds no terrain
  EXPECT_EQ(GetObjectCell(2, 3), 5002);
  EXPECT_EQ(GetObjectCell(-1, 3), 0);  // around a checkpoint, outside counts as empty
  EXPECT_EQ(GetObjectCell(2, 12), 0);
}

TEST_F(FmfMapTest, BackgroundChipsPastTheSheetDrawNothing) {
  FmfBuilder back(4, 2, 2);
  back.Set(0, 0, 0, 0x020B);  // row 2, column 11: chip 35
  back.Set(0, 1, 0, 0x020C);  // column 12: none
  back.Set(0, 2, 0, 0x0B0B);  // chip 143, the last
  back.Set(1, 3, 1, 0x0C00);  // row 12 would be chip 144
  const std::vector<uint8_t> bytes = back.Bytes();
  ASSERT_EQ(LoadFmfMapFromMemory(&map_, bytes.data(), bytes.size()), 1);
  ASSERT_EQ(FillBackgroundLayers(&map_, error_, sizeof(error_)), 1) << error_;
  EXPECT_EQ(gBackMapWidth, 4);
  EXPECT_EQ(gBackMapHeight, 2);
  EXPECT_EQ(gBackLayer0[0][0], 35);
  EXPECT_EQ(gBackLayer0[0][1], -1);
  EXPECT_EQ(gBackLayer0[0][2], 143);
  EXPECT_EQ(gBackLayer1[1][3], -1);
}

TEST_F(FmfMapTest, RefusesMapsLargerThanTheirArrays) {
  struct Case {
    const char* what;
    bool background;
    uint32_t width, height;
    short loopRows;
    const char* message;
  } cases[] = {
      {"background of height 0", true, 4, 0, 0, "background map is 4x0 cells; it must be 1x1 to 80x20"},
      {"background of width 0", true, 0, 3, 0, "background map is 0x3 cells"},
      {"background of 21 rows", true, 4, 21, 0, "background map is 4x21 cells"},
      {"background of 81 columns", true, 81, 2, 0, "background map is 81x2 cells"},
      {"main map of 641 columns", false, 641, 12, 0, "main map is 641x12 cells; it must be 16 to 640 wide and 1 to 80 high"},
      {"main map narrower than the screen", false, 15, 12, 0, "main map is 15x12 cells"},
      {"main map of 81 rows", false, 20, 81, 0, "main map is 20x81 cells"},
      {"71 rows with loop rows", false, 20, 71, 1, "1 to 70 high on a stage with loop rows"},
  };
  for (const Case& c : cases) {
    FmfBuilder builder(c.width, c.height, c.background ? 2 : 5);
    if (!c.background && c.height > 5) builder.Set(2, 2, 5, Chip(16));
    const std::vector<uint8_t> bytes = builder.Bytes();
    ASSERT_EQ(LoadFmfMapFromMemory(&map_, bytes.data(), bytes.size()), 1) << c.what;
    gMapLoopRows = c.loopRows;
    const int filled = c.background ? FillBackgroundLayers(&map_, error_, sizeof(error_))
                                    : FillMainLayers(&map_, "test", error_, sizeof(error_));
    EXPECT_EQ(filled, 0) << c.what;
    EXPECT_NE(std::string(error_).find(c.message), std::string::npos) << c.what << ": " << error_;
  }
  // The largest maps that fit are taken.
  gMapLoopRows = 1;
  FmfBuilder largest(640, 70, 5);
  largest.Set(2, 639, 68, Chip(16));
  EXPECT_EQ(FillMain(largest), 1) << error_;
  EXPECT_EQ(gMapHeight, 80);
  EXPECT_EQ(gMapWidth, 640);
}

TEST_F(FmfMapTest, CheckpointRules) {
  // Repeated checkpoints and those after a gap are ignored with a warning.
  FmfBuilder map = MainMap();
  map.Set(2, 9, 5, Chip(16));   // checkpoint 0 again
  map.Set(2, 10, 5, Chip(17));  // checkpoint 1
  map.Set(2, 12, 5, Chip(33));  // checkpoint 3, but there is no 2
  map.Set(3, 9, 5, 7);    // the repeated cell's object is still read
  testing::internal::CaptureStderr();
  ASSERT_EQ(FillMain(map), 1) << error_;
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("map test: checkpoint 0 repeated at column 9, row 5; ignored"), std::string::npos)
      << warnings;
  EXPECT_NE(warnings.find("map test: checkpoint 3 ignored; there is no checkpoint 2"), std::string::npos)
      << warnings;
  EXPECT_EQ(gCheckpointCount, 2);
  EXPECT_EQ(gCheckpointColumn[0], 2);
  EXPECT_EQ(gCheckpointColumn[1], 10);
  EXPECT_EQ(gTerrainLayer[5][9], -1);
  EXPECT_EQ(gObjectLayer[5][9], 7);
  // A map without checkpoint 0 is refused.
  FmfBuilder none(20, 12, 5);
  none.Set(2, 4, 4, Chip(17));
  EXPECT_EQ(FillMain(none), 0);
  EXPECT_STREQ(error_, "main map has no checkpoint 0");
}

TEST_F(FmfMapTest, LoopRowsRepeatTheTopRowsWithoutCheckpointsOrObjects) {
  gMapLoopRows = 1;
  FmfBuilder map(20, 50, 5);
  map.Set(2, 2, 3, Chip(16));       // checkpoint 0 in row 3
  map.Set(0, 4, 3, 0x0102);   // tile chip 18
  map.Set(1, 5, 9, 0x0001);
  map.Set(2, 6, 0, 0x0001);   // terrain
  map.Set(3, 6, 0, 0x0001);   // an object
  map.Set(0, 7, 10, 0x0001);  // row 10 is not copied
  ASSERT_EQ(FillMain(map), 1) << error_;
  EXPECT_EQ(gMapHeight, 60);
  // Checkpoint 0 places the view around itself as soon as it is read.
  EXPECT_EQ(gCameraBottom, 140 + 200);
  EXPECT_EQ(gCameraBottomTarget, 140 + 200);
  EXPECT_EQ(gScrollAngle, -1);
  EXPECT_EQ(gCameraRight, 640);
  EXPECT_EQ(gTileLayerA[53][4], 18);
  EXPECT_EQ(gTileLayerB[59][5], 1);
  EXPECT_EQ(gTerrainLayer[50][6], 1);
  EXPECT_EQ(gObjectLayer[50][6], 0);
  EXPECT_EQ(gObjectLayer[0][6], 1);
  EXPECT_EQ(gTerrainLayer[53][2], -1);  // the copied checkpoint cell
  EXPECT_EQ(gCheckpointCount, 1);
  EXPECT_EQ(gTileLayerA[60][7], -1);
  EXPECT_EQ(gTileLayerA[10][7], 1);
}

TEST_F(FmfMapTest, LayersTheFileLacksReadEmpty) {
  FmfBuilder map(20, 12, 3);  // no object layers
  map.Set(2, 2, 5, Chip(16));
  ASSERT_EQ(FillMain(map), 1) << error_;
  EXPECT_EQ(gObjectLayer[4][4], -1);  // ignored by the spawner
  EXPECT_EQ(gTileLayerA[4][4], -1);
}

TEST_F(FmfMapTest, FuzzInputsStayHarmless) {
  // The seeds and every input the fuzzer ever failed on; under the sanitizer
  // build any read or write outside a buffer fails here.
  int inputs = 0;
  for (const char* folder : {"tests/fuzz/corpus/fmf", "tests/fuzz/regressions/fmf"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(KORVANEX_SOURCE_DIR) / folder)) {
      if (entry.path().extension() == ".md") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
      SCOPED_TRACE(entry.path().string());
      RunFmfFuzzInput(bytes.data(), bytes.size());
      ++inputs;
    }
  }
  EXPECT_GT(inputs, 0);
}

}  // namespace
