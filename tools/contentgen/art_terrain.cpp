// Terrain chip sheets (chip i shows the solid shape of terrain code i, so
// what the player sees is what collides) and background chip sheets.
#include <algorithm>
#include <cmath>

#include "art.h"

namespace {

// Solid outlines in quarter cells, four vertices each (a triangle repeats one).
struct Shape {
  int code;
  // Four x,y pairs in quarter-cell units 0 to 4, walked in order as a closed outline; a triangle
  // repeats one vertex, as code 3 does with (0,0).
  int v[8];
};
// Codes absent from this table get no chip, so their cells keep whatever the sheet already held. A
// chip's place comes from its code: column code % 16, row code / 16, so code 44 lands at pixel
// (480, 80).
const Shape kShapes[] = {
    {1, {0, 0, 4, 0, 4, 4, 0, 4}},   {2, {0, 4, 4, 0, 4, 4, 0, 4}},   {3, {0, 0, 4, 4, 0, 4, 0, 0}},
    {4, {0, 4, 4, 2, 4, 4, 0, 4}},   {5, {0, 2, 4, 0, 4, 4, 0, 4}},   {6, {0, 0, 4, 2, 4, 4, 0, 4}},
    {7, {0, 2, 4, 4, 0, 4, 0, 2}},   {8, {0, 4, 4, 3, 4, 4, 0, 4}},   {9, {0, 3, 4, 2, 4, 4, 0, 4}},
    {10, {0, 2, 4, 1, 4, 4, 0, 4}},  {11, {0, 1, 4, 0, 4, 4, 0, 4}},  {12, {0, 0, 4, 1, 4, 4, 0, 4}},
    {13, {0, 1, 4, 2, 4, 4, 0, 4}},  {14, {0, 2, 4, 3, 4, 4, 0, 4}},  {15, {0, 3, 4, 4, 0, 4, 0, 3}},
    {18, {0, 0, 4, 4, 4, 0, 0, 0}},  {19, {0, 4, 4, 0, 0, 0, 0, 4}},  {20, {0, 0, 4, 2, 4, 0, 0, 0}},
    {21, {0, 2, 4, 4, 4, 0, 0, 0}},  {22, {0, 4, 4, 2, 4, 0, 0, 0}},  {23, {0, 2, 4, 0, 0, 0, 0, 2}},
    {24, {0, 0, 4, 1, 4, 0, 0, 0}},  {25, {0, 1, 4, 2, 4, 0, 0, 0}},  {26, {0, 2, 4, 3, 4, 0, 0, 0}},
    {27, {0, 3, 4, 4, 4, 0, 0, 0}},  {28, {0, 4, 4, 3, 4, 0, 0, 0}},  {29, {0, 3, 4, 2, 4, 0, 0, 0}},
    {30, {0, 2, 4, 1, 4, 0, 0, 0}},  {31, {0, 1, 4, 0, 0, 0, 0, 1}},  {44, {3, 4, 4, 0, 4, 4, 3, 4}},
    {45, {0, 0, 1, 4, 0, 4, 0, 0}},  {46, {2, 4, 4, 0, 4, 4, 2, 4}},  {47, {0, 0, 2, 4, 0, 4, 0, 0}},
    {60, {2, 4, 3, 0, 4, 0, 4, 4}},  {61, {1, 0, 2, 4, 0, 4, 0, 0}},  {62, {0, 4, 2, 0, 4, 0, 4, 4}},
    {63, {2, 0, 4, 4, 0, 4, 0, 0}},  {76, {1, 4, 2, 0, 4, 0, 4, 4}},  {77, {2, 0, 3, 4, 0, 4, 0, 0}},
    {78, {0, 0, 1, 4, 4, 4, 4, 0}},  {79, {3, 4, 4, 0, 0, 0, 0, 4}},  {92, {0, 4, 1, 0, 4, 0, 4, 4}},
    {93, {3, 0, 4, 4, 0, 4, 0, 0}},  {94, {1, 0, 2, 4, 4, 4, 4, 0}},  {95, {2, 4, 3, 0, 0, 0, 0, 4}},
    {108, {0, 0, 2, 4, 4, 4, 4, 0}}, {109, {2, 4, 4, 0, 0, 0, 0, 4}}, {110, {2, 0, 3, 4, 4, 4, 4, 0}},
    {111, {1, 4, 2, 0, 0, 0, 0, 4}}, {124, {2, 0, 4, 4, 4, 0, 2, 0}}, {125, {0, 4, 2, 0, 0, 0, 0, 4}},
    {126, {3, 0, 4, 4, 4, 0, 3, 0}}, {127, {0, 4, 1, 0, 0, 0, 0, 4}},
};

struct StageLook {
  // Each colour is a 0xRRGGBB value handed to Colour when used.
  int base, light, dark, rim, detail;  // colours
  int style;                           // 0 rock, 1 hull plates, 2 volcanic, 3 girders
};
// Any stage outside 1 to 6, including 0, falls to the default look with style 1.
StageLook LookOf(int stage) {
  switch (stage) {
    case 1: return {0x6a5a48, 0x9a8a6a, 0x2e261e, 0x8ab860, 0x4a3e30, 0};
    case 2: return {0x566478, 0x8a9ab0, 0x262e3a, 0xb0c8e0, 0x3a4658, 1};
    case 3: return {0x4a3430, 0x7a5448, 0x1e1412, 0xff8a30, 0xff6a10, 2};
    case 4: return {0x4a6466, 0x7a9898, 0x1e2a2c, 0xd8c048, 0x34484a, 1};
    case 5: return {0x5a5070, 0x8a80a0, 0x26203a, 0xc0a8ff, 0x403858, 1};
    case 6: return {0x5a5a46, 0x8a8a6a, 0x26261c, 0xe0b040, 0x404030, 3};
    default: return {0x46586a, 0x7a8ca0, 0x1c2630, 0xa0d8ff, 0x34424e, 1};
  }
}

// Even-odd test: counts how many edges cross the horizontal line through y to the right of x.
// Expects at least one vertex, since j starts at size() - 1.
bool Inside(const std::vector<Pt>& p, float x, float y) {
  bool in = false;
  // j trails i by one, so each pass looks at the edge from p[j] to p[i], starting with the closing
  // edge.
  for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++)
    if ((p[i].y > y) != (p[j].y > y)) {
      // x where the edge meets the line at height y.
      const float xi = p[j].x + (y - p[j].y) * (p[i].x - p[j].x) / (p[i].y - p[j].y);
      if (x < xi) in = !in;
    }
  return in;
}

