// The in-stage HUD from the headless draw log and the back buffer: the
// score line, the panel (lives, speed pips, stars, weapon boxes, charge
// gauge) and the masks over the edges of a shaken map.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/resources.h"
#include "draw/font_hud.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/fmf_map.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "shell/settings_files.h"
#include "tests/support/screen_text.h"

namespace {

// Fake handles for the panel's pictures, kept apart from the glyph handles at 1000 + code, so each
// log entry tells which picture it is.
constexpr int kBoard = 5000;
constexpr int kSpeedPip = 5001;
constexpr int kStar = 5002;
constexpr int kCoverBase = 5010;
constexpr int kIconBase = 5100;

// Colours in the form HeadlessPixel returns them and a rectangle logs them in its handle:
// 0xAARRGGBB.
const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kBlack = 0xFF000000u;
const uint32_t kMainColor = 0xFF8B0314u;    // (139, 3, 20)
const uint32_t kSubColor = 0xFF09FC6Eu;     // (9, 252, 110)
const uint32_t kChargeColor = 0xFFE9FF19u;  // (233, 255, 25)
const uint32_t kMaxBoxColor = 0xFF000313u;  // (0, 3, 19)

// A logged image or rectangle reduced to handle and position; the stream operator makes a failed
// comparison print readable entries.
struct Draw {
  int handle, x, y;
  bool operator==(const Draw&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Draw& d) {
    return out << "{" << d.handle << " at " << d.x << "," << d.y << "}";
  }
};

class Hud : public ::testing::Test {
 protected:
  // Each test starts on stage 2 at difficulty 1 with three lives, zeroed high scores, and every
  // weapon at index 0 except the second sub weapon.
  void SetUp() override {
    HeadlessReset();
    UseLoggedFontGlyphs();
    gHudBoardImage = kBoard;
    gHudSpeedImage = kSpeedPip;
    gHudStarImage = kStar;
    for (int k = 0; k < 2; k++) gHudCoverImages[k] = kCoverBase + k;
    for (int i = 0; i < 16; i++) gWeaponIconImages[i] = kIconBase + i;

    gStageNumber = 2;
    gDifficulty = 1;
    std::memset(gHighScores, 0, sizeof gHighScores);
    gScore = 0;
    gLives = 3;
    gSpeedLevel = 0;
    gStars = 0;
    gMainWeapon = 0;
    gSubWeapon1 = 0;
    gSubWeapon2 = 1;
    gActiveSubSlot = 0;
    gChargeWeapon = 0;
    ClearWeaponPowerAndExperience();
    gChargeCapacity = 1800;
    gChargeGauge = 0;
    // The FPS text is shown at a frame time of 17 ms; 18 hides it.
    gFrameTimeMs = 17;
    gFpsShown = 59;
    gScreenOffsetX = gScreenOffsetY = 0;
    // With no screen offset the ship is at screen y 300, below 128, where the score line is drawn
    // opaque.
    gPlayerY = 300;
    gScreenShake = {};
    // The map size matters to the shake masks, which cover the screen past the map's ends.
    gMapWidth = 100;
    gMapHeight = 20;
    HeadlessEnableDrawLog(true);
  }
  // Image handles and the shake are global, so they are zeroed for the tests that run after.
  void TearDown() override {
    HeadlessEnableDrawLog(false);
    std::memset(gFontGlyphs, 0, sizeof gFontGlyphs);
    gHudBoardImage = gHudSpeedImage = gHudStarImage = 0;
    std::memset(gHudCoverImages, 0, sizeof gHudCoverImages);
    std::memset(gWeaponIconImages, 0, sizeof gWeaponIconImages);
    gScreenShake = {};
    gMapWidth = gMapHeight = 0;
  }

