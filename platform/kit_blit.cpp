// The kit's own blitter for the draws a frame is made of: images at their
// own size (turned and stretched ones in kit_blit_turned.cpp and
// kit_blit_scaled.cpp), opaque, alpha-blended or additive, with alpha
// and colour modulation. It gives the pixels SDL's software renderer gives
// (the same clipping, rotation and per-pixel arithmetic, down to the
// rounding of each blend), without the renderer's command queue, surface
// allocations and blit-map rebuilds for every sprite. The tests draw the
// same things both ways and compare every pixel.
#include <cstring>

#include "platform/kit_blend.h"

using namespace kitblend;

namespace {

template <typename Pixel>
void ForEachPixel(const uint32_t* src, int srcPitch, uint32_t* dst, int dstPitch, int w, int h, Pixel pixel) {
  for (int y = 0; y < h; ++y) {
    const uint32_t* s = src + static_cast<ptrdiff_t>(y) * srcPitch;
    uint32_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
    for (int x = 0; x < w; ++x) pixel(s[x], d[x]);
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

// A blend along the image's runs: the clear pixels between them skipped (a
// clear pixel leaves the target as it is in every mode), opaque runs copied
// whole when the blend allows (see OpaqueRun), the other pixels blended one
// by one. firstRow and firstColumn place the blitted block in the image's
// rectangle.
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
      if (from >= to) continue;
      if (run->kind == KitRunOpaque) {
        DrawOpaqueRun(how, s + from, d + from, to - from, pixel);
      } else {
        for (int x = from; x < to; ++x) pixel(s[x], d[x]);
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