// Projects the point onto the segment and clamps to its ends. Example: a (0,0), b (10,0), point
// (15,3) gives t 1.5, clamped to 1, distance to (10,0) = sqrt(25 + 9), about 5.83. A zero-length
// segment gives t 0, the distance to a.
float SegmentDistance(Pt a, Pt b, float x, float y) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float len2 = dx * dx + dy * dy;
  float t = len2 > 0 ? ((x - a.x) * dx + (y - a.y) * dy) / len2 : 0;
  t = std::clamp(t, 0.0f, 1.0f);
  const float ex = a.x + t * dx - x, ey = a.y + t * dy - y;
  return std::sqrt(ex * ex + ey * ey);
}

// Value noise in 0 to 1 on a lattice 5 pixels apart; wrapping lattice indices modulo 8 makes it
// repeat every 40 pixels, one chip width.
float PeriodicNoise(float x, float y, uint32_t seed) {
  // Repeats every 40 pixels so neighbouring full blocks join seamlessly.
  auto lat = [&](int ix, int iy) {
    // The double modulo keeps negative indices in 0 to 7, e.g. -1 becomes 7.
    ix = ((ix % 8) + 8) % 8;
    iy = ((iy % 8) + 8) % 8;
    // Only the low 16 bits of the hash are kept and scaled to 0 to 1.
    return (Hash32(static_cast<uint32_t>(ix * 131 + iy * 7919) ^ seed) & 0xffff) / 65535.0f;
  };
  const float u = x / 5.0f, v = y / 5.0f;
  const int ix = static_cast<int>(std::floor(u)), iy = static_cast<int>(std::floor(v));
  float fx = u - ix, fy = v - iy;
  // Smoothstep (3t² - 2t³) gives zero slope at lattice points, so no creases show along lattice
  // lines.
  fx = fx * fx * (3 - 2 * fx);
  fy = fy * fy * (3 - 2 * fy);
  const float a = lat(ix, iy), b = lat(ix + 1, iy), c = lat(ix, iy + 1), d = lat(ix + 1, iy + 1);
  // Bilinear blend of the four corners, written out in expanded form.
  return a + (b - a) * fx + (c - a) * fy + (a - b - c + d) * fx * fy;
}

