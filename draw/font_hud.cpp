#include "draw/font_hud.h"

#include "core/game_state.h"
#include "core/resources.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/fmf_map.h"
#include "engine/stage_traits.h"
#include "platform/kit.h"

namespace {

// Every caller places the 20-pixel glyphs 14 pixels apart.
constexpr int kHudTextSize = 14;

// The playfield above the panel, and the map cells the shake masks align to.
constexpr int kPlayfieldWidth = 640;
constexpr int kPlayfieldHeight = 400;
constexpr int kMapCell = 40;

// Score line, over the top edge of the playfield: fps, high score, score.
constexpr int kScoreLineY = 5;
constexpr int kFpsX = 540;
constexpr int kFpsPlaces = 6;
constexpr int kFpsShownUpToFrameMs = 17;
constexpr int kHiScoreX = 240;
constexpr int kHiScorePlaces = 17;
constexpr int kScoreX = 5;
constexpr int kScorePlaces = 14;

// The panel below the playfield.
constexpr int kPanelX = 0;
constexpr int kPanelY = 400;

// Lives: the number's last place lands at x 13.
constexpr int kLivesX = -85;
constexpr int kLivesY = 420;
constexpr int kLivesPlaces = 8;

// Speed pips and stars, one image per step.
constexpr int kSpeedPipX = 73;
constexpr int kSpeedPipY = 408;
constexpr int kSpeedPipStep = 17;
constexpr int kStarX = 7;
constexpr int kStarY = 447;
constexpr int kStarStep = 12;

// Weapon boxes: icon at (X, kWeaponIconY), the gauge below it from X + inset.
constexpr int kMainBoxX = 147;
constexpr int kSubBox1X = 237;
constexpr int kSubBox2X = 320;
constexpr int kChargeBoxX = 410;
constexpr int kWeaponIconY = 404;
constexpr int kSubIconFirst = 4;
constexpr int kChargeIconFirst = 12;
constexpr int kWeaponIconCount = 16;
constexpr int kGaugeInset = 5;
// Below the top level: one small box per level.
constexpr int kLevelBoxTop = 459;
constexpr int kLevelBoxBottom = 473;
constexpr int kLevelBoxWidth = 5;
constexpr int kLevelBoxStep = 7;
// At the top level: the reserve bar with "MAX" over it.
constexpr int kReserveBarTop = 458;
constexpr int kReserveBarBottom = 473;
constexpr int kReserveBarWidth = 54;
constexpr int kMaxTextInset = 3;
constexpr int kMaxTextY = 456;

// The cover over the inactive sub weapon's box.
constexpr int kCoverX = 235;
constexpr int kCoverStep = 67;
constexpr int kCoverY = 402;
constexpr int kCoverAlpha = 200;

// Charge gauge: 150 px for the largest capacity, the fill inside the outline.
constexpr int kChargeGaugeWidth = 150;
constexpr int kChargeGaugeCapacity = 1800;
constexpr int kChargeOutlineLeft = 481;
constexpr int kChargeOutlineTop = 432;
constexpr int kChargeOutlineBottom = 456;
constexpr int kChargeFillLeft = 482;
constexpr int kChargeFillTop = 433;
constexpr int kChargeFillBottom = 455;

}  // namespace

void DrawFontText(int x, int y, const char* text, int size) {
  if (text == nullptr) return;
  constexpr int kGlyphCount = static_cast<int>(sizeof gFontGlyphs / sizeof gFontGlyphs[0]);
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; p++) {
    int code = *p;
    if (code >= 128) code = 0;
    if (code >= 'a' && code <= 'z') code -= 32;
    // The font has one glyph for the six codes after 'Z'.
    if (code >= 91 && code <= 96) code = 91;
    // "{" to DEL have no glyph: a file name or a line of text may hold them.
    if (code >= 17 && code < kGlyphCount) DrawImage(x, y, gFontGlyphs[code], 1);
    x += size;
  }
}

