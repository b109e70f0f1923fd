#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <limits>
#include <numbers>
#include <random>

#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "platform/kit_blend.h"
#include "platform/kit_internal.h"
#include "tests/support/kit_media_files.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000u;
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kBlue = 0xFF0000FFu;
constexpr uint32_t kYellow = 0xFFFFFF00u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kMagenta = 0xFFFF00FFu;

int Red(uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
int Green(uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
int Blue(uint32_t p) { return static_cast<int>(p & 0xFF); }

class KitDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    ASSERT_EQ(InitializeKit(), 0);
    SetTransparentColor(255, 0, 255);
  }
  void TearDown() override { HeadlessReset(); }

  // Writes the pixels as a BMP and loads it.
  int Image(int w, int h, const std::vector<uint32_t>& pixels) {
    const std::string path = dir_.File("image" + std::to_string(count_++) + ".bmp");
    WriteBmp24(path, w, h, pixels);
    return LoadImageFile(path.c_str());
  }
  int Solid(int w, int h, uint32_t color) {
    return Image(w, h, std::vector<uint32_t>(static_cast<size_t>(w) * h, color));
  }
  // Four quadrants: red top-left, green top-right, blue bottom-right, yellow bottom-left.
  int Quadrants(int size) {
    std::vector<uint32_t> p(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; y++) {
      for (int x = 0; x < size; x++) {
        const bool right = x >= size / 2;
        const bool bottom = y >= size / 2;
        p[static_cast<size_t>(y) * size + x] = bottom ? (right ? kBlue : kYellow) : (right ? kGreen : kRed);
      }
    }
    return Image(size, size, p);
  }

  KitTempDir dir_;
  int count_ = 0;
};

TEST_F(KitDraw, MagentaIsTransparentOnlyWithTheFlagAndOnlyExactly) {
  // Red with a magenta pixel at (1,1) and a nearly-magenta one at (2,1).
  std::vector<uint32_t> pixels(16, kRed);
  pixels[1 * 4 + 1] = kMagenta;
  pixels[1 * 4 + 2] = 0xFFFE00FFu;
  const int keyed = Image(4, 4, pixels);
  ASSERT_GT(keyed, 0);
  DrawRectangle(0, 0, 100, 100, MakeColor(0, 0, 255), 1);
  DrawImage(10, 10, keyed, 1);
  EXPECT_EQ(HeadlessPixel(10, 10), kRed);
  EXPECT_EQ(HeadlessPixel(11, 11), kBlue);        // the blue background shows through
  EXPECT_EQ(HeadlessPixel(12, 11), 0xFFFE00FFu);  // only the exact colour is keyed
  DrawImage(20, 10, keyed, 0);
  EXPECT_EQ(HeadlessPixel(21, 11), kMagenta);     // opaque draw shows the stored colour

  // An image loaded before the colour was set keeps its magenta.
  HeadlessReset();
  const int unkeyed = Image(4, 4, pixels);
  DrawImage(10, 10, unkeyed, 1);
  EXPECT_EQ(HeadlessPixel(11, 11), kMagenta);
}

TEST_F(KitDraw, BlendModesOnImagesAndRectangles) {
  struct Case {
    int mode, param;
    int expected;  // the grey level over a background of 100
  };
  const Case cases[] = {
      {0, 17, 255},                     // opaque ignores the parameter
      {1, 255, 255},
      {1, 128, 100 + (155 * 128) / 255},  // halfway between background and image
      {1, 0, 100},
      {2, 128, 228},                    // additive: 100 + 255 * 128 / 255
      {2, 255, 255},                    // and saturates
  };
  const int white = Solid(8, 8, kWhite);
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode) + " param " + std::to_string(c.param));
    SetBlendMode(0, 0);
    DrawRectangle(0, 0, 640, 480, MakeColor(100, 100, 100), 1);
    SetBlendMode(c.mode, c.param);
    DrawImage(10, 10, white, 1);
    DrawRectangle(30, 10, 38, 18, MakeColor(255, 255, 255), 1);
    DrawImageRotated(54, 14, 1.0, 0.0, white, 1, 0);
    DrawImageQuad(70, 10, 78, 10, 78, 18, 70, 18, white, 1);
    for (int x : {13, 33, 53, 73}) {
      SCOPED_TRACE("x " + std::to_string(x));
      const uint32_t p = HeadlessPixel(x, 13);
      EXPECT_NEAR(Red(p), c.expected, 1);
      EXPECT_NEAR(Green(p), c.expected, 1);
      EXPECT_NEAR(Blue(p), c.expected, 1);
    }
  }
  // Additive on a coloured background brightens each channel.
  SetBlendMode(0, 0);
  DrawRectangle(0, 0, 640, 480, MakeColor(40, 80, 120), 1);
  SetBlendMode(2, 255);
  DrawImage(10, 10, Solid(4, 4, 0xFF102030u), 1);
  EXPECT_EQ(HeadlessPixel(11, 11), 0xFF3870A8u);
}

TEST_F(KitDraw, BrightnessMultipliesColours) {
  const int white = Solid(8, 8, kWhite);
  SetDrawBrightness(128, 64, 255);
  DrawImage(0, 0, white, 1);
  DrawImageRotated(24, 4, 1.0, 0.0, white, 1, 0);
  DrawImageQuad(40, 0, 48, 0, 48, 8, 40, 8, white, 1);
  DrawRectangle(60, 0, 68, 8, MakeColor(255, 255, 255), 1);
  for (int x : {3, 23, 43, 63}) {
    SCOPED_TRACE("x " + std::to_string(x));
    const uint32_t p = HeadlessPixel(x, 3);
    EXPECT_NEAR(Red(p), 128, 1);
    EXPECT_NEAR(Green(p), 64, 1);
    EXPECT_EQ(Blue(p), 255);
  }
  SetDrawBrightness(255, 255, 255);
  DrawImage(100, 0, white, 1);
  EXPECT_EQ(HeadlessPixel(103, 3), kWhite);
}