// Material colour at a pixel inside a solid cell.
Rgba Material(const StageLook& L, int x, int y, uint32_t seed) {
  const float n = PeriodicNoise(static_cast<float>(x), static_cast<float>(y), seed);
  // The mix weight runs from 0.55 at n = 0 to 1.0 at n = 1.
  Rgba c = Mix(Colour(L.dark), Colour(L.base), 0.55f + 0.45f * n);
  switch (L.style) {
    case 0:  // rock strata
      // Strata: a dark band about 1.2 rows thick every 13 rows, pushed up to 6 rows by the noise,
      // darkened to 75%.
      if (std::fmod(y + 6 * n, 13.0f) < 1.2f) c = Scale(c, 0.75f);
      break;
    case 1: {  // hull plates with seams and rivets at the cell edges
      // A 20-pixel period gives two plates across each 40-pixel chip.
      const int px = x % 20, py = y % 20;
      if (px == 0 || py == 0) c = Colour(L.dark);
      // Runs after the seam line, so where seam and bevel meet the seam colour is lightened.
      if (px == 1 || py == 1) c = Lighten(c, 0.12f);
      // Rivets sit 3 pixels in from each plate corner, four per plate.
      if ((px == 3 || px == 17) && (py == 3 || py == 17)) c = Colour(L.light);
      break;
    }
    case 2:  // basalt with glowing cracks
      // A different noise field (seed ^ 77) gives a crack only where it is within 0.03 of 0.5.
      if (std::fabs(PeriodicNoise(x * 1.0f, y * 1.0f, seed ^ 77u) - 0.5f) < 0.03f) c = Colour(L.detail);
      break;
    case 3: {  // riveted iron with hazard bands
      // 40-pixel panels frame each chip on all four sides, with rivets 4 pixels in.
      const int px = x % 40, py = y % 40;
      if (px == 0 || py == 0 || px == 39 || py == 39) c = Colour(L.dark);
      if ((px == 4 || px == 35) && (py == 4 || py == 35)) c = Colour(L.light);
      break;
    }
  }
  return c;
}

// Writes only pixels whose centre lies inside the shape; the rest of the 40x40 cell at (ox, oy) is
// left as it was.
void TerrainChip(Image& im, int ox, int oy, const Shape& s, const StageLook& L, bool front, uint32_t seed) {
  std::vector<Pt> poly;
  // Times 10 turns quarter-cell units into pixels of a 40-pixel chip.
  for (int k = 0; k < 4; k++) poly.push_back({s.v[2 * k] * 10.0f, s.v[2 * k + 1] * 10.0f});
  // Surface edges (not on the cell border) get a rim light or shade.
  for (int y = 0; y < 40; y++)
    for (int x = 0; x < 40; x++) {
      // Samples pixel centres so shared edges of two shapes don't both claim a row.
      const float fx = x + 0.5f, fy = y + 0.5f;
      if (!Inside(poly, fx, fy)) continue;
      Rgba c = Material(L, x, y, seed);
      // 99 exceeds any distance inside a 40x40 cell (the diagonal is about 56.6), so the first
      // edge found always wins.
      float nearest = 99;
      // -1 stays when every edge is degenerate or lies on the border; a full block (code 1) ends
      // that way and gets no rim.
      int nearestEdge = -1;
      for (int k = 0; k < 4; k++) {
        const Pt a = poly[k], b = poly[(k + 1) % 4];
        // Skips the zero-length edge a triangle's repeated vertex makes.
        if (a.x == b.x && a.y == b.y) continue;
        // Edges along the cell border join the neighbour: no rim there.
        if ((a.x == b.x && (a.x == 0 || a.x == 40)) || (a.y == b.y && (a.y == 0 || a.y == 40))) continue;
        const float d = SegmentDistance(a, b, fx, fy);
        if (d < nearest) nearest = d, nearestEdge = k;
      }
      // Only pixels within 3 pixels of a surface edge are recoloured.
      if (nearestEdge >= 0 && nearest < 3.0f) {
        const Pt a = poly[nearestEdge], b = poly[(nearestEdge + 1) % 4];
        // Which side is open: sample just outside the edge's middle.
        const float mx = (a.x + b.x) / 2, my = (a.y + b.y) / 2;
        // A perpendicular to the edge direction; its sign is fixed below.
        const float nx = -(b.y - a.y), ny = b.x - a.x;
        const float len = std::sqrt(nx * nx + ny * ny);
        float ux = nx / len, uy = ny / len;
        // If a point 2 pixels out along the normal is solid, the normal points into the shape, so
        // it is flipped toward the open side.
        if (Inside(poly, mx + ux * 2, my + uy * 2)) ux = -ux, uy = -uy;
        // Screen y grows downward, so a negative uy means open space above. Example, code 2: the
        // edge (0,40) to (40,0) gives normal (0.707, 0.707); the probe at (21.4, 21.4) is inside,
        // so it flips to uy = -0.707 and the slope gets the rim colour.
        const bool facesUp = uy < -0.2f;
        // The pixel nearest the surface is an outline, whatever the facing.
        if (nearest < 1.0f) c = Colour(0x0a0806);
        else if (facesUp) c = Colour(L.rim);
        else c = Mix(c, Colour(L.light), 0.5f);
      }
      // Layer "b" darkens the whole chip to 80%.
      if (front) c = Scale(c, 0.8f);
      im.at(ox + x, oy + y) = c;
    }
}

