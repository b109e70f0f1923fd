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

// Rows of the plain alpha blend, four pixels at a time where they are all
// clear or all opaque (most of a sprite, all of a background chip).
void BlendRowsShifted(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h) {
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
    uint32_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
    int x = 0;
    for (; x + 4 <= w; x += 4) {
      const uint32_t all = s[x] & s[x + 1] & s[x + 2] & s[x + 3];
      const uint32_t any = s[x] | s[x + 1] | s[x + 2] | s[x + 3];
      if ((any >> 24) == 0) continue;
      if ((all >> 24) == 0xFF) {
        std::memcpy(d + x, s + x, 4 * sizeof(uint32_t));
        continue;
      }
      for (int k = 0; k < 4; ++k) BlendShifted(s[x + k], d[x + k]);
    }
    for (; x < w; ++x) BlendShifted(s[x], d[x]);
  }
}

template <bool kAdd>
void BlendRowsDivided(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h,
                      const KitBlitMode& m) {
  const bool colour = (m.r & m.g & m.b) != 0xFF;
  const bool alpha = m.alpha != 0xFF;
  // A clear source pixel leaves the target as it is in every mode.
  auto skipClear = [](auto blend) {
    return [blend](uint32_t s, uint32_t& d) {
      if ((s >> 24) != 0) blend(s, d);
    };
  };
  if (colour && alpha) {
    ForEachPixel(src, srcPitch, dst, dstPitch, w, h,
                 skipClear([&m](uint32_t s, uint32_t& d) { BlendDivided<kAdd, true, true>(s, d, m); }));
  } else if (colour) {
    ForEachPixel(src, srcPitch, dst, dstPitch, w, h,
                 skipClear([&m](uint32_t s, uint32_t& d) { BlendDivided<kAdd, true, false>(s, d, m); }));
  } else if (alpha) {
    ForEachPixel(src, srcPitch, dst, dstPitch, w, h,
                 skipClear([&m](uint32_t s, uint32_t& d) { BlendDivided<kAdd, false, true>(s, d, m); }));
  } else {
    ForEachPixel(src, srcPitch, dst, dstPitch, w, h,
                 skipClear([&m](uint32_t s, uint32_t& d) { BlendDivided<kAdd, false, false>(s, d, m); }));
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

// Quarter turns move pixels without resampling.
void RotateQuarter(const uint32_t* src, int pitch, int w, int h, int quarter, uint32_t* out, int outW,
                   int outH) {
  for (int y = 0; y < outH; ++y) {
    for (int x = 0; x < outW; ++x) {
      int sx = x;
      int sy = y;
      if (quarter == 1) {
        sx = y;
        sy = h - 1 - x;
      } else if (quarter == 2) {
        sx = w - 1 - x;
        sy = h - 1 - y;
      } else if (quarter == 3) {
        sx = w - 1 - y;
        sy = x;
      }
      out[static_cast<size_t>(y) * outW + x] = src[static_cast<ptrdiff_t>(sy) * pitch + sx];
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

// Scans the target box back into the image in 16.16 fixed point, nearest
// or bilinear; what falls outside the image stays clear.
void RotateScan(const uint32_t* src, int pitch, int w, int h, const SDL_Rect& box, int isin, int icos,
                float centerX, float centerY, bool smooth, uint32_t* out) {
  const int cx = static_cast<int>(centerX * 65536.0);
  const int cy = static_cast<int>(centerY * 65536.0);
  const int half = 1 << 15;
  for (int y = 0; y < box.h; ++y) {
    const double srcX = box.x + 0 + 0.5 - centerX;
    const double srcY = box.y + y + 0.5 - centerY;
    int sdx = static_cast<int>((icos * srcX - isin * srcY) + cx - half);
    int sdy = static_cast<int>((isin * srcX + icos * srcY) + cy - half);
    uint32_t* row = out + static_cast<size_t>(y) * box.w;
    for (int x = 0; x < box.w; ++x) {
      const int dx = sdx >> 16;
      const int dy = sdy >> 16;
      if (smooth) {
        if (dx > -1 && dy > -1 && dx < w - 1 && dy < h - 1) {
          const uint32_t* p = src + static_cast<ptrdiff_t>(dy) * pitch + dx;
          row[x] = Lerp(p[0], p[1], p[pitch], p[pitch + 1], sdx & 0xFFFF, sdy & 0xFFFF);
        }
      } else if (static_cast<unsigned>(dx) < static_cast<unsigned>(w) &&
                 static_cast<unsigned>(dy) < static_cast<unsigned>(h)) {
        row[x] = src[static_cast<ptrdiff_t>(dy) * pitch + dx];
      }
      sdx += icos;
      sdy += isin;
    }
  }
}

std::vector<uint32_t> gRotated;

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

}  // namespace

bool KitBlit(const uint32_t* src, int srcPitch, int srcW, int srcH, SDL_Rect part, int x, int y,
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
  const bool modulated = (mode.alpha & mode.r & mode.g & mode.b) != 0xFF;
  switch (mode.blend) {
    case KitBlendNone:
      for (int row = 0; row < h; ++row) {
        std::memcpy(to + static_cast<ptrdiff_t>(row) * dstPitch, from + static_cast<ptrdiff_t>(row) * srcPitch,
                    static_cast<size_t>(w) * sizeof(uint32_t));
      }
      break;
    case KitBlendAlpha:
      if (modulated) {
        BlendRowsDivided<false>(from, srcPitch, to, dstPitch, w, h, mode);
      } else {
        BlendRowsShifted(from, srcPitch, to, dstPitch, w, h);
      }
      break;
    case KitBlendAdd:
      BlendRowsDivided<true>(from, srcPitch, to, dstPitch, w, h, mode);
      break;
  }
  return true;
}

bool KitBlitRotated(const KitPixels& picture, SDL_Rect part, int x, int y, float centerX, float centerY,
                    double degrees, bool smooth, const SDL_Rect& clip, const KitBlitMode& mode,
                    SDL_Surface* target) {
  if (mode.blend == KitBlendNone) return false;  // the renderer masks these in three passes
  if (part.x < 0 || part.y < 0 || part.x + part.w > picture.width || part.y + part.h > picture.height ||
      part.w <= 0 || part.h <= 0) {
    return false;
  }
  SDL_Rect box;
  double cosine = 0;
  double sine = 0;
  RotatedBox(part.w, part.h, degrees, centerX, centerY, box, cosine, sine);
  if (box.w <= 0 || box.h <= 0) return true;
  gRotated.assign(static_cast<size_t>(box.w) * static_cast<size_t>(box.h), 0);
  const uint32_t* src = picture.pixels + static_cast<ptrdiff_t>(part.y) * picture.pitch + part.x;
  const int quarter = static_cast<int>(degrees / 90);
  if (quarter == degrees / 90) {
    RotateQuarter(src, picture.pitch, part.w, part.h, ((quarter % 4) + 4) % 4, gRotated.data(), box.w, box.h);
  } else {
    RotateScan(src, picture.pitch, part.w, part.h, box, static_cast<int>(sine * 65536.0),
               static_cast<int>(cosine * 65536.0), centerX, centerY, smooth, gRotated.data());
  }
  return KitBlit(gRotated.data(), box.w, box.w, box.h, {0, 0, box.w, box.h}, x + box.x, y + box.y, clip, mode,
                 target);
}