TEST_F(KitDraw, RotationTurnsClockwiseAboutTheCentre) {
  // 16x16 red with a green 4x4 block in the top-left corner.
  std::vector<uint32_t> p(256, kRed);
  for (int y = 0; y < 4; y++) {
    for (int x = 0; x < 4; x++) p[static_cast<size_t>(y) * 16 + x] = kGreen;
  }
  const int image = Image(16, 16, p);
  DrawImageRotated(100, 100, 1.0, std::numbers::pi / 2, image, 1, 0);
  // The image spans 92..107; a quarter turn clockwise takes the top-left
  // corner to the top-right.
  EXPECT_EQ(HeadlessPixel(106, 93), kGreen);
  EXPECT_EQ(HeadlessPixel(93, 93), kRed);
  EXPECT_EQ(HeadlessPixel(93, 106), kRed);
  EXPECT_EQ(HeadlessPixel(91, 100), kBlack);
  EXPECT_EQ(HeadlessPixel(108, 100), kBlack);

  // Twice the size, no turn: 84..115, corner block 84..91.
  DrawImageRotated(300, 100, 2.0, 0.0, image, 1, 0);
  EXPECT_EQ(HeadlessPixel(285, 85), kGreen);
  EXPECT_EQ(HeadlessPixel(293, 85), kRed);
  EXPECT_EQ(HeadlessPixel(315, 115), kRed);
  EXPECT_EQ(HeadlessPixel(283, 100), kBlack);
  EXPECT_EQ(HeadlessPixel(316, 100), kBlack);

  // Flipped: the block moves to the top-right.
  DrawImageRotated(500, 100, 1.0, 0.0, image, 1, 1);
  EXPECT_EQ(HeadlessPixel(506, 93), kGreen);
  EXPECT_EQ(HeadlessPixel(493, 93), kRed);
}

TEST_F(KitDraw, QuadMapsImageCornersToTheGivenCorners) {
  const int image = Quadrants(8);
  // Corners from top-left clockwise.
  DrawImageQuad(100, 100, 200, 100, 200, 200, 100, 200, image, 1);
  EXPECT_EQ(HeadlessPixel(120, 120), kRed);
  EXPECT_EQ(HeadlessPixel(180, 120), kGreen);
  EXPECT_EQ(HeadlessPixel(180, 180), kBlue);
  EXPECT_EQ(HeadlessPixel(120, 180), kYellow);
  EXPECT_EQ(HeadlessPixel(99, 150), kBlack);
  EXPECT_EQ(HeadlessPixel(150, 201), kBlack);

  // The image's top-left given at the top-right: a quarter turn clockwise.
  DrawImageQuad(400, 100, 400, 200, 300, 200, 300, 100, image, 1);
  EXPECT_EQ(HeadlessPixel(380, 120), kRed);
  EXPECT_EQ(HeadlessPixel(380, 180), kGreen);
  EXPECT_EQ(HeadlessPixel(320, 180), kBlue);
  EXPECT_EQ(HeadlessPixel(320, 120), kYellow);

  // A free shape: a trapezoid narrowing to the bottom.
  DrawImageQuad(400, 300, 600, 300, 550, 400, 450, 400, image, 1);
  EXPECT_EQ(HeadlessPixel(410, 305), kRed);
  EXPECT_EQ(HeadlessPixel(590, 305), kGreen);
  EXPECT_EQ(HeadlessPixel(430, 395), kBlack);  // outside the narrowed bottom
  EXPECT_EQ(HeadlessPixel(460, 395), kYellow);
}

// The software fill works in 32-bit fixed point: a wide picture stretched
// over much of the screen, or corners far outside it, once overflowed there
// and read outside the picture. They draw whole now.
TEST_F(KitDraw, LargeQuadsFromWidePicturesStayInsideThePicture) {
  const int wide = 12000;
  std::vector<uint32_t> p(static_cast<size_t>(wide) * 4, kRed);
  for (int y = 0; y < 4; y++) {
    for (int x = wide / 2; x < wide; x++) p[static_cast<size_t>(y) * wide + x] = kGreen;
  }
  const int image = Image(wide, 4, p);
  ASSERT_GE(image, 0);
  DrawImageQuad(0, 0, 640, 0, 640, 480, 0, 480, image, 1);
  EXPECT_EQ(HeadlessPixel(100, 240), kRed);
  EXPECT_EQ(HeadlessPixel(540, 240), kGreen);
  EXPECT_EQ(HeadlessPixel(639, 479), kGreen);

  // A beam-like strip reaching far past the screen on both sides.
  const int strip = Solid(8, 8, kBlue);
  DrawImageQuad(-900000, 200, 900000, 200, 900000, 220, -900000, 220, strip, 1);
  EXPECT_EQ(HeadlessPixel(0, 210), kBlue);
  EXPECT_EQ(HeadlessPixel(320, 210), kBlue);
  EXPECT_EQ(HeadlessPixel(639, 210), kBlue);
  EXPECT_EQ(HeadlessPixel(320, 230), kGreen);
}

TEST_F(KitDraw, ClipRectExcludesRightAndBottomEdges) {
  SetClipRect(50, 60, 70, 80);
  DrawRectangle(0, 0, 640, 480, MakeColor(255, 255, 255), 1);
  EXPECT_EQ(HeadlessPixel(50, 60), kWhite);
  EXPECT_EQ(HeadlessPixel(69, 79), kWhite);
  EXPECT_EQ(HeadlessPixel(70, 79), kBlack);
  EXPECT_EQ(HeadlessPixel(69, 80), kBlack);
  EXPECT_EQ(HeadlessPixel(49, 60), kBlack);
  EXPECT_EQ(HeadlessPixel(50, 59), kBlack);
  // Images are clipped too.
  DrawImage(60, 70, Solid(20, 20, kRed), 1);
  EXPECT_EQ(HeadlessPixel(69, 79), kRed);
  EXPECT_EQ(HeadlessPixel(75, 75), kBlack);
  ResetClipRect();
  DrawRectangle(0, 0, 640, 480, MakeColor(0, 255, 0), 1);
  EXPECT_EQ(HeadlessPixel(639, 479), kGreen);
  // A clear ignores the clip rect.
  SetClipRect(0, 0, 10, 10);
  ClearWholeDrawTarget();
  EXPECT_EQ(HeadlessPixel(300, 300), kBlack);
}

