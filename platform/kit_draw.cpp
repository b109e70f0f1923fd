// Drawing into the 640x480 back buffer with SDL's software renderer.
// Both back ends share it, so the headless tests see the real pixels.
// Images go through the kit's own blitter (kit_blit*.cpp), which draws
// what the renderer would, faster; what it does not handle goes to the
// renderer. All of it on the calling thread, in the order of the calls.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/kit.h"
#include "platform/kit_blend.h"
#include "platform/kit_internal.h"

namespace {

SDL_Surface* gBackBuffer = nullptr;
SDL_Renderer* gCanvas = nullptr;
// Starts with the same values KitResetShared restores, so a reset brings back the state a fresh
// run begins with.
KitDrawState gDrawState = {0, 255, 255, 255, 255, 0};
// When false, every image and every additive fill goes to SDL's renderer instead of the kit's
// blitter; KitUseOwnBlitter sets it.
bool gOwnBlitter = true;
// The renderer's clip within the screen, as the own blitter applies it.
SDL_Rect gClip = {0, 0, kKitScreenWidth, kKitScreenHeight};
// Nothing was drawn since the last clear: the loop head and the loop tail
// each clear, and the second clear would only write the same black again.
bool gBufferClean = false;
// Headless runs that look at no pixels skip the pixel work; the calls are
// still logged.
bool gDrawNothing = false;

// Clamps to a byte, for example 300 becomes 255 and -4 becomes 0.
int ClampByte(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

// Blend mode, alpha, colour and filter for one image draw.
void PrepareTexture(SDL_Texture* texture, bool transparent) {
  SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
  Uint8 alpha = 255;
  // Mode 1 blends by alpha and mode 2 adds, each using blendParam as the alpha. Otherwise the
  // alpha is 255, and an image not drawn as transparent is copied with no blend at all.
  if (gDrawState.blendMode == 1) {
    alpha = static_cast<Uint8>(gDrawState.blendParam);
  } else if (gDrawState.blendMode == 2) {
    blend = SDL_BLENDMODE_ADD;
    alpha = static_cast<Uint8>(gDrawState.blendParam);
  } else if (!transparent) {
    blend = SDL_BLENDMODE_NONE;
  }
  SDL_SetTextureBlendMode(texture, blend);
  SDL_SetTextureAlphaMod(texture, alpha);
  SDL_SetTextureColorMod(texture, static_cast<Uint8>(gDrawState.brightR),
                         static_cast<Uint8>(gDrawState.brightG), static_cast<Uint8>(gDrawState.brightB));
  // Any filter value but 1 samples the nearest texel.
  SDL_SetTextureScaleMode(texture, gDrawState.textureFilter == 1 ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

// The blend, alpha and colour that PrepareTexture gives SDL, for the own blitter.
KitBlitMode BlitMode(bool transparent) {
  // Mirrors PrepareTexture case by case. If the two drift apart, the blitter and the renderer draw
  // the same call differently. The filter is not part of the mode: callers pass it as smooth.
  KitBlitMode m = {KitBlendAlpha, 255, static_cast<uint8_t>(gDrawState.brightR),
                   static_cast<uint8_t>(gDrawState.brightG), static_cast<uint8_t>(gDrawState.brightB)};
  if (gDrawState.blendMode == 1) {
    m.alpha = static_cast<uint8_t>(gDrawState.blendParam);
  } else if (gDrawState.blendMode == 2) {
    m.blend = KitBlendAdd;
    m.alpha = static_cast<uint8_t>(gDrawState.blendParam);
  } else if (!transparent) {
    // Turned blits refuse this mode and return false, so opaque rotated draws fall through to the
    // renderer.
    m.blend = KitBlendNone;
  }
  return m;
}

// The value gClip holds whenever no clip is set.
const SDL_Rect kWholeScreen = {0, 0, kKitScreenWidth, kKitScreenHeight};

// A filled rectangle added onto the back buffer as SDL's renderer adds it:
// the colour scaled by the alpha (divided by 255), each colour channel
// saturating at 255, the target's alpha left as it is.
void AddFill(const SDL_Rect& area, int r, int g, int b, int alpha) {
  // Each channel is premultiplied by alpha with integer division, for example r = 200 at alpha 128
  // gives 25600 / 255 = 100. The top byte stays zero, and KitAddSaturated masks it anyway, so the
  // target's alpha is untouched.
  const uint32_t colour = (static_cast<uint32_t>(r * alpha / 255) << 16) |
                          (static_cast<uint32_t>(g * alpha / 255) << 8) | static_cast<uint32_t>(b * alpha / 255);
  // One row of colour on the stack. Wider areas are covered a screen width at a time by the x loop
  // below.
  uint32_t line[kKitScreenWidth];
  std::fill(line, line + (area.w < kKitScreenWidth ? area.w : kKitScreenWidth), colour);
  // The surface is 32-bit, so its byte pitch divided by 4 counts pixels.
  const int pitch = gBackBuffer->pitch / 4;
  for (int y = area.y; y < area.y + area.h; ++y) {
    uint32_t* row = static_cast<uint32_t*>(gBackBuffer->pixels) + static_cast<ptrdiff_t>(y) * pitch + area.x;
    for (int x = 0; x < area.w; x += kKitScreenWidth) {
      KitAddSaturated(row + x, line, area.w - x < kKitScreenWidth ? area.w - x : kKitScreenWidth);
    }
  }
}

// Writes byte by byte, so the BMP header comes out little-endian whatever the host's byte order.
void WriteLittle16(unsigned char* p, unsigned v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}
void WriteLittle32(unsigned char* p, unsigned v) {
  WriteLittle16(p, v & 0xFFFF);
  WriteLittle16(p + 2, v >> 16);
}

}  // namespace

// Four pixels a step with SSE2's saturating byte add; the rest (and every
// pixel where there is no SSE2) eight bytes at once, the carries kept out
// of each other.
void KitAddSaturated(uint32_t* dst, const uint32_t* src, int count) {
  constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
  constexpr uint64_t kHigh = 0x8080808080808080ull;
  // Zeroes the alpha bytes of src, so each destination alpha has nothing added to it.
  constexpr uint64_t kColours = 0x00FFFFFF00FFFFFFull;
  // Adds eight bytes at once with no carry crossing into the next byte. The low seven bits of each
  // byte are summed, then the top bits are xored in. carried marks the bytes whose true sum passed
  // 255, and carried minus carried>>7 turns each 0x80 into 0x7F, so those bytes become 0xFF. For
  // example, 0xF0 + 0x20 gives sum 0x10 and carried 0x80, hence 0x10 | 0x7F | 0x80 = 0xFF.
  auto addSaturated = [](uint64_t d, uint64_t add) {
    const uint64_t low = (d & kLow7) + (add & kLow7);
    const uint64_t sum = low ^ ((d ^ add) & kHigh);
    const uint64_t carried = ((d & add) | ((d | add) & ~sum)) & kHigh;
    return sum | (carried - (carried >> 7)) | carried;
  };
  int x = 0;
#if defined(__SSE2__)
  const __m128i colours = _mm_set1_epi32(0x00FFFFFF);
  // gKitVectorPaths can switch this path off, leaving the scalar loops to do every pixel.
  // _mm_adds_epu8 saturates each byte at 255, and the alpha bytes of add are masked to zero.
  for (; kitblend::gKitVectorPaths && x + 4 <= count; x += 4) {
    __m128i* at = reinterpret_cast<__m128i*>(dst + x);
    const __m128i add = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x)), colours);
    _mm_storeu_si128(at, _mm_adds_epu8(_mm_loadu_si128(at), add));
  }
#endif
  // Pixels are moved in pairs through memcpy, so neither pointer needs 8-byte alignment. An odd
  // last pixel goes through the same lambda below with its upper half zero.
  for (; x + 2 <= count; x += 2) {
    uint64_t pair;
    uint64_t add;
    std::memcpy(&pair, dst + x, sizeof pair);
    std::memcpy(&add, src + x, sizeof add);
    pair = addSaturated(pair, add & kColours);
    std::memcpy(dst + x, &pair, sizeof pair);
  }
  if (x < count) dst[x] = static_cast<uint32_t>(addSaturated(dst[x], src[x] & kColours));
}

