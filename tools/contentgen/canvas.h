// An RGBA picture in floats and the drawing primitives the recipes use.
// Pixels with alpha below one half are written as the transparent key.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

Rgba Colour(int rgb, float a = 1.0f);          // 0xRRGGBB
Rgba Mix(Rgba x, Rgba y, float t);
Rgba Scale(Rgba c, float k);                  // brightness, alpha kept
Rgba Lighten(Rgba c, float k);                // toward white
Rgba Over(Rgba top, Rgba under);              // alpha compositing
Rgba Add(Rgba x, Rgba y);                     // additive, clamped

struct Image {
  int w = 0, h = 0;
  std::vector<Rgba> px;
  Image() = default;
  Image(int width, int height) : w(width), h(height), px(static_cast<size_t>(width) * height) {}
  Rgba& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  const Rgba& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h; }
};

struct Pt {
  float x, y;
};

// Plots with source-over blending.
void Blend(Image& im, int x, int y, Rgba c);
void FillAll(Image& im, Rgba c);
void FillRect(Image& im, float x0, float y0, float x1, float y1, Rgba c);
void FillCircle(Image& im, float cx, float cy, float r, Rgba c);
void FillEllipse(Image& im, float cx, float cy, float rx, float ry, Rgba c);
void Ring(Image& im, float cx, float cy, float r, float width, Rgba c);
void FillPolygon(Image& im, const std::vector<Pt>& pts, Rgba c);
void Line(Image& im, float x0, float y0, float x1, float y1, float width, Rgba c);
// A polygon shaded from a light colour at its top to a dark one at its
// bottom, with the given base in between (metal plates).
void ShadedPolygon(Image& im, const std::vector<Pt>& pts, Rgba base);
// A sphere lit from the top left.
void ShadedCircle(Image& im, float cx, float cy, float r, Rgba base);
// A soft radial glow: colour at the centre fading out by radius r.
void Glow(Image& im, float cx, float cy, float r, Rgba c, float power = 1.5f);
// A dark 1-pixel outline around every opaque pixel (sprites read better).
void Outline(Image& im, Rgba c);
void Blit(Image& dst, const Image& src, int x, int y);     // over
void Copy(Image& dst, const Image& src, int x, int y);     // replace
Image Resized(const Image& src, int w, int h);             // box filter / nearest
Image Rotated(const Image& src, float radians);            // about the centre, nearest
Image FlippedX(const Image& src);

// Transforms a shape in local units (centre 0,0) into pixels.
std::vector<Pt> Xform(const std::vector<Pt>& pts, float cx, float cy, float sx, float sy, float angle);

// Deterministic noise for textures.
uint32_t Hash32(uint32_t x);
uint32_t HashString(const std::string& s);
float Noise2(float x, float y, uint32_t seed);            // value noise 0..1
float Fbm(float x, float y, uint32_t seed, int octaves);  // 0..1

struct Random {
  uint32_t state;
  explicit Random(uint32_t seed) : state(seed ? seed : 1u) {}
  uint32_t Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  float Unit() { return static_cast<float>(Next() % 1000000u) / 1000000.0f; }
  float Range(float a, float b) { return a + (b - a) * Unit(); }
};

constexpr float kPi = 3.14159265358979f;