TEST_F(KitDraw, FilledAndOutlinedRectanglesEndBeforeTheSecondCorner) {
  DrawRectangle(10, 10, 20, 20, MakeColor(255, 0, 0), 1);
  EXPECT_EQ(HeadlessPixel(10, 10), kRed);
  EXPECT_EQ(HeadlessPixel(15, 15), kRed);
  EXPECT_EQ(HeadlessPixel(19, 19), kRed);
  EXPECT_EQ(HeadlessPixel(20, 19), kBlack);
  EXPECT_EQ(HeadlessPixel(19, 20), kBlack);

  DrawRectangle(40, 10, 50, 20, MakeColor(0, 255, 0), 0);
  for (auto [x, y] : {std::pair{40, 10}, {49, 10}, {40, 19}, {49, 19}, {45, 10}, {40, 15}, {49, 15}, {45, 19}}) {
    EXPECT_EQ(HeadlessPixel(x, y), kGreen) << x << "," << y;
  }
  EXPECT_EQ(HeadlessPixel(45, 15), kBlack);  // hollow
  EXPECT_EQ(HeadlessPixel(50, 15), kBlack);
  EXPECT_EQ(HeadlessPixel(45, 20), kBlack);
}

TEST_F(KitDraw, TextureFilterChoosesNearestOrBilinear) {
  // Black and white side by side, stretched eight times.
  const int image = Image(2, 1, {kBlack, kWhite});
  auto greysAcross = [](int y) {
    int greys = 0;
    for (int x = 92; x < 108; x++) {
      const int r = Red(HeadlessPixel(x, y));
      if (r > 20 && r < 235) greys++;
    }
    return greys;
  };
  SetTextureFilter(0);
  DrawImageRotated(100, 100, 8.0, 0.0, image, 1, 0);
  EXPECT_EQ(greysAcross(100), 0);
  EXPECT_EQ(Red(HeadlessPixel(93, 100)), 0);
  EXPECT_EQ(Red(HeadlessPixel(106, 100)), 255);
  SetTextureFilter(1);
  DrawImageRotated(100, 200, 8.0, 0.0, image, 1, 0);
  EXPECT_GT(greysAcross(200), 0);
}

TEST_F(KitDraw, BadHandlesDrawNothing) {
  const int image = Solid(4, 4, kWhite);
  const int released = Solid(4, 4, kWhite);
  ASSERT_EQ(ReleaseHandle(released), 0);
  for (int handle : {0, -1, released, image + 12345}) {
    DrawImage(0, 0, handle, 1);
    DrawImageRotated(20, 20, 1.0, 0.5, handle, 1, 0);
    DrawImageQuad(0, 0, 50, 0, 50, 50, 0, 50, handle, 1);
  }
  for (int y = 0; y < 60; y++) {
    for (int x = 0; x < 60; x++) ASSERT_EQ(HeadlessPixel(x, y), kBlack) << x << "," << y;
  }
}

TEST_F(KitDraw, DrawLogRecordsCallsWithStateOnlyWhileEnabled) {
  const int image = Solid(4, 4, kWhite);
  DrawImage(1, 2, image, 1);
  EXPECT_TRUE(HeadlessDrawLog().empty());
  HeadlessEnableDrawLog(true);
  SetBlendMode(2, 77);
  SetDrawBrightness(10, 20, 30);
  DrawImage(1, 2, image, 1);
  DrawImageRotated(5, 6, 1.5, 0.25, image, 1, 0);
  DrawImageQuad(7, 8, 9, 8, 9, 9, 7, 9, image, 1);
  DrawRectangle(3, 4, 5, 6, MakeColor(1, 2, 3), 1);
  HeadlessEnableDrawLog(false);
  DrawImage(1, 2, image, 1);
  const auto& log = HeadlessDrawLog();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].op, HeadlessDrawOp::Image);
  EXPECT_EQ(log[0].handle, image);
  EXPECT_EQ(log[0].x, 1);
  EXPECT_EQ(log[0].y, 2);
  EXPECT_EQ(log[0].blendMode, 2);
  EXPECT_EQ(log[0].blendParam, 77);
  EXPECT_EQ(log[0].brightG, 20);
  EXPECT_EQ(log[1].op, HeadlessDrawOp::Rotated);
  EXPECT_DOUBLE_EQ(log[1].scale, 1.5);
  EXPECT_DOUBLE_EQ(log[1].angle, 0.25);
  EXPECT_EQ(log[2].op, HeadlessDrawOp::Quad);
  EXPECT_EQ(log[3].op, HeadlessDrawOp::Rectangle);
  EXPECT_EQ(static_cast<uint32_t>(log[3].handle), MakeColor(1, 2, 3));
  HeadlessClearDrawLog();
  EXPECT_TRUE(HeadlessDrawLog().empty());
}

const size_t kWarmPixelsPerFrame = kitblend::gKitWarmPixelsPerFrame;

// The kit's own blitter against SDL's renderer: the same random sprites,
// cells of a sheet and whole pictures, at every kind of angle (quarter
// turns, whole turns, the game's 1024 steps), partly off the screen and
// clipped, opaque, alpha-blended and additive, modulated in alpha and
// colour, nearest and bilinear, onto the same random picture. Every pixel,
// alpha included, must come out the same.
class OwnBlitter : public KitDraw {
 protected:
  // Memory for kept boxes is written ahead at once, so that a box is kept
  // as soon as it would be with memory at hand.
  void SetUp() override {
    KitDraw::SetUp();
    kitblend::gKitWarmPixelsPerFrame = std::numeric_limits<size_t>::max();
  }
  void TearDown() override {
    kitblend::gKitWarmPixelsPerFrame = kWarmPixelsPerFrame;
    KitUseOwnBlitter(true);
    kitblend::gKitVectorPaths = true;
    KitDraw::TearDown();
  }

  // A cleared screen with the backdrop drawn plainly over all of it.
  static void StartScene(int back) {
    ClearWholeDrawTarget();
    ResetClipRect();
    SetBlendMode(0, 0);
    SetDrawBrightness(255, 255, 255);
    DrawImage(0, 0, back, 0);
  }

  // Draws each scene with SDL's renderer, then with the own blitter for
  // frames frames (from the kKitKeepTurnedAfter-th on, turned images are
  // drawn from their kept copies), and compares the first and last of
  // those with SDL's every pixel.
  template <typename Scene>
  void ExpectOwnDrawsAsSdl(uint32_t scenes, int frames, Scene drawScene) {
    std::vector<uint32_t> sdl(640 * 480);
    for (uint32_t seed = 1; seed <= scenes; ++seed) {
      SCOPED_TRACE("scene " + std::to_string(seed));
      KitUseOwnBlitter(false);
      drawScene(seed);
      std::memcpy(sdl.data(), HeadlessBackBuffer(), sdl.size() * sizeof(uint32_t));
      KitUseOwnBlitter(true);
      for (int frame = 0; frame < frames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        drawScene(seed);
        if (frame != 0 && frame != frames - 1) continue;
        ASSERT_EQ(std::memcmp(sdl.data(), HeadlessBackBuffer(), sdl.size() * sizeof(uint32_t)), 0);
      }
    }
  }

