// Explosions, smoke, sparks and other effects; enemy bullets and lasers.
// Explosions grow, then burn out; enemy bullets are small, bright and
// ringed in dark so they stand out from every background.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace {

const Rgba kWhite = Colour(0xffffff);

// Snaps each pixel's alpha to fully opaque or fully clear; an alpha exactly at the threshold
// counts as opaque.
void Solidify(Image& c, float threshold = 0.5f) {
  for (Rgba& p : c.px) p.a = p.a >= threshold ? 1.0f : 0.0f;
}

// Fire ramp: white, yellow, orange, red, smoke.
Rgba FireRamp(float v, bool cool) {
  if (cool) {
    if (v > 0.8f) return kWhite;
    if (v > 0.55f) return Mix(Colour(0x80f0ff), kWhite, (v - 0.55f) / 0.25f);
    if (v > 0.3f) return Mix(Colour(0x2a6cff), Colour(0x80f0ff), (v - 0.3f) / 0.25f);
    return Mix(Colour(0x101840), Colour(0x2a6cff), v / 0.3f);
  }
  if (v > 0.8f) return Colour(0xfffff0);
  if (v > 0.6f) return Mix(Colour(0xffd040), Colour(0xfffff0), (v - 0.6f) / 0.2f);
  if (v > 0.38f) return Mix(Colour(0xff7010), Colour(0xffd040), (v - 0.38f) / 0.22f);
  if (v > 0.18f) return Mix(Colour(0xa02010), Colour(0xff7010), (v - 0.18f) / 0.2f);
  return Mix(Colour(0x301818), Colour(0xa02010), v / 0.18f);
}

