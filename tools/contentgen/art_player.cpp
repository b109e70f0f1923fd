// The player's side: ship, jets, shield, items and every shot. Bright,
// cool colours so the player's things never look like enemy fire.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace {

const Rgba kWhite = Colour(0xffffff);
const Rgba kEdge = Colour(0x0a1426);

// A glowing blob stretched along x: the stuff of bolts and flames.
void Bolt(Image& c, float cx, float cy, float len, float thick, float angle, Rgba col, Rgba core) {
  const float ca = std::cos(angle), sa = std::sin(angle);
  for (int y = 0; y < c.h; y++)
    for (int x = 0; x < c.w; x++) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // Rotates the offset into the bolt's frame and normalises it, so d = 1 traces an ellipse
      // with axes len and thick along angle.
      const float u = (dx * ca + dy * sa) / (len / 2), v = (-dx * sa + dy * ca) / (thick / 2);
      const float d = std::sqrt(u * u + v * v);
      if (d > 1) continue;
      // The inner 45% blends core into col; beyond that col darkens to about half at the rim.
      // Blend is used instead of a direct write, so overlapping bolts combine.
      Rgba k = d < 0.45f ? Mix(core, col, d / 0.45f) : Scale(col, 1.0f - (d - 0.45f) * 0.9f);
      k.a = 1;
      Blend(c, x, y, k);
    }
}

void Burst(Image& c, float cx, float cy, float r, int rays, float spin, Rgba col, Rgba core) {
  for (int k = 0; k < rays; k++) {
    // Rays are spaced evenly from spin, with widths of r/6 and at least 1.5 px.
    const float a = spin + k * 2 * kPi / rays;
    Line(c, cx, cy, cx + r * std::cos(a), cy + r * std::sin(a), std::max(1.5f, r / 6), col);
  }
  FillCircle(c, cx, cy, r * 0.45f, col);
  FillCircle(c, cx, cy, r * 0.25f, core);
}

// ---- ship ----

void ShipBody(Image& c, float cx, float cy, float s, float roll) {
  const Palette P = GetPalette("ship");
  // roll runs from -1 to 1. For example, roll = 1 gives up = 0.45 and down = 1.55, shrinking one
  // wing and lengthening the other.
  const float up = 1 - 0.55f * roll, down = 1 + 0.55f * roll;  // visible wing spans
  // Wings (swept back), then the fuselage over them.
  ShadedPolygon(c, Xform({{-4, 0}, {8, 0}, {-10, -15 * up}, {-16, -15 * up}}, cx, cy, s, s, 0), Mix(P.base, P.accent, 0.35f));
  ShadedPolygon(c, Xform({{-4, 0}, {8, 0}, {-10, 15 * down}, {-16, 15 * down}}, cx, cy, s, s, 0), Mix(P.base, P.dark, 0.3f));
  FillRect(c, cx + (-15) * s, cy - 15 * up * s, cx - 10 * s, cy - (15 * up - 2) * s, P.accent);
  ShadedPolygon(c, Xform({{-22, -4}, {6, -6}, {24, -1}, {27, 0}, {24, 2}, {6, 6}, {-22, 5}}, cx, cy, s, s, 0), P.base);
  // Canopy and the blue stripe.
  FillPolygon(c, Xform({{0, -4.5f + roll}, {12, -2.5f + roll}, {14, 0 + roll}, {2, -0.5f + roll}}, cx, cy, s, s, 0), P.glow);
  FillRect(c, cx - 20 * s, cy + 1 * s, cx + 10 * s, cy + 2.5f * s, P.accent);
  // Engine block.
  ShadedPolygon(c, Xform({{-27, -5}, {-20, -6}, {-20, 6}, {-27, 5}}, cx, cy, s, s, 0), Colour(0x7a8aa0));
  FillRect(c, cx - 28 * s, cy - 3 * s, cx - 26 * s, cy + 3 * s, P.glow);
  Outline(c, kEdge);
}

void ShipCell(Image& c, int index, const ImageEntry& e) {
  const int n = std::max(1, e.cells);
  // Spreads the cells evenly from -1 to 1: with 5 cells, index 0 gives -1, index 2 gives 0 and
  // index 4 gives 1. A single cell stays level.
  const float roll = n > 1 ? (index - (n - 1) / 2.0f) / ((n - 1) / 2.0f) : 0.0f;
  // Ship coordinates are in a 64-unit frame, so s = 1 on a 64 px cell.
  const float s = std::min(c.w, c.h) / 64.0f;
  ShipBody(c, c.w / 2.0f + 2 * s, c.h / 2.0f, s, roll);
}