SDL_Renderer* KitCanvas() {
  // Created lazily on first use. On failure both globals are left null and null is returned, so
  // each later call tries again.
  if (gCanvas != nullptr) return gCanvas;
  gBackBuffer = SDL_CreateRGBSurfaceWithFormat(0, kKitScreenWidth, kKitScreenHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (gBackBuffer == nullptr) {
    std::fprintf(stderr, "KORVANEX: cannot create the back buffer: %s\n", SDL_GetError());
    return nullptr;
  }
  gCanvas = SDL_CreateSoftwareRenderer(gBackBuffer);
  if (gCanvas == nullptr) {
    std::fprintf(stderr, "KORVANEX: cannot create the software renderer: %s\n", SDL_GetError());
    SDL_FreeSurface(gBackBuffer);
    gBackBuffer = nullptr;
    return nullptr;
  }
  // Opaque black in ARGB8888, so a new buffer already counts as cleared.
  SDL_FillRect(gBackBuffer, nullptr, 0xFF000000u);
  gBufferClean = true;
  return gCanvas;
}

SDL_Surface* KitBackBuffer() {
  if (KitCanvas() == nullptr) return nullptr;
  // Makes the renderer's batched commands reach the surface before the caller reads or writes its
  // pixels directly.
  SDL_RenderFlush(gCanvas);
  return gBackBuffer;
}

// False for null, even when no back buffer exists yet.
bool KitIsBackBuffer(const SDL_Surface* surface) { return surface != nullptr && surface == gBackBuffer; }

void KitClearBackBuffer() {
  // Counts the frame even when drawing nothing, so the turned-image cache still sees frames pass
  // in headless runs.
  KitNoteNewFrame();
  if (gDrawNothing) return;
  // Called before the clean check so the canvas exists and pending renderer work is flushed either
  // way.
  SDL_Surface* surface = KitBackBuffer();
  if (gBufferClean) return;
  // The surface's own clip is the renderer's clip rect; a clear covers everything.
  if (surface != nullptr) {
    // Any draw that reaches the buffer sets this back to false.
    gBufferClean = true;
    SDL_Rect clip;
    SDL_GetClipRect(surface, &clip);
    // SDL_FillRect honours the surface clip, which the renderer may have narrowed, so the clip is
    // lifted for the fill and put back afterwards.
    SDL_SetClipRect(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0xFF000000u);
    SDL_SetClipRect(surface, &clip);
  }
}

void KitUseOwnBlitter(bool on) { gOwnBlitter = on; }

void KitDrawNothing(bool on) { gDrawNothing = on; }

bool KitDrawsNothing() { return gDrawNothing; }

void KitDestroyCanvas() {
  // Kept turned copies are matched by the address of their source pixels. They are dropped first
  // so a later image at a reused address cannot match a stale copy.
  KitForgetTurnedCopies();  // the renderer takes its textures' pixels with it
  if (gCanvas != nullptr) SDL_DestroyRenderer(gCanvas);
  if (gBackBuffer != nullptr) SDL_FreeSurface(gBackBuffer);
  gCanvas = nullptr;
  gBackBuffer = nullptr;
}

const KitDrawState& KitCurrentDrawState() { return gDrawState; }

void KitResetShared() {
  KitReleaseAllImages();
  ReleaseAllSounds(0);
  KitCloseAllFiles();
  KitForgetReportedFailures();
  KitResetTransparentColor();
  gDrawState = {0, 255, 255, 255, 255, 0};
  gClip = kWholeScreen;
  // Reset before the clear below, so that clear is not skipped by a headless run's setting.
  gDrawNothing = false;
  ResetFileOpenAtPowerOn();
  // A reset before anything was drawn does not create the canvas just to clear it.
  if (gCanvas != nullptr) {
    SDL_RenderSetClipRect(gCanvas, nullptr);
    KitClearBackBuffer();
  }
}

void KitShutDownShared() {
  // The reset runs first, while the canvas it clears still exists.
  KitResetShared();
  KitDestroyCanvas();
}

void ClearWholeDrawTarget() { KitClearBackBuffer(); }

// The argument is ignored.
void SelectDrawTarget(int) {}  // the back buffer is the only target

// The font settings are accepted and ignored.
void SetDefaultFontSize(int) {}
void SetDefaultFontThickness(int) {}
void SetDefaultFontType(int) {}

void SetBlendMode(int mode, int param) {
  // Any mode but 1 or 2 becomes 0. The parameter is clamped even for mode 0, where the image and
  // fill paths do not use it.
  gDrawState.blendMode = (mode == 1 || mode == 2) ? mode : 0;
  gDrawState.blendParam = ClampByte(param);
}

void SetDrawBrightness(int r, int g, int b) {
  gDrawState.brightR = ClampByte(r);
  gDrawState.brightG = ClampByte(g);
  gDrawState.brightB = ClampByte(b);
}

// Any value but 1 selects nearest sampling.
void SetTextureFilter(int mode) { gDrawState.textureFilter = mode == 1 ? 1 : 0; }

// (x2, y2) is exclusive and the corners are clamped to the screen. For example (10, 20, 5, 30)
// gives a zero width. gClip is kept equal to the renderer's clip so the own blitter cuts exactly
// where SDL does.
void SetClipRect(int x1, int y1, int x2, int y2) {
  SDL_Renderer* canvas = KitCanvas();
  if (canvas == nullptr) return;
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 > kKitScreenWidth) x2 = kKitScreenWidth;
  if (y2 > kKitScreenHeight) y2 = kKitScreenHeight;
  // An empty rect still clips: nothing is drawn until it is reset.
  SDL_Rect rect = {x1, y1, x2 > x1 ? x2 - x1 : 0, y2 > y1 ? y2 - y1 : 0};
  SDL_RenderSetClipRect(canvas, &rect);
  gClip = rect;
}