void ExplosionCell(Image& c, int index, const ImageEntry& e) {
  // "total" and "first" let one entry cover a slice of a longer animation, so t is measured over
  // the whole sequence, not just this entry's cells.
  const int total = e.GetInt("total", e.cells);
  const int frame = index + e.GetInt("first", 0);
  // For example, total 12 and first 6 make index 0 frame 6, so t = 6 / 11, about 0.55. A
  // single-frame sequence gets t = 0, which also avoids dividing by zero.
  const float t = total > 1 ? static_cast<float>(frame) / (total - 1) : 0;
  const std::string style = e.Get("style", "fire");
  // The seed depends only on the entry's path, so every frame of one entry samples the same noise
  // field and the shape stays coherent from frame to frame.
  const uint32_t seed = HashString(e.path.substr(0, e.path.find('_') == std::string::npos ? e.path.size() : e.path.size())) ^ 0x51u;
  // Taking one pixel off the half size keeps the largest radius one pixel inside the cell.
  const float cx = c.w / 2.0f, cy = c.h / 2.0f, R = std::min(c.w, c.h) / 2.0f - 1;
  // Larger cells get a smaller scale, so the noise features span more pixels and their count per
  // explosion stays about the same. For example, R = 23 gives 192 / 46, about 4.2. Cells under 24
  // px clamp to 8.
  const float fs = 4.0f * 48.0f / std::max(24.0f, R * 2);  // noise feature scale
  if (style == "smoke") {
    const float r = R * (0.45f + 0.55f * t);
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++) {
        const float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy)) / r;
        const float n = Fbm(x * fs / 40, y * fs / 40, seed, 3);
        // Radial falloff plus noise, minus t * 0.45, so the puff thins and breaks apart even
        // though its radius keeps growing.
        const float v = 1 - d + (n - 0.5f) * 0.7f - t * 0.45f;
        if (v <= 0) continue;
        // (y - cy) / (4R) lies within about ±0.25. It lowers the mix value below the centre and
        // raises it above, shading the puff from top to bottom.
        c.at(x, y) = Mix(Colour(0x5a5450), Colour(0xa09890), std::min(1.0f, v * 2 - (y - cy) / (4 * R)));
        c.at(x, y).a = 1;
      }
    return;
  }
  if (style == "flash") {
    const float r = R * (0.5f + 0.5f * t);
    for (int k = 0; k < 8; k++) {
      // The eight spokes turn by t radians over the animation, and odd spokes are drawn at 60%
      // length.
      const float a = k * kPi / 4 + t;
      const float len = r * (k % 2 ? 0.6f : 1.0f) * (1 - t * 0.5f);
      Line(c, cx, cy, cx + len * std::cos(a), cy + len * std::sin(a), std::max(1.5f, R * 0.12f * (1 - t)), Colour(0xfff0a0));
    }
    FillCircle(c, cx, cy, r * 0.5f * (1 - t * 0.7f), Colour(0xffffff));
    Ring(c, cx, cy, r * 0.8f, std::max(1.0f, R * 0.08f), Scale(Colour(0xffa030), 1 - t * 0.5f));
    return;
  }
  if (style == "debris") {
    // Tumbling metal bits; frames 6-11 are the flying set.
    Random rnd(seed + (frame >= 6 ? 99u : 0u));
    // Each frame pushes every piece a further 0.08R outward and turns it a further 0.7 rad. The
    // random draws repeat per set, so the same five pieces move frame by frame.
    const int local = frame % 6;
    for (int k = 0; k < 5; k++) {
      const float a = rnd.Range(0, 2 * kPi), d = rnd.Range(0, R * 0.5f) + R * 0.08f * local;
      const float s = rnd.Range(0.15f, 0.3f) * R;
      const float spin = rnd.Range(0, kPi) + local * 0.7f;
      FillPolygon(c, Xform({{-1, -0.6f}, {1, -0.3f}, {0.6f, 0.7f}, {-0.8f, 0.5f}}, cx + d * std::cos(a), cy + d * std::sin(a), s, s, spin),
                  Mix(Colour(0x8a7a6a), Colour(0xd0a060), rnd.Unit()));
    }
    Outline(c, Colour(0x201008));
    return;
  }
  if (style == "spark") {
    // Hit sparks: streaks flying out and shrinking.
    Random rnd(seed);
    for (int k = 0; k < 7; k++) {
      // Angles stay within ±0.9 rad of 0 or pi, so odd and even streaks fly to opposite sides. The
      // y offsets are halved below, flattening the spray.
      const float a = rnd.Range(-0.9f, 0.9f) + (k % 2 ? kPi : 0);
      const float d0 = R * (0.1f + 0.8f * t), len = R * 0.5f * (1 - t);
      Line(c, cx + d0 * std::cos(a), cy + d0 * std::sin(a) * 0.5f, cx + (d0 + len) * std::cos(a), cy + (d0 + len) * std::sin(a) * 0.5f,
           std::max(1.0f, 2.5f * (1 - t)), k % 3 ? Colour(0xffd060) : kWhite);
    }
    return;
  }
  if (style == "ring") {
    // The ring widens from 0.25R to 0.95R while its width falls to a 2 px floor. The second pass
    // lays a white core at 40% of the width.
    const float r = R * (0.25f + 0.7f * t);
    const float w = std::max(2.0f, R * 0.25f * (1 - t));
    Ring(c, cx, cy, r, w, Mix(Colour(0xffffff), Colour(0xffa040), t));
    Ring(c, cx, cy, r, w * 0.4f, kWhite);
    return;
  }
  if (style == "trail") {
    // The puff shrinks from 0.6R to 0.2R and greys out. A smaller, lighter disc offset up and to
    // the left gives it a highlight.
    const float r = R * (0.6f - 0.4f * t);
    FillCircle(c, cx, cy, r, Mix(Colour(0xe0e0e0), Colour(0x606060), t));
    FillCircle(c, cx - r * 0.3f, cy - r * 0.3f, r * 0.4f, Mix(kWhite, Colour(0x909090), t));
    return;
  }
  if (style == "glow") {
    // Tier-up glow around the ship (drawn additively).
    const Rgba col = Colour(e.GetColour("colour", 0xff4040));
    const float rx = c.w * (0.3f + 0.15f * t), ry = c.h * (0.3f + 0.15f * t);
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++) {
        const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
        const float d = std::sqrt(dx * dx + dy * dy);
        // k peaks at d = 0.8 and falls to zero at d = 0.55, so the lower cut matches where k
        // vanishes. The upper cut at 1 trims the band before k would reach zero at 1.05.
        if (d > 1 || d < 0.55f) continue;
        // For example, d = 0.9 gives k = 1 - 0.1 / 0.25 = 0.6.
        const float k = 1 - std::fabs(d - 0.8f) / 0.25f;
        if (k <= 0) continue;
        c.at(x, y) = Scale(Mix(col, kWhite, k * 0.6f), k * (1 - 0.5f * t));
        c.at(x, y).a = 1;
      }
    return;
  }
  if (style == "rays") {
    // A long beam of light tapering to both ends (rotated by the game).
    const float half = c.h * 0.45f * (1 - t * 0.7f);
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++) {
        const float u = std::fabs(x + 0.5f - cx) / (c.w / 2.0f);
        // The width tapers with 1 - u², reaching zero at the cell's left and right edges. The 1 px
        // floor keeps a thin line there instead of dividing by zero.
        const float v = std::fabs(y + 0.5f - cy) / std::max(1.0f, half * (1 - u * u));
        if (v > 1) continue;
        // The inner 30% is white; farther out, brightness falls from 1.2 toward 0.2 at the edge.
        c.at(x, y) = v < 0.3f ? kWhite : Scale(Colour(0xffe080), 1.2f - v);
        c.at(x, y).a = 1;
      }
    return;
  }
  // Fire or plasma: a noisy ball that swells fast and keeps its size
  // while it cools from white to red and breaks up into ragged wisps.
  const bool cool = style == "plasma";
  // Ease-out growth: t = 0.5 already gives grow = 0.75, so r = 0.875R, close to the final 1.05R.
  const float grow = 1 - (1 - t) * (1 - t);
  const float r = R * (0.35f + 0.7f * grow);
  for (int y = 0; y < c.h; y++)
    for (int x = 0; x < c.w; x++) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy) / r;
      // Pixels beyond 1.3 radii are skipped without sampling noise.
      if (d > 1.3f) continue;
      // Shifting x by frame * 0.3 moves the noise sideways each frame, so the ball churns even
      // though the seed is fixed.
      const float n = Fbm(x * fs / 40 + frame * 0.3f, y * fs / 40, seed, 4);
      const float v = 1.0f - d + (n - 0.5f) * 0.8f;
      const float threshold = 0.02f + 0.45f * t * t;  // holes open up late
      if (v <= threshold) continue;
      // The second factor drops from 1.15 at t = 0 to 0.2 at t = 1, walking the ramp from white to
      // dark. For example, v = 0.5 gives heat 0.92 (white) at the start and 0.16 (dark) at the
      // end.
      const float heat = std::min(1.0f, (v * 1.2f + 0.2f) * (1.15f - 0.95f * t));
      Rgba p = FireRamp(heat, cool);
      p.a = 1;
      c.at(x, y) = p;
    }
}

