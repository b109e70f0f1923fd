/*
 * Tests the kit's image handles: loading whole BMP and PNG files, alpha and grey PNGs, magenta
 * keying, cutting a file into cells, sub-images that share and outlive their source, dead handles,
 * and error reports naming the file. Most tests read results back through Shown, which clears the
 * draw target, draws a handle opaque at the top-left and collects its pixels. The last test
 * compares KitFindRuns, on both its SSE2 and plain paths, with a plain pixel-by-pixel reference
 * over many crafted and random rows.
 */
#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_blend.h"
#include "platform/kit_internal.h"
#include "tests/support/kit_media_files.h"

namespace {

class KitImages : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    // Magenta is set as the key colour for every test, which is what PngMagentaIsKeyedLikeBmp
    // relies on.
    SetTransparentColor(255, 0, 255);
  }
  void TearDown() override { HeadlessReset(); }

  // The pixels a handle shows, drawn opaque at the top-left corner.
  std::vector<uint32_t> Shown(int handle, int w, int h) {
    // Clearing first keeps pixels from earlier draws out of the result.
    ClearWholeDrawTarget();
    DrawImage(0, 0, handle, 0);
    std::vector<uint32_t> out;
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) out.push_back(HeadlessPixel(x, y));
    }
    return out;
  }

  KitTempDir dir_;
};

// Every pixel different, so a shift or a flip shows.
std::vector<uint32_t> Pattern(int w, int h) {
  std::vector<uint32_t> p;
  for (int y = 0; y < h; y++) {
    // Red is x × 20, green is y × 20 and blue is fixed at 0x40. For example, (2, 1) gives
    // 0xFF281440. Pixels stay distinct while x and y stay below 13.
    for (int x = 0; x < w; x++) p.push_back(0xFF000000u | static_cast<uint32_t>(x * 20) << 16 | static_cast<uint32_t>(y * 20) << 8 | 0x40);
  }
  return p;
}

TEST_F(KitImages, LoadsBmpAndPngWholeWithSizesAndPixels) {
  const int w = 5;  // odd width: BMP rows are padded
  const int h = 3;
  const std::vector<uint32_t> pattern = Pattern(w, h);
  WriteBmp24(dir_.File("a.bmp"), w, h, pattern);
  ASSERT_TRUE(WritePng(dir_.File("a.png"), w, h, pattern, PngKind::Rgb));
  for (const char* name : {"a.bmp", "a.png"}) {
    SCOPED_TRACE(name);
    const int handle = LoadImageFile(dir_.File(name).c_str());
    ASSERT_GT(handle, 0);
    int width = 0;
    int height = 0;
    ASSERT_EQ(GetImageSize(handle, &width, &height), 0);
    EXPECT_EQ(width, w);
    EXPECT_EQ(height, h);
    EXPECT_EQ(Shown(handle, w, h), pattern);
  }
}

TEST_F(KitImages, PngAlphaAndGreyAreRead) {
  // Half-transparent white and a fully transparent pixel.
  ASSERT_TRUE(WritePng(dir_.File("alpha.png"), 2, 1, {0x80FFFFFFu, 0x00FF0000u}, PngKind::Rgba));
  // For grey, only the low byte is the level, so 0x33 must come out as 0xFF333333.
  ASSERT_TRUE(WritePng(dir_.File("grey.png"), 2, 1, {0x00000033u, 0x000000CCu}, PngKind::Gray));
  const int alpha = LoadImageFile(dir_.File("alpha.png").c_str());
  DrawImage(10, 10, alpha, 1);
  // White at alpha 0x80 over the black target gives a blue channel of about 128. The tolerance of
  // 1 allows for rounding.
  EXPECT_NEAR(static_cast<int>(HeadlessPixel(10, 10) & 0xFF), 128, 1);
  // The fully clear red pixel leaves the black target unchanged.
  EXPECT_EQ(HeadlessPixel(11, 10), 0xFF000000u);
  const int grey = LoadImageFile(dir_.File("grey.png").c_str());
  DrawImage(20, 10, grey, 1);
  EXPECT_EQ(HeadlessPixel(20, 10), 0xFF333333u);
  EXPECT_EQ(HeadlessPixel(21, 10), 0xFFCCCCCCu);
}