void ResetClipRect() {
  SDL_Renderer* canvas = KitCanvas();
  if (canvas != nullptr) SDL_RenderSetClipRect(canvas, nullptr);
  // Reset even without a canvas, so the blitter's clip never stays narrower than the renderer's.
  gClip = kWholeScreen;
}

void DrawImage(int x, int y, int handle, int transparent) {
  // Logged before the gDrawNothing check, so headless runs still record every call.
  KitNoteDraw(KitDrawOpImage, handle, x, y, 1.0, 0.0);
  if (gDrawNothing) return;
  SDL_Texture* texture = nullptr;
  SDL_Rect source;
  KitPixels pixels;
  const KitRuns* runs = nullptr;
  if (!KitLookUpImagePixels(handle, transparent == 0, &texture, &source, &pixels, &runs)) return;
  // Set only once the image is found, so a failed lookup keeps the buffer counted as clean.
  gBufferClean = false;
  // The kit blitter is tried first; if it declines the draw, the renderer draws it with the same
  // blend, alpha and colour.
  if (gOwnBlitter && pixels.pixels != nullptr &&
      KitBlit(pixels.pixels, pixels.pitch, pixels.width, pixels.height, source, runs, x, y, gClip,
              BlitMode(transparent != 0), gBackBuffer)) {
    return;
  }
  PrepareTexture(texture, transparent != 0);
  const SDL_Rect target = {x, y, source.w, source.h};
  SDL_RenderCopy(gCanvas, texture, &source, &target);
}