  // Draws each of frames frames with SDL's renderer, then with the own
  // blitter, and compares them every pixel.
  template <typename Frame>
  void ExpectEveryFrameAsSdl(int frames, Frame drawFrame) {
    std::vector<uint32_t> sdl(640 * 480);
    for (int frame = 0; frame < frames; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      KitUseOwnBlitter(false);
      drawFrame(frame);
      std::memcpy(sdl.data(), HeadlessBackBuffer(), sdl.size() * sizeof(uint32_t));
      KitUseOwnBlitter(true);
      drawFrame(frame);
      ASSERT_EQ(std::memcmp(sdl.data(), HeadlessBackBuffer(), sdl.size() * sizeof(uint32_t)), 0);
    }
  }

  static void ResetDrawState() {
    SetTextureFilter(0);
    SetBlendMode(0, 0);
    SetDrawBrightness(255, 255, 255);
    ResetClipRect();
  }

  // margin: that many pixels about the edges are clear. partlyClear: false
  // makes every pixel clear or opaque, as a colour-keyed sprite's are.
  int RandomImage(std::mt19937& rng, int w, int h, int margin = 0, bool partlyClear = true) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    // Rows all opaque, all clear, or mixed, as sprites and background chips have them.
    for (int y = 0; y < h; ++y) {
      const int rowStyle = std::uniform_int_distribution<int>(0, 2)(rng);
      for (int x = 0; x < w; ++x) {
        uint32_t alpha = rowStyle == 1 ? 0xFF : 0;
        if (rowStyle == 0) {
          alpha = std::uniform_int_distribution<int>(0, 3)(rng) == 0   ? 0
                  : std::uniform_int_distribution<int>(0, 2)(rng) == 0 ? rng() & 0xFF
                                                                        : 0xFF;
        }
        if (x < margin || y < margin || x >= w - margin || y >= h - margin) alpha = 0;
        if (!partlyClear && alpha != 0) alpha = 0xFF;
        p[static_cast<size_t>(y) * w + x] = (alpha << 24) | (rng() & 0xFFFFFF);
      }
    }
    const std::string path = dir_.File("alpha" + std::to_string(count_++) + ".png");
    if (!WritePng(path, w, h, p, PngKind::Rgba)) return -1;
    return LoadImageFile(path.c_str());
  }

  // Draws one random scene from the seed; the same seed, the same calls.
  // scaledOnly gives every turned draw a scale, from slivers to sprites
  // many times the screen's size; turnedOnly turns every draw by an odd
  // angle, at its own size, and cuts most of them with a clip.
  void DrawScene(uint32_t seed, const std::vector<int>& images, bool scaledOnly = false, bool turnedOnly = false) {
    std::mt19937 rng(seed);
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    ResetClipRect();
    SetBlendMode(0, 0);
    SetDrawBrightness(255, 255, 255);
    DrawImage(0, 0, images[0], 0);
    for (int n = 0; n < 60; ++n) {
      const int image = images[static_cast<size_t>(pick(1, static_cast<int>(images.size()) - 1))];
      static constexpr int kModes[] = {0, 1, 2};
      const int mode = kModes[pick(0, 2)];
      SetBlendMode(mode, pick(0, 3) == 0 ? 255 : pick(0, 255));
      if (pick(0, 2) == 0) {
        SetDrawBrightness(pick(0, 255), pick(0, 255), pick(0, 255));
      } else {
        SetDrawBrightness(255, 255, 255);
      }
      SetTextureFilter(pick(0, 1));
      if (pick(0, 4) == 0 || (turnedOnly && pick(0, 2) != 0)) {
        SetClipRect(pick(-20, 300), pick(-20, 200), pick(300, 700), pick(200, 500));
      } else {
        ResetClipRect();
      }
      const int x = pick(-60, 700);
      const int y = pick(-60, 540);
      const int transparent = pick(0, 5) == 0 ? 0 : 1;
      const int kind = turnedOnly ? pick(2, 3) : pick(0, 5);
      if (kind == 0) {
        DrawImage(x, y, image, transparent);
        continue;
      }
      double radians = 0;
      if (kind == 1) radians = pick(0, 4) * std::numbers::pi / 2;
      if (kind >= 2) radians = pick(0, 1023) * (2 * std::numbers::pi / 1024);
      if (kind == 3) radians = -radians;
      double scale = pick(0, 5) == 0 && !turnedOnly ? pick(5, 30) / 10.0 : 1.0;
      if (scaledOnly) {
        static constexpr double kScales[] = {0.04, 0.3, 0.5, 0.97, 1.02, 1.5, 2.25, 4.0, 6.5, 12.0};
        scale = kScales[pick(0, 9)];
        if (pick(0, 3) == 0) radians = 0;
      }
      DrawImageRotated(x, y, scale, radians, image, transparent, 0);
    }
    ResetDrawState();
  }
};

struct BlitterCase {
  const char* name;
  bool scaledOnly;
  bool turnedOnly;  // adds wide arms, tall bars, sprites clear about their edges and an arm of a sheet
  uint32_t scenes;
  bool vectorPaths = true;  // false: every row one pixel at a time
};

void PrintTo(const BlitterCase& c, std::ostream* out) { *out << c.name; }

class OwnBlitterCases : public OwnBlitter, public ::testing::WithParamInterface<BlitterCase> {};