TEST_F(KitImages, PngMagentaIsKeyedLikeBmp) {
  ASSERT_TRUE(WritePng(dir_.File("m.png"), 2, 1, {0xFFFF00FFu, 0xFF00FF00u}, PngKind::Rgb));
  const int handle = LoadImageFile(dir_.File("m.png").c_str());
  DrawRectangle(0, 0, 10, 10, MakeColor(0, 0, 255), 1);
  DrawImage(0, 0, handle, 1);
  // The magenta pixel is keyed out, so the blue background shows. The green pixel next to it is
  // drawn normally.
  EXPECT_EQ(HeadlessPixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(HeadlessPixel(1, 0), 0xFF00FF00u);
}

TEST_F(KitImages, DividedCellsRunLeftToRightThenDown) {
  // A 3x2 grid of 4x3 cells, cell i filled with colour i.
  const int cellW = 4;
  const int cellH = 3;
  std::vector<uint32_t> pixels(static_cast<size_t>(3 * cellW) * (2 * cellH));
  // Cell i is green at level i × 40 + 10. For example, cell 4 is 170, giving 0xFF00AA00.
  auto colour = [](int cell) { return 0xFF000000u | static_cast<uint32_t>(cell * 40 + 10) << 8; };
  for (int y = 0; y < 2 * cellH; y++) {
    for (int x = 0; x < 3 * cellW; x++) {
      // The cell index is the grid row times 3 plus the grid column, so cells run left to right
      // and then down.
      pixels[static_cast<size_t>(y) * 3 * cellW + x] = colour((y / cellH) * 3 + x / cellW);
    }
  }
  WriteBmp24(dir_.File("grid.bmp"), 3 * cellW, 2 * cellH, pixels);
  ASSERT_TRUE(WritePng(dir_.File("grid.png"), 3 * cellW, 2 * cellH, pixels, PngKind::Rgb));
  for (const char* name : {"grid.bmp", "grid.png"}) {
    SCOPED_TRACE(name);
    int handles[5] = {};
    // Only 5 of the 6 grid cells are asked for, so the last cell is never cut.
    ASSERT_EQ(LoadImageFileDivided(dir_.File(name).c_str(), 5, 3, 2, cellW, cellH, handles), 0);
    for (int i = 0; i < 5; i++) {
      SCOPED_TRACE(i);
      ASSERT_GT(handles[i], 0);
      int w = 0;
      int h = 0;
      ASSERT_EQ(GetImageSize(handles[i], &w, &h), 0);
      EXPECT_EQ(w, cellW);
      EXPECT_EQ(h, cellH);
      EXPECT_EQ(Shown(handles[i], cellW, cellH), std::vector<uint32_t>(cellW * cellH, colour(i)));
    }
    // The cells are independent: releasing one leaves the others.
    ReleaseHandle(handles[0]);
    EXPECT_EQ(GetImageSize(handles[0], nullptr, nullptr), -1);
    // Cell 4 still shows its own colour after cell 0 is released.
    EXPECT_EQ(Shown(handles[4], 1, 1)[0], colour(4));
  }
}

TEST_F(KitImages, DividedFailsWholeWhenTheImageIsTooSmall) {
  WriteBmp24(dir_.File("small.bmp"), 8, 4, std::vector<uint32_t>(32, 0xFF123456u));
  struct Case {
    int count, columns, rows, cellW, cellH;
    bool ok;
  };
  // The image is 8×4. {4,2,2,4,3} needs two rows of height 3, which is 6 > 4. {3,3,1,4,2} needs
  // three columns of width 4, which is 12 > 8. {5,2,2,...} asks for more cells than 2 × 2.
  const Case cases[] = {
      {4, 2, 2, 4, 2, true},    // exactly fits
      {3, 2, 2, 4, 2, true},    // the last cell unused
      {2, 2, 2, 4, 5, false},   // one row of cells, too tall
      {4, 2, 2, 4, 3, false},   // the second row does not fit
      {3, 3, 1, 4, 2, false},   // too wide
      {5, 2, 2, 4, 2, false},   // more cells than the grid holds
      {2, 2, 1, 0, 2, false},   // empty cells
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " cells of " << c.cellW << "x" << c.cellH);
    // The 7s show which slots were written: a failure must set each of the first count slots to -1
    // and touch nothing after them.
    int handles[8] = {7, 7, 7, 7, 7, 7, 7, 7};
    testing::internal::CaptureStderr();
    const int result =
        LoadImageFileDivided(dir_.File("small.bmp").c_str(), c.count, c.columns, c.rows, c.cellW, c.cellH, handles);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, c.ok ? 0 : -1);
    for (int i = 0; i < c.count; i++) {
      if (c.ok) {
        EXPECT_GT(handles[i], 0);
      } else {
        EXPECT_EQ(handles[i], -1);
      }
    }
    EXPECT_EQ(handles[c.count], 7);  // nothing written past the count
    // A message is printed exactly when the load fails.
    EXPECT_EQ(err.empty(), c.ok) << err;
  }
}

