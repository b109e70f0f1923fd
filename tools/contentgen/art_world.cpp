// Screens, panels, lettering, the font sheet, terrain and background chips.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "art.h"

namespace {

const Rgba kInk = Colour(0xffffff);
const Rgba kInkLow = Colour(0x9fd8ff);
const Rgba kInkEdge = Colour(0x0c1428);
const Rgba kNone{0, 0, 0, 0};

std::vector<std::string> SplitBar(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s) {
    if (c == '|') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(c == '_' ? ' ' : c);
    }
  }
  out.push_back(cur);
  return out;
}

// Large lettering with a thick edge: the edge colour is stamped around the
// text, then the text itself with its gradient.
void BigText(Image& im, int cx, int y, const std::string& text, int scale, Rgba top, Rgba bottom, Rgba edge, int thick) {
  const int x = cx - TextWidth(text, scale) / 2;
  for (int dy = -thick; dy <= thick; dy++)
    for (int dx = -thick; dx <= thick; dx++)
      if (dx * dx + dy * dy <= thick * thick) DrawText(im, x + dx, y + dy, text, scale, edge, edge, kNone);
  if (scale >= 4) DrawTextBevel(im, x, y, text, scale, top, bottom);
  else DrawText(im, x, y, text, scale, top, bottom, kNone);
}

// A bevelled panel: light top-left edge, dark bottom-right edge.
void Panel(Image& im, int x0, int y0, int x1, int y1, Rgba face, int bevel = 2) {
  FillRect(im, x0, y0, x1, y1, face);
  for (int i = 0; i < bevel; i++) {
    FillRect(im, x0 + i, y0 + i, x1 - i, y0 + i + 1, Lighten(face, 0.35f));
    FillRect(im, x0 + i, y0 + i, x0 + i + 1, y1 - i, Lighten(face, 0.25f));
    FillRect(im, x0 + i, y1 - i - 1, x1 - i, y1 - i, Scale(face, 0.5f));
    FillRect(im, x1 - i - 1, y0 + i, x1 - i, y1 - i, Scale(face, 0.55f));
  }
}

// ---- the font sheet and lettered cells ----

void FontCell(Image& cell, int index, const ImageEntry&) {
  if (index < 32 || index > 91) return;
  const std::string s(1, static_cast<char>(index));
  DrawText(cell, 2, 2, s, 2, kInk, kInkLow, kInkEdge);
}

