// The per-pixel blends the kit's blitters share: SDL's software renderer's
// arithmetic for each blend mode, down to the rounding, and the runs of
// opaque pixels that a blend may copy or add whole. kit_blit.cpp draws
// images at their own size, kit_blit_turned.cpp turns them and
// kit_blit_scaled.cpp stretches them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kit_internal.h"

namespace kitblend {

struct Channels {
  uint32_t a, r, g, b;
};

inline Channels Split(uint32_t p) { return {p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}; }
inline uint32_t Join(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return (a << 24) | (r << 16) | (g << 8) | b; }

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
// The blends WithBlend hands out, named so that a row of samples can be
// blended several at a time (BlendSamples). A clear source pixel leaves
// the target as it is in every blending mode, so it is skipped.
struct ShiftedBlend {
  void operator()(uint32_t s, uint32_t& d) const { BlendShifted(s, d); }
};

template <bool kAdd, bool kColour, bool kAlpha>
struct DividedBlend {
  const KitBlitMode* m;
  void operator()(uint32_t s, uint32_t& d) const {
    if ((s >> 24) != 0) BlendDivided<kAdd, kColour, kAlpha>(s, d, *m);
  }
};

// A kept box's sampling: every sample stored as it is, and the columns
// stored in each of the box's rows noted in spans, so that nothing else
// of the box need be cleared or read.
struct StoreSample {
  KitSpan* spans = nullptr;
  void operator()(uint32_t s, uint32_t& d) const { d = s; }
};

// Calls body with the per-pixel blend of the mode.
// dividedAlways: SDL's scaling blitters blend by dividing even without
// modulation.
template <typename Body>
void WithBlend(const KitBlitMode& m, Body body, bool dividedAlways = false) {
  const bool colour = (m.r & m.g & m.b) != 0xFF;
  const bool alpha = m.alpha != 0xFF;
  auto divided = [&body, &m, colour, alpha](auto add) {
    constexpr bool kAdd = decltype(add)::value;
    if (colour && alpha) {
      body(DividedBlend<kAdd, true, true>{&m});
    } else if (colour) {
      body(DividedBlend<kAdd, true, false>{&m});
    } else if (alpha) {
      body(DividedBlend<kAdd, false, true>{&m});
    } else {
      body(DividedBlend<kAdd, false, false>{&m});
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
        body(ShiftedBlend());
      }
      break;
    case KitBlendAdd:
      divided(std::true_type());
      break;
  }
}

// Whether the blitters' rows, and the runs of images, are worked several
// pixels at a time where SSE2 is there; the tests turn it off to hold both
// ways to the same results.
inline bool gKitVectorPaths = true;

// How many pixels of memory for kept turned boxes are written ahead in a
// frame (kit_blit_turned.cpp): 16 pages. The tests raise it, so that a box
// is kept as soon as it would be with memory at hand.
inline size_t gKitWarmPixelsPerFrame = size_t{1} << 14;

#if defined(__SSE2__)
// x / 255 for x up to 255 * 255 in each 16-bit lane: (x + 1 + (x >> 8)) >> 8
// is exact there and stays within 16 bits.
inline __m128i DivideBy255(__m128i x) {
  return _mm_srli_epi16(_mm_add_epi16(x, _mm_add_epi16(_mm_set1_epi16(1), _mm_srli_epi16(x, 8))), 8);
}

// Each pixel's alpha (lane 3 of its four 16-bit lanes) in all its lanes.
inline __m128i SpreadAlpha(__m128i v) {
  return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

// BlendShifted over n samples, four at a time in 16-bit lanes, red and
// blue apart from green and alpha, with the same shifts. A clear sample
// weighs the target by 256 and an opaque one itself by 256, which keeps
// and copies them exactly without telling blocks apart: a sprite's edge
// mixes the three kinds, and branching on them cost more than weighing.
inline void BlendShiftedRow(const uint32_t* s, uint32_t* d, int n) {
  int i = 0;
#if defined(__SSE2__)
  if (gKitVectorPaths) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaqueAlpha = _mm_set1_epi32(0xFF);
    const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i lowBytes = _mm_set1_epi16(0xFF);
    for (; i + 4 <= n; i += 4) {
      const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      __m128i* at = reinterpret_cast<__m128i*>(d + i);
      const __m128i dst = _mm_loadu_si128(at);
      const __m128i alpha = _mm_srli_epi32(src, 24);
      // Each pixel's alpha in both its 16-bit lanes.
      const __m128i alphas = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
      const __m128i srcWeight = _mm_sub_epi16(alphas, _mm_cmpeq_epi32(alpha, opaqueAlpha));
      const __m128i dstWeight = _mm_sub_epi16(_mm_sub_epi16(lowBytes, alphas), _mm_cmpeq_epi32(alpha, zero));
      auto mix = [srcWeight, dstWeight](__m128i c, __m128i o) {
        return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(c, srcWeight), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(o, dstWeight), 8));
      };
      const __m128i redBlue = mix(_mm_and_si128(src, lowBytes), _mm_and_si128(dst, lowBytes));
      // The source's alpha lane weighs 255, so it comes out as (a * 255) >> 8.
      const __m128i greenAlpha = mix(_mm_srli_epi16(_mm_or_si128(src, alphaByte), 8), _mm_srli_epi16(dst, 8));
      _mm_storeu_si128(at, _mm_or_si128(redBlue, _mm_slli_epi16(greenAlpha, 8)));
    }
  }