void DrawFontNumber(int x, int y, int value, int positions, int width) {
  if (value < 0) value = 0;
  int digits = 1;
  for (long long limit = 10; value >= limit; limit *= 10) digits++;
  int rest = value;
  for (int place = 0; place < positions && place < digits; place++) {
    const int digit = rest % 10;
    rest /= 10;
    DrawImage(x + (positions - 1 - place) * width, y, gFontGlyphs['0' + digit], 1);
  }
}

namespace {

constexpr int kHudMaxLevel = 8;
constexpr int kHudMaxExperience = 3000;

// Black strips over the playfield edges that the shaken map leaves bare,
// aligned to the map's 40-pixel cells.
void DrawShakeMasks() {
  const double offX = gScreenOffsetX;
  const double offY = gScreenOffsetY;
  const int shX = gScreenShake.offsetX;
  const int shY = gScreenShake.offsetY;
  const int colFirst = static_cast<int>(-offX / kMapCell);
  const int rowFirst = static_cast<int>(-offY / kMapCell);
  const int colEnd = static_cast<int>((-offX + kPlayfieldWidth) / kMapCell) + 1;
  const int rowEnd = static_cast<int>((-offY + kPlayfieldHeight) / kMapCell) + 1;
  const int sx = static_cast<int>(shX + offX);
  const int sy = static_cast<int>(shY + offY);
  const uint32_t black = MakeColor(0, 0, 0);
  const int w = kPlayfieldWidth;
  const int h = kPlayfieldHeight;
  if (shX > 0) DrawRectangle(0, 0, sx + kMapCell * colFirst, h, black, 1);
  if (shY > 0) DrawRectangle(0, 0, w, sy + kMapCell * rowFirst, black, 1);
  const int mapRight = sx + kMapCell * (colEnd < gMapWidth ? colEnd : gMapWidth);
  const int mapBottom = sy + kMapCell * (rowEnd < gMapHeight ? rowEnd : gMapHeight);
  if (shX < 0) DrawRectangle(mapRight, 0, w, h, black, 1);
  if (shY < 0) DrawRectangle(0, mapBottom, w, h, black, 1);
}

// Fades out as the ship nears the top of the screen.
void DrawScoreLine() {
  const short alpha = static_cast<short>(2 * static_cast<int>(WorldToScreenY(gPlayerY)));
  if (alpha < 255) SetBlendMode(1, alpha);
  if (gFrameTimeMs <= kFpsShownUpToFrameMs) {
    DrawFontText(kFpsX, kScoreLineY, "FPS+", kHudTextSize);
    DrawFontNumber(kFpsX, kScoreLineY, gFpsShown + 1, kFpsPlaces, kHudTextSize);
  }
  const short difficulty = GetDifficulty();
  const int high = (difficulty >= 0 && difficulty < 4) ? gHighScores[difficulty] : 0;
  DrawFontText(kHiScoreX, kScoreLineY, "HI-SCORE+", kHudTextSize);
  DrawFontNumber(kHiScoreX, kScoreLineY, gScore > high ? gScore : high, kHiScorePlaces,
                 kHudTextSize);
  DrawFontText(kScoreX, kScoreLineY, "SCORE+", kHudTextSize);
  DrawFontNumber(kScoreX, kScoreLineY, gScore, kScorePlaces, kHudTextSize);
  if (alpha < 255) SetBlendMode(0, 0);
}

short LevelOf(const short* levels, int count, short weapon) {
  return (weapon >= 0 && weapon < count) ? levels[weapon] : 0;
}

// One weapon box: the icon, then the level as small boxes, or at the top
// level the reserve bar with "MAX".
void DrawWeaponBox(int iconIndex, int x, short level, short experience, uint32_t color) {
  if (iconIndex >= 0 && iconIndex < kWeaponIconCount) {
    DrawImage(x, kWeaponIconY, gWeaponIconImages[iconIndex], 1);
  }
  const int x0 = x + kGaugeInset;
  if (level < kHudMaxLevel) {
    for (int i = 0; i < level; i++) {
      const int left = x0 + kLevelBoxStep * i;
      DrawRectangle(left, kLevelBoxTop, left + kLevelBoxWidth, kLevelBoxBottom, color, 1);
    }
    return;
  }
  int reserve = experience < 0 ? 0 : experience;
  if (reserve > kHudMaxExperience) reserve = kHudMaxExperience;
  const int right = x0 + kReserveBarWidth;
  DrawRectangle(x0, kReserveBarTop, right, kReserveBarBottom, MakeColor(0, 3, 19), 1);
  DrawRectangle(x0, kReserveBarTop, right, kReserveBarBottom, color, 0);
  DrawRectangle(x0, kReserveBarTop, x0 + reserve * kReserveBarWidth / kHudMaxExperience,
                kReserveBarBottom, color, 1);
  DrawFontText(x0 + kMaxTextInset, kMaxTextY, "MAX", kHudTextSize);
}

void DrawWeaponBoxes() {
  const uint32_t mainColor = MakeColor(139, 3, 20);
  const uint32_t subColor = MakeColor(9, 252, 110);
  DrawWeaponBox(gMainWeapon, kMainBoxX, LevelOf(gMainWeaponPower, 4, gMainWeapon),
                LevelOf(gMainWeaponExperience, 4, gMainWeapon), mainColor);
  DrawWeaponBox(kSubIconFirst + gSubWeapon1, kSubBox1X, LevelOf(gSubWeaponPower, 6, gSubWeapon1),
                LevelOf(gSubWeaponExperience, 6, gSubWeapon1), subColor);
  DrawWeaponBox(kSubIconFirst + gSubWeapon2, kSubBox2X, LevelOf(gSubWeaponPower, 6, gSubWeapon2),
                LevelOf(gSubWeaponExperience, 6, gSubWeapon2), subColor);
  // The cover lies over the sub weapon that is not active.
  const int k = ((gActiveSubSlot + 1) % 2 + 2) % 2;
  SetBlendMode(1, kCoverAlpha);
  DrawImage(kCoverX + kCoverStep * k, kCoverY, gHudCoverImages[k], 1);
  SetBlendMode(0, 0);
  DrawWeaponBox(kChargeIconFirst + gChargeWeapon, kChargeBoxX,
                LevelOf(gChargeWeaponPower, 3, gChargeWeapon),
                LevelOf(gChargeWeaponExperience, 3, gChargeWeapon), MakeColor(233, 255, 25));
}

// Only a full gauge fills the whole width. A capacity of 0 (a map whose
// checkpoint never placed the ship) shows an empty gauge.
void DrawChargeGauge() {
  const uint32_t color = MakeColor(233, 255, 25);
  const int capacity = gChargeCapacity;
  const int w = capacity * kChargeGaugeWidth / kChargeGaugeCapacity;
  // The outline runs one pixel past the fill on either side.
  DrawRectangle(kChargeOutlineLeft, kChargeOutlineTop, kChargeFillLeft + 1 + w,
                kChargeOutlineBottom, color, 0);
  int f = 0;
  if (capacity > 0) {
    f = gChargeGauge * w / capacity;
    if (f >= w && gChargeGauge < capacity) f = w - 1;
    if (f < 0) f = 0;
  }
  DrawRectangle(kChargeFillLeft, kChargeFillTop, kChargeFillLeft + f, kChargeFillBottom, color, 1);
}

}  // namespace

void DrawHud() {
  if (gScreenShake.amplitude > 0) DrawShakeMasks();
  if (CurrentStageTraits().endingFlight) return;
  DrawScoreLine();
  DrawImage(kPanelX, kPanelY, gHudBoardImage, 0);
  DrawFontNumber(kLivesX, kLivesY, gLives > 0 ? gLives - 1 : 0, kLivesPlaces, kHudTextSize);
  for (int i = 0; i < gSpeedLevel; i++) {
    DrawImage(kSpeedPipX + kSpeedPipStep * i, kSpeedPipY, gHudSpeedImage, 0);
  }
  for (int i = 0; i < gStars; i++) DrawImage(kStarX + kStarStep * i, kStarY, gHudStarImage, 0);
  DrawWeaponBoxes();
  DrawChargeGauge();
}