TEST_F(KitImages, SubImagesShowPartOfTheirSourceAndOutliveIt) {
  const std::vector<uint32_t> pattern = Pattern(6, 5);
  WriteBmp24(dir_.File("p.bmp"), 6, 5, pattern);
  int cells[2] = {};
  // The 6×5 picture becomes two 3×5 cells, and the second covers source columns 3 to 5.
  ASSERT_EQ(LoadImageFileDivided(dir_.File("p.bmp").c_str(), 2, 2, 1, 3, 5, cells), 0);
  // (1,2) 2x3 of the second cell, which starts at column 3.
  const int sub = CreateSubImage(1, 2, 2, 3, cells[1]);
  ASSERT_GT(sub, 0);
  int w = 0;
  int h = 0;
  GetImageSize(sub, &w, &h);
  EXPECT_EQ(w, 2);
  EXPECT_EQ(h, 3);
  std::vector<uint32_t> expected;
  for (int y = 2; y < 5; y++) {
    for (int x = 4; x < 6; x++) expected.push_back(pattern[static_cast<size_t>(y) * 6 + x]);
  }
  EXPECT_EQ(Shown(sub, 2, 3), expected);
  ReleaseHandle(cells[1]);
  // The sub-image still shows the same pixels after its source cell is released.
  EXPECT_EQ(Shown(sub, 2, 3), expected);
  testing::internal::CaptureStderr();
  // x 2 plus width 2 reaches column 4, past the cell's width of 3.
  EXPECT_EQ(CreateSubImage(2, 0, 2, 5, cells[0]), -1);  // reaches past the cell
  EXPECT_EQ(CreateSubImage(0, 0, 1, 1, cells[1]), -1);  // released source
  EXPECT_EQ(CreateSubImage(0, 0, 1, 1, 0), -1);
  testing::internal::GetCapturedStderr();
}