#endif
  for (; i < n; ++i) BlendShifted(s[i], d[i]);
}

// BlendDivided over n samples, four at a time as above. Unmodulated
// channels are scaled by 255 / 255, and a colour by an alpha of 255, which
// leaves them as they are; a clear sample adds nothing, and blends the
// target by 255 / 255.
template <bool kAdd, bool kColour, bool kAlpha>
inline void BlendDividedRow(const uint32_t* s, uint32_t* d, int n, const KitBlitMode& m) {
  int i = 0;
#if defined(__SSE2__)
  if (gKitVectorPaths) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i modulation = _mm_set_epi16(m.alpha, m.r, m.g, m.b, m.alpha, m.r, m.g, m.b);
    // The colour is scaled by the alpha, the alpha itself by 255.
    const __m128i alphaLane = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
    const __m128i opaqueAlpha = _mm_set1_epi32(0xFF);
    for (; i + 4 <= n; i += 4) {
      const __m128i src = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      const __m128i alphas = _mm_srli_epi32(src, 24);
      const __m128i clear = _mm_cmpeq_epi32(alphas, zero);
      if (_mm_movemask_epi8(clear) == 0xFFFF) continue;
      __m128i* at = reinterpret_cast<__m128i*>(d + i);
      const __m128i dst = _mm_loadu_si128(at);
      if constexpr (kAdd && !kColour && !kAlpha) {
        // Clear and opaque samples only (a keyed sprite's): the colour is
        // added as it is, or not at all.
        const __m128i opaque = _mm_cmpeq_epi32(alphas, opaqueAlpha);
        if (_mm_movemask_epi8(_mm_or_si128(clear, opaque)) == 0xFFFF) {
          _mm_storeu_si128(at, _mm_adds_epu8(dst, _mm_and_si128(_mm_and_si128(src, colours), opaque)));
          continue;
        }
      }
      auto half = [&](__m128i c, __m128i o) {
        if constexpr (kColour || kAlpha) c = DivideBy255(_mm_mullo_epi16(c, modulation));
        const __m128i alpha = SpreadAlpha(c);
        c = DivideBy255(_mm_mullo_epi16(c, _mm_or_si128(alpha, alphaLane)));
        if (kAdd) return c;
        return _mm_add_epi16(c, DivideBy255(_mm_mullo_epi16(_mm_sub_epi16(full, alpha), o)));
      };
      const __m128i low = half(_mm_unpacklo_epi8(src, zero), _mm_unpacklo_epi8(dst, zero));
      const __m128i high = half(_mm_unpackhi_epi8(src, zero), _mm_unpackhi_epi8(dst, zero));
      const __m128i out = _mm_packus_epi16(low, high);
      _mm_storeu_si128(at, kAdd ? _mm_adds_epu8(dst, _mm_and_si128(out, colours)) : out);
    }
  }
#endif
  for (; i < n; ++i) {
    if ((s[i] >> 24) != 0) BlendDivided<kAdd, kColour, kAlpha>(s[i], d[i], m);
  }
}

// Blends n samples onto the target as pixel would one by one.
template <typename Pixel>
inline void BlendSamples(const Pixel& pixel, const uint32_t* s, uint32_t* d, int n) {
  for (int i = 0; i < n; ++i) pixel(s[i], d[i]);
}
inline void BlendSamples(const ShiftedBlend&, const uint32_t* s, uint32_t* d, int n) { BlendShiftedRow(s, d, n); }
template <bool kAdd, bool kColour, bool kAlpha>
inline void BlendSamples(const DividedBlend<kAdd, kColour, kAlpha>& blend, const uint32_t* s, uint32_t* d, int n) {
  BlendDividedRow<kAdd, kColour, kAlpha>(s, d, n, *blend.m);
}

