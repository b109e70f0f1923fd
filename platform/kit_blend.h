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
// What a draw does with a run of opaque pixels: without modulation the
// plain alpha blend copies it whole, and the additive blend comes down to
// adding each colour byte, saturating (no alpha to scale by).
enum class OpaqueRun { Blend, Copy, Add };

inline OpaqueRun OpaqueRunOf(const KitBlitMode& m) {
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

// Turns part of a picture onto the target (kit_blit_turned.cpp). keep: the
// picture's pixels stay as they are while it lives, so the turned box may
// be kept. content: that of the part, as KitContentOf finds it, or the
// whole part.
bool BlitTurned(const KitPixels& picture, SDL_Rect part, int x, int y, float centerX, float centerY, double degrees,
                bool smooth, const SDL_Rect& clip, const KitBlitMode& mode, SDL_Surface* target, bool keep,
                const SDL_Rect& content);
// Forgets the stretched parts kept for turning (kit_blit_scaled.cpp).
void ForgetStretchedParts();

}  // namespace kitblend