void TextCell(Image& cell, int index, const ImageEntry& e) {
  const auto texts = SplitBar(e.Get("text", "TEXT"));
  const std::string text = texts[std::min<size_t>(index, texts.size() - 1)];
  const Rgba c = Colour(e.GetColour("colour", 0xffe060));
  int scale = e.GetInt("scale", 2);
  while (scale > 1 && TextWidth(text, scale) > cell.w - 4) scale--;
  const int y = (cell.h - 7 * scale) / 2;
  DrawTextCentred(cell, cell.w / 2, y, text, scale, Lighten(c, 0.6f), c, Colour(0x180808));
  if (e.Get("star") == "1") {
    // Star counts carry a little star in front of the number.
    const float cx = cell.w / 2.0f - TextWidth(text, scale) / 2.0f - 10, cy = cell.h / 2.0f;
    std::vector<Pt> star;
    for (int k = 0; k < 10; k++) {
      const float r = k % 2 ? 3.2f : 8.0f, a = -kPi / 2 + k * kPi / 5;
      star.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    FillPolygon(cell, star, Colour(0xfff080));
    Outline(cell, Colour(0x180808));
  }
}

void PipCell(Image& cell, int, const ImageEntry&) {
  // Opaque: drawn straight onto the panel.
  FillAll(cell, Colour(0x10202e));
  const float w = cell.w, h = cell.h;
  for (int k = 0; k < 2; k++) {
    const float x = 2 + k * (w - 4) / 2;
    FillPolygon(cell, {{x, 2}, {x + (w - 4) / 2, h / 2}, {x, h - 2}, {x + 3, h / 2}}, k ? Colour(0x7ff0ff) : Colour(0x3ab0ff));
  }
}

void StarCell(Image& cell, int, const ImageEntry&) {
  FillAll(cell, Colour(0x10202e));
  const float cx = cell.w / 2.0f, cy = cell.h / 2.0f, r = std::min(cell.w, cell.h) / 2.0f - 0.5f;
  std::vector<Pt> star;
  for (int k = 0; k < 10; k++) {
    const float rr = k % 2 ? r * 0.45f : r, a = -kPi / 2 + k * kPi / 5;
    star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  FillPolygon(cell, star, Colour(0xffe040));
  FillCircle(cell, cx - 0.5f, cy - 0.5f, r * 0.25f, Colour(0xfffbd0));
}

void HideCell(Image& cell, int, const ImageEntry&) {
  // A dark hatched cover over the sub weapon that is not active.
  for (int y = 0; y < cell.h; y++)
    for (int x = 0; x < cell.w; x++) {
      const bool stripe = ((x + y) / 4) % 2 == 0;
      cell.at(x, y) = stripe ? Colour(0x060a12) : Colour(0x1a2230);
    }
  for (int i = 0; i < 2; i++) {
    FillRect(cell, i, i, cell.w - i, i + 1, Colour(0x3a4a5a));
    FillRect(cell, i, cell.h - 1 - i, cell.w - i, cell.h - i, Colour(0x3a4a5a));
    FillRect(cell, i, i, i + 1, cell.h - i, Colour(0x3a4a5a));
    FillRect(cell, cell.w - 1 - i, i, cell.w - i, cell.h - i, Colour(0x3a4a5a));
  }
}

void GaugeCell(Image& cell, int index, const ImageEntry&) {
  // Frame 0: the empty gauge; frame 1: its fill.
  const float h = cell.h;
  if (index == 0) {
    Panel(cell, 0, 0, cell.w, cell.h, Colour(0x1a2838));
    FillRect(cell, 3, 3, cell.w - 3, h - 3, Colour(0x060c14));
  } else {
    for (int y = 3; y < cell.h - 3; y++) {
      const float t = (y - 3) / std::max(1.0f, h - 7);
      FillRect(cell, 3, y, cell.w - 3, y + 1, Mix(Colour(0xfff8a0), Colour(0xe0a010), t));
    }
  }
}

struct WeaponInfo {
  const char* name;
  int colour;
};
const WeaponInfo kWeapons[16] = {
    {"VULCAN", 0x40c8ff}, {"WIDE", 0x40c8ff}, {"BLADE", 0x40c8ff}, {"NAPALM", 0x40c8ff},
    {"2-WAY", 0x40ff90}, {"FAN", 0x40ff90}, {"SEARCH", 0x40ff90}, {"HOMING", 0x40ff90},
    {"WAVE", 0x40ff90}, {"ORBIT", 0x40ff90}, {"", 0}, {"", 0},
    {"MISSILE", 0xfff040}, {"BEAM", 0xfff040}, {"NOVA", 0xfff040}, {"", 0},
};

void WeaponSymbol(Image& c, int w, float cx, float cy, Rgba col) {
  const Rgba hi = Lighten(col, 0.6f);
  switch (w) {
    case 0:  // vulcan: three bolts
      for (int k = -1; k <= 1; k++) Line(c, cx - 14, cy + k * 7, cx + 14, cy + k * 7, 3.5f, k ? col : hi);
      break;
    case 1:  // wide: a fan of five
      for (int k = -2; k <= 2; k++) Line(c, cx - 12, cy, cx + 14, cy + k * 6, 3, k ? col : hi);
      break;
    case 2:  // blade: a long glowing edge
      FillPolygon(c, {{cx - 16, cy + 3}, {cx + 16, cy - 8}, {cx + 10, cy + 2}, {cx - 16, cy + 7}}, hi);
      Line(c, cx - 16, cy + 5, cx + 14, cy - 5, 1.5f, Colour(0xffffff));
      break;
    case 3:  // napalm: a shell and its flame
      FillCircle(c, cx + 6, cy, 7, Colour(0xffa040));
      FillCircle(c, cx + 6, cy, 4, Colour(0xfff0a0));
      FillPolygon(c, {{cx - 16, cy - 4}, {cx, cy - 3}, {cx, cy + 3}, {cx - 16, cy + 4}}, col);
      break;
    case 4:  // 2-way: up and down
      Line(c, cx - 12, cy, cx + 12, cy - 10, 3, hi);
      Line(c, cx - 12, cy, cx + 12, cy + 10, 3, hi);
      break;
    case 5:  // fan
      for (int k = 0; k < 5; k++) {
        const float a = -kPi / 2 + (k - 2) * 0.45f;
        Line(c, cx, cy + 10, cx + 16 * std::cos(a), cy + 10 + 16 * std::sin(a), 2.5f, k == 2 ? hi : col);
      }
      break;
    case 6:  // search: a reticle
      Ring(c, cx, cy, 10, 2.5f, hi);
      Line(c, cx - 15, cy, cx + 15, cy, 1.5f, col);
      Line(c, cx, cy - 15, cx, cy + 15, 1.5f, col);
      break;
    case 7:  // homing: a curving arrow
      for (int k = 0; k < 12; k++) {
        const float a = kPi * (0.9f + k * 0.08f);
        FillCircle(c, cx + 4 + 11 * std::cos(a), cy + 8 + 11 * std::sin(a), 2, col);
      }
      FillPolygon(c, {{cx + 8, cy - 10}, {cx + 16, cy - 2}, {cx + 6, cy + 1}}, hi);
      break;
    case 8:  // wave: a sine
      for (int k = 0; k < 30; k++) FillCircle(c, cx - 15 + k, cy + 7 * std::sin(k * 0.42f), 1.8f, k % 6 < 3 ? hi : col);
      break;
    case 9:  // orbit: satellites on a ring
      Ring(c, cx, cy, 11, 1.2f, col);
      FillCircle(c, cx, cy, 4, Colour(0xd8e4f0));
      for (int k = 0; k < 3; k++) FillCircle(c, cx + 11 * std::cos(k * 2.1f), cy + 11 * std::sin(k * 2.1f), 3.5f, hi);
      break;
    case 12:  // missile salvo
      for (int k = 0; k < 3; k++) {
        const float y = cy - 9 + k * 9;
        FillPolygon(c, {{cx - 12, y - 2}, {cx + 8, y - 2}, {cx + 14, y}, {cx + 8, y + 2}, {cx - 12, y + 2}}, hi);
        FillRect(c, cx - 16, y - 1, cx - 12, y + 1, Colour(0xff8020));
      }
      break;
    case 13:  // beam
      FillRect(c, cx - 17, cy - 6, cx + 17, cy + 6, col);
      FillRect(c, cx - 17, cy - 2, cx + 17, cy + 2, Colour(0xffffff));
      break;
    case 14:  // nova: a ball with rays
      for (int k = 0; k < 8; k++) Line(c, cx, cy, cx + 16 * std::cos(k * kPi / 4), cy + 16 * std::sin(k * kPi / 4), 2, col);
      FillCircle(c, cx, cy, 9, hi);
      FillCircle(c, cx, cy, 5, Colour(0xffffff));
      break;
    default:
      break;
  }
}

void IconCell(Image& cell, int index, const ImageEntry&) {
  const WeaponInfo& w = kWeapons[index];
  if (!w.name[0]) return;
  const Rgba col = Colour(w.colour);
  Panel(cell, 0, 0, cell.w, cell.h, Colour(0x1c2c40), 2);
  FillRect(cell, 3, 3, cell.w - 3, 40, Colour(0x0a1420));
  WeaponSymbol(cell, index, cell.w / 2.0f, 21, col);
  DrawTextCentred(cell, cell.w / 2, 44, w.name, 1, Colour(0xffffff), col, Colour(0x000000));
  // The lowest band stays dark: the level pips are drawn over it.
  FillRect(cell, 3, 53, cell.w - 3, cell.h - 3, Colour(0x000313));
}

void CursorCell(Image& cell, int index, const ImageEntry&) {
  const Rgba c = index ? Colour(0xffffff) : Colour(0xfff040);
  for (int i = 0; i < 3; i++) {
    FillRect(cell, i, i, cell.w - i, i + 1, c);
    FillRect(cell, i, cell.h - 1 - i, cell.w - i, cell.h - i, c);
    FillRect(cell, i, i, i + 1, cell.h - i, c);
    FillRect(cell, cell.w - 1 - i, i, cell.w - i, cell.h - i, c);
  }
  for (int k = 0; k < 4; k++) {
    const float x = k % 2 ? cell.w - 1.0f : 0.0f, y = k / 2 ? cell.h - 1.0f : 0.0f;
    FillCircle(cell, x, y, 6, Colour(0xffffff));
  }
}

void MenuBarCell(Image& cell, int, const ImageEntry& e) {
  const bool active = e.Get("active") == "1";
  const Rgba edge = active ? Colour(0x7ff0ff) : Colour(0x3a5a7a);
  const int h = cell.h;
  // An open frame: the text inside stays readable on any background.
  for (int x = 0; x < cell.w; x++) {
    const float t = static_cast<float>(x) / cell.w;
    const Rgba c = Mix(edge, Scale(edge, 0.3f), t);
    cell.at(x, 0) = c;
    cell.at(x, 1) = c;
    cell.at(x, h - 1) = c;
    cell.at(x, h - 2) = c;
  }
  FillRect(cell, 0, 0, 3, h, edge);
  if (active)
    for (int x = 4; x < cell.w - 4; x += 2) cell.at(x, h - 4) = Colour(0xffffff);
}

void TitleBeamCell(Image& cell, int index, const ImageEntry& e) {
  // Horizontal beams of the title: thin line, flaring wide, thinning out.
  const float t = Phase(index, e.cells);
  const float width = cell.h * 0.5f * std::sin(kPi * (0.15f + 0.85f * t));
  const Rgba col = Colour(e.GetColour("colour", 0x40a0ff));
  const float cy = cell.h / 2.0f;
  for (int y = 0; y < cell.h; y++) {
    const float d = std::fabs(y + 0.5f - cy) / std::max(1.0f, width);
    if (d > 1) continue;
    for (int x = 0; x < cell.w; x++) {
      const float fade = std::min(1.0f, std::min(x, cell.w - x) / 60.0f);
      const float k = (1 - d) * fade;
      if (k < 0.05f) continue;
      Rgba c = d < 0.3f ? Mix(Colour(0xffffff), col, d / 0.3f) : Scale(col, (1 - d) * 1.3f);
      c = Scale(c, fade);
      cell.at(x, y) = {c.r, c.g, c.b, 1};
    }
  }
}

// ---- whole pictures ----

void AlphaRamp(Image& im, const ImageEntry&) {
  // The ending's black edge: opaque at the outside, clear toward the text.
  for (int y = 0; y < im.h; y++) {
    const float a = 1.0f - static_cast<float>(y) / (im.h - 1);
    for (int x = 0; x < im.w; x++) im.at(x, y) = {0, 0, 0, a};
  }
}

}  // namespace

void Starfield(Image& im, uint32_t seed, int count, float bright, int maxY) {
  Random rnd(seed);
  const int h = maxY > 0 ? std::min(maxY, im.h) : im.h;
  for (int i = 0; i < count; i++) {
    const int x = static_cast<int>(rnd.Unit() * im.w), y = static_cast<int>(rnd.Unit() * h);
    const float b = rnd.Range(0.3f, 1.0f) * bright;
    const Rgba c = Mix(Colour(0x8090ff), Colour(0xffffff), rnd.Unit());
    Blend(im, x, y, Scale(c, b));
    if (b > 0.85f) {
      Blend(im, x + 1, y, Scale(c, b * 0.5f));
      Blend(im, x - 1, y, Scale(c, b * 0.5f));
      Blend(im, x, y + 1, Scale(c, b * 0.5f));
      Blend(im, x, y - 1, Scale(c, b * 0.5f));
    }
  }
}

namespace {

void Logo(Image& im, const ImageEntry&) {
  FillAll(im, Colour(0x000000));
  const int cx = im.w / 2, cy = im.h / 2;
  // A studio mark: a ring around a stylised K, then the name.
  Ring(im, cx, cy - 30, 70, 6, Colour(0x2a8cff));
  Ring(im, cx, cy - 30, 58, 2, Colour(0x80f0ff));
  FillPolygon(im, {{cx - 30.f, cy - 75.f}, {cx - 14.f, cy - 75.f}, {cx - 14.f, cy + 15.f}, {cx - 30.f, cy + 15.f}}, Colour(0xd8e4f0));
  FillPolygon(im, {{cx - 10.f, cy - 30.f}, {cx + 22.f, cy - 75.f}, {cx + 40.f, cy - 75.f}, {cx + 6.f, cy - 30.f}, {cx + 40.f, cy + 15.f}, {cx + 22.f, cy + 15.f}},
              Colour(0x80f0ff));
  BigText(im, cx, cy + 70, "KORVANEX WORKS", 3, Colour(0xffffff), Colour(0x80c8ff), Colour(0x102040), 1);
  DrawTextCentred(im, cx, cy + 110, "PRESENTS", 2, Colour(0x9fb8d0), Colour(0x6080a0), kNone);
}

void BoardPicture(Image& im, const ImageEntry&) {
  // The HUD panel at y 400: slots sit where the game draws icons, pips,
  // stars and the charge gauge.
  FillAll(im, Colour(0x18283a));
  for (int y = 0; y < im.h; y++)
    for (int x = 0; x < im.w; x++)
      if ((x + 2 * y) % 7 == 0) im.at(x, y) = Colour(0x1c2e42);
  Panel(im, 0, 0, im.w, im.h, Colour(0x18283a), 2);
  const Rgba slot = Colour(0x10202e);
  auto recess = [&](int x0, int y0, int x1, int y1) {
    FillRect(im, x0, y0, x1, y1, slot);
    FillRect(im, x0, y0, x1, y0 + 1, Colour(0x08101a));
    FillRect(im, x0, y0, x0 + 1, y1, Colour(0x08101a));
    FillRect(im, x0, y1 - 1, x1, y1, Colour(0x3a5068));
    FillRect(im, x1 - 1, y0, x1, y1, Colour(0x3a5068));
  };
  const Rgba label = Colour(0x9fd8ff), labelLow = Colour(0x5a90c0), edge = Colour(0x05080c);
  // Lives: the digit lands at (13, 20).
  recess(4, 4, 66, 44);
  DrawText(im, 30, 8, "SHIP", 1, label, labelLow, edge);
  FillPolygon(im, {{32.f, 26.f}, {52.f, 30.f}, {32.f, 34.f}, {36.f, 30.f}}, Colour(0xd8e4f0));
  // Speed pips at (73 + 17i, 8), stars at (7 + 12i, 47).
  recess(70, 4, 140, 24);
  DrawText(im, 76, 28, "SPEED", 1, label, labelLow, edge);
  recess(4, 44, 134, 60);
  DrawText(im, 8, 64, "STARS", 1, label, labelLow, edge);
  // Weapon boxes: main at 147, subs at 237 and 320, charge at 410.
  const int boxes[4] = {147, 237, 320, 410};
  const char* names[4] = {"MAIN", "SUB", "SUB", "CHARGE"};
  for (int i = 0; i < 4; i++) {
    recess(boxes[i] - 3, 2, boxes[i] + 67, 78);
    (void)names;
  }
  // The charge gauge: outline from (481, 32), up to 150 wide.
  recess(478, 29, 637, 59);
  DrawText(im, 482, 14, "CHARGE", 1, Colour(0xfff040), Colour(0xc0a020), edge);
}

void Unlocked(Image& im, const ImageEntry&) {
  // A ribbon across the tally screen. The game draws the earned weapon's
  // icon first at (190, 2) of this picture and this over it, so the
  // ribbon leaves a window there and frames it; the unlock token lands
  // at (115, 16).
  const int holeX0 = 186, holeX1 = 258, holeY0 = 0, holeY1 = 78;
  const int y0 = 12, y1 = im.h - 22;
  for (int y = y0; y < y1; y++) {
    const float t = std::fabs((y - (y0 + y1) / 2.0f) / ((y1 - y0) / 2.0f));
    for (int x = 96; x < im.w - 16; x++) {
      if (x >= holeX0 && x < holeX1) continue;
      im.at(x, y) = Mix(Colour(0x3a4a14), Colour(0x141c06), t);
    }
  }
  FillRect(im, 96, y0, im.w - 16, y0 + 2, Colour(0xfff080));
  FillRect(im, 96, y1 - 2, im.w - 16, y1, Colour(0xc09020));
  for (int i = 0; i < 3; i++) {
    const Rgba c = i == 1 ? Colour(0xfff080) : Colour(0x604810);
    FillRect(im, holeX0 - 3 + i, holeY0 + i, holeX1 + 3 - i, holeY0 + i + 1, c);
    FillRect(im, holeX0 - 3 + i, holeY1 - i - 1, holeX1 + 3 - i, holeY1 - i, c);
    FillRect(im, holeX0 - 3 + i, holeY0 + i, holeX0 - 2 + i, holeY1 - i, c);
    FillRect(im, holeX1 + 2 - i, holeY0 + i, holeX1 + 3 - i, holeY1 - i, c);
  }
  BigText(im, 440, (y0 + y1) / 2 - 20, "UNLOCKED!", 4, Colour(0xffffa0), Colour(0xffa020), Colour(0x301000), 2);
  DrawTextCentred(im, 440, (y0 + y1) / 2 + 14, "NEW WEAPON", 2, Colour(0xffffff), Colour(0xa0e0ff), Colour(0x000000));
}

void ScreenBackground(Image& im, const ImageEntry& e) {
  // Menu and tally backgrounds: dark, quiet, cool; text must stay legible.
  const std::string kind = e.Get("kind", "back");
  const uint32_t seed = HashString(e.path);
  for (int y = 0; y < im.h; y++)
    for (int x = 0; x < im.w; x++) {
      const float t = static_cast<float>(y) / im.h;
      Rgba c = Mix(Colour(0x081428), Colour(0x02040c), t);
      const float n = Fbm(x / 160.0f, y / 160.0f, seed, 4);
      c = Add(c, Scale(Colour(0x2050a0), 0.0f + std::max(0.0f, n - 0.5f) * 0.6f));
      im.at(x, y) = c;
    }
  Starfield(im, seed, 500, 0.8f);
  // A faint grid.
  for (int y = 0; y < im.h; y += 32)
    for (int x = 0; x < im.w; x++) im.at(x, y) = Add(im.at(x, y), Colour(0x102040, 0.6f));
  for (int x = 0; x < im.w; x += 32)
    for (int y = 0; y < im.h; y++) im.at(x, y) = Add(im.at(x, y), Colour(0x102040, 0.6f));
  if (kind == "weaponselect") {
    // One band per row of icons. The game writes each row's label at the
    // band's top (20 px above the icons), so the band holds no text of its
    // own and its rules stay clear of the label; the second and third rows
    // share a rule.
    const int rows[4] = {71, 183, 279, 391};
    const int colours[4] = {0x8b0314, 0x09fc6e, 0x09fc6e, 0xe9ff19};
    for (int r = 0; r < 4; r++) {
      const Rgba c = Colour(colours[r]);
      const int y0 = rows[r] - 22, y1 = std::min(im.h, rows[r] + 76);
      for (int y = y0; y < y1; y++)
        for (int x = 40; x < 620; x++) im.at(x, y) = Mix(im.at(x, y), Colour(0x0a1a2c), 0.7f);
      FillRect(im, 40, y0, 620, y0 + 2, Scale(c, 0.9f));
      FillRect(im, 40, y1 - 2, 620, y1, Scale(c, 0.5f));
      for (int i = 0; i < 6; i++) {
        const int x = 96 * i + 64;
        if (x + 64 > 620) break;
        FillRect(im, x - 1, rows[r] - 1, x + 65, rows[r] + 75, Colour(0x04080e));
      }
    }
  }
}

void FramePicture(Image& im, const ImageEntry& e) {
  // A decorative border around the screen; the inside is transparent.
  const std::string kind = e.Get("kind", "frame");
  const Rgba c = Colour(e.GetColour("colour", 0x2a8cff));
  const int border = e.GetInt("border", 14);
  for (int y = 0; y < im.h; y++)
    for (int x = 0; x < im.w; x++) {
      const int d = std::min(std::min(x, im.w - 1 - x), std::min(y, im.h - 1 - y));
      if (d >= border) continue;
      const float t = static_cast<float>(d) / border;
      Rgba k = Mix(Scale(c, 0.35f), Colour(0x040810), t);
      if (d == border - 2) k = Lighten(c, 0.4f);
      if (d == 2) k = c;
      if (((x + y) / 6) % 2 == 0 && d > 4 && d < border - 4) k = Scale(k, 1.5f);
      im.at(x, y) = k;
    }
  // Corner studs.
  for (int k = 0; k < 4; k++) {
    const float x = k % 2 ? im.w - border : border, y = k / 2 ? im.h - border : border;
    FillCircle(im, x, y, border * 0.7f, Scale(c, 0.6f));
    FillCircle(im, x, y, border * 0.4f, Lighten(c, 0.5f));
  }
  if (kind == "quill") {
    // Title menu frame: tall side rails as well.
    for (int y = border; y < im.h - border; y += 24) {
      FillRect(im, 4, y, border - 4, y + 12, Lighten(c, 0.2f));
      FillRect(im, im.w - border + 4, y, im.w - 4, y + 12, Lighten(c, 0.2f));
    }
  }
}

void TitleLogo(Image& im, const ImageEntry& e) {
  const std::string text = e.Get("text", "KORVANEX");
  int scale = e.GetInt("scale", 10);
  while (scale > 2 && TextWidth(text, scale) > im.w - 24) scale--;
  const int y = (im.h - 7 * scale) / 2;
  // Speed streaks behind the letters.
  const float textLeft = im.w / 2.0f - TextWidth(text, scale) / 2.0f - scale;
  for (int k = 0; k < 9; k++) {
    const float yy = y + k * 7 * scale / 8.0f + scale / 2.0f;
    Line(im, 4 + (k % 3) * 6, yy, textLeft - (k % 2) * 8, yy, 2, Colour(0x2a8cff));
  }
  BigText(im, im.w / 2, y, text, scale, Colour(0xffffff), Colour(0x2a8cff), Colour(0x081830), std::max(2, scale / 3));
}

void Banner(Image& im, const ImageEntry& e) {
  // The intro's sliding title: the game fills the screen on either side of
  // it with the curtain colour (59, 59, 84), so this is the open window
  // between two curtains: lit edges down both ends, and the name in the
  // strip below the 400-pixel picture.
  const Rgba curtain = Colour(0x3b3b54);
  for (int y = 0; y < im.h; y++)
    for (int k = 0; k < 14; k++) {
      const Rgba c = k < 8 ? curtain : (k < 10 ? Colour(0x9090c0) : (k < 12 ? Colour(0x5a5a80) : Colour(0x1a1a2a)));
      im.at(k, y) = c;
      im.at(im.w - 1 - k, y) = c;
    }
  for (int y = 400; y < im.h; y++) {
    const float t = (y - 400) / 80.0f;
    for (int x = 14; x < im.w - 14; x++) im.at(x, y) = Mix(Colour(0x0a2040), Colour(0x02060e), t);
  }
  FillRect(im, 14, 400, im.w - 14, 403, Colour(0x80f0ff));
  const std::string name = e.Get("text", "KORVANEX");
  for (int k = 0; k < 2; k++) {
    const int cx = im.w / 4 + k * im.w / 2;
    BigText(im, cx, 414, name, 7, Colour(0xffffff), Colour(0x40a8ff), Colour(0x000818), 2);
  }
}

}  // namespace

// Defined in art_terrain.cpp.
void TerrainSheet(Image& im, const ImageEntry& e);
void BackgroundSheet(Image& im, const ImageEntry& e);
void BackgroundPicture(Image& im, const ImageEntry& e);
void BossPicture(Image& im, const ImageEntry& e);

const CellRecipe kWorldCellRecipes[] = {
    {"font", FontCell},     {"text", TextCell},       {"pip", PipCell},
    {"star", StarCell},     {"hide", HideCell},       {"gauge", GaugeCell},
    {"icon", IconCell},     {"cursor", CursorCell},   {"menubar", MenuBarCell},
    {"titlebeam", TitleBeamCell}, {nullptr, nullptr},
};

const SheetRecipe kWorldSheetRecipes[] = {
    {"alpharamp", AlphaRamp},
    {"logo", Logo},
    {"board", BoardPicture},
    {"unlocked", Unlocked},
    {"screen", ScreenBackground},
    {"frame", FramePicture},
    {"titlelogo", TitleLogo},
    {"banner", Banner},
    {"terrain", TerrainSheet},
    {"bgchips", BackgroundSheet},
    {"bgpicture", BackgroundPicture},
    {"bosspic", BossPicture},
    {nullptr, nullptr},
};