#if defined(__SSE2__)
// Blends four samples that are each clear or opaque (a part without partly
// clear pixels, read nearest) as the pixel blend would, without branching:
// the alpha blend copies the opaque ones and the additive one adds their
// colour, both keeping the target under the clear ones, by a mask from
// each sample's top bit.
struct CopyOpaqueBlock {
  static constexpr bool kAnySamples = false;
  void operator()(__m128i s, uint32_t* d) const {
    __m128i* at = reinterpret_cast<__m128i*>(d);
    const __m128i opaque = _mm_srai_epi32(s, 31);
    _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, _mm_loadu_si128(at))));
  }
  // One sample the same way: a row's last few after its blocks.
  void One(uint32_t s, uint32_t& d) const {
    const uint32_t opaque = static_cast<uint32_t>(static_cast<int32_t>(s) >> 31);
    d = (s & opaque) | (d & ~opaque);
  }
};
struct AddOpaqueBlock {
  static constexpr bool kAnySamples = false;
  void operator()(__m128i s, uint32_t* d) const {
    __m128i* at = reinterpret_cast<__m128i*>(d);
    // An opaque sample's colour bytes, nothing of a clear one's.
    const __m128i colour = _mm_and_si128(s, _mm_srli_epi32(_mm_srai_epi32(s, 31), 8));
    _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), colour));
  }
  void One(uint32_t s, uint32_t& d) const {
    const uint32_t colour = s & (static_cast<uint32_t>(static_cast<int32_t>(s) >> 31) >> 8);
    const __m128i to = _mm_cvtsi32_si128(static_cast<int>(d));
    d = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_adds_epu8(to, _mm_cvtsi32_si128(static_cast<int>(colour)))));
  }
};

// StoreSample's block: stores them all, whatever their alpha.
struct StoreBlock {
  static constexpr bool kAnySamples = true;
  void operator()(__m128i s, uint32_t* d) const { _mm_storeu_si128(reinterpret_cast<__m128i*>(d), s); }
  void One(uint32_t s, uint32_t& d) const { d = s; }
};

// The block blend of a pixel blend, four samples at a time without
// branching: for clear and opaque samples only, or for any where
// kAnySamples says so; void for the modulated blends, which blend them as
// any other.
template <typename Pixel>
struct BlockBlendFor {
  using Type = void;
};
template <>
struct BlockBlendFor<ShiftedBlend> {
  using Type = CopyOpaqueBlock;
};
template <>
struct BlockBlendFor<DividedBlend<true, false, false>> {
  using Type = AddOpaqueBlock;
};
template <>
struct BlockBlendFor<StoreSample> {
  using Type = StoreBlock;
};
template <typename Pixel>
using BlockBlend = typename BlockBlendFor<Pixel>::Type;
#endif

// What a draw does with a run of opaque pixels: without modulation the
// plain alpha blend copies it whole, and the additive blend comes down to
// adding each colour byte, saturating (no alpha to scale by).
enum class OpaqueRun { Blend, Copy, Add };

inline OpaqueRun OpaqueRunOf(const KitBlitMode& m) {
  if ((m.alpha & m.r & m.g & m.b) != 0xFF) return OpaqueRun::Blend;
  if (m.blend == KitBlendAlpha) return OpaqueRun::Copy;
  return m.blend == KitBlendAdd ? OpaqueRun::Add : OpaqueRun::Blend;
}

// Draws n opaque pixels as how says, or blended as samples.
template <typename Pixel>
inline void DrawOpaqueRun(OpaqueRun how, const uint32_t* s, uint32_t* d, int n, Pixel& pixel) {
  if (how == OpaqueRun::Copy) {
    std::memcpy(d, s, static_cast<size_t>(n) * sizeof(uint32_t));
  } else if (how == OpaqueRun::Add) {
    KitAddSaturated(d, s, n);
  } else {
    BlendSamples(pixel, s, d, n);
  }
}

// One axis of a blit cut to the clip: the start moves in, the length shrinks.
inline void ClipSpan(int clipStart, int clipLength, int& at, int& from, int& length) {
  const int before = clipStart - at;
  if (before > 0) {
    length -= before;
    at += before;
    from += before;
  }
  const int after = at + length - clipStart - clipLength;
  if (after > 0) length -= after;
}

// A part read as a nearest stretch to w x h reads it: pixel (x, y) of the
// stretched part is the part's pixel in column columns[x], which lies
// rowStarts[y] + columns[x] pixels into it.
struct StretchLookup {
  int w, h;
  const int* columns;
  const ptrdiff_t* rowStarts;
};

// Turns part of a picture onto the target (kit_blit_turned.cpp). keep: the
// picture's pixels stay as they are while it lives, so the turned box may
// be kept. content: that of the part, as KitContentOf finds it, or the
// whole part. clearOrOpaque: every pixel of the part is clear or opaque.
// stretched: the part is turned as a nearest stretch reads it, and content
// is that of the stretched part; never kept, nor smooth.
bool BlitTurned(const KitPixels& picture, SDL_Rect part, int x, int y, float centerX, float centerY, double degrees,
                bool smooth, const SDL_Rect& clip, const KitBlitMode& mode, SDL_Surface* target, bool keep,
                const SDL_Rect& content, bool clearOrOpaque, const StretchLookup* stretched = nullptr);
// Forgets the stretched parts kept for turning (kit_blit_scaled.cpp).
void ForgetStretchedParts();

// The frame being drawn, counted by KitNoteNewFrame: what is kept is kept
// by how it is drawn from frame to frame.
inline uint64_t gKitFrame = 0;

}  // namespace kitblend