void DrawImageRotated(int x, int y, double scale, double radians, int handle, int transparent, int flip) {
  KitNoteDraw(KitDrawOpRotated, handle, x, y, scale, radians);
  if (gDrawNothing) return;
  SDL_Texture* texture = nullptr;
  SDL_Rect source;
  KitPixels pixels;
  const KitRuns* runs = nullptr;
  if (!KitLookUpImagePixels(handle, transparent == 0, &texture, &source, &pixels, &runs)) return;
  gBufferClean = false;
  // The target is centred on (x, y). For example a 32-wide image at scale 1.5 is 48 wide, with its
  // left edge at x - 24.
  const float w = static_cast<float>(source.w * scale);
  const float h = static_cast<float>(source.h * scale);
  const SDL_FRect target = {static_cast<float>(x) - w / 2, static_cast<float>(y) - h / 2, w, h};
  const double degrees = radians * (180.0 / std::numbers::pi);
  // The own blitter places the image where the renderer would: corners
  // truncated toward zero, whole turns drawn unturned.
  if (gOwnBlitter && pixels.pixels != nullptr && flip == 0) {
    const int left = static_cast<int>(target.x);
    const int top = static_cast<int>(target.y);
    // The sizes are truncated like the corners, so 48.6 becomes 48, and scaled is decided on the
    // truncated sizes.
    const int width = static_cast<int>(w);
    const int height = static_cast<int>(h);
    const bool scaled = width != source.w || height != source.h;
    const bool smooth = gDrawState.textureFilter == 1;
    const KitBlitMode mode = BlitMode(transparent != 0);
    // Whole turns are drawn unturned: 0, 360, 720 and -360 degrees all divide by 360 with nothing
    // left over.
    if (static_cast<int>(degrees / 360) == degrees / 360) {
      const SDL_FRect screen = {0, 0, kKitScreenWidth, kKitScreenHeight};
      // A target wholly off the screen returns without drawing, just as the renderer would draw
      // nothing.
      if (!SDL_HasIntersectionF(&target, &screen)) return;
      if (scaled ? KitBlitScaled(pixels, source, left, top, width, height, smooth, gClip, mode, gBackBuffer)
                 : KitBlit(pixels.pixels, pixels.pitch, pixels.width, pixels.height, source, runs, left, top,
                           gClip, mode, gBackBuffer)) {
        return;
      }
    } else if (scaled ? KitBlitRotatedScaled(pixels, source, runs, left, top, width, height, w / 2.0f, h / 2.0f, degrees,
                                             smooth, gClip, mode, gBackBuffer)
                      : KitBlitRotated(pixels, source, runs, left, top, w / 2.0f, h / 2.0f, degrees, smooth, gClip,
                                       mode, gBackBuffer)) {
      return;
    }
  }
  // Flipped images, images without kit pixels and draws the blitters refused all end here.
  PrepareTexture(texture, transparent != 0);
  // A null centre turns the image about the target's middle, the same point as the w/2, h/2 passed
  // to the blitters.
  SDL_RenderCopyExF(gCanvas, texture, &source, &target, degrees, nullptr,
                    flip != 0 ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
}

namespace {

// SDL's software renderer fills a textured triangle in 32-bit fixed point
// (coordinates doubled): a texel coordinate times the triangle's doubled
// area, and a side times a distance across the screen, must stay in an int.
// A triangle that would overflow there is cut at its side midpoints, which
// keeps its texture mapping, until every piece fits; pieces off the buffer
// are dropped.
constexpr int64_t kFixedPointLimit = int64_t{1} << 30;
// Also bounds a piece's width and height, apart from the area test.
constexpr float kLargestPieceSide = 4096.0f;

// Fits when the bounding box is at most 4096 a side and the doubled-coordinate area times the
// larger texture side plus one stays below 2^30. Doubling every coordinate makes that area eight
// times the triangle's area. With a 4096-texel texture, a 256 by 256 right triangle gives 262144 *
// 4097 > 2^30, so it is split.
bool TriangleFitsFixedPoint(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c, int textureW,
                            int textureH) {
  const float left = std::min({a.position.x, b.position.x, c.position.x});
  const float right = std::max({a.position.x, b.position.x, c.position.x});
  const float top = std::min({a.position.y, b.position.y, c.position.y});
  const float bottom = std::max({a.position.y, b.position.y, c.position.y});
  if (right - left > kLargestPieceSide || bottom - top > kLargestPieceSide) return false;
  // Truncates toward zero, then doubles, matching the renderer's doubled coordinates.
  auto fixed = [](float v) { return static_cast<int64_t>(v) * 2; };
  const int64_t area = (fixed(b.position.x) - fixed(a.position.x)) * (fixed(c.position.y) - fixed(a.position.y)) -
                       (fixed(b.position.y) - fixed(a.position.y)) * (fixed(c.position.x) - fixed(a.position.x));
  const int64_t texels = std::max(textureW, textureH) + int64_t{1};
  return (area < 0 ? -area : area) * texels < kFixedPointLimit;
}

void DrawTriangleInPieces(SDL_Texture* texture, const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                          int textureW, int textureH, int depth) {
  const float left = std::min({a.position.x, b.position.x, c.position.x});
  const float right = std::max({a.position.x, b.position.x, c.position.x});
  const float top = std::min({a.position.y, b.position.y, c.position.y});
  const float bottom = std::max({a.position.y, b.position.y, c.position.y});
  // A piece whose bounding box misses the buffer is dropped whole, so splitting spends no work off
  // screen.
  if (right < 0.0f || bottom < 0.0f || left > kKitScreenWidth || top > kKitScreenHeight) return;
  if (TriangleFitsFixedPoint(a, b, c, textureW, textureH)) {
    const SDL_Vertex corners[3] = {a, b, c};
    SDL_RenderGeometry(gCanvas, texture, corners, 3, nullptr, 0);
    return;
  }
  // Sixteen levels of splitting cut the area by 4^16; a piece still too large past that is dropped
  // undrawn.
  if (depth >= 16) return;
  // Halves both the position and the texture coordinate, so each piece keeps the original's linear
  // mapping. The colour is taken from p, and every vertex here carries the same tint.
  auto middle = [](const SDL_Vertex& p, const SDL_Vertex& q) {
    return SDL_Vertex{{(p.position.x + q.position.x) * 0.5f, (p.position.y + q.position.y) * 0.5f},
                      p.color,
                      {(p.tex_coord.x + q.tex_coord.x) * 0.5f, (p.tex_coord.y + q.tex_coord.y) * 0.5f}};
  };
  const SDL_Vertex ab = middle(a, b);
  const SDL_Vertex bc = middle(b, c);
  const SDL_Vertex ca = middle(c, a);
  // The three corner triangles and the middle one together cover the original exactly.
  DrawTriangleInPieces(texture, a, ab, ca, textureW, textureH, depth + 1);
  DrawTriangleInPieces(texture, ab, b, bc, textureW, textureH, depth + 1);
  DrawTriangleInPieces(texture, ca, bc, c, textureW, textureH, depth + 1);
  DrawTriangleInPieces(texture, ab, bc, ca, textureW, textureH, depth + 1);
}

}  // namespace

void DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle,
                   int transparent) {
  // Quads always go to the renderer's geometry path, never to the kit blitter.
  KitNoteDraw(KitDrawOpQuad, handle, x1, y1, 1.0, 0.0);
  if (gDrawNothing) return;
  SDL_Texture* texture = nullptr;
  SDL_Rect source;
  if (!KitLookUpImage(handle, transparent == 0, &texture, &source)) return;
  gBufferClean = false;
  PrepareTexture(texture, transparent != 0);
  int textureW = 0;
  int textureH = 0;
  // The source rect lies inside a larger texture, so texture coordinates are scaled by the
  // texture's full size. For example x = 32 in a 128-wide texture gives u0 = 0.25.
  SDL_QueryTexture(texture, nullptr, nullptr, &textureW, &textureH);
  if (textureW <= 0 || textureH <= 0) return;
  const float u0 = static_cast<float>(source.x) / textureW;
  const float v0 = static_cast<float>(source.y) / textureH;
  const float u1 = static_cast<float>(source.x + source.w) / textureW;
  const float v1 = static_cast<float>(source.y + source.h) / textureH;
  // Geometry takes its tint from the vertices, not from the texture.
  const SDL_Color tint = {static_cast<Uint8>(gDrawState.brightR), static_cast<Uint8>(gDrawState.brightG),
                          static_cast<Uint8>(gDrawState.brightB),
                          static_cast<Uint8>(gDrawState.blendMode == 0 ? 255 : gDrawState.blendParam)};
  // Corners 1 to 4 take the texture's top-left, top-right, bottom-right and bottom-left in turn.
  const SDL_Vertex corners[4] = {
      {{static_cast<float>(x1), static_cast<float>(y1)}, tint, {u0, v0}},
      {{static_cast<float>(x2), static_cast<float>(y2)}, tint, {u1, v0}},
      {{static_cast<float>(x3), static_cast<float>(y3)}, tint, {u1, v1}},
      {{static_cast<float>(x4), static_cast<float>(y4)}, tint, {u0, v1}},
  };
  // The quad is split along the diagonal from corner 1 to corner 3.
  const int triangles[6] = {0, 1, 2, 0, 2, 3};
  // One call is made only when both halves fit; otherwise each half is split on its own.
  if (TriangleFitsFixedPoint(corners[0], corners[1], corners[2], textureW, textureH) &&
      TriangleFitsFixedPoint(corners[0], corners[2], corners[3], textureW, textureH)) {
    SDL_RenderGeometry(gCanvas, texture, corners, 4, triangles, 6);
    return;
  }
  DrawTriangleInPieces(texture, corners[0], corners[1], corners[2], textureW, textureH, 0);
  DrawTriangleInPieces(texture, corners[0], corners[2], corners[3], textureW, textureH, 0);
}