  // A white screen, so that what the HUD draws in black shows.
  static void WhiteScreen() {
    // The rectangle is drawn and then dropped from the log, so the log checks see only the HUD's
    // own draws.
    DrawRectangle(0, 0, 640, 480, MakeColor(255, 255, 255), 1);
    HeadlessClearDrawLog();
  }
  // The handle range is inclusive; rectangles are skipped because their handle field holds a
  // colour.
  static std::vector<Draw> ImagesOf(int first, int last) {
    std::vector<Draw> draws;
    for (const HeadlessDrawCall& c : HeadlessDrawLog()) {
      if (c.op != HeadlessDrawOp::Rectangle && c.handle >= first && c.handle <= last) {
        draws.push_back({c.handle, c.x, c.y});
      }
    }
    return draws;
  }
  // Positions of the rectangles of exactly one colour, in draw order, each with a handle of 0.
  static std::vector<Draw> RectanglesOf(uint32_t color) {
    std::vector<Draw> draws;
    for (const HeadlessDrawCall& c : HeadlessDrawLog()) {
      if (c.op == HeadlessDrawOp::Rectangle && static_cast<uint32_t>(c.handle) == color) {
        draws.push_back({0, c.x, c.y});
      }
    }
    return draws;
  }
  // A missing text is reported once and answered with a sentinel at -1, -1, so the position checks
  // after it fail instead of reading through null.
  static const ScreenText& Text(const std::vector<ScreenText>& texts, const std::string& text) {
    const ScreenText* found = FindScreenText(texts, text);
    EXPECT_NE(found, nullptr) << text;
    static const ScreenText kNone = {"", -1, -1, 0};
    return found != nullptr ? *found : kNone;
  }
};

TEST_F(Hud, ScoreLineAndPanelLayout) {
  gScore = 12345;
  gHighScores[1] = 20000;
  gHighScores[2] = 99999;
  gFpsShown = 59;
  gSpeedLevel = 3;
  gStars = 4;
  gMainWeapon = 2;
  gSubWeapon1 = 1;
  gSubWeapon2 = 3;
  gChargeWeapon = 1;
  DrawHud();
  const std::vector<ScreenText> texts = ScreenTexts();
  // Numbers end on fixed right edges at 14 pixels a character: "20000" at 408 ends at 478, which
  // is 240 + 17 × 14, and "12345" at 131 ends at 201, which is 5 + 14 × 14.
  const std::vector<std::pair<std::string, int>> expected = {
      {"FPS+", 540}, {"60", 596}, {"HI-SCORE+", 240}, {"20000", 408}, {"SCORE+", 5}, {"12345", 131},
  };
  ASSERT_GE(texts.size(), expected.size());
  for (size_t i = 0; i < expected.size(); i++) {
    EXPECT_EQ(texts[i].text, expected[i].first);
    EXPECT_EQ(texts[i].x, expected[i].second) << expected[i].first;
    EXPECT_EQ(texts[i].y, 5);
  }
  // Three lives show "2", the ships in reserve, at the panel's y of 420.
  const ScreenText& lives = Text(texts, "2");
  EXPECT_EQ(lives.x, 13);
  EXPECT_EQ(lives.y, 420);

  EXPECT_EQ(ImagesOf(kBoard, kBoard), (std::vector<Draw>{{kBoard, 0, 400}}));
  // Speed level 3 gives three pips 17 pixels apart from x 73, and four stars sit 12 apart from x
  // 7.
  EXPECT_EQ(ImagesOf(kSpeedPip, kSpeedPip),
            (std::vector<Draw>{{kSpeedPip, 73, 408}, {kSpeedPip, 90, 408}, {kSpeedPip, 107, 408}}));
  EXPECT_EQ(ImagesOf(kStar, kStar),
            (std::vector<Draw>{{kStar, 7, 447}, {kStar, 19, 447}, {kStar, 31, 447}, {kStar, 43, 447}}));
  // The icon table is read with the main weapon from entry 0, the sub weapons from 4 and the
  // charge weapon from 12; the two sub slots are 83 pixels apart.
  EXPECT_EQ(ImagesOf(kIconBase, kIconBase + 15),
            (std::vector<Draw>{{kIconBase + 2, 147, 404},
                               {kIconBase + 4 + 1, 237, 404},
                               {kIconBase + 4 + 3, 320, 404},
                               {kIconBase + 12 + 1, 410, 404}}));
  // The board is the first thing of the panel, after the score line.
  const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
  // Every draw before the board must be on the score line's y of 5, which puts the whole score
  // line first.
  size_t board = 0;
  while (board < log.size() && log[board].handle != kBoard) board++;
  for (size_t i = 0; i < board; i++) EXPECT_EQ(log[i].y, 5);
}

TEST_F(Hud, HighScoreOfTheDifficultyUnlessTheScoreIsAbove) {
  struct Case {
    short difficulty;
    int score;
    int highs[4];
    std::string shown;
  };
  // The difficulty picks gHighScores[difficulty]: 700 is shown over a score of 500, 701 over a
  // high of 700, and all zeros still show "0".
  const Case cases[] = {
      {1, 500, {9, 700, 9, 9}, "700"},
      {1, 701, {9, 700, 9, 9}, "701"},
      {3, 10, {9, 9, 9, 4000}, "4000"},
      {0, 0, {0, 0, 0, 0}, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    gDifficulty = c.difficulty;
    gScore = c.score;
    std::memcpy(gHighScores, c.highs, sizeof gHighScores);
    HeadlessClearDrawLog();
    DrawHud();
    const std::vector<ScreenText> texts = ScreenTexts();
    ASSERT_GE(texts.size(), 4u);
    EXPECT_EQ(texts[2].text, "HI-SCORE+");
    EXPECT_EQ(texts[3].text, c.shown);
    // Whatever its length, the high score ends at 478, the end of 17 positions from 240.
    EXPECT_EQ(texts[3].x + 14 * static_cast<int>(c.shown.size()), 240 + 17 * 14);
  }
}

TEST_F(Hud, ScoreLineFadesNearTheTopAndFpsNeedsTheNormalFrameTime) {
  struct Case {
    double screenY;
    int mode, alpha;
  };
  // The ship's screen y is 1000 + screenY - 1000. At 40 the line gets alpha 80, at 127.9 it gets
  // 254, and from 128 down it is opaque.
  for (const Case& c : {Case{40, 1, 80}, Case{127.9, 1, 254}, Case{128, 0, 0}, Case{300, 0, 0}}) {
    SCOPED_TRACE(c.screenY);
    gScreenOffsetY = -1000;
    gPlayerY = 1000 + c.screenY;
    HeadlessClearDrawLog();
    DrawHud();
    const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
    ASSERT_FALSE(log.empty());
    // Handle 1000 + 'F' first means the FPS text leads the score line.
    EXPECT_EQ(log.front().handle, 1000 + 'F');
    EXPECT_EQ(log.front().blendMode, c.mode);
    if (c.mode != 0) {
      EXPECT_EQ(log.front().blendParam, c.alpha);
    }
    EXPECT_EQ(ImagesOf(kBoard, kBoard).size(), 1u);
    // The fade belongs only to the score line: the board keeps blend mode 0 at every height.
    for (const HeadlessDrawCall& call : log) {
      if (call.handle == kBoard) {
        EXPECT_EQ(call.blendMode, 0);
      }
    }
  }

  // One millisecond over 17 and the FPS text is gone, leaving the high score first.
  gFrameTimeMs = 18;
  HeadlessClearDrawLog();
  DrawHud();
  EXPECT_EQ(FindScreenText(ScreenTexts(), "FPS+"), nullptr);
  EXPECT_EQ(ScreenTexts().front().text, "HI-SCORE+");
}

TEST_F(Hud, LivesShowTheShipsInReserve) {
  struct Case {
    short lives;
    std::string shown;
  };
  // Reserve ships are lives - 1 held at 0: 1, 0 and -2 lives all show "0", 12 shows "11", and
  // every number ends at x 27.
  for (const Case& c : {Case{3, "2"}, Case{1, "0"}, Case{0, "0"}, Case{-2, "0"}, Case{12, "11"}}) {
    SCOPED_TRACE(c.lives);
    gLives = c.lives;
    HeadlessClearDrawLog();
    DrawHud();
    std::vector<ScreenText> panel;
    for (const ScreenText& t : ScreenTexts()) {
      if (t.y == 420) panel.push_back(t);
    }
    ASSERT_EQ(panel.size(), 1u);
    EXPECT_EQ(panel[0].text, c.shown);
    EXPECT_EQ(panel[0].x + 14 * static_cast<int>(c.shown.size()), 27);
  }
}

TEST_F(Hud, WeaponLevelsAsBoxesOrTheMaxBar) {
  // Main weapon 1 at power 3; sub weapon 2 at power 8 with 1500 experience; sub weapon 4 at power
  // 0; charge weapon 2 at power 8 with 3000 experience.
  gMainWeapon = 1;
  gMainWeaponPower[1] = 3;
  gSubWeapon1 = 2;
  gSubWeaponPower[2] = 8;
  gSubWeaponExperience[2] = 1500;
  gSubWeapon2 = 4;
  gSubWeaponPower[4] = 0;
  gChargeWeapon = 2;
  gChargeWeaponPower[2] = 8;
  gChargeWeaponExperience[2] = 3000;
  WhiteScreen();
  DrawHud();
  // Power 3 gives three main-weapon boxes, 7 pixels apart from x 152.
  EXPECT_EQ(RectanglesOf(kMainColor), (std::vector<Draw>{{0, 152, 459}, {0, 159, 459}, {0, 166, 459}}));
  // The sub weapon at the top level: dark box, outline, bar.
  EXPECT_EQ(RectanglesOf(kMaxBoxColor), (std::vector<Draw>{{0, 242, 458}, {0, 415, 458}}));
  EXPECT_EQ(RectanglesOf(kSubColor), (std::vector<Draw>{{0, 242, 458}, {0, 242, 458}}));
  const std::vector<ScreenText> texts = ScreenTexts();
  std::vector<int> maxX;
  for (const ScreenText& t : texts) {
    if (t.text == "MAX") maxX.push_back(t.x);
  }
  // "MAX" is printed 3 pixels right of each dark box's left edge.
  EXPECT_EQ(maxX, (std::vector<int>{245, 418}));
  // 1500 of 3000 fills 27 of 54 pixels; a full reserve all of them.
  EXPECT_EQ(HeadlessPixel(242 + 26, 465), kSubColor);
  EXPECT_EQ(HeadlessPixel(242 + 27, 465), kMaxBoxColor);
  EXPECT_EQ(HeadlessPixel(415 + 52, 465), kChargeColor);
  // No level, no box.
  EXPECT_EQ(HeadlessPixel(330, 465), kWhite);
}

TEST_F(Hud, CoverLiesOverTheInactiveSubWeapon) {
  // Active slot 0 covers slot 1 at x 302, and active slot 1 covers slot 0 at x 235, 67 pixels a
  // slot.
  for (short active : {0, 1}) {
    SCOPED_TRACE(active);
    gActiveSubSlot = active;
    HeadlessClearDrawLog();
    DrawHud();
    const int k = active == 0 ? 1 : 0;
    EXPECT_EQ(ImagesOf(kCoverBase, kCoverBase + 1), (std::vector<Draw>{{kCoverBase + k, 235 + 67 * k, 402}}));
    const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
    for (size_t i = 0; i < log.size(); i++) {
      if (log[i].handle != kCoverBase + k) continue;
      // The cover is alpha-blended at 200, and the charge icon right after it is drawn opaque
      // again.
      EXPECT_EQ(log[i].blendMode, 1);
      EXPECT_EQ(log[i].blendParam, 200);
      // Between the second sub weapon's box and the charge weapon's.
      EXPECT_EQ(log[i - 1].handle, kIconBase + 4 + gSubWeapon2);
      EXPECT_EQ(log[i + 1].handle, kIconBase + 12 + gChargeWeapon);
      EXPECT_EQ(log[i + 1].blendMode, 0);
    }
  }
}

TEST_F(Hud, ChargeGaugeFillsOnlyWhenFullAndSurvivesNoCapacity) {
  struct Case {
    short capacity, gauge;
    int width, fill;
  };
  // These cases fit width = capacity / 12 and fill = gauge × width / capacity, rounded down: 1799
  // of 1800 fills 149 of 150, and a capacity of 0 draws no width and no fill.
  const Case cases[] = {
      {1800, 1799, 150, 149}, {1800, 1800, 150, 150}, {1800, 0, 150, 0},
      {1440, 720, 120, 60},   {1260, 1260, 105, 105}, {0, 500, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.gauge << " of " << c.capacity);
    gChargeCapacity = c.capacity;
    gChargeGauge = c.gauge;
    WhiteScreen();
    DrawHud();
    const std::vector<Draw> gauge = RectanglesOf(kChargeColor);
    ASSERT_EQ(gauge.size(), 2u);
    // The outline starts at 481, 432 and the fill one pixel in, at 482, 433.
    EXPECT_EQ(gauge[0], (Draw{0, 481, 432}));
    EXPECT_EQ(gauge[1], (Draw{0, 482, 433}));
    // The outline's right edge, and the fill up to its last pixel.
    EXPECT_EQ(HeadlessPixel(482 + c.width, 444), kChargeColor);
    // The pixel at 482 + fill is the first past the fill unless the fill reaches the outline's
    // right edge, where it keeps the charge colour.
    EXPECT_EQ(HeadlessPixel(482 + c.fill, 444), c.fill == c.width ? kChargeColor : kWhite);
    if (c.fill > 0) {
      EXPECT_EQ(HeadlessPixel(482 + c.fill - 1, 444), kChargeColor);
    }
  }
}

TEST_F(Hud, ShakeMasksCoverTheBareEdgesOnlyWhileShaking) {
  struct Case {
    const char* name;
    int amplitude, shX, shY;
    double offX, offY;
    int probeX, probeY;  // the first pixel past the mask, with its last one before it
    bool vertical;       // the mask ends at probeX (else at probeY)
    bool maskAfter;      // the mask lies after the probe (right or below)
  };
  // With 40-pixel tiles, each mask edge is the map edge plus screen offset plus shake: 20 + 3 = 23
  // on the left, 10 + 2 = 12 at the top, 20 × 40 - 200 - 3 = 597 at the right, and 12 × 40 - 100 -
  // 2 = 378 at the bottom.
  const Case cases[] = {
      {"left edge", 6, 3, 0, 20, 0, 23, 200, true, false},
      {"top edge", 6, 0, 2, 0, 10, 320, 12, false, false},
      {"right end of the map", 6, -3, 0, -200, 0, 597, 200, true, true},
      {"bottom of the map", 6, 0, -2, 0, -100, 320, 378, false, true},
  };
  gMapWidth = 20;
  gMapHeight = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gScreenShake.amplitude = c.amplitude;
    gScreenShake.offsetX = c.shX;
    gScreenShake.offsetY = c.shY;
    gScreenOffsetX = c.offX;
    gScreenOffsetY = c.offY;
    // Keeps the ship at screen y 300, so the score line stays opaque.
    gPlayerY = 300 - c.offY;
    WhiteScreen();
    DrawHud();
    const int beforeX = c.vertical ? c.probeX - 1 : c.probeX;
    const int beforeY = c.vertical ? c.probeY : c.probeY - 1;
    EXPECT_EQ(HeadlessPixel(beforeX, beforeY), c.maskAfter ? kWhite : kBlack);
    EXPECT_EQ(HeadlessPixel(c.probeX, c.probeY), c.maskAfter ? kBlack : kWhite);
    // The masks stop at the panel.
    EXPECT_EQ(HeadlessPixel(c.vertical ? (c.maskAfter ? 639 : 0) : 320, 400), kWhite);

    // No shake amplitude: no mask, wherever the map ends.
    gScreenShake.amplitude = 0;
    WhiteScreen();
    DrawHud();
    EXPECT_TRUE(RectanglesOf(kBlack).empty());
  }

  // Stage 7 keeps the masks and nothing else.
  gStageNumber = 7;
  gScreenShake = {};
  gScreenShake.amplitude = 4;
  gScreenShake.offsetX = 3;
  gScreenOffsetX = 20;
  HeadlessClearDrawLog();
  DrawHud();
  const std::vector<HeadlessDrawCall>& log = HeadlessDrawLog();
  // A shake of 3 against an offset of 20 leaves only the left edge bare, so exactly one rectangle
  // is drawn.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].op, HeadlessDrawOp::Rectangle);
}

}  // namespace