// Draws over the cell without clearing it; odd codes point right, even codes left.
void CurrentChip(Image& im, int ox, int oy, int code, const StageLook& L) {
  // Currents are not solid: faint arrows show the flow.
  const bool right = code % 2 == 1;
  const Rgba c = Mix(Colour(L.rim), Colour(0x000000), 0.3f);
  for (int k = 0; k < 3; k++) {
    // Three arrows at rows 8, 20 and 32, alternately offset 8 and 16 pixels.
    const float y = 8 + k * 12.0f, x = 8 + (k % 2) * 8.0f;
    const float dir = right ? 1.0f : -1.0f;
    // Mirrors about the chip centre: x 8 gives ox + 12 pointing right and ox + 28 pointing left.
    const float cx = ox + 20 + dir * (x - 16);
    for (int i = 0; i < 3; i++) {
      const float px = cx + dir * i * 3.0f;
      // Three dots step 3 pixels apart toward the head, alternating between two rows.
      Blend(im, static_cast<int>(px), oy + static_cast<int>(y) - 1 + i % 2, c);
    }
    Line(im, cx - dir * 6, oy + y, cx + dir * 6, oy + y, 1.5f, c);
    // Head triangle whose tip is 9 pixels ahead of the arrow centre.
    FillPolygon(im, {{cx + dir * 9, oy + y}, {cx + dir * 4, oy + y - 3}, {cx + dir * 4, oy + y + 3}}, c);
  }
}

// Index 128 and up picks kind (index - 128) / 16 and variant (index - 128) % 16; index 150 gives
// kind 1, variant 6.
void DecorChip(Image& im, int ox, int oy, int index, const StageLook& L, uint32_t seed) {
  // Chips 128 and up: scenery that collides with nothing.
  const int kind = (index - 128) / 16, variant = (index - 128) % 16;
  const Rgba base = Colour(L.base), dark = Colour(L.dark), light = Colour(L.light), rim = Colour(L.rim);
  // Drawn into its own clear 40x40 image so Outline wraps only this scenery before it is blitted
  // in.
  Image c(40, 40);
  switch (kind) {
    case 0:  // horizontal pipe
      for (int y = 12; y < 28; y++) {
        const float t = (y - 12) / 16.0f;
        FillRect(c, 0, y, 40, y + 1, Mix(light, dark, t));
      }
      // Odd variants add a dark flange across the pipe.
      if (variant % 2) FillRect(c, 16, 10, 24, 30, dark);
      break;
    case 1:  // vertical pipe
      for (int x = 12; x < 28; x++) {
        const float t = (x - 12) / 16.0f;
        FillRect(c, x, 0, x + 1, 40, Mix(light, dark, t));
      }
      if (variant % 2) FillRect(c, 10, 16, 30, 24, dark);
      break;
    case 2:  // girder lattice
      FillRect(c, 0, 2, 40, 6, base);
      FillRect(c, 0, 34, 40, 38, base);
      Line(c, 0, 6, 40, 34, 3, base);
      if (variant % 2) Line(c, 0, 34, 40, 6, 3, base);
      break;
    case 3: {  // lights and windows
      FillRect(c, 4, 4, 36, 36, Scale(dark, 1.2f));
      // Lamp colour cycles with variant % 3.
      const Rgba lamp = variant % 3 == 0 ? rim : (variant % 3 == 1 ? Colour(0xfff0a0) : Colour(0x80f0ff));
      FillRect(c, 10, 10, 30, 18, lamp);
      FillRect(c, 10, 22, 30, 30, Scale(lamp, 0.6f));
      break;
    }
    case 4: {  // loose rubble / plants on a floor
      // Seeding with seed + variant gives each variant its own fixed rubble.
      Random rnd(seed + variant);
      for (int k = 0; k < 6; k++) {
        const float x = rnd.Range(4, 36), r = rnd.Range(2, 6);
        // Centre height 40 - r sets each lump on the bottom edge.
        FillCircle(c, x, 40 - r, r, Mix(base, rim, k % 2 ? 0.0f : 0.4f));
      }
      break;
    }
    default:
      // Returns before the outline and blit, leaving the cell untouched; the range TerrainSheet
      // passes, 128 to 207, yields kinds 0 to 4 only.
      return;
  }
  Outline(c, Colour(0x0a0806));
  Blit(im, c, ox, oy);
}

}  // namespace