// Opaque, with each channel clamped, for example (300, -1, 128) gives 0xFFFF0080.
uint32_t MakeColor(int r, int g, int b) {
  return 0xFF000000u | (static_cast<uint32_t>(ClampByte(r)) << 16) | (static_cast<uint32_t>(ClampByte(g)) << 8) |
         static_cast<uint32_t>(ClampByte(b));
}

void DrawRectangle(int x1, int y1, int x2, int y2, uint32_t color, int filled) {
  KitNoteDraw(KitDrawOpRectangle, static_cast<int>(color), x1, y1, 1.0, 0.0);
  if (gDrawNothing) return;
  SDL_Renderer* canvas = KitCanvas();
  if (canvas == nullptr) return;
  // The corners may come in either order. (x2, y2) is exclusive, so an equal pair draws nothing.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (x2 == x1 || y2 == y1) return;
  gBufferClean = false;
  // The colour is scaled by the brightness, for example 200 at brightness 128 gives 100.
  const int r = static_cast<int>((color >> 16) & 0xFF) * gDrawState.brightR / 255;
  const int g = static_cast<int>((color >> 8) & 0xFF) * gDrawState.brightG / 255;
  const int b = static_cast<int>(color & 0xFF) * gDrawState.brightB / 255;
  // Mode 0 writes the colour as it is, with no blend.
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  int alpha = 255;
  if (gDrawState.blendMode == 1) {
    blend = SDL_BLENDMODE_BLEND;
    alpha = gDrawState.blendParam;
  } else if (gDrawState.blendMode == 2) {
    blend = SDL_BLENDMODE_ADD;
    alpha = gDrawState.blendParam;
  }
  SDL_SetRenderDrawBlendMode(canvas, blend);
  SDL_SetRenderDrawColor(canvas, static_cast<Uint8>(r), static_cast<Uint8>(g), static_cast<Uint8>(b),
                         static_cast<Uint8>(alpha));
  const SDL_Rect rect = {x1, y1, x2 - x1, y2 - y1};
  SDL_Rect area;
  // Filled additive rectangles are added by AddFill, cut to gClip. An empty intersection draws
  // nothing, and the alpha is applied inside AddFill.
  if (gOwnBlitter && filled != 0 && blend == SDL_BLENDMODE_ADD) {
    if (SDL_IntersectRect(&rect, &gClip, &area)) AddFill(area, r, g, b, alpha);
    return;
  }
  if (filled != 0) {
    SDL_RenderFillRect(canvas, &rect);
  } else {
    SDL_RenderDrawRect(canvas, &rect);
  }
}