TEST_P(OwnBlitterCases, DrawsWhatSdlsRendererDraws) {
  const BlitterCase& c = GetParam();
  kitblend::gKitVectorPaths = c.vectorPaths;
  std::mt19937 rng(7);
  std::vector<int> images;
  images.push_back(RandomImage(rng, 640, 480));
  for (int i = 0; i < 12; ++i) {
    images.push_back(RandomImage(rng, std::uniform_int_distribution<int>(1, 70)(rng),
                                 std::uniform_int_distribution<int>(1, 70)(rng)));
  }
  // Cells of one sheet: rectangles inside a larger picture.
  const int sheet = RandomImage(rng, 96, 64);
  for (int i = 0; i < 6; ++i) images.push_back(CreateSubImage((i % 3) * 32, (i / 3) * 32, 32, 32, sheet));
  // Sprites of clear and opaque pixels only, which are turned otherwise.
  for (int i = 0; i < 4; ++i) {
    images.push_back(RandomImage(rng, std::uniform_int_distribution<int>(1, 70)(rng),
                                 std::uniform_int_distribution<int>(1, 70)(rng), 0, false));
  }
  if (c.turnedOnly) {
    images.push_back(RandomImage(rng, 512, 128));
    images.push_back(RandomImage(rng, 400, 96, 5, false));
    images.push_back(RandomImage(rng, 300, 160, 37));
    images.push_back(RandomImage(rng, 3, 300));
    images.push_back(RandomImage(rng, 200, 2));
    // A long arm of clear and opaque pixels in a wide sheet, which a steep
    // turn walks down the sheet's rows.
    images.push_back(CreateSubImage(300, 64, 512, 128, RandomImage(rng, 1024, 256, 0, false)));
  }
  for (int image : images) ASSERT_GT(image, 0);
  std::vector<uint32_t> sdl(640 * 480);
  for (uint32_t seed = 1; seed <= c.scenes; ++seed) {
    SCOPED_TRACE("scene " + std::to_string(seed));
    KitUseOwnBlitter(false);
    ClearWholeDrawTarget();
    DrawScene(seed, images, c.scaledOnly, c.turnedOnly);
    std::memcpy(sdl.data(), HeadlessBackBuffer(), sdl.size() * sizeof(uint32_t));
    KitUseOwnBlitter(true);
    // The first frame turns every image afresh, the last draws each from
    // its kept copy.
    for (int frame = 0; frame < kKitKeepTurnedAfter; ++frame) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      ClearWholeDrawTarget();
      DrawScene(seed, images, c.scaledOnly, c.turnedOnly);
      if (frame != 0 && frame != kKitKeepTurnedAfter - 1) continue;
      const uint32_t* own = HeadlessBackBuffer();
      int differing = 0;
      int firstAt = -1;
      for (size_t i = 0; i < sdl.size(); ++i) {
        if (own[i] != sdl[i]) {
          if (firstAt < 0) firstAt = static_cast<int>(i);
          ++differing;
        }
      }
      ASSERT_EQ(differing, 0) << "first at " << firstAt % 640 << "," << firstAt / 640 << ": own " << std::hex
                              << own[firstAt] << " sdl " << sdl[static_cast<size_t>(firstAt)];
    }
  }
}

// A kept turned image, and a stretched one turned several ways, must go
// with its picture: the next picture may be given the same memory, and
// must be drawn as itself.
TEST_F(OwnBlitter, KeptTurnedImagesGoWithTheirPicture) {
  std::mt19937 rng(3);
  std::vector<uint32_t> own(640 * 480);
  auto draw = [](int image) {
    DrawImageRotated(200, 150, 1.0, 0.7, image, 1, 0);
    for (double radians : {0.3, 1.1, 2.0}) DrawImageRotated(400, 300, 1.5, radians, image, 1, 0);
  };
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const int image = RandomImage(rng, 48, 40);
    ASSERT_GT(image, 0);
    KitUseOwnBlitter(true);
    for (int frame = 0; frame < kKitKeepTurnedAfter; ++frame) {
      ClearWholeDrawTarget();
      draw(image);
    }
    std::memcpy(own.data(), HeadlessBackBuffer(), own.size() * sizeof(uint32_t));
    KitUseOwnBlitter(false);
    ClearWholeDrawTarget();
    draw(image);
    ASSERT_EQ(std::memcmp(own.data(), HeadlessBackBuffer(), own.size() * sizeof(uint32_t)), 0);
    ASSERT_EQ(ReleaseHandle(image), 0);
  }
}

// Filled rectangles in every blend mode, over a random picture, partly off
// the screen and clipped, with odd widths and corners given either way round.
TEST_F(OwnBlitter, FilledRectanglesDrawWhatSdlsRendererDraws) {
  std::mt19937 rng(11);
  const int back = RandomImage(rng, 640, 480);
  ASSERT_GT(back, 0);
  auto drawScene = [&](uint32_t seed) {
    std::mt19937 scene(seed);
    auto pick = [&scene](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(scene); };
    StartScene(back);
    for (int n = 0; n < 40; ++n) {
      SetBlendMode(pick(0, 2), pick(0, 3) == 0 ? 255 : pick(0, 255));
      SetDrawBrightness(pick(0, 1) == 0 ? 255 : pick(0, 255), pick(0, 255), pick(0, 255));
      if (pick(0, 3) == 0) {
        SetClipRect(pick(-20, 300), pick(-20, 200), pick(300, 700), pick(200, 500));
      } else {
        ResetClipRect();
      }
      DrawRectangle(pick(-100, 700), pick(-100, 560), pick(-100, 700), pick(-100, 560),
                    MakeColor(pick(0, 255), pick(0, 255), pick(0, 255)), pick(0, 4) == 0 ? 0 : 1);
    }
    ResetDrawState();
  };
  ExpectOwnDrawsAsSdl(20, 1, drawScene);
}

// Additive images over a random picture (its alpha as random as its
// colours): without modulation opaque runs are added a row at a time, so
// draw opaque, partly clear and clear pixels, unmodulated and modulated,
// clipped, at their own size and turned, from afresh and kept copies.
TEST_F(OwnBlitter, AddedImagesDrawWhatSdlsRendererDraws) {
  std::mt19937 rng(5);
  const int back = RandomImage(rng, 640, 480);
  std::vector<int> images;
  for (int i = 0; i < 6; ++i) {
    images.push_back(RandomImage(rng, std::uniform_int_distribution<int>(1, 90)(rng),
                                 std::uniform_int_distribution<int>(1, 90)(rng), i % 2 == 0 ? 0 : 5));
  }
  images.push_back(RandomImage(rng, 320, 200));
  const int sheet = RandomImage(rng, 96, 64);
  images.push_back(CreateSubImage(32, 0, 32, 32, sheet));
  ASSERT_GT(back, 0);
  for (int image : images) ASSERT_GT(image, 0);
  struct Modulation {
    int alpha, r, g, b;
  };
  static constexpr Modulation kModulations[] = {{255, 255, 255, 255}, {255, 255, 255, 255}, {254, 255, 255, 255},
                                                {255, 200, 255, 40}};
  auto drawScene = [&](uint32_t seed) {
    std::mt19937 scene(seed);
    auto pick = [&scene](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(scene); };
    StartScene(back);
    for (int n = 0; n < 40; ++n) {
      const Modulation& m = kModulations[pick(0, 3)];
      SetBlendMode(2, m.alpha);
      SetDrawBrightness(m.r, m.g, m.b);
      SetTextureFilter(pick(0, 1));
      if (pick(0, 2) == 0) {
        SetClipRect(pick(-20, 300), pick(-20, 200), pick(300, 700), pick(200, 500));
      } else {
        ResetClipRect();
      }
      const int image = images[static_cast<size_t>(pick(0, static_cast<int>(images.size()) - 1))];
      const int x = pick(-60, 660);
      const int y = pick(-60, 500);
      const int transparent = pick(0, 3) == 0 ? 0 : 1;
      if (pick(0, 1) == 0) {
        DrawImage(x, y, image, transparent);
      } else {
        DrawImageRotated(x, y, 1.0, pick(0, 1023) * (2 * std::numbers::pi / 1024), image, transparent, 0);
      }
    }
    ResetDrawState();
  };
  ExpectOwnDrawsAsSdl(12, kKitKeepTurnedAfter, drawScene);
}