// ---- enemy bullets ----

void BulletCell(Image& c, int index, const ImageEntry& e) {
  const std::string style = e.Get("style", "orb");
  const Rgba col = Colour(e.GetColour("colour", 0xff3c8c));
  const Rgba edge = Colour(0x200010);
  const float cx = c.w / 2.0f, cy = c.h / 2.0f;
  const float size = e.GetFloat("size", 0.7f);
  const float R = std::min(c.w, c.h) / 2.0f * size;
  // Radius pulses between 0.9 and 1.0 over one full sine cycle across the entry's cells. The max
  // guards against a zero cell count.
  const float pulse = 0.9f + 0.1f * std::sin(index * 2 * kPi / std::max(1, e.cells));
  if (style == "orb") {
    // The dark disc under a colour disc 1.2 px smaller leaves the dark rim around the bullet.
    FillCircle(c, cx, cy, R * pulse, edge);
    FillCircle(c, cx, cy, R * pulse - 1.2f, col);
    FillCircle(c, cx, cy, (R - 1.2f) * 0.55f, Lighten(col, 0.85f));
    FillCircle(c, cx - R * 0.15f, cy - R * 0.15f, std::max(1.0f, R * 0.2f), kWhite);
  } else if (style == "needle") {
    // Length follows the cell width and half-thickness follows its height, with a 2 px minimum so
    // small cells still show a body.
    const float L = c.w / 2.0f * size, T = std::max(2.0f, c.h / 2.0f * size * 0.45f);
    FillPolygon(c, {{cx - L, cy}, {cx - L * 0.2f, cy - T}, {cx + L, cy}, {cx - L * 0.2f, cy + T}}, col);
    FillPolygon(c, {{cx - L * 0.6f, cy}, {cx - L * 0.1f, cy - T * 0.45f}, {cx + L * 0.7f, cy}, {cx - L * 0.1f, cy + T * 0.45f}}, Lighten(col, 0.85f));
    Outline(c, edge);
  } else if (style == "ring") {
    Ring(c, cx, cy, R * 0.75f * pulse, R * 0.45f, edge);
    Ring(c, cx, cy, R * 0.75f * pulse, R * 0.3f, col);
    Ring(c, cx, cy, R * 0.75f * pulse, R * 0.1f, Lighten(col, 0.8f));
  } else if (style == "star") {
    std::vector<Pt> star;
    const float spin = index * kPi / 6;
    for (int k = 0; k < 8; k++) {
      // Eight vertices with alternating radii make a four-pointed star, turned pi/6 further on
      // each cell.
      const float rr = k % 2 ? R * 0.45f : R, a = spin + k * kPi / 4;
      star.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
    }
    FillPolygon(c, star, col);
    FillCircle(c, cx, cy, R * 0.35f, kWhite);
    Outline(c, edge);
  } else if (style == "diamond") {
    const float s = R * pulse;
    FillPolygon(c, {{cx, cy - s}, {cx + s * 0.7f, cy}, {cx, cy + s}, {cx - s * 0.7f, cy}}, col);
    FillPolygon(c, {{cx, cy - s * 0.5f}, {cx + s * 0.3f, cy}, {cx, cy + s * 0.5f}, {cx - s * 0.3f, cy}}, kWhite);
    Outline(c, edge);
  } else if (style == "flame") {
    // A flickering tongue of fire pointing right (rotated by the game).
    const uint32_t seed = HashString(e.path) + index;
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++) {
        const float u = (x + 0.5f - cx) / (c.w * 0.45f), v = (y + 0.5f - cy) / (c.h * 0.42f);
        // Only the right side (u > 0) uses the full u² weight, so the tip is rounded at u = 1. On
        // the left the weight is 0.35, so the body reaches about 1.7 times as far and trails off
        // past the cell edge.
        const float body = 1 - (u * u * (u > 0 ? 1.0f : 0.35f) + v * v);
        const float n = Fbm(x / 5.0f + index, y / 5.0f, seed, 3);
        const float heat = body + (n - 0.5f) * 0.6f;
        if (heat <= 0.05f) continue;
        c.at(x, y) = FireRamp(std::min(1.0f, heat * 1.4f + 0.2f), false);
        c.at(x, y).a = 1;
      }
    // A "ghost" flame dims every pixel of the finished cell to 55%.
    if (e.Get("ghost") == "1")
      for (Rgba& p : c.px) p = Scale(p, 0.55f);
  } else if (style == "missile") {
    // Length scales with size relative to the 0.7 default, so the default gives 0.42 of the width.
    const float L = c.w * 0.42f * size / 0.7f, T = c.h * 0.16f;
    ShadedPolygon(c, {{cx - L, cy - T}, {cx + L * 0.6f, cy - T}, {cx + L, cy}, {cx + L * 0.6f, cy + T}, {cx - L, cy + T}}, Colour(0xc8a070));
    FillPolygon(c, {{cx + L * 0.55f, cy - T}, {cx + L, cy}, {cx + L * 0.55f, cy + T}}, col);
    FillPolygon(c, {{cx - L, cy - T}, {cx - L - T, cy - T * 2.2f}, {cx - L * 0.6f, cy - T}}, Colour(0x8a4a2a));
    FillPolygon(c, {{cx - L, cy + T}, {cx - L - T, cy + T * 2.2f}, {cx - L * 0.6f, cy + T}}, Colour(0x8a4a2a));
    Outline(c, edge);
    // The exhaust alternates between 2T and 3T on even and odd cells. It is drawn after Outline,
    // so the outline pass does not see it.
    const float fl = T * (2 + (index % 2));
    FillPolygon(c, {{cx - L, cy - T * 0.6f}, {cx - L - fl, cy}, {cx - L, cy + T * 0.6f}}, Colour(0xffe080));
  } else if (style == "bigorb") {
    // Large shots: a glowing sphere ringed in dark, pulsing.
    FillCircle(c, cx, cy, R * pulse, edge);
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++) {
        // The gradient stops 2 px inside the dark disc, leaving a 2 px rim.
        const float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy)) / (R * pulse - 2);
        if (d > 1) continue;
        c.at(x, y) = d < 0.45f ? Mix(kWhite, Lighten(col, 0.6f), d / 0.45f) : Mix(Lighten(col, 0.6f), col, (d - 0.45f) / 0.55f);
        c.at(x, y).a = 1;
      }
  } else if (style == "ion") {
    // An energy ball drawn additively: it fades to black at the rim; each
    // row of the sheet is a step brighter, the columns flicker.
    const int cols = std::max(1, e.cols);
    // Brightness comes from the row: for example, with 4 columns and 3 rows, index 5 is row 1,
    // giving level 2/3.
    const float level = static_cast<float>(index / cols + 1) / static_cast<float>(std::max(1, e.rows));
    // The column sets the radius flicker: columns 0 to 3 give 0.85R, R, 0.85R, 0.7R, and the
    // pattern repeats.
    const float r = R * (0.85f + 0.15f * std::sin((index % cols) * kPi / 2));
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++) {
        const float d = std::sqrt((x + 0.5f - cx) * (x + 0.5f - cx) + (y + 0.5f - cy) * (y + 0.5f - cy)) / r;
        if (d >= 1) continue;
        // pow(1 - d, 0.8) reaches zero at the rim, so the ball has no hard edge.
        c.at(x, y) = Scale(Mix(kWhite, col, std::min(1.0f, d * 2)), level * std::pow(1 - d, 0.8f));
        c.at(x, y).a = 1;
      }
  } else if (style == "particle") {  // laser charge-in specks and portal motes
    // The speck shrinks by 12% of R per cell over a six-cell cycle, down to 0.4R at index 5.
    FillCircle(c, cx, cy, R * (1 - 0.12f * (index % 6)), col);
    FillCircle(c, cx, cy, std::max(1.0f, R * 0.45f), kWhite);
  }
}