void JetCell(Image& c, int index, const ImageEntry&) {
  // The speed-change burst, centred 32 px behind the ship: a long flame
  // that flares and dies over five frames.
  const float t = (index + 1) / 5.0f;
  const float len = c.w * 0.5f * (1.2f - t * 0.6f), thick = c.h * (0.85f - t * 0.45f);
  // Setting cx this way puts the flame's right end at a fixed w/2 + 16, whatever the length.
  const float cx = c.w / 2.0f + 16 - len / 2;
  Bolt(c, cx, c.h / 2.0f, len, thick, 0, Scale(Colour(0x2a8cff), 1.0f - t * 0.4f), Mix(kWhite, Colour(0x80f0ff), t));
}

void ExhaustCell(Image& c, int index, const ImageEntry& e) {
  // flick swings between 0.6 and 1.0.
  const float flick = 0.8f + 0.2f * std::sin(index * 2.1f);
  const float reach = e.GetFloat("reach", 0);
  if (reach > 0) {
    // A large engine's flame reaching back from the cell's right edge,
    // longer frame by frame.
    const float len = c.w * reach * (0.55f + 0.45f * (index + 1) / std::max(1, e.cells)) * flick;
    const float cx = c.w - 2 - len / 2, thick = c.h * 0.42f * flick;
    const Rgba col = Colour(e.GetColour("colour", 0xff8020));
    Bolt(c, cx, c.h / 2.0f, len, thick, 0, col, Colour(0xfff0c0));
    // A shorter, lighter bolt shifted toward the engine end forms the hot inner core.
    Bolt(c, cx + len * 0.2f, c.h / 2.0f, len * 0.55f, thick * 0.55f, 0, Lighten(col, 0.5f), kWhite);
    return;
  }
  // The engine's flicker, drawn 32 px behind the ship's centre.
  const float len = 22 * flick + (index % 2) * 4, cx = c.w / 2.0f + 4 - len / 2;
  Bolt(c, cx, c.h / 2.0f, len, 9 * flick, 0, Colour(0x2a8cff), Colour(0xe0ffff));
  Bolt(c, cx + 4, c.h / 2.0f, len * 0.5f, 5, 0, Colour(0x80f0ff), kWhite);
}

void ChargeFlashCell(Image& c, int, const ImageEntry&) {
  const float cx = c.w / 2.0f, cy = c.h / 2.0f, r = std::min(c.w, c.h) / 2.0f - 1;
  Burst(c, cx, cy, r, 8, kPi / 8, Colour(0x40b0ff), kWhite);
  Ring(c, cx, cy, r * 0.7f, 2, Colour(0xa0f8ff));
}

void ShieldCell(Image& c, int index, const ImageEntry&) {
  // A ring of light around the ship (drawn additively), its sparkle turning.
  const float cx = c.w / 2.0f + 32, cy = c.h / 2.0f;  // the game centres it 32 px behind the ship
  // The width is cut by 36 px against the 32 px shift, so the ring's right edge ends 4 px inside
  // the cell.
  const float rx = c.w / 2.0f - 36, ry = c.h / 2.0f - 4;
  for (int y = 0; y < c.h; y++)
    for (int x = 0; x < c.w; x++) {
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d > 1 || d < 0.8f) continue;
      const float a = std::atan2(dy, dx) + index * kPi / 8;
      // sin(3a) gives three bright lobes that turn pi/8 per cell.
      const float k = 0.5f + 0.5f * std::sin(a * 3);
      // The mix value is 0 at the ring's inner edge and reaches k at its outer edge.
      Rgba col = Mix(Colour(0x1a60c0), Colour(0xa0f8ff), k * (d - 0.8f) * 5);
      c.at(x, y) = col;
    }
}

// ---- items ----