void TerrainSheet(Image& im, const ImageEntry& e) {
  const int stage = e.GetInt("stage", 1);
  // Layer "b" is drawn darker as the front layer.
  const bool front = e.Get("layer") == "b";
  const StageLook L = LookOf(stage);
  const uint32_t seed = static_cast<uint32_t>(stage) * 977u;
  // Shapes first, then currents and scenery into cells no shape code uses.
  for (const Shape& s : kShapes) TerrainChip(im, (s.code % 16) * 40, (s.code / 16) * 40, s, L, front, seed);
  // Current codes 48 to 53 fill row 3, columns 0 to 5.
  for (int code = 48; code <= 53; code++) CurrentChip(im, (code % 16) * 40, (code / 16) * 40, code, L);
  // Scenery fills rows 8 to 12, sixteen chips each.
  for (int i = 128; i < 208; i++) DecorChip(im, (i % 16) * 40, (i / 16) * 40, i, L, seed);
}

// ---------------- backgrounds ----------------

namespace {

struct Sky {
  int top, horizon, ground;  // gradient colours
  int far, near;             // silhouette colours
  int kind;                  // 0 planet dusk, 1 space, 2 volcanic, 3 station, 4 machine hall, 5 factory, 6 dawn
};
// Stage 0 and stages above 6 fall to kind 6.
Sky SkyOf(int stage) {
  switch (stage) {
    case 1: return {0x0a1430, 0x6a4a6a, 0x2a2030, 0x2a2440, 0x181428, 0};
    case 2: return {0x02040c, 0x0a1028, 0x02040c, 0x1a2238, 0x2a2a34, 1};
    case 3: return {0x140404, 0x5a1a0c, 0x200806, 0x2a0c08, 0x1a0806, 2};
    case 4: return {0x020610, 0x0a1830, 0x020610, 0x14283a, 0x203848, 3};
    case 5: return {0x0c0818, 0x241a3a, 0x0c0818, 0x1a1430, 0x2a2244, 4};
    case 6: return {0x0a0c08, 0x2a2c1a, 0x0a0c08, 0x181a10, 0x24261a, 5};
    default: return {0x1a3a7a, 0xf0a060, 0x6a7a9a, 0x8a98b8, 0xc8d0e8, 6};
  }
}

// Far layer: sky, stars, distant silhouettes; repeats every 960 pixels.
Rgba FarPixel(const Sky& s, int x, int y, int height, uint32_t seed) {
  const float t = static_cast<float>(y) / height;
  // Top-to-horizon gradient over the upper 70% of the height, horizon-to-ground over the rest.
  Rgba c = t < 0.7f ? Mix(Colour(s.top), Colour(s.horizon), t / 0.7f) : Mix(Colour(s.horizon), Colour(s.ground), (t - 0.7f) / 0.3f);
  // 960 pixels map to 8 lattice units, matching period 8 below, so the layer wraps at 960.
  const float u = x / 960.0f * 8.0f;  // 8 lattice steps per period
  // Four octaves; each doubles both frequency and wrap period (8, 16, 32, 64) so every octave
  // still repeats at the same pixel width. Amplitudes 0.5, 0.25, 0.125, 0.0625 are divided by
  // their sum, 0.9375, keeping the result in 0 to 1.
  auto periodic = [&](float px, float py, uint32_t sd, int period) {
    float sum = 0, amp = 0.5f, norm = 0;
    for (int o = 0; o < 4; o++) {
      const int p = period << o;
      const float fx = px * (1 << o), fy = py * (1 << o);
      const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
      float ax = fx - ix, ay = fy - iy;
      ax = ax * ax * (3 - 2 * ax);
      ay = ay * ay * (3 - 2 * ay);
      auto lat = [&](int i, int j) {
        // Only the x index wraps, since the panorama tiles sideways only.
        i = ((i % p) + p) % p;
        return (Hash32(static_cast<uint32_t>(i) * 2654435761u ^ static_cast<uint32_t>(j) * 40503u ^ (sd + o)) & 0xffff) / 65535.0f;
      };
      const float v = lat(ix, iy) + (lat(ix + 1, iy) - lat(ix, iy)) * ax + (lat(ix, iy + 1) - lat(ix, iy)) * ay +
                      (lat(ix, iy) - lat(ix + 1, iy) - lat(ix, iy + 1) + lat(ix + 1, iy + 1)) * ax * ay;
      sum += amp * v, norm += amp, amp *= 0.5f;
    }
    return sum / norm;
  };
  if (s.kind == 1 || s.kind == 3) {
    // Nebula glow.
    const float n = periodic(u, y / 120.0f, seed, 8);
    // Only noise above 0.45 adds glow, at most 0.55 × 1.2 = 0.66 of the nebula colour.
    c = Add(c, Scale(s.kind == 1 ? Colour(0x5a2a8a) : Colour(0x1a4a7a), std::max(0.0f, n - 0.45f) * 1.2f));
  }
  if (s.kind == 6) {
    const float n = periodic(u, y / 50.0f, seed, 8);
    // The haze is weighted by 1 - t, so it fades toward the bottom.
    c = Mix(c, Colour(0xffffff), std::max(0.0f, n - 0.55f) * 1.5f * (1 - t));
  }
  // Distant ridge line.
  const float ridge = height * (0.62f + 0.16f * periodic(u * 0.5f, 0.5f, seed ^ 99u, 4));
  // Kind 1 has no ridge, leaving open sky down to the bottom.
  if (s.kind != 1 && y > ridge) {
    Rgba far = Colour(s.far);
    if (s.kind == 3 || s.kind == 4 || s.kind == 5) {
      // Structures: stepped blocks instead of a ridge.
      const int block = (x / 40) % 24;
      const float hgt = height * (0.5f + 0.3f * ((Hash32(static_cast<uint32_t>(block) ^ seed) & 255) / 255.0f));
      // Above a block's top the sky shows through, even below the ridge.
      if (y < hgt) return c;
      if ((x % 40 > 8 && x % 40 < 12) && (y % 16 < 4)) far = Colour(s.kind == 4 ? 0xc0a8ff : 0xffd060);
    }
    // u * 2 spans 16 units per 960 pixels, matching period 16 for the lava veins.
    if (s.kind == 2 && y > ridge + 4 && std::fabs(periodic(u * 2, y / 30.0f, seed ^ 5u, 16) - 0.5f) < 0.02f) far = Colour(0xff6a10);
    c = far;
  }
  return c;
}

}  // namespace