// ---- lasers ----

void LaserCell(Image& c, int index, const ImageEntry& e) {
  const std::string part = e.Get("part", "beam");
  const Rgba col = Colour(e.GetColour("colour", 0xff3c8c));
  const float cx = c.w / 2.0f, cy = c.h / 2.0f;
  if (part == "warning") {
    // The aiming line before a laser fires: thin, blinking.
    const Rgba k = index % 2 ? Scale(col, 0.6f) : Lighten(col, 0.5f);
    // Dashes are 5 px long every 8 px and 3 px tall. Odd cells are dimmed and even cells
    // lightened, which makes the line blink.
    for (int x = 0; x < c.w; x += 8) FillRect(c, x, cy - 1.5f, x + 5, cy + 1.5f, k);
    return;
  }
  if (part == "beam") {
    // Stretched along x by the game: bright core, coloured sides.
    for (int y = 0; y < c.h; y++) {
      const float d = std::fabs(y + 0.5f - cy) / (c.h / 2.0f);
      const Rgba k = d < 0.3f ? kWhite : Mix(Lighten(col, 0.5f), col, (d - 0.3f) / 0.7f);
      // Bands 8 px wide alternate with 15% darker ones. Each cell shifts them 4 px, so the stripes
      // scroll and the pattern repeats every four cells.
      for (int x = 0; x < c.w; x++) c.at(x, y) = Scale(k, 1 - 0.15f * (((x + index * 4) / 8) % 2));
    }
    return;
  }
  if (part == "muzzle" || part == "charge") {
    // A ball of energy at the emitter, growing over the frames.
    const float t = Phase(index, e.cells);
    // A muzzle grows from 0.3 to 0.9 of the half size as the phase advances; a charge shrinks from
    // 0.9 to 0.3, collapsing inward.
    const float r = std::min(c.w, c.h) / 2.0f * (part == "charge" ? (0.9f - 0.6f * t) : (0.3f + 0.6f * t));
    Glow(c, cx, cy, r * 1.3f, col, 1.2f);
    FillCircle(c, cx, cy, r * 0.6f, Lighten(col, 0.6f));
    FillCircle(c, cx, cy, r * 0.35f, kWhite);
    if (part == "charge") Ring(c, cx, cy, r, 2, Lighten(col, 0.4f));
    // Hardens the soft glow: pixels with alpha of 0.2 or more become opaque and the rest clear.
    Solidify(c, 0.2f);
    return;
  }
  if (part == "hit") {
    // Where the beam meets something: a splash spreading left and right.
    const float t = Phase(index, e.cells);
    for (int k = 0; k < 10; k++) {
      // Ten lines fan out about straight up, covering ±1.35 rad, and turn by the phase. Each is
      // drawn again mirrored through the centre, and x is stretched by 1.6.
      const float a = -kPi / 2 + (k - 4.5f) * 0.3f + t;
      // (k * 7) % 3 runs 0, 1, 2 for k = 0, 1, 2, cycling the lengths through 0.3, 0.45 and 0.6 of
      // the height.
      const float len = c.h * (0.3f + 0.15f * ((k * 7) % 3));
      Line(c, cx, cy, cx + len * 1.6f * std::cos(a), cy + len * std::sin(a), 3, k % 2 ? col : Lighten(col, 0.6f));
      Line(c, cx, cy, cx - len * 1.6f * std::cos(a), cy - len * std::sin(a), 3, k % 2 ? col : Lighten(col, 0.6f));
    }
    FillCircle(c, cx, cy, c.h * 0.22f, kWhite);
    return;
  }
}