TEST_F(KitImages, ReleasedHandlesStayDeadWhenTheirSlotIsReused) {
  WriteBmp24(dir_.File("a.bmp"), 2, 2, std::vector<uint32_t>(4, 0xFF00FF00u));
  const int first = LoadImageFile(dir_.File("a.bmp").c_str());
  EXPECT_EQ(ReleaseHandle(first), 0);
  const int second = LoadImageFile(dir_.File("a.bmp").c_str());
  ASSERT_GT(second, 0);
  // The slot freed by the first handle may be reused, but the new handle must differ, so the old
  // number stays dead.
  EXPECT_NE(first, second);
  EXPECT_EQ(GetImageSize(first, nullptr, nullptr), -1);
  EXPECT_EQ(ReleaseHandle(first), -1);
  EXPECT_EQ(GetImageSize(second, nullptr, nullptr), 0);
  // Releasing 0 or -1 is a no-op that returns 0, while asking their size fails with -1.
  EXPECT_EQ(ReleaseHandle(0), 0);
  EXPECT_EQ(ReleaseHandle(-1), 0);
  EXPECT_EQ(GetImageSize(0, nullptr, nullptr), -1);
  EXPECT_EQ(GetImageSize(-1, nullptr, nullptr), -1);
}

TEST_F(KitImages, MissingOrCorruptFilesGiveMinusOneAndSayWhich) {
  const std::vector<uint32_t> pattern = Pattern(8, 8);
  ASSERT_TRUE(WritePng(dir_.File("good.png"), 8, 8, pattern, PngKind::Rgb));
  WriteBmp24(dir_.File("good.bmp"), 8, 8, pattern);
  std::vector<unsigned char> png = ReadBytes(dir_.File("good.png"));
  std::vector<unsigned char> bmp = ReadBytes(dir_.File("good.bmp"));
  WriteBytes(dir_.File("short.png"), std::vector<unsigned char>(png.begin(), png.begin() + png.size() / 2));
  std::vector<unsigned char> badCrc = png;
  badCrc[40] ^= 0x55;  // inside the image data
  WriteBytes(dir_.File("crc.png"), badCrc);
  // The first 30 bytes fall inside the 54-byte BMP header.
  WriteBytes(dir_.File("short.bmp"), std::vector<unsigned char>(bmp.begin(), bmp.begin() + 30));
  std::vector<unsigned char> hugeBmp = bmp;
  hugeBmp[18] = 0xFF;
  hugeBmp[19] = 0xFF;
  hugeBmp[20] = 0xFF;  // width 16 million
  WriteBytes(dir_.File("huge.bmp"), hugeBmp);
  WriteBytes(dir_.File("text.png"), {'h', 'e', 'l', 'l', 'o'});
  WriteBytes(dir_.File("empty.bmp"), {});
  for (const char* name : {"missing.png", "short.png", "crc.png", "short.bmp", "huge.bmp", "text.png", "empty.bmp"}) {
    SCOPED_TRACE(name);
    const std::string path = dir_.File(name);
    testing::internal::CaptureStderr();
    EXPECT_EQ(LoadImageFile(path.c_str()), -1);
    int handles[2] = {};
    // The divided load must fail on each of these files too, with both output slots set to -1.
    EXPECT_EQ(LoadImageFileDivided(path.c_str(), 2, 2, 1, 1, 1, handles), -1);
    EXPECT_EQ(handles[0], -1);
    EXPECT_EQ(handles[1], -1);
    const std::string err = testing::internal::GetCapturedStderr();
    // Each failure message must name the file's path.
    EXPECT_NE(err.find(path), std::string::npos) << err;
  }
}

// The runs of a row found a pixel at a time: each stretch of opaque, or of
// partly clear, pixels.
std::vector<KitRun> RunsOneByOne(const std::vector<uint32_t>& row) {
  // A run goes on while the next pixel matches the first both in being fully opaque and in being
  // fully clear, so mixed partial alphas join one run. Clear stretches give no run. For example,
  // {clear, opaque, opaque, partial} gives {1,2,Opaque} and {3,1,Partial}.
  std::vector<KitRun> runs;
  const int w = static_cast<int>(row.size());
  for (int x = 0; x < w;) {
    const uint32_t alpha = row[static_cast<size_t>(x)] >> 24;
    int end = x + 1;
    while (end < w && ((row[static_cast<size_t>(end)] >> 24 == 0xFF) == (alpha == 0xFF)) &&
           (row[static_cast<size_t>(end)] >> 24 != 0) == (alpha != 0)) {
      ++end;
    }
    if (alpha != 0) {
      runs.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(end - x),
                      alpha == 0xFF ? KitRunOpaque : KitRunPartial});
    }
    x = end;
  }
  return runs;
}