void ItemCell(Image& c, int index, const ImageEntry& e) {
  const std::string kind = e.Get("kind", "M");
  const Rgba col = Colour(e.GetColour("colour", 0xff4040));
  const float cx = c.w / 2.0f, cy = c.h / 2.0f, r = std::min(c.w, c.h) / 2.0f - 2;
  const float spin = index * kPi / 2;
  if (kind == "star") {
    std::vector<Pt> star;
    for (int k = 0; k < 10; k++) {
      // Ten vertices make a five-pointed star; odd cells shrink it by 8% and each cell turns it
      // 0.15 rad.
      const float rr = (k % 2 ? r * 0.45f : r) * (1 - 0.08f * (index % 2)), a = -kPi / 2 + k * kPi / 5 + index * 0.15f;
      star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    FillPolygon(c, star, Colour(0xffd020));
    FillCircle(c, cx, cy, r * 0.3f, Colour(0xfff8c0));
    Outline(c, Colour(0x402000));
    return;
  }
  if (kind == "gem") {
    // The unlock token: a faceted jewel that shifts colour.
    const Rgba gem = Mix(Colour(0xff60c0), Colour(0x60e0ff), 0.5f + 0.5f * std::sin(spin));
    FillPolygon(c, {{cx, cy - r}, {cx + r, cy}, {cx, cy + r}, {cx - r, cy}}, gem);
    FillPolygon(c, {{cx, cy - r}, {cx + r * 0.5f, cy}, {cx, cy + r * 0.2f}, {cx - r * 0.5f, cy}}, Lighten(gem, 0.5f));
    FillCircle(c, cx - r * 0.2f, cy - r * 0.4f, 2, kWhite);
    Outline(c, Colour(0x200818));
    return;
  }
  // A capsule: rim, body, letter; a highlight sweeps round it.
  FillCircle(c, cx, cy, r, Scale(col, 0.45f));
  ShadedCircle(c, cx, cy, r - 2, col);
  // The highlight orbits the rim a quarter turn per cell.
  const float hx = cx + (r - 5) * std::cos(spin - kPi * 0.75f), hy = cy + (r - 5) * std::sin(spin - kPi * 0.75f);
  FillCircle(c, hx, hy, 2.2f, Lighten(col, 0.8f));
  if (kind == "shield") {
    FillPolygon(c, {{cx - 7, cy - 7}, {cx + 7, cy - 7}, {cx + 7, cy + 1}, {cx, cy + 8}, {cx - 7, cy + 1}}, kWhite);
    FillPolygon(c, {{cx - 4, cy - 4}, {cx + 4, cy - 4}, {cx + 4, cy}, {cx, cy + 4}, {cx - 4, cy}}, col);
  } else {
    // Any kind other than star, gem or shield prints the kind string itself as the capsule's
    // letter; the default is "M".
    DrawTextCentred(c, static_cast<int>(cx) + 1, static_cast<int>(cy) - 6, kind, 2, kWhite, Lighten(col, 0.7f), Colour(0x101010));
  }
  Outline(c, Colour(0x101010));
}

// ---- shots: cells 0-3 muzzle flash, 4-7 flight, 8-11 vanish ----

void MuzzleFlash(Image& c, int f, Rgba col) {
  // The flash shrinks by 6% of the smaller side per frame, from 0.32 at f = 0 to 0.14 at f = 3.
  const float cx = c.w / 2.0f, cy = c.h / 2.0f, r = std::min(c.w, c.h) * (0.32f - 0.06f * f);
  Burst(c, cx, cy, r, 6, f * 0.5f, col, kWhite);
}

void ShotCell(Image& c, int index, const ImageEntry& e) {
  const std::string style = e.Get("style", "bolt");
  const Rgba col = Colour(e.GetColour("colour", 0x40c0ff));
  const float cx = c.w / 2.0f, cy = c.h / 2.0f;
  const int tier = e.GetInt("tier", 0);
  // With "flash" set to anything but "1", cells 0-3 fall through to the flight art with f from -4
  // to -1.
  if (index < 4 && e.Get("flash", "1") == "1") {
    MuzzleFlash(c, index, col);
    return;
  }
  const int f = index - 4;
  if (index >= 8) {  // vanish sparkle
    const int v = index - 8;
    // The sparkle grows from 0.15 to 0.36 of the smaller side and fades 20% per frame.
    Burst(c, cx, cy, std::min(c.w, c.h) * (0.15f + 0.07f * v), 4, v * 0.4f, Scale(col, 1 - v * 0.2f), kWhite);
    return;
  }
  if (style == "bolt") {  // straight vulcan bolt
    // Each tier thickens the bolt by 4% of the cell height; odd flight frames lengthen it
    // slightly.
    const float len = c.w * (0.55f + 0.05f * (f % 2)), thick = c.h * (0.16f + 0.04f * tier);
    Bolt(c, cx, cy, len, thick, 0, col, kWhite);
  } else if (style == "spread") {
    Bolt(c, cx, cy, c.w * 0.5f, c.h * 0.22f, 0, col, kWhite);
    Bolt(c, cx + c.w * 0.12f, cy, c.w * 0.2f, c.h * 0.12f, 0, Lighten(col, 0.5f), kWhite);
  } else if (style == "blade") {
    // A crescent of light, swinging: frames widen it.
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++) {
        const float dx = (x + 0.5f - cx) / (c.w * 0.45f), dy = (y + 0.5f - cy) / (c.h * 0.45f);
        const float d = std::sqrt(dx * dx + dy * dy);
        // The inner edge falls from 0.72 to 0.57 over the four flight frames, widening the band.
        // Cutting dx < -0.1 removes the left part, so the crescent faces right.
        const float inner = 0.72f - 0.05f * f;
        if (d > 1 || d < inner || dx < -0.1f) continue;
        const float k = (d - inner) / (1 - inner);
        Rgba p = k > 0.6f ? Mix(kWhite, col, (k - 0.6f) / 0.4f) : Mix(Scale(col, 0.5f), kWhite, k / 0.6f);
        p.a = 1;
        c.at(x, y) = p;
      }
  } else if (style == "napalm") {  // a glowing shell
    ShadedCircle(c, cx, cy, std::min(c.w, c.h) * 0.3f, Colour(0xffa040));
    FillCircle(c, cx - 2, cy - 2, 3, Colour(0xfff0c0));
    Outline(c, Colour(0x401000));
  } else if (style == "missile") {
    const float L = c.w * 0.7f;
    ShadedPolygon(c, {{cx - L / 2, cy - 3}, {cx + L / 3, cy - 3}, {cx + L / 2, cy}, {cx + L / 3, cy + 3}, {cx - L / 2, cy + 3}}, Colour(0xd8e4f0));
    FillPolygon(c, {{cx - L / 2, cy - 3}, {cx - L / 2 - 4, cy - 7}, {cx - L / 3, cy - 3}}, Colour(0x2a8cff));
    FillPolygon(c, {{cx - L / 2, cy + 3}, {cx - L / 2 - 4, cy + 7}, {cx - L / 3, cy + 3}}, Colour(0x2a8cff));
    Outline(c, kEdge);
    Bolt(c, cx - L / 2 - 6 - (f % 2) * 2, cy, 10 + (f % 2) * 4, 5, 0, Colour(0xffa040), kWhite);
  } else if (style == "orb") {  // round sub-weapon pellets
    const float r = std::min(c.w, c.h) * (0.22f + 0.03f * (f % 2));
    Glow(c, cx, cy, r * 1.6f, Scale(col, 0.8f), 1.0f);
    FillCircle(c, cx, cy, r, col);
    FillCircle(c, cx, cy, r * 0.55f, kWhite);
    // Same hard-alpha step as Solidify, with threshold 0.15, except that an alpha exactly 0.15 is
    // cleared.
    for (Rgba& p : c.px) p.a = p.a > 0.15f ? 1.0f : 0.0f;
  } else if (style == "ring") {  // orbiting pieces: a spinning ring
    const float r = std::min(c.w, c.h) * 0.38f;
    ShadedCircle(c, cx, cy, r, Colour(0xa0c8e8));
    FillCircle(c, cx, cy, r * 0.45f, Colour(0x2a8cff));
    // The spoke turns pi/3 per cell, which shows the ring spinning.
    Line(c, cx, cy, cx + r * std::cos(index * kPi / 3), cy + r * std::sin(index * kPi / 3), 2, kWhite);
    Outline(c, kEdge);
  } else if (style == "wave") {
    // A vertical crescent wave moving right.
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++) {
        const float v = (y + 0.5f - cy) / (c.h * 0.48f);
        if (std::fabs(v) > 1) continue;
        // The front bulges 0.15w to the right at mid-height and curves back toward the tips.
        const float edge = cx + c.w * 0.15f * (1 - v * v) - c.w * 0.1f;
        const float d = (x + 0.5f - edge) / (c.w * (0.12f + 0.02f * f));
        if (d < -1 || d > 0.2f) continue;
        // Pixels within 0.3 of the front are white; behind that, col darkens away from the front,
        // and the band thickens with f.
        Rgba p = d > -0.3f ? kWhite : Mix(col, Colour(0x000000), (-d - 0.3f) / 0.8f);
        p.a = 1;
        c.at(x, y) = p;
      }
  }
}