// ---- fire (stage 3 curtains and balls) ----

void FireCell(Image& c, int index, const ImageEntry& e) {
  // Each cell gets its own seed, so every frame draws a different noise pattern.
  const uint32_t seed = HashString(e.path) + index * 13u;
  const std::string shape = e.Get("shape", "column");
  const float cx = c.w / 2.0f, cy = c.h / 2.0f;
  for (int y = 0; y < c.h; y++)
    for (int x = 0; x < c.w; x++) {
      float body;
      if (shape == "ball") {
        const float dx = (x + 0.5f - cx) / (c.w * 0.42f), dy = (y + 0.5f - cy) / (c.h * 0.42f);
        body = 1 - std::sqrt(dx * dx + dy * dy);
      } else {
        const float dx = std::fabs(x + 0.5f - cx) / (c.w * 0.45f);
        // A column depends only on x, so it fills the whole height; a ball is a disc at 0.42 of
        // the size.
        body = 1 - dx * dx;
      }
      const float n = Fbm(x / 12.0f, y / 12.0f - index * 1.5f, seed, 4);
      // Noise can push heat past 1, so it is clamped before the ramp lookup.
      const float heat = body * 1.2f + (n - 0.5f) * 0.9f;
      if (heat <= 0.1f) continue;
      c.at(x, y) = FireRamp(std::min(1.0f, heat), false);
      c.at(x, y).a = 1;
    }
}

}  // namespace

// The table is ended by a null pair, so a scan over it can stop there.
const CellRecipe kEffectCellRecipes[] = {
    {"explosion", ExplosionCell}, {"bullet", BulletCell}, {"laser", LaserCell}, {"fire", FireCell}, {nullptr, nullptr},
};
