#include "draw/font_hud.h"

#include "core/game_state.h"
#include "core/resources.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/fmf_map.h"
#include "engine/stage_traits.h"
#include "platform/kit.h"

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
  const int colFirst = static_cast<int>(-offX / 40);
  const int rowFirst = static_cast<int>(-offY / 40);
  const int colEnd = static_cast<int>((-offX + 640) / 40) + 1;
  const int rowEnd = static_cast<int>((-offY + 400) / 40) + 1;
  const int sx = static_cast<int>(shX + offX);
  const int sy = static_cast<int>(shY + offY);
  const uint32_t black = MakeColor(0, 0, 0);
  if (shX > 0) DrawRectangle(0, 0, sx + 40 * colFirst, 400, black, 1);
  if (shY > 0) DrawRectangle(0, 0, 640, sy + 40 * rowFirst, black, 1);
  if (shX < 0) DrawRectangle(sx + 40 * (colEnd < gMapWidth ? colEnd : gMapWidth), 0, 640, 400, black, 1);
  if (shY < 0) DrawRectangle(0, sy + 40 * (rowEnd < gMapHeight ? rowEnd : gMapHeight), 640, 400, black, 1);
}

// Fades out as the ship nears the top of the screen.
void DrawScoreLine() {
  const short alpha = static_cast<short>(2 * static_cast<int>(WorldToScreenY(gPlayerY)));
  if (alpha < 255) SetBlendMode(1, alpha);
  if (gFrameTimeMs <= 17) {
    DrawFontText(540, 5, "FPS+", 14);
    DrawFontNumber(540, 5, gFpsShown + 1, 6, 14);
  }
  const short difficulty = GetDifficulty();
  const int high = (difficulty >= 0 && difficulty < 4) ? gHighScores[difficulty] : 0;
  DrawFontText(240, 5, "HI-SCORE+", 14);
  DrawFontNumber(240, 5, gScore > high ? gScore : high, 17, 14);
  DrawFontText(5, 5, "SCORE+", 14);
  DrawFontNumber(5, 5, gScore, 14, 14);
  if (alpha < 255) SetBlendMode(0, 0);
}

short LevelOf(const short* levels, int count, short weapon) {
  return (weapon >= 0 && weapon < count) ? levels[weapon] : 0;
}

// One weapon box: the icon, then the level as small boxes, or at the top
// level the reserve bar with "MAX".
void DrawWeaponBox(int iconIndex, int x, short level, short experience, uint32_t color) {
  if (iconIndex >= 0 && iconIndex < 16) DrawImage(x, 404, gWeaponIconImages[iconIndex], 1);
  const int x0 = x + 5;
  if (level < kHudMaxLevel) {
    for (int i = 0; i < level; i++) DrawRectangle(x0 + 7 * i, 459, x0 + 5 + 7 * i, 473, color, 1);
    return;
  }
  int reserve = experience < 0 ? 0 : experience;
  if (reserve > kHudMaxExperience) reserve = kHudMaxExperience;
  DrawRectangle(x0, 458, x0 + 54, 473, MakeColor(0, 3, 19), 1);
  DrawRectangle(x0, 458, x0 + 54, 473, color, 0);
  DrawRectangle(x0, 458, x0 + reserve * 54 / kHudMaxExperience, 473, color, 1);
  DrawFontText(x0 + 3, 456, "MAX", 14);
}

void DrawWeaponBoxes() {
  const uint32_t mainColor = MakeColor(139, 3, 20);
  const uint32_t subColor = MakeColor(9, 252, 110);
  DrawWeaponBox(gMainWeapon, 147, LevelOf(gMainWeaponPower, 4, gMainWeapon),
                LevelOf(gMainWeaponExperience, 4, gMainWeapon), mainColor);
  DrawWeaponBox(4 + gSubWeapon1, 237, LevelOf(gSubWeaponPower, 6, gSubWeapon1),
                LevelOf(gSubWeaponExperience, 6, gSubWeapon1), subColor);
  DrawWeaponBox(4 + gSubWeapon2, 320, LevelOf(gSubWeaponPower, 6, gSubWeapon2),
                LevelOf(gSubWeaponExperience, 6, gSubWeapon2), subColor);
  // The cover lies over the sub weapon that is not active.
  const int k = ((gActiveSubSlot + 1) % 2 + 2) % 2;
  SetBlendMode(1, 200);
  DrawImage(235 + 67 * k, 402, gHudCoverImages[k], 1);
  SetBlendMode(0, 0);
  DrawWeaponBox(12 + gChargeWeapon, 410, LevelOf(gChargeWeaponPower, 3, gChargeWeapon),
                LevelOf(gChargeWeaponExperience, 3, gChargeWeapon), MakeColor(233, 255, 25));
}

// Only a full gauge fills the whole width. A capacity of 0 (a map whose
// checkpoint never placed the ship) shows an empty gauge.
void DrawChargeGauge() {
  const uint32_t color = MakeColor(233, 255, 25);
  const int capacity = gChargeCapacity;
  const int w = capacity * 150 / 1800;
  DrawRectangle(481, 432, 483 + w, 456, color, 0);
  int f = 0;
  if (capacity > 0) {
    f = gChargeGauge * w / capacity;
    if (f >= w && gChargeGauge < capacity) f = w - 1;
    if (f < 0) f = 0;
  }
  DrawRectangle(482, 433, 482 + f, 455, color, 1);
}

}  // namespace

void DrawHud() {
  if (gScreenShake.amplitude > 0) DrawShakeMasks();
  if (CurrentStageTraits().endingFlight) return;
  DrawScoreLine();
  DrawImage(0, 400, gHudBoardImage, 0);
  DrawFontNumber(-85, 420, gLives > 0 ? gLives - 1 : 0, 8, 14);
  for (int i = 0; i < gSpeedLevel; i++) DrawImage(73 + 17 * i, 408, gHudSpeedImage, 0);
  for (int i = 0; i < gStars; i++) DrawImage(7 + 12 * i, 447, gHudStarImage, 0);
  DrawWeaponBoxes();
  DrawChargeGauge();
}