void BackgroundSheet(Image& im, const ImageEntry& e) {
  const int stage = e.GetInt("stage", 1);
  const bool nearLayer = e.Get("layer") == "1";
  const Sky s = SkyOf(stage);
  // The near layer's seed differs by 1, so its noise and stars differ from the far layer's.
  const uint32_t seed = static_cast<uint32_t>(stage) * 7919u + (nearLayer ? 1u : 0u);
  // Rows 0-4: a 960x400 panorama (the near layer repeats every 320).
  for (int y = 0; y < 400; y++)
    for (int x = 0; x < 960; x++) {
      // The far layer writes every pixel; the near layer writes only solid pixels.
      if (!nearLayer) {
        im.at(x, y) = FarPixel(s, x, y, 400, seed);
        continue;
      }
      // Near layer: mostly open; what stands in it suits the place:
      // hills on planets, drifting rocks in space, girders in stations,
      // pipes in machine halls, chimneys in the factory.
      const int px = x % 320;
      // Default colour, used only where a branch marks the pixel solid.
      Rgba c = Colour(s.near);
      bool solid = false;
      if (s.kind == 1) {
        // Asteroids: a few lumpy discs.
        static const float rocks[4][3] = {{60, 300, 34}, {180, 90, 22}, {260, 250, 16}, {300, 360, 28}};
        for (const auto& r : rocks) {
          const float dx = px - r[0], dy = y - r[1];
          // The radius swings ±15% around five lobes.
          const float rr = r[2] * (0.85f + 0.15f * std::sin(std::atan2(dy, dx) * 5));
          if (dx * dx + dy * dy < rr * rr) {
            solid = true;
            // Lighter at the top of each rock, darker at its bottom.
            c = Mix(Colour(0x4a4450), Colour(0x1a1820), (dy / rr + 1) / 2);
          }
        }
      } else if (s.kind == 3) {
        // Girders of a station: a beam along the bottom and struts.
        const bool beam = y > 340 && y < 360;
        const int u = px % 80;
        // Within each 80-pixel bay two diagonals fall from y 250 to 340, crossing 80 pixels in 90
        // rows.
        const bool strut = y >= 360 || (y > 250 && (std::abs(u - (y - 250) * 80 / 90) < 3 || std::abs((80 - u) - (y - 250) * 80 / 90) < 3));
        solid = beam || strut || (y > 250 && y < 256);
        c = beam ? Colour(0x3a5868) : Colour(0x243844);
      } else if (s.kind == 4) {
        // Pipes running along the floor and up the wall.
        const bool pipe = (y > 330 && y < 350) || (y > 356 && y < 366) || (px > 200 && px < 216 && y > 180);
        solid = pipe || y > 380;
        c = pipe ? Mix(Colour(0x5a4a7a), Colour(0x1a1430), std::fmod(y / 20.0f, 1.0f)) : Colour(s.near);
      } else if (s.kind == 5) {
        // Factory chimneys and a roof line.
        const bool chimney = (px > 40 && px < 70 && y > 150) || (px > 210 && px < 232 && y > 200);
        // Roof arches 80 pixels wide, rising up to 20 pixels above y 320.
        const bool roof = y > 320 - 20 * std::fabs(std::sin(px * kPi / 80.0f));
        solid = chimney || roof;
        // The band from y 150 to 170 marks the chimney tops.
        if (chimney && y < 170 && y > 150) c = Colour(0x6a3020);
      } else {
        // Hill line at 78% of 400 with swings of 10% and 5%; both sines have periods dividing 320,
        // so the hills tile.
        const float h1 = 400 * (0.78f + 0.1f * std::sin(px * 2 * kPi / 320.0f) + 0.05f * std::sin(px * 6 * kPi / 320.0f));
        solid = y > h1;
        if (solid && y < h1 + 2) c = Lighten(c, 0.2f);
        if (!solid && (s.kind == 0 || s.kind == 6 || s.kind == 2)) {
          const float n = Fbm(px / 40.0f, y / 25.0f, seed, 4);
          // The clouds repeat every 320 pixels: blend across the seam.
          const float n2 = Fbm((px - 320) / 40.0f, y / 25.0f, seed, 4);
          // n2 samples the same field 320 pixels to the left, so at px near 320 v approaches the
          // value at px 0 and the clouds meet across the seam.
          const float w = px / 320.0f;
          const float v = n * (1 - w) + n2 * w;
          if (y < 160 && v > 0.62f) {
            const Rgba cloud = s.kind == 2 ? Colour(0x3a2420) : (s.kind == 6 ? Colour(0xf8f0f0) : Colour(0x3a3050));
            // Clouds fade toward the sky's top colour as v nears 0.8.
            c = Mix(cloud, Colour(s.top), (0.8f - v) * 2);
            solid = true;
          }
        }
      }
      if (solid) {
        // Solid pixels are made fully opaque; the clear-up below relies on this.
        c.a = 1;
        im.at(x, y) = c;
      }
    }
  // Stars stay in the sky: above the ridge on planets, everywhere in space.
  Starfield(im, seed, s.kind == 1 || s.kind == 3 ? 700 : (s.kind == 6 ? 0 : 200), 1.0f, s.kind == 1 ? 400 : 240);
  // Any pixel below full alpha, stars drawn on open sky included, is reset to a value-initialised
  // Rgba.
  if (nearLayer)  // the near layer keeps its sky open
    for (int y = 0; y < 400; y++)
      for (int x = 0; x < 960; x++)
        if (im.at(x, y).a < 1) im.at(x, y) = {};
  // Rows 5-11: single chips for hand-built backgrounds.
  for (int i = 60; i < 144; i++) {
    // Twelve 80-pixel chips per row; i 60 to 143 covers rows 5 to 11.
    const int ox = (i % 12) * 80, oy = (i / 12) * 80;
    Image c(80, 80);
    const int row = i / 12, col = i % 12;
    Random rnd(seed + i * 31u);
    if (row == 5) {  // star fields of rising density
      if (!nearLayer) FillAll(c, Colour(s.top));
      // Star count grows from 4 in column 0 to 37 in column 11.
      for (int k = 0; k < 4 + col * 3; k++) {
        const int x = static_cast<int>(rnd.Unit() * 80), y = static_cast<int>(rnd.Unit() * 80);
        Blend(c, x, y, Scale(Colour(0xe0e8ff), rnd.Range(0.4f, 1.0f)));
      }
    } else if (row == 6) {  // sky gradient steps
      // Height 960 keeps t at or under about 0.42, so every step comes from the upper gradient;
      // column 3 samples rows 240 to 319.
      for (int y = 0; y < 80; y++) FillRect(c, 0, y, 80, y + 1, FarPixel(s, col * 80, (y + col * 80) % 400, 960, seed));
    } else if (row == 7 || row == 8) {  // distant towers, two chips tall
      if (!nearLayer) FillAll(c, Colour(s.horizon));
      const Rgba t = Colour(s.far);
      const float w = 20 + (col % 4) * 8;
      // Row 7 is the tower's upper chip, topped at 10, 30 or 50; row 8 starts above the chip so it
      // runs full height beneath.
      const float top = row == 7 ? 10 + (col % 3) * 20.0f : -1;
      FillRect(c, 40 - w / 2, top, 40 + w / 2, 80, t);
      for (int y = static_cast<int>(std::max(0.0f, top)) + 6; y < 80; y += 10) FillRect(c, 38, y, 42, y + 3, Colour(0xffd060));
    } else if (row == 9) {  // clouds
      for (int y = 0; y < 80; y++)
        for (int x = 0; x < 80; x++) {
          const float dx = (x - 40) / 40.0f, dy = (y - 44) / 24.0f;
          // A radial falloff around (40, 44) thins the noise toward the edges; col * 9 shifts each
          // column's pattern.
          const float v = Fbm(x / 16.0f + col * 9, y / 12.0f, seed, 3) - (dx * dx + dy * dy) * 0.5f;
          if (v > 0.35f) c.at(x, y) = Mix(Colour(s.kind == 6 ? 0xffffff : 0x5a5070), Colour(s.top), (0.6f - v));
          if (v > 0.35f) c.at(x, y).a = 1;
        }
    } else if (row == 10 || row == 11) {  // a planet spread over 2x2 chips, then plain fills
      if (col < 2) {
        // The centre is each chip's corner shared with the other three, making one disc of radius
        // 76 over the 2x2 block.
        const float cx = (col == 0 ? 80 : 0), cy = (row == 10 ? 80 : 0);
        for (int y = 0; y < 80; y++)
          for (int x = 0; x < 80; x++) {
            const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
            const float d = std::sqrt(dx * dx + dy * dy) / 76.0f;
            if (d > 1) continue;
            // Light from the top left: negative dx + dy brightens, floored at 0.1.
            const float light = std::max(0.1f, 1 - (dx + dy + 60) / 160.0f);
            c.at(x, y) = Scale(Mix(Colour(0x6a8ac0), Colour(0x2a3a60), Fbm(x / 12.0f, y / 30.0f, seed, 3)), 0.4f + light);
          }
      } else if (!nearLayer) {
        // Columns 2 to 11 step from the sky's top colour toward the ground colour, weights 0.0 to
        // 0.9.
        FillAll(c, Mix(Colour(s.top), Colour(s.ground), (col - 2) / 10.0f));
      }
    }
    Copy(im, c, ox, oy);
  }
}

void BackgroundPicture(Image& im, const ImageEntry& e) {
  const Sky s = SkyOf(e.GetInt("stage", 1));
  // Seeding from the entry path gives each picture its own noise and stars, even for the same
  // stage.
  const uint32_t seed = HashString(e.path);
  for (int y = 0; y < im.h; y++)
    for (int x = 0; x < im.w; x++) im.at(x, y) = FarPixel(s, x, y, im.h, seed);
  // Stars are limited to the upper 60% of the picture.
  Starfield(im, seed, 300, 1.0f, im.h * 6 / 10);
  // A large moon over the horizon.
  ShadedCircle(im, im.w * 0.72f, im.h * 0.3f, 60, Colour(0xc8b8d0));
}