// The screen's alpha is always opaque, so the scenes cannot show it: an
// additive draw leaves the target's alpha as it is, whether the opaque run
// is added four, two or one pixel at a time, and saturates each colour;
// turned, too.
TEST_F(OwnBlitter, AddingKeepsTheTargetsAlpha) {
  const uint32_t row[] = {0xFF102030u, 0xFFF0F0F0u, 0xFF000000u, 0xFFFFFFFFu, 0xFF01FF80u, 0xFF808080u, 0xFF7F0001u};
  constexpr int kCount = static_cast<int>(std::size(row));
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  const uint32_t under = 0x40208090u;
  SDL_FillRect(target, nullptr, under);
  const KitBlitMode mode = {KitBlendAdd, 255, 255, 255, 255};
  ASSERT_TRUE(KitBlit(row, kCount, kCount, 1, {0, 0, kCount, 1}, nullptr, 10, 10, {0, 0, 640, 480}, mode, target));
  const uint32_t* drawn = static_cast<const uint32_t*>(target->pixels) + 10 * (target->pitch / 4) + 10;
  for (int i = 0; i < kCount; ++i) {
    uint32_t expected = under & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
      const uint32_t sum = ((row[i] >> shift) & 0xFF) + ((under >> shift) & 0xFF);
      expected |= (sum > 255 ? 255 : sum) << shift;
    }
    EXPECT_EQ(drawn[i], expected) << "pixel " << i;
  }
  // Turned, every sample is added scaled by its alpha; the alpha under it stays.
  std::vector<uint32_t> square(9 * 9);
  for (size_t i = 0; i < square.size(); ++i) square[i] = row[i % kCount] - static_cast<uint32_t>(i % 3) * 0x7F000000u;
  const KitPixels picture = {square.data(), 9, 9, 9};
  SDL_FillRect(target, nullptr, under);
  ASSERT_TRUE(KitBlitRotated(picture, {0, 0, 9, 9}, nullptr, 100, 100, 4.5f, 4.5f, 30.0, false, {0, 0, 640, 480}, mode,
                             target));
  int changed = 0;
  for (int y = 90; y < 120; ++y) {
    for (int x = 90; x < 120; ++x) {
      const uint32_t p = static_cast<const uint32_t*>(target->pixels)[y * (target->pitch / 4) + x];
      EXPECT_EQ(p >> 24, under >> 24) << x << "," << y;
      changed += p != under;
    }
  }
  EXPECT_GT(changed, 0);
  SDL_FreeSurface(target);
}

// The row blends work four samples at a time where they can: over targets
// of any alpha (which the scenes cannot show) and blocks of clear, opaque
// and mixed samples, every mode must come out as its blend one pixel at a
// time does.
TEST(RowBlends, BlendAsTheirPixelBlends) {
  std::mt19937 rng(13);
  auto byte = [&rng] { return static_cast<uint8_t>(rng() & 0xFF); };
  // Samples in runs of clear, opaque and random alpha, of random lengths.
  std::vector<uint32_t> samples(301);
  for (size_t i = 0; i < samples.size();) {
    const uint32_t kind = rng() % 3;
    for (size_t end = std::min(samples.size(), i + 1 + rng() % 9); i < end; ++i) {
      const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 0xFF : rng() & 0xFF;
      samples[i] = (alpha << 24) | (rng() & 0xFFFFFF);
    }
  }
  std::vector<uint32_t> target(samples.size());
  for (uint32_t& p : target) p = rng();
  const KitBlitMode modes[] = {{KitBlendAlpha, 255, 255, 255, 255}, {KitBlendAlpha, 128, 255, 255, 255},
                               {KitBlendAlpha, 255, 40, 200, 255},  {KitBlendAlpha, byte(), byte(), byte(), byte()},
                               {KitBlendAdd, 255, 255, 255, 255},   {KitBlendAdd, 77, 255, 255, 255},
                               {KitBlendAdd, 255, 0, 255, 9},       {KitBlendAdd, byte(), byte(), byte(), byte()}};
  for (const KitBlitMode& mode : modes) {
    SCOPED_TRACE(testing::Message() << "blend " << mode.blend << " alpha " << int{mode.alpha} << " colour "
                                    << int{mode.r} << "," << int{mode.g} << "," << int{mode.b});
    kitblend::WithBlend(mode, [&](auto pixel) {
      // From every start within a block of four, so that each sample is
      // blended in a block and one by one.
      for (int start = 0; start < 4; ++start) {
        std::vector<uint32_t> rows = target;
        std::vector<uint32_t> single = target;
        const int n = static_cast<int>(samples.size()) - start;
        kitblend::BlendSamples(pixel, samples.data() + start, rows.data() + start, n);
        for (size_t i = static_cast<size_t>(start); i < samples.size(); ++i) pixel(samples[i], single[i]);
        ASSERT_EQ(rows, single) << "from " << start;
      }
    });
  }
}