// Rows of every width around the sixteen and sixty-four pixels the runs are
// looked at in, with runs ending, starting and changing kind on and beside
// those bounds, each found the same with and without SSE2.
TEST(KitRuns, FoundAsPixelByPixel) {
  const uint32_t clear = 0x00FF00FFu;
  const uint32_t opaque = 0xFF102030u;
  const uint32_t partial = 0x80405060u;
  uint32_t seed = 1;
  auto random = [&seed] {
    // A fixed seed gives the same "random" rows on every run, so a failure can be repeated.
    seed = seed * 1103515245u + 12345u;
    return seed >> 16;
  };
  for (int w : {1, 3, 15, 16, 17, 63, 64, 65, 127, 128, 129, 200}) {
    std::vector<std::vector<uint32_t>> rows;
    rows.push_back(std::vector<uint32_t>(static_cast<size_t>(w), clear));
    rows.push_back(std::vector<uint32_t>(static_cast<size_t>(w), opaque));
    rows.push_back(std::vector<uint32_t>(static_cast<size_t>(w), partial));
    for (int cut : {1, 15, 16, 17, 63, 64, 65, 128}) {
      // A cut at or past the width would not split the row, so it is skipped. Every pairing of the
      // three kinds is tried on each side of each cut.
      if (cut >= w) continue;
      for (uint32_t before : {clear, opaque, partial}) {
        for (uint32_t after : {clear, opaque, partial}) {
          std::vector<uint32_t> row(static_cast<size_t>(w), before);
          std::fill(row.begin() + cut, row.end(), after);
          rows.push_back(row);
        }
      }
    }
    for (int i = 0; i < 20; ++i) {
      // Stretches of random kinds and lengths, and single pixels.
      std::vector<uint32_t> row;
      while (static_cast<int>(row.size()) < w) {
        const uint32_t kinds[3] = {clear, opaque, partial};
        const uint32_t kind = kinds[random() % 3];
        // Half the stretches are single pixels, and the rest are 1 to 40 pixels long.
        const size_t length = random() % 2 == 0 ? 1 : 1 + random() % 40;
        row.insert(row.end(), length, kind);
      }
      // The last stretch may overshoot, so the row is trimmed to exactly w.
      row.resize(static_cast<size_t>(w));
      rows.push_back(row);
    }
    for (const std::vector<uint32_t>& row : rows) {
      const std::vector<KitRun> expected = RunsOneByOne(row);
      for (bool vector : {true, false}) {
        // The switch is set back to true before any ASSERT can return, so a failure never leaves
        // the plain path on for later tests.
        kitblend::gKitVectorPaths = vector;
        std::vector<uint32_t> rowFirst;
        std::vector<KitRun> runs;
        KitFindRuns({row.data(), w, w, 1}, {0, 0, w, 1}, rowFirst, runs);
        kitblend::gKitVectorPaths = true;
        // For the single row, rowFirst holds where its runs start and where they end: 0 and the
        // run count.
        ASSERT_EQ(rowFirst, (std::vector<uint32_t>{0, static_cast<uint32_t>(runs.size())}));
        ASSERT_EQ(runs.size(), expected.size()) << "width " << w << (vector ? " with" : " without") << " SSE2";
        for (size_t r = 0; r < runs.size(); ++r) {
          EXPECT_EQ(runs[r].start, expected[r].start) << "width " << w << " run " << r;
          EXPECT_EQ(runs[r].length, expected[r].length) << "width " << w << " run " << r;
          EXPECT_EQ(runs[r].kind, expected[r].kind) << "width " << w << " run " << r;
        }
      }
    }
  }
}

}  // namespace