// Vanish particles (parti*.png), cut 2x2: sparks scattering.
void ParticleCell(Image& c, int index, const ImageEntry& e) {
  const Rgba col = Colour(e.GetColour("colour", 0x80e0ff));
  const float cx = c.w / 2.0f, cy = c.h / 2.0f;
  // The seed is fixed per entry, so every frame scatters the same eight directions, only farther
  // out.
  Random rnd(HashString(e.path) + 17u);
  // Spread grows by 0.2 of the height per cell, while the dot radius falls by 0.7 per cell, from
  // 3.5 at index 0, scaled to a 40 px cell. Offsets are stretched 1.6 times along x.
  const float spread = (0.25f + 0.2f * index) * c.h;
  for (int k = 0; k < 8; k++) {
    const float a = rnd.Range(0, 2 * kPi), d = rnd.Range(0.3f, 1.0f) * spread;
    const float r = std::max(1.0f, (3.5f - index * 0.7f) * c.h / 40.0f);
    FillCircle(c, cx + std::cos(a) * d * 1.6f, cy + std::sin(a) * d, r, k % 3 ? col : kWhite);
  }
}

// Big one-off flashes (shell burst, wave flash, missile blast, shield burst).
void BlastCell(Image& c, int index, const ImageEntry& e) {
  const Rgba col = Colour(e.GetColour("colour", 0x40c0ff));
  const float t = Phase(index, e.cells), cx = c.w / 2.0f, cy = c.h / 2.0f;
  const float R = std::min(c.w, c.h) / 2.0f - 1;
  const std::string style = e.Get("style", "ball");
  if (style == "ring") {
    const float r = R * (0.3f + 0.7f * t);
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++) {
        const float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy));
        // The band narrows from 0.18R to 0.08R as the ring expands from 0.3R to R.
        const float w = R * (0.18f - 0.1f * t);
        const float k = 1 - std::fabs(d - r) / w;
        if (k <= 0) continue;
        Rgba p = Mix(Scale(col, 0.4f), kWhite, k * (1 - t * 0.6f));
        p.a = 1;
        c.at(x, y) = p;
      }
    return;
  }
  // A ball of light that swells, then thins out into sparks.
  const float r = R * (0.35f + 0.6f * std::sqrt(t));
  const uint32_t seed = HashString(e.path);
  for (int y = 0; y < c.h; y++)
    for (int x = 0; x < c.w; x++) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy) / r;
      const float n = Fbm(x / 9.0f, y / 9.0f, seed + index, 3);
      const float v = 1 - d + (n - 0.5f) * 0.6f - t * 0.5f;
      if (v <= 0) continue;
      Rgba p = v > 0.55f ? kWhite : (v > 0.25f ? Mix(col, kWhite, (v - 0.25f) / 0.3f) : Scale(col, 0.4f + v * 2));
      p.a = 1;
      c.at(x, y) = p;
    }
}