// Beams of many animation cells, each stretched and fanned out at several
// angles in turn: more cells than stretched parts are kept, and cells of
// one size must never be taken for one another.
TEST_F(OwnBlitter, StretchedCellsDrawnInTurnDrawWhatSdlsRendererDraws) {
  std::mt19937 rng(9);
  const int back = RandomImage(rng, 640, 480);
  const int sheet = RandomImage(rng, 96, 12 * 10);
  ASSERT_GT(back, 0);
  std::vector<int> cells;
  for (int i = 0; i < 10; ++i) cells.push_back(CreateSubImage(0, i * 12, 96, 12, sheet));
  auto drawScene = [&](uint32_t seed) {
    std::mt19937 scene(seed);
    auto pick = [&scene](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(scene); };
    ClearWholeDrawTarget();
    ResetDrawState();
    DrawImage(0, 0, back, 0);
    for (int n = 0; n < 30; ++n) {
      SetBlendMode(pick(1, 2), 255);
      SetTextureFilter(pick(0, 1));
      DrawImageRotated(pick(0, 640), pick(0, 480), 1.5, pick(1, 1023) * (2 * std::numbers::pi / 1024),
                       cells[static_cast<size_t>(n % 10)], 1, 0);
    }
    ResetDrawState();
  };
  ExpectOwnDrawsAsSdl(4, 3, drawScene);
}

// Nearest stretches turned one after another whose lookups differ in one
// thing only: the height (one width at two scales), the picture's pitch or
// the part's content.
TEST_F(OwnBlitter, TurnedStretchesOfNearSizesDrawAlike) {
  std::mt19937 rng(21);
  // Opaque but for a clear margin, so that the content is known.
  auto opaque = [&](int w, int h, int margin) {
    std::vector<uint32_t> p(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) {
        const bool clear = x < margin || y < margin || x >= w - margin || y >= h - margin;
        p[static_cast<size_t>(y) * w + x] = (clear ? 0u : 0xFF000000u) | (rng() & 0xFFFFFF);
      }
    }
    const std::string path = dir_.File("opaque" + std::to_string(w) + "x" + std::to_string(margin) + ".png");
    return WritePng(path, w, h, p, PngKind::Rgba) ? LoadImageFile(path.c_str()) : -1;
  };
  const int back = RandomImage(rng, 640, 480);
  const int tall = opaque(10, 100, 0);
  const int sheet = opaque(40, 100, 0);
  const int cell = CreateSubImage(30, 0, 10, 100, sheet);
  const int edged = opaque(10, 100, 3);
  for (int image : {back, tall, sheet, cell, edged}) ASSERT_GT(image, 0);
  ExpectEveryFrameAsSdl(6, [&](int frame) {
    ClearWholeDrawTarget();
    ResetDrawState();
    DrawImage(0, 0, back, 0);
    SetBlendMode(frame % 2 == 0 ? 1 : 2, 255);
    const double turn = (frame * 97 + 13) * (2 * std::numbers::pi / 1024);
    // At 1.5 an image is 15 x 150, at 1.55 15 x 155. Each pair differs in
    // the height, the pitch, then the content only.
    const std::pair<double, int> draws[] = {{1.55, tall}, {1.5, tall}, {1.5, cell},
                                            {1.55, tall}, {1.5, edged}, {1.5, tall}};
    int x = 100;
    for (const auto& [scale, image] : draws) {
      DrawImageRotated(x, 240, scale, turn, image, 1, 0);
      x += 88;
    }
    ResetDrawState();
  });
}

// Blasts swelling frame by frame: a sprite clear about its edges (or with
// its content in a corner, or none at all) stretched to a new size at every
// draw and turned, at odd angles and quarter turns, so that the stretched
// parts and their memory are used again at other sizes.
TEST_F(OwnBlitter, SwellingStretchedSpritesDrawWhatSdlsRendererDraws) {
  std::mt19937 rng(13);
  const int back = RandomImage(rng, 640, 480);
  const int blast = RandomImage(rng, 52, 52, 9);
  const int sheet = RandomImage(rng, 60, 60, 12);
  const int corner = CreateSubImage(0, 0, 20, 20, sheet);
  const int clear = RandomImage(rng, 30, 30, 15);
  ASSERT_GT(back, 0);
  const int sprites[] = {blast, blast, corner, clear};
  for (int sprite : sprites) ASSERT_GT(sprite, 0);
  auto drawScene = [&](uint32_t seed) {
    std::mt19937 scene(seed);
    auto pick = [&scene](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(scene); };
    StartScene(back);
    for (int n = 0; n < 24; ++n) {
      SetBlendMode(pick(1, 2), pick(0, 2) == 0 ? pick(0, 255) : 255);
      SetTextureFilter(pick(0, 1));
      const double radians =
          pick(0, 2) == 0 ? pick(1, 3) * std::numbers::pi / 2 : pick(1, 1023) * (2 * std::numbers::pi / 1024);
      DrawImageRotated(pick(-40, 680), pick(-40, 520), 0.6 + n * 0.31, radians,
                       sprites[static_cast<size_t>(pick(0, 3))], 1, 0);
    }
    ResetDrawState();
  };
  ExpectOwnDrawsAsSdl(6, 2, drawScene);
}

// A part stretched bilinearly for turning is stretched again once the
// kept copies are forgotten, as they are when a picture's pixels go: the
// next picture may be given the same memory.
TEST_F(OwnBlitter, ForgottenStretchedPartsAreStretchedAgain) {
  std::vector<uint32_t> pixels(32 * 32, 0xFF102030u);
  const KitPixels picture = {pixels.data(), 32, 32, 32};
  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(target, nullptr);
  const KitBlitMode mode = {KitBlendAlpha, 255, 255, 255, 255};
  const SDL_Rect clip = {0, 0, 640, 480};
  auto centre = [&] {
    SDL_FillRect(target, nullptr, 0);
    EXPECT_TRUE(KitBlitRotatedScaled(picture, {0, 0, 32, 32}, nullptr, 100, 100, 48, 48, 24, 24, 30.0, true, clip, mode,
                                     target));
    return static_cast<const uint32_t*>(target->pixels)[124 * (target->pitch / 4) + 124];
  };
  EXPECT_EQ(centre(), 0xFF102030u);
  std::fill(pixels.begin(), pixels.end(), 0xFF405060u);
  KitForgetTurnedCopies();
  EXPECT_EQ(centre(), 0xFF405060u);
  SDL_FreeSurface(target);
}

