#include <gtest/gtest.h>

#include <vector>

#include "core/resources.h"
#include "draw/font_hud.h"
#include "platform/headless/headless.h"

namespace {

// Each glyph gets a handle of 1000 + its code, so the draw log shows
// which character went where.
class Font : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    for (int i = 0; i < 96; i++) gFontGlyphs[i] = 1000 + i;
    HeadlessEnableDrawLog(true);
  }
  void TearDown() override {
    HeadlessEnableDrawLog(false);
    for (int& g : gFontGlyphs) g = 0;
  }
  struct Glyph {
    int code, x, y;
    bool operator==(const Glyph&) const = default;
  };
  static std::vector<Glyph> Drawn() {
    std::vector<Glyph> glyphs;
    for (const HeadlessDrawCall& call : HeadlessDrawLog()) {
      EXPECT_EQ(call.op, HeadlessDrawOp::Image);
      glyphs.push_back({call.handle - 1000, call.x, call.y});
    }
    HeadlessClearDrawLog();
    return glyphs;
  }
};

TEST_F(Font, TextFoldsCaseAndLeavesGapsForUndrawableBytes) {
  DrawFontText(10, 20, "Az[_`", 14);
  EXPECT_EQ(Drawn(), (std::vector<Glyph>{{'A', 10, 20}, {'Z', 24, 20}, {91, 38, 20}, {91, 52, 20}, {91, 66, 20}}));

  // Control codes up to 16 and bytes above 127 draw nothing but take their place.
  DrawFontText(0, 5, "\x10" "1\xe9" "2", 14);
  EXPECT_EQ(Drawn(), (std::vector<Glyph>{{'1', 14, 5}, {'2', 42, 5}}));

  // The font ends at 95: "{", "|", "}", "~" and DEL (from a replay's file
  // name or the ending text) once read past the glyph table.
  DrawFontText(0, 5, "{|}~\x7f" "9", 14);
  EXPECT_EQ(Drawn(), (std::vector<Glyph>{{'9', 70, 5}}));

  DrawFontText(3, 4, " \x11!", 14);  // 17 is the first drawable code; the space is 32
  EXPECT_EQ(Drawn(), (std::vector<Glyph>{{' ', 3, 4}, {17, 17, 4}, {'!', 31, 4}}));

  DrawFontText(0, 0, "", 14);
  EXPECT_TRUE(Drawn().empty());
}

TEST_F(Font, NumbersAreRightAlignedWithoutLeadingZeros) {
  struct Case {
    int value, positions;
    std::vector<Glyph> glyphs;
  };
  const std::vector<Case> cases = {
      {0, 6, {{'0', 70, 0}}},
      {345, 2, {{'5', 14, 0}, {'4', 0, 0}}},
      {1204, 5, {{'4', 56, 0}, {'0', 42, 0}, {'2', 28, 0}, {'1', 14, 0}}},
      {99999999, 17, {}},
      {-5, 3, {{'0', 28, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    DrawFontNumber(0, 0, c.value, c.positions, 14);
    const std::vector<Glyph> drawn = Drawn();
    if (c.value == 99999999) {
      ASSERT_EQ(drawn.size(), 8u);
      EXPECT_EQ(drawn.front(), (Glyph{'9', 16 * 14, 0}));
      EXPECT_EQ(drawn.back(), (Glyph{'9', 9 * 14, 0}));
    } else {
      EXPECT_EQ(drawn, c.glyphs);
    }
  }
}

}  // namespace