// The charge beam (wave1-3): vertical columns of light, brightest in the middle frames.
void ChargeBeamCell(Image& c, int index, const ImageEntry& e) {
  const Rgba col = Colour(e.GetColour("colour", 0xfff040));
  // Peaks at the middle cell: with 3 cells, k runs about 0.71, 1, 0.71.
  const float k = std::sin(kPi * (index + 1) / (e.cells + 1));
  const float cx = c.w / 2.0f, half = c.w * 0.45f * k;
  for (int y = 0; y < c.h; y++)
    for (int x = 0; x < c.w; x++) {
      const float d = std::fabs(x + 0.5f - cx) / std::max(1.0f, half);
      // The allowed width ramps up over the first and last 12 rows, so each column tapers to a
      // point at the top and bottom.
      const float edge = std::min(1.0f, std::min(y, c.h - 1 - y) / 12.0f);
      if (d > edge) continue;
      Rgba p = d < 0.35f ? kWhite : Mix(col, Scale(col, 0.3f), (d - 0.35f) / 0.65f);
      p.a = 1;
      c.at(x, y) = p;
    }
}

}  // namespace

// The table is ended by a null pair, so a scan over it can stop there.
const CellRecipe kPlayerCellRecipes[] = {
    {"ship", ShipCell},         {"jet", JetCell},       {"exhaust", ExhaustCell},
    {"chargeflash", ChargeFlashCell}, {"shield", ShieldCell}, {"item", ItemCell},
    {"shot", ShotCell},         {"particles", ParticleCell}, {"blast", BlastCell},
    {"chargebeam", ChargeBeamCell}, {nullptr, nullptr},
};
