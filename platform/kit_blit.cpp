// The kit's own blitter for the draws a frame is made of: images at their
// own size, rotated or not, opaque, alpha-blended or additive, with alpha
// and colour modulation. It gives the pixels SDL's software renderer gives
// (the same clipping, rotation and per-pixel arithmetic, down to the
// rounding of each blend), without the renderer's command queue, surface
// allocations and blit-map rebuilds for every sprite. The tests draw the
// same things both ways and compare every pixel.
#include <cmath>
#include <cstring>
#include <numbers>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/kit_internal.h"

namespace {

struct Channels {
  uint32_t a, r, g, b;
};

Channels Split(uint32_t p) { return {p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}; }
uint32_t Join(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

// Alpha blending without modulation: 8-bit weights with a shift, opaque
// pixels copied and clear ones skipped.
inline void BlendShifted(uint32_t s, uint32_t& d) {
  const uint32_t a = s >> 24;
  if (a == 0) return;
  if (a == 0xFF) {
    d = s;
    return;
  }
  const uint32_t na = 255 - a;
  const Channels c = Split(s);
  const Channels o = Split(d);
  d = Join(((a * 255) >> 8) + ((o.a * na) >> 8), ((c.r * a) >> 8) + ((o.r * na) >> 8),
           ((c.g * a) >> 8) + ((o.g * na) >> 8), ((c.b * a) >> 8) + ((o.b * na) >> 8));
}

// Blending or adding with modulation, divided by 255 at each step.
template <bool kAdd, bool kColour, bool kAlpha>
inline void BlendDivided(uint32_t s, uint32_t& d, const KitBlitMode& m) {
  Channels c = Split(s);
  if (kColour) {
    c.r = c.r * m.r / 255;
    c.g = c.g * m.g / 255;
    c.b = c.b * m.b / 255;
  }
  if (kAlpha) c.a = c.a * m.alpha / 255;
  if (c.a < 255) {
    c.r = c.r * c.a / 255;
    c.g = c.g * c.a / 255;
    c.b = c.b * c.a / 255;
  }
  const Channels o = Split(d);
  if (kAdd) {
    const uint32_t r = c.r + o.r;
    const uint32_t g = c.g + o.g;
    const uint32_t b = c.b + o.b;
    d = Join(o.a, r > 255 ? 255 : r, g > 255 ? 255 : g, b > 255 ? 255 : b);
  } else {
    const uint32_t na = 255 - c.a;
    d = Join(c.a + na * o.a / 255, c.r + na * o.r / 255, c.g + na * o.g / 255, c.b + na * o.b / 255);
  }
}

template <typename Pixel>
void ForEachPixel(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h, Pixel pixel) {
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
    uint32_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
    for (int x = 0; x < w; ++x) pixel(s[x], d[x]);
  }
}

// What a draw does with a run of opaque pixels: without modulation the
// plain alpha blend copies it whole, and the additive blend comes down to
// adding each colour byte, saturating (no alpha to scale by).
enum class OpaqueRun { Blend, Copy, Add };

OpaqueRun OpaqueRunOf(const KitBlitMode& m) {
  if ((m.alpha & m.r & m.g & m.b) != 0xFF) return OpaqueRun::Blend;
  if (m.blend == KitBlendAlpha) return OpaqueRun::Copy;
  return m.blend == KitBlendAdd ? OpaqueRun::Add : OpaqueRun::Blend;
}

// Draws n opaque pixels as how says, or one by one.
template <typename Pixel>
inline void DrawOpaqueRun(OpaqueRun how, const uint32_t* s, uint32_t* d, int n, Pixel& pixel) {
  if (how == OpaqueRun::Copy) {
    std::memcpy(d, s, static_cast<size_t>(n) * sizeof(uint32_t));
  } else if (how == OpaqueRun::Add) {
    KitAddSaturated(d, s, n);
  } else {
    for (int x = 0; x < n; ++x) pixel(s[x], d[x]);
  }
}

// Rows of an image without runs found at load: runs of opaque pixels are
// found on the way and drawn whole, runs of clear ones skipped (most of a
// sprite, all of a background chip).
template <typename Pixel>
void BlendRowsFound(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h, OpaqueRun how,
                    Pixel pixel) {
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
    uint32_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
    int x = 0;
    while (x < w) {
      const uint32_t a = s[x] >> 24;
      int end = x + 1;
      if (a == 0xFF) {
        while (end < w && (s[end] >> 24) == 0xFF) ++end;
        DrawOpaqueRun(how, s + x, d + x, end - x, pixel);
      } else if (a == 0) {
        while (end < w && (s[end] >> 24) == 0) ++end;
      } else {
        pixel(s[x], d[x]);
      }
      x = end;
    }
  }
}

// A blend along the image's runs: clear runs skipped (a clear pixel leaves
// the target as it is in every mode), opaque runs copied whole when the
// blend allows (see OpaqueRun), the other pixels blended one by one. firstRow and
// firstColumn place the blitted block in the image's rectangle.
template <typename Pixel>
void BlendRuns(const KitRuns& runs, int firstRow, int firstColumn, const uint32_t* src, int srcPitch, uint32_t* dst,
               int dstPitch, int w, int h, OpaqueRun how, Pixel pixel) {
  const int lastColumn = firstColumn + w;
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch - firstColumn;
    uint32_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch - firstColumn;
    const KitRun* run = runs.runs + runs.rowFirst[firstRow + y];
    const KitRun* end = runs.runs + runs.rowFirst[firstRow + y + 1];
    for (; run != end && run->start < lastColumn; ++run) {
      const int from = run->start > firstColumn ? run->start : firstColumn;
      const int to = run->start + run->length < lastColumn ? run->start + run->length : lastColumn;
      if (from >= to || run->kind == KitRunClear) continue;
      if (run->kind == KitRunOpaque) {
        DrawOpaqueRun(how, s + from, d + from, to - from, pixel);
      } else {
        for (int x = from; x < to; ++x) pixel(s[x], d[x]);
      }
    }
  }
}

