/*
 * Implements the float RGBA drawing kit that texture and sprite recipes paint with: colour
 * helpers, shape fillers, shaded shapes, image transforms and seeded hash noise. Every shape walks
 * the pixels in its clamped bounding box, tests each pixel centre (x + 0.5, y + 0.5) against the
 * shape, and hands hits to Blend. Blend composites with Over and drops off-image or fully
 * transparent writes, so shapes may overhang the image. Outline and Copy are the exceptions: they
 * assign pixels directly instead of compositing. Noise comes from Hash32 of integer lattice
 * points, smoothed by Noise2 and layered by Fbm, so equal seeds always give equal textures.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace {
// Keeps Scale and Add inside the 0..1 channel range.
float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
}  // namespace

Rgba Colour(int rgb, float a) {
  // Unpacks three bytes into 0..1 channels, so 0xFF8000 gives roughly (1, 0.502, 0).
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

Rgba Mix(Rgba x, Rgba y, float t) {
  // Linear and unclamped: t = 0 returns x and t = 1 returns y, with alpha interpolated like the
  // colour channels.
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Rgba Scale(Rgba c, float k) { return {Clamp01(c.r * k), Clamp01(c.g * k), Clamp01(c.b * k), c.a}; }

// Moves each channel the fraction k of the way to white, so 0.2 with k = 0.5 becomes 0.6.
Rgba Lighten(Rgba c, float k) { return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a}; }

Rgba Over(Rgba top, Rgba under) {
  // Source-over on straight (non-premultiplied) colours: the result alpha is top.a plus what shows
  // through, and each channel is the alpha-weighted average. With top.a = 0.5 over an opaque
  // pixel, a = 1 and each channel is half top, half under.
  const float a = top.a + under.a * (1 - top.a);
  // Two fully transparent inputs would divide by zero, so they yield transparent black.
  if (a <= 0) return {0, 0, 0, 0};
  auto ch = [&](float t, float u) { return (t * top.a + u * under.a * (1 - top.a)) / a; };
  return {ch(top.r, under.r), ch(top.g, under.g), ch(top.b, under.b), a};
}

Rgba Add(Rgba x, Rgba y) {
  // Only y's colour is weighted by its alpha, and the result keeps the larger alpha.
  return {Clamp01(x.r + y.r * y.a), Clamp01(x.g + y.g * y.a), Clamp01(x.b + y.b * y.a), std::max(x.a, y.a)};
}

void Blend(Image& im, int x, int y, Rgba c) {
  // Every primitive relies on this for clipping; skipping alpha 0 also leaves the pixel
  // bit-for-bit untouched.
  if (!im.inside(x, y) || c.a <= 0) return;
  Rgba& p = im.at(x, y);
  p = Over(c, p);
}

void FillAll(Image& im, Rgba c) { std::fill(im.px.begin(), im.px.end(), c); }

void FillRect(Image& im, float x0, float y0, float x1, float y1, Rgba c) {
  // ceil(v - 0.5) picks the first pixel whose centre is at or after v, so the covered span is
  // half-open: x0 = 1.2 and x1 = 3.5 fill columns 1 and 2, because column 3's centre 3.5 is
  // excluded.
  const int ix0 = std::max(0, static_cast<int>(std::ceil(x0 - 0.5f)));
  const int iy0 = std::max(0, static_cast<int>(std::ceil(y0 - 0.5f)));
  const int ix1 = std::min(im.w, static_cast<int>(std::ceil(x1 - 0.5f)));
  const int iy1 = std::min(im.h, static_cast<int>(std::ceil(y1 - 0.5f)));
  for (int y = iy0; y < iy1; y++)
    for (int x = ix0; x < ix1; x++) Blend(im, x, y, c);
}

void FillEllipse(Image& im, float cx, float cy, float rx, float ry, Rgba c) {
  if (rx <= 0 || ry <= 0) return;
  // A hair inside the true edge: small discs lose the one-pixel nubs at
  // their four compass points.
  if (rx > 1.5f) rx -= 0.2f;
  if (ry > 1.5f) ry -= 0.2f;
  // The box is padded by a pixel on each side and clamped to the image; the per-pixel test decides
  // coverage.
  const int x0 = std::max(0, static_cast<int>(cx - rx - 1)), x1 = std::min(im.w - 1, static_cast<int>(cx + rx + 1));
  const int y0 = std::max(0, static_cast<int>(cy - ry - 1)), y1 = std::min(im.h - 1, static_cast<int>(cy + ry + 1));
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      // Normalising by the radii turns the ellipse test into a unit-circle test.
      const float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
      if (dx * dx + dy * dy <= 1.0f) Blend(im, x, y, c);
    }
}

void FillCircle(Image& im, float cx, float cy, float r, Rgba c) { FillEllipse(im, cx, cy, r, r, c); }

void Ring(Image& im, float cx, float cy, float r, float width, Rgba c) {
  // The band is centred on r; the inner radius stops at zero, so a width above 2r fills a disc.
  const float ro = r + width / 2, ri = std::max(0.0f, r - width / 2);
  const int x0 = std::max(0, static_cast<int>(cx - ro - 1)), x1 = std::min(im.w - 1, static_cast<int>(cx + ro + 1));
  const int y0 = std::max(0, static_cast<int>(cy - ro - 1)), y1 = std::min(im.h - 1, static_cast<int>(cy + ro + 1));
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d <= ro && d >= ri) Blend(im, x, y, c);
    }
}

namespace {
bool InsidePolygon(const std::vector<Pt>& p, float x, float y) {
  bool in = false;
  // Even-odd crossing test along a horizontal ray to the right: j trails i so every edge,
  // including the closing one, is checked once. An edge counts only if it straddles y, which also
  // keeps horizontal edges from dividing by zero.
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
    if ((p[i].y > y) != (p[j].y > y)) {
      const float xi = p[j].x + (y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y);
      if (x < xi) in = !in;
    }
  }
  return in;
}

void PolygonBounds(const std::vector<Pt>& p, const Image& im, int& x0, int& y0, int& x1, int& y1) {
  // Sentinels are replaced by the first point; an off-image polygon leaves x0 > x1 or y0 > y1, so
  // callers loop zero times.
  float fx0 = 1e9f, fy0 = 1e9f, fx1 = -1e9f, fy1 = -1e9f;
  for (const Pt& q : p) {
    fx0 = std::min(fx0, q.x), fy0 = std::min(fy0, q.y);
    fx1 = std::max(fx1, q.x), fy1 = std::max(fy1, q.y);
  }
  x0 = std::max(0, static_cast<int>(std::floor(fx0)));
  y0 = std::max(0, static_cast<int>(std::floor(fy0)));
  x1 = std::min(im.w - 1, static_cast<int>(std::ceil(fx1)));
  y1 = std::min(im.h - 1, static_cast<int>(std::ceil(fy1)));
}
}  // namespace

void FillPolygon(Image& im, const std::vector<Pt>& pts, Rgba c) {
  if (pts.size() < 3) return;
  int x0, y0, x1, y1;
  PolygonBounds(pts, im, x0, y0, x1, y1);
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++)
      if (InsidePolygon(pts, x + 0.5f, y + 0.5f)) Blend(im, x, y, c);
}

void ShadedPolygon(Image& im, const std::vector<Pt>& pts, Rgba base) {
  if (pts.size() < 3) return;
  int x0, y0, x1, y1;
  PolygonBounds(pts, im, x0, y0, x1, y1);
  // At least 1 so a one-row polygon gives t = 0 instead of dividing by zero.
  const float span = std::max(1, y1 - y0);
  for (int y = y0; y <= y1; y++) {
    const float t = (y - y0) / span;
    // The top 35% of rows runs from base lightened 45% down to base, the rest from base to base at
    // 55% brightness; the row at t = 0.35 is exactly base.
    const Rgba c = t < 0.35f ? Mix(Lighten(base, 0.45f), base, t / 0.35f) : Mix(base, Scale(base, 0.55f), (t - 0.35f) / 0.65f);
    for (int x = x0; x <= x1; x++)
      if (InsidePolygon(pts, x + 0.5f, y + 0.5f)) Blend(im, x, y, c);
  }
}

void ShadedCircle(Image& im, float cx, float cy, float r, Rgba base) {
  const int x0 = std::max(0, static_cast<int>(cx - r - 1)), x1 = std::min(im.w - 1, static_cast<int>(cx + r + 1));
  const int y0 = std::max(0, static_cast<int>(cy - r - 1)), y1 = std::min(im.h - 1, static_cast<int>(cy + r + 1));
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      const float dx = (x + 0.5f - cx) / r, dy = (y + 0.5f - cy) / r;
      const float d2 = dx * dx + dy * dy;
      if (d2 > 1.0f) continue;
      // Height of the unit-sphere surface above the pixel, giving a normal (dx, dy, nz) dotted
      // with a fixed light vector.
      const float nz = std::sqrt(1 - d2);
      float light = (-dx * 0.5f - dy * 0.6f + nz * 0.62f);
      // Maps lighting so unlit sides keep 0.35 brightness; Scale clamps any channel pushed past 1.
      light = 0.35f + 0.75f * std::max(0.0f, light);
      Rgba c = Scale(base, light);
      // Highlight appears only where light exceeds 0.85: at light 1.0 it is (0.15 * 4)^2 = 0.36,
      // capped at 0.8.
      const float spec = std::pow(std::max(0.0f, light - 0.85f) * 4.0f, 2.0f);
      c = Lighten(c, std::min(0.8f, spec));
      // Restores the caller's alpha, since Lighten on a pixel would otherwise carry alpha through
      // the shading unchanged only by accident of order.
      c.a = base.a;
      Blend(im, x, y, c);
    }
}

void Glow(Image& im, float cx, float cy, float r, Rgba c, float power) {
  const int x0 = std::max(0, static_cast<int>(cx - r - 1)), x1 = std::min(im.w - 1, static_cast<int>(cx + r + 1));
  const int y0 = std::max(0, static_cast<int>(cy - r - 1)), y1 = std::min(im.h - 1, static_cast<int>(cy + r + 1));
  for (int y = y0; y <= y1; y++)
    for (int x = x0; x <= x1; x++) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy) / r;
      if (d >= 1) continue;
      Rgba k = c;
      // Alpha falls as (1 - d)^power; at half radius with power 1.5 it is about 0.35 of c.a.
      k.a = c.a * std::pow(1 - d, power);
      Blend(im, x, y, k);
    }
}

void Line(Image& im, float x0, float y0, float x1, float y1, float width, Rgba c) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len = std::sqrt(dx * dx + dy * dy);
  // A zero-length segment has no direction, so it becomes a round dot of the line's width.
  if (len < 1e-4f) {
    FillCircle(im, x0, y0, width / 2, c);
    return;
  }
  // Perpendicular of half the width; the four corners form the stroked quad.
  const float nx = -dy / len * width / 2, ny = dx / len * width / 2;
  FillPolygon(im, {{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c);
}

void Outline(Image& im, Rgba c) {
  // A snapshot taken before writing, so outline pixels just drawn never count as solid and the
  // outline stays one pixel thick.
  std::vector<uint8_t> solid(im.px.size());
  for (size_t i = 0; i < im.px.size(); i++) solid[i] = im.px[i].a >= 0.5f;
  for (int y = 0; y < im.h; y++)
    for (int x = 0; x < im.w; x++) {
      if (solid[static_cast<size_t>(y) * im.w + x]) continue;
      bool edge = false;
      for (int k = 0; k < 4 && !edge; k++) {
        // k walks right, left, down, up: four neighbours, no diagonals.
        const int nx = x + (k == 0) - (k == 1), ny = y + (k == 2) - (k == 3);
        if (im.inside(nx, ny) && solid[static_cast<size_t>(ny) * im.w + nx]) edge = true;
      }
      // Assigned, not blended, so the outline colour's own alpha is stored as is.
      if (edge) im.at(x, y) = c;
    }
}

void Blit(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; j++)
    for (int i = 0; i < src.w; i++) Blend(dst, x + i, y + j, src.at(i, j));
}

void Copy(Image& dst, const Image& src, int x, int y) {
  for (int j = 0; j < src.h; j++)
    for (int i = 0; i < src.w; i++)
      if (dst.inside(x + i, y + j)) dst.at(x + i, y + j) = src.at(i, j);
}

Image Resized(const Image& src, int w, int h) {
  Image out(w, h);
  const float sx = static_cast<float>(src.w) / w, sy = static_cast<float>(src.h) / h;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      // Nearest neighbour only when neither axis shrinks; any shrinking axis switches to the box
      // average.
      if (sx <= 1 && sy <= 1) {
        out.at(x, y) = src.at(std::min(src.w - 1, static_cast<int>(x * sx)), std::min(src.h - 1, static_cast<int>(y * sy)));
        continue;
      }
      // Each output pixel covers at least one source pixel; shrinking 4 wide to 2 gives sx = 2, so
      // output x = 0 averages columns 0 and 1.
      const int ax = static_cast<int>(x * sx), bx = std::max(ax + 1, static_cast<int>((x + 1) * sx));
      const int ay = static_cast<int>(y * sy), by = std::max(ay + 1, static_cast<int>((y + 1) * sy));
      float r = 0, g = 0, b = 0, a = 0, n = 0;
      for (int v = ay; v < by && v < src.h; v++)
        for (int u = ax; u < bx && u < src.w; u++) {
          const Rgba& p = src.at(u, v);
          r += p.r * p.a, g += p.g * p.a, b += p.b * p.a, a += p.a, n += 1;
        }
      // Colours are alpha-weighted so transparent pixels do not darken edges, while alpha is the
      // plain mean over the box; an all-transparent box stays empty.
      out.at(x, y) = a > 0 ? Rgba{r / a, g / a, b / a, a / n} : Rgba{};
    }
  return out;
}

Image Rotated(const Image& src, float radians) {
  Image out(src.w, src.h);
  const float c = std::cos(radians), s = std::sin(radians);
  const float cx = src.w / 2.0f, cy = src.h / 2.0f;
  for (int y = 0; y < src.h; y++)
    for (int x = 0; x < src.w; x++) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // Inverse mapping: each output pixel fetches the source pixel that rotates onto it, so there
      // are no holes; corners that map outside stay transparent.
      const int u = static_cast<int>(std::floor(cx + dx * c + dy * s));
      const int v = static_cast<int>(std::floor(cy - dx * s + dy * c));
      if (src.inside(u, v)) out.at(x, y) = src.at(u, v);
    }
  return out;
}

Image FlippedX(const Image& src) {
  Image out(src.w, src.h);
  for (int y = 0; y < src.h; y++)
    for (int x = 0; x < src.w; x++) out.at(x, y) = src.at(src.w - 1 - x, y);
  return out;
}

std::vector<Pt> Xform(const std::vector<Pt>& pts, float cx, float cy, float sx, float sy, float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  std::vector<Pt> out;
  out.reserve(pts.size());
  for (const Pt& p : pts) {
    // Scale first, then rotate, then translate to the centre.
    const float x = p.x * sx, y = p.y * sy;
    out.push_back({cx + x * c - y * s, cy + x * s + y * c});
  }
  return out;
}

uint32_t Hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

uint32_t HashString(const std::string& s) {
  uint32_t h = 2166136261u;
  // Folds each byte with xor then multiply, then runs the result through Hash32 for better spread.
  for (unsigned char ch : s) h = (h ^ ch) * 16777619u;
  return Hash32(h);
}

namespace {
float Lattice(int x, int y, uint32_t seed) {
  // Keeps 16 hash bits so lattice values span 0..1 inclusive.
  return (Hash32(static_cast<uint32_t>(x) * 73856093u ^ static_cast<uint32_t>(y) * 19349663u ^ seed) & 0xffff) / 65535.0f;
}
}  // namespace

float Noise2(float x, float y, uint32_t seed) {
  const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
  float fx = x - ix, fy = y - iy;
  // Smoothstep fade removes visible creases at lattice cell borders.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float a = Lattice(ix, iy, seed), b = Lattice(ix + 1, iy, seed);
  const float c = Lattice(ix, iy + 1, seed), d = Lattice(ix + 1, iy + 1, seed);
  // Bilinear blend of the four corners written in expanded form; the result stays within the
  // corners' 0..1 range.
  return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

float Fbm(float x, float y, uint32_t seed, int octaves) {
  float sum = 0, amp = 0.5f, norm = 0;
  for (int i = 0; i < octaves; i++) {
    // Each octave gets its own seed offset, half the amplitude and roughly double the frequency;
    // the 2.03 factor keeps the layered lattices from lining up.
    sum += amp * Noise2(x, y, seed + static_cast<uint32_t>(i) * 101u);
    norm += amp;
    x *= 2.03f, y *= 2.03f, amp *= 0.5f;
  }
  // Dividing by the summed amplitudes keeps the result in 0..1 whatever the octave count.
  return sum / norm;
}
