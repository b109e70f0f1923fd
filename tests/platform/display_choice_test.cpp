#include <gtest/gtest.h>

#include "platform/display_choice.h"

namespace {

struct VideoCase {
  const char* driver;
  bool driverAsked;
  bool displayNamed;
  int attempts;
  VideoStartStep want;
};

// The video driver SDL falls back to, with or without a display to wait
// for: only a named display is tried again, a few times, and a driver the
// user asked for is always taken.
TEST(DisplayChoice, VideoDriverIsUsedRetriedOrRefused) {
  using S = VideoStartStep;
  const VideoCase cases[] = {
      {"x11", false, true, 1, S::Use},
      {"wayland", false, true, 4, S::Use},
      {"KMSDRM", false, false, 1, S::Use},
      {"offscreen", true, false, 1, S::Use},
      {"dummy", true, true, 1, S::Use},
      {"offscreen", false, false, 1, S::NoDisplay},
      {"dummy", false, false, 1, S::NoDisplay},
      {nullptr, false, false, 1, S::NoDisplay},
      {"offscreen", false, true, 1, S::RetryAfterPause},
      {"dummy", false, true, 3, S::RetryAfterPause},
      {"offscreen", false, true, 4, S::DisplayClosed},
      {"offscreen", false, true, 9, S::DisplayClosed},
  };
  for (const VideoCase& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.driver != nullptr ? c.driver : "none") << " asked " << c.driverAsked
                                    << " display " << c.displayNamed << " attempts " << c.attempts);
    EXPECT_EQ(NextVideoStartStep(c.driver, c.driverAsked, c.displayNamed, c.attempts), c.want);
  }
}

// The pauses grow, so a slow server reset is waited out in under two
// seconds all told.
TEST(DisplayChoice, RetryPausesGrowAndStayShort) {
  EXPECT_EQ(VideoRetryPauseMs(1), 250);
  EXPECT_EQ(VideoRetryPauseMs(2), 500);
  EXPECT_EQ(VideoRetryPauseMs(3), 1000);
}

TEST(DisplayChoice, SoftwareGlIsToldFromHardwareByItsRendererName) {
  struct Case {
    const char* name;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Mesa X11 / swrast", true},
      {"Software Rasterizer", true},
      {"Google SwiftShader", true},
      {"LLVMPIPE", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
      {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
      {"virgl", false},
      {"", false},
      {nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name != nullptr ? c.name : "null");
    EXPECT_EQ(IsSoftwareGlRenderer(c.name), c.software);
  }
}

}  // namespace