// Calls body with the per-pixel blend of the mode. A clear source pixel
// leaves the target as it is in every blending mode, so it is skipped.
// dividedAlways: SDL's scaling blitters blend by dividing even without
// modulation.
template <typename Body>
void WithBlend(const KitBlitMode& m, Body body, bool dividedAlways = false) {
  const bool colour = (m.r & m.g & m.b) != 0xFF;
  const bool alpha = m.alpha != 0xFF;
  auto divided = [&body, &m, colour, alpha](auto add) {
    constexpr bool kAdd = decltype(add)::value;
    auto skipClear = [](auto blend) {
      return [blend](uint32_t s, uint32_t& d) {
        if ((s >> 24) != 0) blend(s, d);
      };
    };
    if (colour && alpha) {
      body(skipClear([&m](uint32_t s, uint32_t& d) { BlendDivided<kAdd, true, true>(s, d, m); }));
    } else if (colour) {
      body(skipClear([&m](uint32_t s, uint32_t& d) { BlendDivided<kAdd, true, false>(s, d, m); }));
    } else if (alpha) {
      body(skipClear([&m](uint32_t s, uint32_t& d) { BlendDivided<kAdd, false, true>(s, d, m); }));
    } else {
      body(skipClear([&m](uint32_t s, uint32_t& d) { BlendDivided<kAdd, false, false>(s, d, m); }));
    }
  };
  switch (m.blend) {
    case KitBlendNone:
      body([](uint32_t s, uint32_t& d) { d = s; });
      break;
    case KitBlendAlpha:
      if (colour || alpha || dividedAlways) {
        divided(std::false_type());
      } else {
        body([](uint32_t s, uint32_t& d) { BlendShifted(s, d); });
      }
      break;
    case KitBlendAdd:
      divided(std::true_type());
      break;
  }
}

// ---- rotation ----

// The bounding box of the rotated image about its centre, in whole pixels,
// and the turn's sine and cosine in the sense the scan below uses.
void RotatedBox(int width, int height, double degrees, float centerX, float centerY, SDL_Rect& box,
                double& cosine, double& sine) {
  const double radians = degrees * (std::numbers::pi / 180.0);
  const double sinAngle = std::sin(radians);
  const double cosAngle = std::cos(radians);
  double xs[4];
  double ys[4];
  const double corners[4][2] = {{0.5, 0.5}, {width - 0.5, 0.5}, {0.5, height - 0.5}, {width - 0.5, height - 0.5}};
  for (int i = 0; i < 4; ++i) {
    const double sx = corners[i][0] - centerX;
    const double sy = corners[i][1] - centerY;
    xs[i] = cosAngle * sx - sinAngle * sy + centerX;
    ys[i] = sinAngle * sx + cosAngle * sy + centerY;
  }
  auto lowest = [](const double* v) {
    const double a = v[0] < v[1] ? v[0] : v[1];
    const double b = v[2] < v[3] ? v[2] : v[3];
    return a < b ? a : b;
  };
  auto highest = [](const double* v) {
    const double a = v[0] > v[1] ? v[0] : v[1];
    const double b = v[2] > v[3] ? v[2] : v[3];
    return a > b ? a : b;
  };
  const int minX = static_cast<int>(std::floor(lowest(xs)));
  const int maxX = static_cast<int>(std::ceil(highest(xs)));
  const int minY = static_cast<int>(std::floor(lowest(ys)));
  const int maxY = static_cast<int>(std::ceil(highest(ys)));
  box = {minX, minY, maxX - minX, maxY - minY};
  // Clockwise on the screen: the scan runs the other way.
  sine = -sinAngle;
  cosine = cosAngle;
  const int quarter = static_cast<int>(degrees / 90);
  if (quarter == degrees / 90) {
    const int q = ((quarter % 4) + 4) % 4;
    if (q & 1) {
      box.w = height;
      box.h = width;
      cosine = 0;
      sine = q == 1 ? -1 : 1;
    } else {
      box.w = width;
      box.h = height;
      cosine = q == 0 ? 1 : -1;
      sine = 0;
    }
  }
}

uint32_t Lerp(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int p00 = static_cast<int>((c00 >> shift) & 0xFF);
    const int p01 = static_cast<int>((c01 >> shift) & 0xFF);
    const int p10 = static_cast<int>((c10 >> shift) & 0xFF);
    const int p11 = static_cast<int>((c11 >> shift) & 0xFF);
    const int t1 = ((((p01 - p00) * ex) >> 16) + p00) & 0xFF;
    const int t2 = ((((p11 - p10) * ex) >> 16) + p10) & 0xFF;
    const uint32_t v = static_cast<uint32_t>((((t2 - t1) * ey) >> 16) + t1) & 0xFF;
    out |= v << shift;
  }
  return out;
}

// Where the turned image lands and which of its box's pixels the clip keeps.
struct Placement {
  const uint32_t* src;
  int pitch, w, h;     // the image
  SDL_Rect box;        // the turned image's box, relative to the placed part
  int left, top;       // the box's top-left on the target
  int firstX, endX, firstY, endY;  // box pixels inside the clip
  uint32_t* dst;
  int dstPitch;
  SDL_Rect content;  // the image's pixels that are not clear, or more
};