// A crowd of turned sprites: some hold their angle, some turn a step every
// ten frames (kept, then left), debris every three, sparks every frame,
// streams of bullets every four (kept sooner, being many), so that kept
// and unkept images come and go and the oldest give way; cells
// of one sheet that start at the same pixel but differ in size must never
// be taken for one another. Every frame must draw as SDL draws it.
TEST_F(OwnBlitter, TurnedSpritesComingAndGoingDrawAlike) {
  std::mt19937 rng(17);
  const int back = RandomImage(rng, 640, 480);
  const int sheet = RandomImage(rng, 64, 64, 0);
  std::vector<int> sprites;
  for (int i = 0; i < 5; ++i) sprites.push_back(RandomImage(rng, 14 + 6 * i, 10 + 7 * i, i % 2 * 3));
  for (const SDL_Rect& cell : {SDL_Rect{0, 0, 24, 24}, SDL_Rect{0, 0, 32, 24}, SDL_Rect{0, 0, 24, 31}}) {
    sprites.push_back(CreateSubImage(cell.x, cell.y, cell.w, cell.h, sheet));
  }
  ASSERT_GT(back, 0);
  for (int sprite : sprites) ASSERT_GT(sprite, 0);
  struct Group {
    int count, hold, copies;  // sprites, the frames each angle is held, and draws of each
  };
  static constexpr Group kGroups[] = {{100, 1000, 1}, {40, 10, 1}, {40, 3, 1}, {50, 1, 1}, {6, 4, 5}};
  auto drawFrame = [&](int frame) {
    StartScene(back);
    std::mt19937 scene(1);  // the same sprites in the same places every frame
    auto pick = [&scene](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(scene); };
    for (const Group& group : kGroups) {
      for (int n = 0; n < group.count; ++n) {
        SetBlendMode(pick(1, 2), 255);
        SetTextureFilter(pick(0, 1));
        const int sprite = sprites[static_cast<size_t>(pick(0, static_cast<int>(sprites.size()) - 1))];
        const int step = (pick(1, 1023) + frame / group.hold * 37) % 1024;
        for (int copy = 0; copy < group.copies; ++copy) {
          const int x = pick(-20, 660);
          const int y = pick(-20, 500);
          DrawImageRotated(x, y, 1.0, step * (2 * std::numbers::pi / 1024), sprite, 1, 0);
        }
      }
    }
    ResetDrawState();
  };
  ExpectEveryFrameAsSdl(3 * kKitKeepTurnedAfter, drawFrame);
}

// A turned scan follows each row's run of samples inside the image from
// the row before, and works it out afresh where the row's start, truncated
// toward zero, does not move by the step: odd sizes stretched by odd
// amounts put the centre off the pixel grid, so that happens on many rows.
TEST_F(OwnBlitter, TurnedRowsFollowedOneFromAnotherDrawAlike) {
  std::mt19937 rng(23);
  const int image = RandomImage(rng, 37, 23);
  ASSERT_GT(image, 0);
  ExpectEveryFrameAsSdl(48, [&](int frame) {
    ClearWholeDrawTarget();
    SetTextureFilter(frame % 2);
    SetBlendMode(frame % 3 == 0 ? 2 : 1, 255);
    for (int i = 0; i < 12; ++i) {
      const double scale = 0.7 + 0.37 * i;
      const double radians = (frame * 12 + i) * 7 * (2 * std::numbers::pi / 1024);
      DrawImageRotated(30 + 55 * i, 40 + 9 * frame, scale, radians, image, 1, 0);
    }
    ResetDrawState();
  });
}

// Kept turned images of a large picture at many angles fill the memory
// kept for them, so older ones give up theirs to newer ones; each must
// still draw as SDL draws it, wherever it is placed and however clipped.
TEST_F(OwnBlitter, KeptTurnedImagesPastTheirMemoryDrawAlike) {
  std::mt19937 rng(11);
  const int image = RandomImage(rng, 512, 512);
  ASSERT_GT(image, 0);
  std::vector<uint32_t> sdl(640 * 480);
  auto drawAt = [image](int step, bool own) {
    KitUseOwnBlitter(own);
    ClearWholeDrawTarget();
    if (step % 3 == 0) {
      SetClipRect(40 + step % 7 * 20, 30, 600 - step % 5 * 30, 400);
    } else {
      ResetClipRect();
    }
    DrawImageRotated(80 + step * 37 % 480, 60 + step * 53 % 360, 1.0, (step * 37 % 1024) * (2 * std::numbers::pi / 1024),
                     image, 1, 0);
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (int step = 1; step <= 64; ++step) {
      SCOPED_TRACE("pass " + std::to_string(pass) + " step " + std::to_string(step));
      drawAt(step, false);
      std::memcpy(sdl.data(), HeadlessBackBuffer(), sdl.size() * sizeof(uint32_t));
      // Enough frames keep it; later passes find it kept or kept no longer.
      for (int frame = 0; frame < (pass == 0 ? kKitKeepTurnedAfter : 1); ++frame) drawAt(step, true);
      ASSERT_EQ(std::memcmp(sdl.data(), HeadlessBackBuffer(), sdl.size() * sizeof(uint32_t)), 0);
    }
  }
  ResetClipRect();
}

// Large turned boxes coming to rest wait, scanned, while the memory to keep
// them is written a little at a time, then are kept: every frame on the
// way must draw as SDL draws it.
TEST_F(OwnBlitter, TurnedBoxesWaitingForMemoryDrawAlike) {
  kitblend::gKitWarmPixelsPerFrame = kWarmPixelsPerFrame;
  std::mt19937 rng(19);
  const int back = RandomImage(rng, 640, 480);
  const int arms[] = {RandomImage(rng, 420, 140, 6), RandomImage(rng, 300, 300, 20)};
  ASSERT_GT(back, 0);
  for (int arm : arms) ASSERT_GT(arm, 0);
  auto drawScene = [&](int frame) {
    StartScene(back);
    SetBlendMode(1, 255);
    for (int i = 0; i < 2; ++i) {
      SetTextureFilter(i);
      // The first comes to rest at once, the second after a few frames.
      const int step = i == 0 ? 100 : 300 + (frame < 6 ? frame * 7 : 42);
      DrawImageRotated(200 + i * 240, 240, 1.0, step * (2 * std::numbers::pi / 1024), arms[i], 1, 0);
    }
    ResetDrawState();
  };
  ExpectEveryFrameAsSdl(120, drawScene);
}

INSTANTIATE_TEST_SUITE_P(Scenes, OwnBlitterCases,
                         ::testing::Values(BlitterCase{"Mixed", false, false, 40}, BlitterCase{"Scaled", true, false, 30},
                                           BlitterCase{"Turned", false, true, 30},
                                           BlitterCase{"TurnedOneByOne", false, true, 30, false}),
                         [](const ::testing::TestParamInfo<BlitterCase>& info) { return info.param.name; });

}  // namespace
