/*
 * Tests the headless platform's own hooks, which stand in for the window, clock, input and screen.
 * They cover a scripted clock that ticks once per read, scripted keys and pad bits, the copy of
 * the frame kept when it is presented, the switches that force failures, a mode that skips pixel
 * work while logging draws, PNG saving, and the counts of what the kit holds. Each test calls
 * HeadlessReset before and after, and several tests check that the reset undoes every switch and
 * frees every holding.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "tests/support/kit_media_files.h"

namespace {

class KitHeadless : public ::testing::Test {
 protected:
  void SetUp() override { HeadlessReset(); }
  void TearDown() override { HeadlessReset(); }
};

// Each read of GetMillisecondClock moves the clock on by one. HeadlessClock shows the value the
// next read will give, here b + 1.
TEST_F(KitHeadless, ClockAdvancesOneMillisecondPerReadAndWraps) {
  const int a = GetMillisecondClock();
  const int b = GetMillisecondClock();
  EXPECT_EQ(b - a, 1);
  EXPECT_EQ(HeadlessClock(), b + 1);
  HeadlessSetClock(INT_MAX);
  EXPECT_EQ(GetMillisecondClock(), INT_MAX);
  // The count wraps from INT_MAX to INT_MIN rather than stopping.
  EXPECT_EQ(GetMillisecondClock(), INT_MIN);
}

TEST_F(KitHeadless, ScriptedInputReachesTheKit) {
  // Keys 44 and 200 are set and key 45 is not. ReadKeyboardState fills all 256 entries with 1 or
  // 0.
  HeadlessSetKey(44, true);
  HeadlessSetKey(200, true);
  HeadlessSetPad(0x15);
  uint8_t keys[256];
  ReadKeyboardState(keys);
  EXPECT_EQ(keys[44], 1);
  EXPECT_EQ(keys[200], 1);
  EXPECT_EQ(keys[45], 0);
  EXPECT_EQ(IsKeyDown(44), 1);
  // The pad bits come back exactly as they were scripted.
  EXPECT_EQ(ReadJoypadState(1), 0x15);
  HeadlessSetKey(44, false);
  EXPECT_EQ(IsKeyDown(44), 0);
  // Releasing all input clears keys and pad together.
  HeadlessReleaseAllInput();
  ReadKeyboardState(keys);
  EXPECT_EQ(keys[200], 0);
  EXPECT_EQ(ReadJoypadState(1), 0);
}

TEST_F(KitHeadless, PresentKeepsTheFramePictureAndResetForgetsEverything) {
  ASSERT_EQ(InitializeKit(), 0);
  DrawRectangle(0, 0, 10, 10, MakeColor(0, 255, 0), 1);
  PresentFrame();
  ClearWholeDrawTarget();
  EXPECT_EQ(HeadlessPresentCount(), 1);
  // The presented buffer keeps the green frame after the back buffer is cleared: 0xFF00FF00 is
  // opaque ARGB green.
  EXPECT_EQ(HeadlessPresentedBuffer()[5 * 640 + 5], 0xFF00FF00u);
  EXPECT_EQ(HeadlessPixel(5, 5), 0xFF000000u);

  // The failure switches stay on: a clear gives nonzero, initialisation gives -1, and a closed
  // window makes every pump give -1, not just the first.
  HeadlessFailClear(true);
  EXPECT_NE(ClearDrawTarget(nullptr), 0);
  HeadlessFailInitialize(true);
  EXPECT_EQ(InitializeKit(), -1);
  HeadlessCloseWindow();
  EXPECT_EQ(PumpWindowMessages(), -1);
  EXPECT_EQ(PumpWindowMessages(), -1);
  // The blend mode and clip set here are state the reset must undo, which the full-screen white
  // rectangle below confirms.
  SetBlendMode(1, 10);
  SetClipRect(0, 0, 1, 1);

  HeadlessReset();
  EXPECT_EQ(HeadlessPresentCount(), 0);
  EXPECT_EQ(HeadlessPresentedBuffer()[5 * 640 + 5], 0xFF000000u);
  EXPECT_EQ(InitializeKit(), 0);
  EXPECT_EQ(ClearDrawTarget(nullptr), 0);
  EXPECT_EQ(PumpWindowMessages(), 0);
  DrawRectangle(0, 0, 640, 480, MakeColor(255, 255, 255), 1);  // opaque, unclipped again
  EXPECT_EQ(HeadlessPixel(300, 300), 0xFFFFFFFFu);
}

// Runs that look at no pixels: clears, draws and presents leave the
// picture and the presented frame alone, the calls are still logged, and
// a reset draws again.
TEST_F(KitHeadless, DrawingNothingLeavesThePicturesAndKeepsTheLog) {
  ASSERT_EQ(InitializeKit(), 0);
  DrawRectangle(0, 0, 10, 10, MakeColor(0, 255, 0), 1);
  PresentFrame();

  // In draw-nothing mode the red rectangle and the clear leave the pixels green. Both presents
  // still count, giving 2, but only the rectangle is logged, so the log holds one entry.
  HeadlessDrawNothing(true);
  HeadlessEnableDrawLog(true);
  ClearWholeDrawTarget();
  DrawRectangle(0, 0, 10, 10, MakeColor(255, 0, 0), 1);
  PresentFrame();
  EXPECT_EQ(HeadlessPixel(5, 5), 0xFF00FF00u);
  EXPECT_EQ(HeadlessPresentedBuffer()[5 * 640 + 5], 0xFF00FF00u);
  EXPECT_EQ(HeadlessPresentCount(), 2);
  ASSERT_EQ(HeadlessDrawLog().size(), 1u);
  EXPECT_EQ(HeadlessDrawLog()[0].op, HeadlessDrawOp::Rectangle);

  // Reset turns draw-nothing mode off, so the red rectangle lands again.
  HeadlessReset();
  ASSERT_EQ(InitializeKit(), 0);
  DrawRectangle(0, 0, 10, 10, MakeColor(255, 0, 0), 1);
  EXPECT_EQ(HeadlessPixel(5, 5), 0xFFFF0000u);
}

TEST_F(KitHeadless, SavedPngShowsTheBackBuffer) {
  ASSERT_EQ(InitializeKit(), 0);
  DrawRectangle(0, 0, 640, 480, MakeColor(10, 20, 30), 1);
  DrawRectangle(600, 400, 640, 480, MakeColor(200, 100, 0), 1);
  // The process id in the name keeps parallel test runs from sharing the file.
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("korvanex_kit_shot_" + std::to_string(getpid()) + ".png")).string();
  ASSERT_EQ(HeadlessSavePng(path.c_str()), 0);
  ClearWholeDrawTarget();
  const int image = LoadImageFile(path.c_str());
  // The file is removed right after loading, so the checks below read the picture the kit loaded
  // into memory.
  std::filesystem::remove(path);
  int w = 0;
  int h = 0;
  ASSERT_EQ(GetImageSize(image, &w, &h), 0);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 480);
  DrawImage(0, 0, image, 0);
  // 0xFF0A141E is (10, 20, 30) and 0xFFC86400 is (200, 100, 0): the two corners survive the PNG
  // round trip exactly.
  EXPECT_EQ(HeadlessPixel(0, 0), 0xFF0A141Eu);
  EXPECT_EQ(HeadlessPixel(639, 479), 0xFFC86400u);
}

// What the kit holds, as a soak run watches it: cells and sub-images share
// their file's picture, a music stream keeps its file, failed loads add
// nothing, and release or reset gives everything back.
TEST_F(KitHeadless, HoldingsFollowLoadsAndReleases) {
  // Holds all five counts so they can be compared as one value.
  struct Holdings {
    int images, pictures, sounds, streams, textFiles;
    bool operator==(const Holdings&) const = default;
  };
  auto now = [] {
    return Holdings{KitLoadedImageCount(), KitLoadedPictureCount(), KitLoadedSoundCount(), KitStreamedSoundCount(),
                    KitOpenTextFileCount()};
  };
  KitTempDir dir;
  WriteBmp24(dir.File("cells.bmp"), 8, 8, std::vector<uint32_t>(64, 0xFF102030u));
  WriteWav16(dir.File("a.wav"), 22050, 1, std::vector<int16_t>(500, 100));
  ASSERT_TRUE(WriteOgg(dir.File("b.ogg"), 44100, 2, SineFrames(4400, 2, 100, 0.5f)));
  WriteBytes(dir.File("t.txt"), {'a', '\n'});

  int cells[4] = {};
  // The 8×8 picture is split into four 4×4 cells in a 2×2 grid, giving four image handles over one
  // picture.
  ASSERT_EQ(LoadImageFileDivided(dir.File("cells.bmp").c_str(), 4, 2, 2, 4, 4, cells), 0);
  const int sub = CreateSubImage(0, 0, 2, 2, cells[3]);
  const int wav = LoadSoundFile(dir.File("a.wav").c_str());
  const int ogg = LoadSoundFile(dir.File("b.ogg").c_str());
  const int text = OpenFileForReading(dir.File("t.txt").c_str());
  ASSERT_GT(sub, 0);
  ASSERT_GT(wav, 0);
  ASSERT_GT(ogg, 0);
  ASSERT_GT(text, 0);
  EXPECT_EQ(LoadImageFile(dir.File("missing.bmp").c_str()), -1);
  EXPECT_EQ(LoadSoundFile(dir.File("missing.ogg").c_str()), -1);
  EXPECT_EQ(OpenFileForReading(dir.File("missing.txt").c_str()), 0);
  // There are 5 images (four cells and one sub-image) over 1 picture, 2 sounds, of which the ogg
  // is the 1 streamed, and 1 text file. The three failed loads added nothing.
  EXPECT_EQ(now(), (Holdings{5, 1, 2, 1, 1}));

  for (int cell : cells) ReleaseHandle(cell);
  ReleaseHandle(ogg);
  CloseReadFile(text);
  // What remains is the sub-image with its shared picture and the wav sound; the stream and the
  // text file are gone.
  EXPECT_EQ(now(), (Holdings{1, 1, 1, 0, 0}));  // the sub-image keeps the picture

  HeadlessReset();
  EXPECT_EQ(now(), (Holdings{0, 0, 0, 0, 0}));
}

}  // namespace