// Quarter turns move pixels without resampling.
template <typename Pixel>
void BlendQuarter(const Placement& p, int quarter, Pixel pixel) {
  for (int y = p.firstY; y < p.endY; ++y) {
    uint32_t* row = p.dst + static_cast<ptrdiff_t>(p.top + y) * p.dstPitch + p.left;
    for (int x = p.firstX; x < p.endX; ++x) {
      int sx = x;
      int sy = y;
      if (quarter == 1) {
        sx = y;
        sy = p.h - 1 - x;
      } else if (quarter == 2) {
        sx = p.w - 1 - x;
        sy = p.h - 1 - y;
      } else if (quarter == 3) {
        sx = p.w - 1 - y;
        sy = x;
      }
      pixel(p.src[static_cast<ptrdiff_t>(sy) * p.pitch + sx], row[x]);
    }
  }
}

// The steps i in [0, count) at which a + step * i lies in [low, high):
// one run [first, end), empty when there is none.
struct Span {
  int first, end;
};

int64_t FloorDiv(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

Span SpanInside(int64_t a, int64_t step, int64_t low, int64_t high, int count) {
  int64_t first = 0;
  int64_t last = count - 1;
  if (step > 0) {
    first = -FloorDiv(a - low, step);
    last = FloorDiv(high - 1 - a, step);
  } else if (step < 0) {
    first = -FloorDiv(high - 1 - a, -step);
    last = FloorDiv(a - low, -step);
  } else if (a < low || a >= high) {
    return {0, 0};
  }
  if (first < 0) first = 0;
  if (last > count - 1) last = count - 1;
  if (first > last) return {0, 0};
  return {static_cast<int>(first), static_cast<int>(last + 1)};
}

// Scans the box back into the image in 16.16 fixed point, nearest or
// bilinear, blending each sample straight onto the target; what falls
// outside the image is clear and leaves the target alone, and so does a
// sample of clear pixels only, so each row walks only the columns whose
// samples read the image's content. addSamples: the blend is the
// unmodulated add, which KitAddScaledByAlpha does for a row's samples.
template <typename Pixel>
void BlendScan(const Placement& p, int isin, int icos, float centerX, float centerY, bool smooth, Pixel pixel,
               bool addSamples) {
  const int cx = static_cast<int>(centerX * 65536.0);
  const int cy = static_cast<int>(centerY * 65536.0);
  const int half = 1 << 15;
  // Bilinear reads the next pixel over and the next row down as well.
  const int reach = smooth ? 1 : 0;
  auto fromColumn = [](int v) { return static_cast<int64_t>(v) << 16; };
  const int64_t lowX = fromColumn(p.content.x - reach > 0 ? p.content.x - reach : 0);
  const int64_t lowY = fromColumn(p.content.y - reach > 0 ? p.content.y - reach : 0);
  const int64_t highX = fromColumn(p.content.x + p.content.w < p.w - reach ? p.content.x + p.content.w : p.w - reach);
  const int64_t highY = fromColumn(p.content.y + p.content.h < p.h - reach ? p.content.y + p.content.h : p.h - reach);
  auto inside = [lowX, lowY, highX, highY](int sdx, int sdy) {
    return sdx >= lowX && sdy >= lowY && sdx < highX && sdy < highY;
  };
  const int count = p.endX - p.firstX;
  for (int y = p.firstY; y < p.endY; ++y) {
    const double srcX = p.box.x + 0 + 0.5 - centerX;
    const double srcY = p.box.y + y + 0.5 - centerY;
    int sdx = static_cast<int>((icos * srcX - isin * srcY) + cx - half) + icos * p.firstX;
    int sdy = static_cast<int>((isin * srcX + icos * srcY) + cy - half) + isin * p.firstX;
    uint32_t* row = p.dst + static_cast<ptrdiff_t>(p.top + y) * p.dstPitch + p.left + p.firstX;
    // The run of the row's columns whose samples lie inside, worked out
    // exactly in wide integers, then checked at both ends with the scan's
    // own int steps (which a huge box could carry past int's range).
    const Span alongX = SpanInside(sdx, icos, lowX, highX, count);
    const Span alongY = SpanInside(sdy, isin, lowY, highY, count);
    const int first = alongX.first > alongY.first ? alongX.first : alongY.first;
    const int end = alongX.end < alongY.end ? alongX.end : alongY.end;
    auto at = [&](int i, int& ax, int& ay) {
      ax = static_cast<int>(static_cast<uint32_t>(sdx) + static_cast<uint32_t>(icos) * static_cast<uint32_t>(i));
      ay = static_cast<int>(static_cast<uint32_t>(sdy) + static_cast<uint32_t>(isin) * static_cast<uint32_t>(i));
    };
    auto insideAt = [&](int i) {
      int ax = 0;
      int ay = 0;
      at(i, ax, ay);
      return inside(ax, ay);
    };
    const int64_t reachX = static_cast<int64_t>(sdx) + static_cast<int64_t>(icos) * count;
    const int64_t reachY = static_cast<int64_t>(sdy) + static_cast<int64_t>(isin) * count;
    const bool exact = reachX >= INT32_MIN && reachX <= INT32_MAX && reachY >= INT32_MIN && reachY <= INT32_MAX &&
                       (first >= end || (insideAt(first) && insideAt(end - 1) &&
                                          (first == 0 || !insideAt(first - 1)) && (end == count || !insideAt(end))));
    if (!exact) {
      // Pixel by pixel, as the plain scan goes.
      for (int i = 0; i < count; ++i) {
        int ax = 0;
        int ay = 0;
        at(i, ax, ay);
        if (!inside(ax, ay)) continue;
        const int dx = ax >> 16;
        const int dy = ay >> 16;
        const uint32_t* q = p.src + static_cast<ptrdiff_t>(dy) * p.pitch + dx;
        pixel(smooth ? Lerp(q[0], q[1], q[p.pitch], q[p.pitch + 1], ax & 0xFFFF, ay & 0xFFFF) : q[0], row[i]);
      }
      continue;
    }
    if (first >= end) continue;
    at(first, sdx, sdy);
    auto sample = [&]() {
      const uint32_t* q = p.src + static_cast<ptrdiff_t>(sdy >> 16) * p.pitch + (sdx >> 16);
      const uint32_t s = smooth ? Lerp(q[0], q[1], q[p.pitch], q[p.pitch + 1], sdx & 0xFFFF, sdy & 0xFFFF) : q[0];
      sdx += icos;
      sdy += isin;
      return s;
    };
    if (addSamples) {
      // The unmodulated add, a block of samples at a time.
      uint32_t samples[256];
      for (int i = first; i < end; i += 256) {
        const int n = end - i < 256 ? end - i : 256;
        for (int k = 0; k < n; ++k) samples[k] = sample();
        KitAddScaledByAlpha(row + i, samples, n);
      }
      continue;
    }
    for (int i = first; i < end; ++i) pixel(sample(), row[i]);
  }
}

// One axis of a blit cut to the clip: the start moves in, the length shrinks.
void ClipSpan(int clipStart, int clipLength, int& at, int& from, int& length) {
  const int before = clipStart - at;
  if (before > 0) {
    length -= before;
    at += before;
    from += before;
  }
  const int after = at + length - clipStart - clipLength;
  if (after > 0) length -= after;
}


// ---- scaling ----
//
// SDL's software stretch picks every output column (or row) on its own, so
// only the pixels that survive the clip need working out: where SDL builds
// the whole stretched picture first, this samples just the visible block.

// Where one output column or row reads the source: nearest reads first;
// bilinear mixes first and second, weight (0..128) on second.
struct StretchStep {
  int first, second, weight;
};

std::vector<StretchStep> gColumnSteps;
std::vector<StretchStep> gRowSteps;

// Whole stretched parts, for turning, so that a part drawn again at the
// same size (a beam fanned out at many angles) is stretched once. A few are
// kept, as beams of several animation cells are drawn in turn each frame;
// forgotten with the kept turned copies, as the picture's pixels may go.
struct StretchedKey {
  const uint32_t* src;
  int pitch, fromW, fromH, w, h;
  bool smooth;
  bool operator==(const StretchedKey&) const = default;
};
struct StretchedPart {
  StretchedKey key;
  std::vector<uint32_t> pixels;
  SDL_Rect content;
  uint64_t lastUse;
};
constexpr size_t kStretchedPartCount = 8;
StretchedPart gStretchedParts[kStretchedPartCount] = {};
uint64_t gStretchedUse = 0;

// Nearest: each output pixel's centre in 16.16 steps.
void NearestSteps(int from, int to, int first, int count, StretchStep* out) {
  const uint32_t step = static_cast<uint32_t>((from << 16) / to);
  uint32_t at = step / 2 + static_cast<uint32_t>(first) * step;
  for (int i = 0; i < count; ++i, at += step) {
    const int index = static_cast<int>(at >> 16);
    out[i] = {index, index, 0};
  }
}

// Bilinear, 7-bit weights: the first pixel centre rounded as the stretch
// rounds it; outputs before the first source centre repeat the first
// pixel, those past the last pair the last one.
void LinearSteps(int from, int to, int first, int count, StretchStep* out) {
  const int step = static_cast<int>((static_cast<uint32_t>(from) << 16) / static_cast<uint32_t>(to));
  const int start = static_cast<int>((static_cast<int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
  for (int i = 0; i < count; ++i) {
    const int at = start + (first + i) * step;
    const int index = at >> 16;
    if (at < 0) {
      out[i] = {0, 1, 0};
    } else if (index > from - 2) {
      out[i] = {from - 2, from - 1, 128};
    } else {
      out[i] = {index, index + 1, static_cast<int>((static_cast<uint32_t>(at) >> 9) & 127)};
    }
  }
}

// Rows pad alike, but a padded row reads one source row only.
void LinearRowSteps(int from, int to, int first, int count, StretchStep* out) {
  LinearSteps(from, to, first, count, out);
  for (int i = 0; i < count; ++i) {
    if (out[i].weight == 0 && out[i].first == 0 && out[i].second == 1) {
      out[i] = {0, 0, 0};
    } else if (out[i].weight == 128 && out[i].first == from - 2) {
      out[i] = {from - 1, from - 1, 0};
    }
  }
}

// Vertical first, then horizontal, without truncating between (SDL's SSE2 path).
inline uint32_t Bilinear(const uint32_t* row0, const uint32_t* row1, const StretchStep& column, int rowWeight) {
  const uint32_t p00 = row0[column.first];
  const uint32_t p01 = row0[column.second];
  const uint32_t p10 = row1[column.first];
  const uint32_t p11 = row1[column.second];
  const uint32_t h1 = static_cast<uint32_t>(rowWeight);
  const uint32_t h0 = 128 - h1;
  const uint32_t w1 = static_cast<uint32_t>(column.weight);
  const uint32_t w0 = 128 - w1;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t left = ((p00 >> shift) & 0xFF) * h0 + ((p10 >> shift) & 0xFF) * h1;
    const uint32_t right = ((p01 >> shift) & 0xFF) * h0 + ((p11 >> shift) & 0xFF) * h1;
    out |= ((left * w0 + right * w1) >> 14) << shift;
  }
  return out;
}

// The steps of the output block [firstX, firstX + w) x [firstY, firstY + h)
// of the part stretched to toW x toH.
void StretchStepsFor(int fromW, int fromH, int toW, int toH, int firstX, int firstY, int w, int h, bool smooth) {
  gColumnSteps.resize(static_cast<size_t>(w));
  gRowSteps.resize(static_cast<size_t>(h));
  if (smooth) {
    LinearSteps(fromW, toW, firstX, w, gColumnSteps.data());
    LinearRowSteps(fromH, toH, firstY, h, gRowSteps.data());
  } else {
    NearestSteps(fromW, toW, firstX, w, gColumnSteps.data());
    NearestSteps(fromH, toH, firstY, h, gRowSteps.data());
  }
}

// skipClear: the blend leaves the target alone under a clear pixel, so a
// bilinear mix of four clear pixels (clear itself) need not be worked out.
template <typename Pixel>
void BlendStretched(const uint32_t* src, int srcPitch, bool smooth, uint32_t* dst, int dstPitch, int w, int h,
                    Pixel pixel, bool skipClear = false) {
  for (int y = 0; y < h; ++y) {
    const StretchStep& row = gRowSteps[static_cast<size_t>(y)];
    const uint32_t* row0 = src + static_cast<ptrdiff_t>(row.first) * srcPitch;
    const uint32_t* row1 = src + static_cast<ptrdiff_t>(row.second) * srcPitch;
    uint32_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
    if (smooth) {
      for (int x = 0; x < w; ++x) {
        const StretchStep& column = gColumnSteps[static_cast<size_t>(x)];
        if (skipClear &&
            ((row0[column.first] | row0[column.second] | row1[column.first] | row1[column.second]) >> 24) == 0) {
          continue;
        }
        pixel(Bilinear(row0, row1, column, row.weight), d[x]);
      }
    } else {
      for (int x = 0; x < w; ++x) pixel(row0[gColumnSteps[static_cast<size_t>(x)].first], d[x]);
    }
  }
}

// Sizes the stretch handles: a part inside its picture, both sizes within
// the stretch's 16.16 range, and two pixels a side to mix bilinearly.
bool CanStretch(const KitPixels& picture, const SDL_Rect& part, int w, int h, bool smooth) {
  if (part.x < 0 || part.y < 0 || part.w <= 0 || part.h <= 0 || part.x + part.w > picture.width ||
      part.y + part.h > picture.height) {
    return false;
  }
  if (part.w >= 0x8000 || part.h >= 0x8000 || w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return false;
  return !smooth || (part.w >= 2 && part.h >= 2);
}


// ---- content ----
//
// Turned sprites are mostly clear about their edges (an arm's box is a
// third clear, a spark's cell most of it), and a turned scan need not walk
// samples that read only clear pixels. An image's content rectangle is
// found with its runs when its handle is made; a stretched part's when it
// is stretched, from this size up (smaller ones cost about what it saves).
constexpr int kContentLeast = 32 * 32;

// ---- turned copies ----
//
// Most turned sprites come back at the same angle frame after frame (an
// arm at rest, a turret holding its aim), so a turned image drawn in a
// third frame is kept: its box sampled once, then drawn along its runs like
// any sprite. A sample outside the image stays clear, which every blend
// skips, so the kept box draws exactly what the scan draws.
//
// A kept box holds the pixels of its opaque and partly clear runs only, and
// memory is used again rather than given back: the clear corners of a
// turned arm are most of its box, and fresh pages cost more to fault in
// than the sampling itself when a swinging arm is kept at a new angle every
// few frames.

struct TurnedCopy {
  const uint32_t* src;
  int pitch, w, h;
  double degrees;
  float centerX, centerY;
  bool smooth;
  bool kept;      // false: turned directly until seen in a third frame
  uint64_t frame;  // the last frame it was drawn in
  int frames;      // how many frames it was drawn in
  uint64_t lastUse;
  std::vector<uint32_t> pixels;    // the runs' pixels, run after run, row after row
  std::vector<uint32_t> rowFirst;  // each row's first run; one more closes the last row
  std::vector<uint32_t> rowPixel;  // each row's first pixel in pixels
  std::vector<KitRun> runs;        // the runs that are not clear
};

std::vector<TurnedCopy> gTurnedCopies;
std::vector<std::vector<uint32_t>> gSpareBoxes;  // emptied, with their memory
std::vector<uint32_t> gSampledBox;               // a whole box, sampled before it is kept
std::vector<uint32_t> gSampledRowFirst;
std::vector<KitRun> gSampledRuns;
uint64_t gTurnedUse = 0;
uint64_t gTurnedFrame = 0;
size_t gTurnedPixels = 0;  // the capacity of the kept and the spare boxes
constexpr size_t kTurnedCopyCount = 256;
constexpr size_t kTurnedPixelBudget = size_t{1} << 23;  // 32 MiB: a boss's arms at rest
constexpr size_t kSpareBoxLeast = size_t{1} << 14;       // smaller ones come back cheaply
constexpr int kTurnedBoxSide = 4096;                     // runs count in 16 bits

void DropTurnedCopy(TurnedCopy& copy) {
  if (copy.kept) {
    copy.pixels.clear();
    if (copy.pixels.capacity() >= kSpareBoxLeast) {
      gSpareBoxes.push_back(std::move(copy.pixels));
    } else {
      gTurnedPixels -= copy.pixels.capacity();
    }
  }
  copy.kept = false;
  copy.pixels = {};
  copy.rowFirst = {};
  copy.rowPixel = {};
  copy.runs = {};
}

// The least recently used record, for reuse.
TurnedCopy& OldestTurnedCopy(bool keptOnly) {
  TurnedCopy* oldest = nullptr;
  for (TurnedCopy& c : gTurnedCopies) {
    if ((!keptOnly || c.kept) && (oldest == nullptr || c.lastUse < oldest->lastUse)) oldest = &c;
  }
  return *oldest;
}

// An empty box with room for pixels: the tightest spare that fits, else new
// memory with room for roomy within the budget, giving back spares and then
// the least recently used kept boxes as needed.
std::vector<uint32_t> TakeBox(size_t pixels, size_t roomy) {
  for (;;) {
    std::vector<uint32_t>* best = nullptr;
    for (std::vector<uint32_t>& spare : gSpareBoxes) {
      if (spare.capacity() >= pixels && (best == nullptr || spare.capacity() < best->capacity())) best = &spare;
    }
    if (best != nullptr) {
      std::swap(*best, gSpareBoxes.back());
      std::vector<uint32_t> box = std::move(gSpareBoxes.back());
      gSpareBoxes.pop_back();
      return box;
    }
    if (gTurnedPixels + roomy <= kTurnedPixelBudget) {
      std::vector<uint32_t> box;
      box.reserve(roomy);
      gTurnedPixels += box.capacity();
      return box;
    }
    if (!gSpareBoxes.empty()) {
      gTurnedPixels -= gSpareBoxes.back().capacity();
      gSpareBoxes.pop_back();
    } else {
      DropTurnedCopy(OldestTurnedCopy(true));
    }
  }
}

template <typename Pixel>
void BlendQuarter(const Placement& p, int quarter, Pixel pixel);
template <typename Pixel>
void BlendScan(const Placement& p, int isin, int icos, float centerX, float centerY, bool smooth, Pixel pixel,
               bool addSamples);

// Samples the whole box into gSampledBox and keeps its runs that are not
// clear, and their pixels, in copy.
void KeepTurnedCopy(TurnedCopy& copy, const Placement& p, double degrees, float centerX, float centerY, bool smooth,
                    double cosine, double sine) {
  const SDL_Rect& box = p.box;
  gSampledBox.assign(static_cast<size_t>(box.w) * static_cast<size_t>(box.h), 0);
  Placement whole = p;
  whole.left = 0;
  whole.top = 0;
  whole.firstX = 0;
  whole.endX = box.w;
  whole.firstY = 0;
  whole.endY = box.h;
  whole.dst = gSampledBox.data();
  whole.dstPitch = box.w;
  auto sample = [](uint32_t s, uint32_t& d) { d = s; };
  const int quarter = static_cast<int>(degrees / 90);
  if (quarter == degrees / 90) {
    BlendQuarter(whole, ((quarter % 4) + 4) % 4, sample);
  } else {
    BlendScan(whole, static_cast<int>(sine * 65536.0), static_cast<int>(cosine * 65536.0), centerX, centerY, smooth,
              sample, false);
  }
  KitFindRuns({gSampledBox.data(), box.w, box.w, box.h}, {0, 0, box.w, box.h}, gSampledRowFirst, gSampledRuns);
  size_t kept = 0;
  size_t runCount = 0;
  for (const KitRun& run : gSampledRuns) {
    if (run.kind == KitRunClear) continue;
    kept += run.length;
    ++runCount;
  }
  // A turned part's box at any angle holds about as many pixels: room for
  // a few more lets the next angle's box use this memory again.
  size_t roomy = kept + kept / 8;
  if (roomy > kTurnedPixelBudget / 4) roomy = kTurnedPixelBudget / 4;
  if (roomy < kept) roomy = kept;
  copy.pixels = kept > 0 ? TakeBox(kept, roomy) : std::vector<uint32_t>();
  copy.runs.clear();
  copy.runs.reserve(runCount);
  copy.rowFirst.assign(static_cast<size_t>(box.h) + 1, 0);
  copy.rowPixel.assign(static_cast<size_t>(box.h), 0);
  for (int y = 0; y < box.h; ++y) {
    copy.rowFirst[static_cast<size_t>(y)] = static_cast<uint32_t>(copy.runs.size());
    copy.rowPixel[static_cast<size_t>(y)] = static_cast<uint32_t>(copy.pixels.size());
    const uint32_t* row = gSampledBox.data() + static_cast<ptrdiff_t>(y) * box.w;
    for (uint32_t r = gSampledRowFirst[static_cast<size_t>(y)]; r < gSampledRowFirst[static_cast<size_t>(y) + 1];
         ++r) {
      const KitRun& run = gSampledRuns[r];
      if (run.kind == KitRunClear) continue;
      copy.runs.push_back(run);
      copy.pixels.insert(copy.pixels.end(), row + run.start, row + run.start + run.length);
    }
  }
  copy.rowFirst[static_cast<size_t>(box.h)] = static_cast<uint32_t>(copy.runs.size());
  copy.kept = true;
}

// The kept box for this draw; null until it is drawn in a third frame (an
// angle held for a frame or two does not repay the sampling), or when the
// box is too large to keep.
const TurnedCopy* FindTurnedCopy(const Placement& p, double degrees, float centerX, float centerY, bool smooth,
                                 double cosine, double sine) {
  const SDL_Rect& box = p.box;
  if (box.w > kTurnedBoxSide || box.h > kTurnedBoxSide) return nullptr;
  const size_t boxPixels = static_cast<size_t>(box.w) * static_cast<size_t>(box.h);
  if (boxPixels > kTurnedPixelBudget / 4) return nullptr;
  ++gTurnedUse;
  TurnedCopy* found = nullptr;
  for (TurnedCopy& c : gTurnedCopies) {
    if (c.src == p.src && c.pitch == p.pitch && c.w == p.w && c.h == p.h && c.degrees == degrees &&
        c.centerX == centerX && c.centerY == centerY && c.smooth == smooth) {
      found = &c;
      break;
    }
  }
  if (found == nullptr) {
    if (gTurnedCopies.size() < kTurnedCopyCount) {
      gTurnedCopies.push_back({});
      found = &gTurnedCopies.back();
    } else {
      found = &OldestTurnedCopy(false);
      DropTurnedCopy(*found);
    }
    found->src = p.src;
    found->pitch = p.pitch;
    found->w = p.w;
    found->h = p.h;
    found->degrees = degrees;
    found->centerX = centerX;
    found->centerY = centerY;
    found->smooth = smooth;
    found->kept = false;
    found->frame = gTurnedFrame;
    found->frames = 1;
    found->lastUse = gTurnedUse;
    return nullptr;
  }
  found->lastUse = gTurnedUse;
  if (found->kept) return found;
  if (found->frame != gTurnedFrame) {
    found->frame = gTurnedFrame;
    ++found->frames;
  }
  if (found->frames < 3) return nullptr;
  KeepTurnedCopy(*found, p, degrees, centerX, centerY, smooth, cosine, sine);
  return found;
}

// Draws a kept box at the placement, cut to the clip rows and columns
// [firstY, endY) x [firstX, endX) of the box: opaque runs drawn whole where
// the blend allows, every other pixel blended.
template <typename Pixel>
void BlendKept(const TurnedCopy& copy, const Placement& p, OpaqueRun how, Pixel pixel) {
  for (int y = p.firstY; y < p.endY; ++y) {
    uint32_t* row = p.dst + static_cast<ptrdiff_t>(p.top + y) * p.dstPitch + p.left;
    const uint32_t* data = copy.pixels.data() + copy.rowPixel[static_cast<size_t>(y)];
    const KitRun* run = copy.runs.data() + copy.rowFirst[static_cast<size_t>(y)];
    const KitRun* end = copy.runs.data() + copy.rowFirst[static_cast<size_t>(y) + 1];
    for (; run != end && run->start < p.endX; data += run->length, ++run) {
      const int from = run->start > p.firstX ? run->start : p.firstX;
      const int to = run->start + run->length < p.endX ? run->start + run->length : p.endX;
      if (from >= to) continue;
      const uint32_t* s = data - run->start;
      if (run->kind == KitRunOpaque) {
        DrawOpaqueRun(how, s + from, row + from, to - from, pixel);
      } else {
        for (int x = from; x < to; ++x) pixel(s[x], row[x]);
      }
    }
  }
}

}  // namespace

SDL_Rect KitContentOf(const uint32_t* src, int pitch, int w, int h) {
  int left = w;
  int right = 0;
  int top = h;
  int bottom = 0;
  for (int y = 0; y < h; ++y) {
    const uint32_t* row = src + static_cast<ptrdiff_t>(y) * pitch;
    int first = 0;
    while (first < w && (row[first] >> 24) == 0) ++first;
    if (first == w) continue;
    int last = w - 1;
    while ((row[last] >> 24) == 0) --last;
    if (first < left) left = first;
    if (last + 1 > right) right = last + 1;
    if (y < top) top = y;
    bottom = y + 1;
  }
  if (right <= left) return {0, 0, 0, 0};
  return {left, top, right - left, bottom - top};
}

bool KitBlit(const uint32_t* src, int srcPitch, int srcW, int srcH, SDL_Rect part, const KitRuns* runs, int x, int y,
             const SDL_Rect& clip, const KitBlitMode& mode, SDL_Surface* target) {
  if (mode.blend == KitBlendNone && (mode.alpha & mode.r & mode.g & mode.b) != 0xFF) return false;
  // The part of the source that exists, then of the target inside the clip.
  int w = part.w < srcW - part.x ? part.w : srcW - part.x;
  int h = part.h < srcH - part.y ? part.h : srcH - part.y;
  int sx = part.x;
  int sy = part.y;
  ClipSpan(clip.x, clip.w, x, sx, w);
  ClipSpan(clip.y, clip.h, y, sy, h);
  if (w <= 0 || h <= 0) return true;
  const uint32_t* from = src + static_cast<ptrdiff_t>(sy) * srcPitch + sx;
  const int dstPitch = target->pitch / 4;
  uint32_t* to = static_cast<uint32_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * dstPitch + x;
  const OpaqueRun how = OpaqueRunOf(mode);
  if (mode.blend == KitBlendNone) {
    for (int row = 0; row < h; ++row) {
      std::memcpy(to + static_cast<ptrdiff_t>(row) * dstPitch, from + static_cast<ptrdiff_t>(row) * srcPitch,
                  static_cast<size_t>(w) * sizeof(uint32_t));
    }
  } else if (runs != nullptr) {
    WithBlend(mode, [&](auto pixel) {
      BlendRuns(*runs, sy - part.y, sx - part.x, from, srcPitch, to, dstPitch, w, h, how, pixel);
    });
  } else if (how != OpaqueRun::Blend) {
    WithBlend(mode, [&](auto pixel) { BlendRowsFound(from, srcPitch, to, dstPitch, w, h, how, pixel); });
  } else {
    WithBlend(mode, [&](auto pixel) { ForEachPixel(from, srcPitch, to, dstPitch, w, h, pixel); });
  }
  return true;
}

void KitNoteNewFrame() { ++gTurnedFrame; }

void KitForgetTurnedCopies() {
  for (TurnedCopy& copy : gTurnedCopies) DropTurnedCopy(copy);
  gTurnedCopies.clear();
  for (StretchedPart& part : gStretchedParts) part = {};
}

namespace {

// keep: the picture's pixels stay as they are while it lives, so the
// turned box may be kept.
// content: that of the part, as KitContentOf finds it, or the whole part.
bool BlitTurned(const KitPixels& picture, SDL_Rect part, int x, int y, float centerX, float centerY, double degrees,
                bool smooth, const SDL_Rect& clip, const KitBlitMode& mode, SDL_Surface* target, bool keep,
                const SDL_Rect& content) {
  if (mode.blend == KitBlendNone) return false;  // the renderer masks these in three passes
  if (part.x < 0 || part.y < 0 || part.x + part.w > picture.width || part.y + part.h > picture.height ||
      part.w <= 0 || part.h <= 0) {
    return false;
  }
  SDL_Rect box;
  double cosine = 0;
  double sine = 0;
  RotatedBox(part.w, part.h, degrees, centerX, centerY, box, cosine, sine);
  Placement p;
  p.src = picture.pixels + static_cast<ptrdiff_t>(part.y) * picture.pitch + part.x;
  p.pitch = picture.pitch;
  p.w = part.w;
  p.h = part.h;
  p.box = box;
  p.left = x + box.x;
  p.top = y + box.y;
  p.content = content;
  // The turned image is blitted whole, cut to the clip.
  int from = 0;
  int at = p.left;
  p.endX = box.w;
  ClipSpan(clip.x, clip.w, at, from, p.endX);
  p.firstX = from;
  p.endX += from;
  from = 0;
  at = p.top;
  p.endY = box.h;
  ClipSpan(clip.y, clip.h, at, from, p.endY);
  p.firstY = from;
  p.endY += from;
  if (box.w <= 0 || box.h <= 0 || p.endX <= p.firstX || p.endY <= p.firstY) return true;
  const TurnedCopy* kept = nullptr;
  if (keep) {
    kept = FindTurnedCopy(p, degrees, centerX, centerY, smooth, cosine, sine);
  }
  p.dst = static_cast<uint32_t*>(target->pixels);
  p.dstPitch = target->pitch / 4;
  if (kept != nullptr) {
    WithBlend(mode, [&](auto pixel) { BlendKept(*kept, p, OpaqueRunOf(mode), pixel); });
    return true;
  }
  const int quarter = static_cast<int>(degrees / 90);
  WithBlend(mode, [&](auto pixel) {
    if (quarter == degrees / 90) {
      BlendQuarter(p, ((quarter % 4) + 4) % 4, pixel);
    } else {
      BlendScan(p, static_cast<int>(sine * 65536.0), static_cast<int>(cosine * 65536.0), centerX, centerY, smooth,
                pixel, OpaqueRunOf(mode) == OpaqueRun::Add);
    }
  });
  return true;
}

}  // namespace

bool KitBlitRotated(const KitPixels& picture, SDL_Rect part, const KitRuns* runs, int x, int y, float centerX,
                    float centerY, double degrees, bool smooth, const SDL_Rect& clip, const KitBlitMode& mode,
                    SDL_Surface* target) {
  const SDL_Rect content = runs != nullptr ? runs->content : SDL_Rect{0, 0, part.w, part.h};
  return BlitTurned(picture, part, x, y, centerX, centerY, degrees, smooth, clip, mode, target, true, content);
}

bool KitBlitScaled(const KitPixels& picture, SDL_Rect part, int x, int y, int w, int h, bool smooth,
                   const SDL_Rect& clip, const KitBlitMode& mode, SDL_Surface* target) {
  const bool modulated = (mode.alpha & mode.r & mode.g & mode.b) != 0xFF;
  if (mode.blend == KitBlendNone && modulated) return false;
  if (!CanStretch(picture, part, w, h, smooth)) return false;
  // Reaching past the target, the renderer stretches the whole part first
  // and blits that; inside it, it stretches straight onto the target, and a
  // nearest stretch then blends through SDL's scaling blitters.
  const bool inside = x >= 0 && y >= 0 && x + w <= target->w && y + h <= target->h;
  if (inside && (x < clip.x || y < clip.y || x + w > clip.x + clip.w || y + h > clip.y + clip.h)) {
    return false;  // SDL cuts the stretch to the clip with its own rounding
  }
  const bool scalingBlitter = inside && !smooth;
  int firstX = 0;
  int firstY = 0;
  int visibleW = w;
  int visibleH = h;
  ClipSpan(clip.x, clip.w, x, firstX, visibleW);
  ClipSpan(clip.y, clip.h, y, firstY, visibleH);
  if (visibleW <= 0 || visibleH <= 0) return true;
  StretchStepsFor(part.w, part.h, w, h, firstX, firstY, visibleW, visibleH, smooth);
  const uint32_t* src = picture.pixels + static_cast<ptrdiff_t>(part.y) * picture.pitch + part.x;
  const int dstPitch = target->pitch / 4;
  uint32_t* to = static_cast<uint32_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * dstPitch + x;
  WithBlend(
      mode,
      [&](auto pixel) {
        BlendStretched(src, picture.pitch, smooth, to, dstPitch, visibleW, visibleH, pixel,
                       mode.blend != KitBlendNone);
      },
      scalingBlitter);
  return true;
}

bool KitBlitRotatedScaled(const KitPixels& picture, SDL_Rect part, int x, int y, int w, int h, float centerX,
                          float centerY, double degrees, bool smooth, const SDL_Rect& clip, const KitBlitMode& mode,
                          SDL_Surface* target) {
  if (mode.blend == KitBlendNone) return false;
  if (!CanStretch(picture, part, w, h, smooth)) return false;
  // The renderer stretches the whole part, then turns the stretched copy.
  const uint32_t* src = picture.pixels + static_cast<ptrdiff_t>(part.y) * picture.pitch + part.x;
  const StretchedKey key = {src, picture.pitch, part.w, part.h, w, h, smooth};
  StretchedPart* found = &gStretchedParts[0];
  for (StretchedPart& kept : gStretchedParts) {
    if (kept.key == key) {
      found = &kept;
      break;
    }
    if (kept.lastUse < found->lastUse) found = &kept;
  }
  found->lastUse = ++gStretchedUse;
  if (!(found->key == key)) {
    found->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    StretchStepsFor(part.w, part.h, w, h, 0, 0, w, h, smooth);
    BlendStretched(src, picture.pitch, smooth, found->pixels.data(), w, w, h, [](uint32_t s, uint32_t& d) { d = s; });
    found->key = key;
    found->content = w * h < kContentLeast ? SDL_Rect{0, 0, w, h} : KitContentOf(found->pixels.data(), w, w, h);
  }
  const KitPixels stretched = {found->pixels.data(), w, w, h};
  return BlitTurned(stretched, {0, 0, w, h}, x, y, centerX, centerY, degrees, smooth, clip, mode, target, false,
                    found->content);
}