// Writes a 24-bit BMP of a back buffer rect, returning 0 on success and -1 otherwise. Only format
// 0 is accepted, the last three arguments are ignored, and the rect is clamped to the screen.
int SaveDrawScreen(int x1, int y1, int x2, int y2, const char* path, int format, int, int, int) {
  if (path == nullptr || format != 0) return -1;
  if (x1 < 0) x1 = 0;
  if (y1 < 0) y1 = 0;
  if (x2 > kKitScreenWidth) x2 = kKitScreenWidth;
  if (y2 > kKitScreenHeight) y2 = kKitScreenHeight;
  if (x2 <= x1 || y2 <= y1) return -1;
  SDL_Surface* surface = KitBackBuffer();
  if (surface == nullptr) return -1;
  const int width = x2 - x1;
  const int height = y2 - y1;
  // BMP rows are padded to four bytes, for example width 5 gives 15 bytes, and (15 + 3) & ~3 makes
  // 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  // A 14-byte file header followed by a 40-byte info header.
  const int headerBytes = 54;
  std::vector<unsigned char> file(static_cast<size_t>(headerBytes + rowBytes * height), 0);
  unsigned char* h = file.data();
  h[0] = 'B';
  h[1] = 'M';
  WriteLittle32(h + 2, static_cast<unsigned>(file.size()));
  WriteLittle32(h + 10, headerBytes);
  WriteLittle32(h + 14, 40);
  WriteLittle32(h + 18, static_cast<unsigned>(width));
  WriteLittle32(h + 22, static_cast<unsigned>(height));  // positive: rows bottom-up
  WriteLittle16(h + 26, 1);
  WriteLittle16(h + 28, 24);
  WriteLittle32(h + 34, static_cast<unsigned>(rowBytes * height));
  WriteLittle32(h + 38, 2835);  // 72 dpi
  WriteLittle32(h + 42, 2835);
  for (int row = 0; row < height; row++) {
    const uint32_t* source =
        reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(surface->pixels) +
                                          static_cast<size_t>(y1 + row) * surface->pitch) + x1;
    // Bottom-up storage: the first screen row goes last in the file.
    unsigned char* out = h + headerBytes + static_cast<size_t>(height - 1 - row) * rowBytes;
    for (int x = 0; x < width; x++) {
      // An ARGB8888 pixel holds blue in its low byte, so B, G, R come from shifts 0, 8 and 16; the
      // alpha is dropped.
      out[x * 3 + 0] = static_cast<unsigned char>(source[x]);
      out[x * 3 + 1] = static_cast<unsigned char>(source[x] >> 8);
      out[x * 3 + 2] = static_cast<unsigned char>(source[x] >> 16);
    }
  }
  char reason[128];
  // On failure the reason buffer holds the message printed below.
  if (!SaveWholeFile(path, file.data(), file.size(), SaveAsNewFile, reason, sizeof reason)) {
    std::fprintf(stderr, "KORVANEX: cannot write screenshot \"%s\": %s\n", path, reason);
    return -1;
  }
  return 0;
}
