// Enemies, their parts and bosses: warm metal hulls with hot lights,
// drawn from a few hull shapes plus seeded panel detail.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "art.h"

namespace {

const Rgba kEdge = Colour(0x1a0c06);

struct Box {
  float cx, cy, w, h;  // centre and half sizes
};

std::vector<Pt> HullShape(const std::string& shape, const Box& b, float frameT) {
  const float x = b.cx, y = b.cy, w = b.w, h = b.h;
  if (shape == "fighter")  // nose to the left, wings swept back
    return {{x - w, y}, {x - w * 0.3f, y - h * 0.3f}, {x + w * 0.2f, y - h}, {x + w * 0.55f, y - h}, {x + w * 0.35f, y - h * 0.35f},
            {x + w, y - h * 0.3f}, {x + w, y + h * 0.3f}, {x + w * 0.35f, y + h * 0.35f}, {x + w * 0.55f, y + h}, {x + w * 0.2f, y + h},
            {x - w * 0.3f, y + h * 0.3f}};
  if (shape == "carrier" || shape == "ship")  // a long hull with a bridge
    return {{x - w, y + h * 0.1f}, {x - w * 0.8f, y - h * 0.4f}, {x - w * 0.1f, y - h * 0.45f}, {x + w * 0.05f, y - h},
            {x + w * 0.45f, y - h}, {x + w * 0.55f, y - h * 0.45f}, {x + w, y - h * 0.35f}, {x + w, y + h * 0.5f},
            {x + w * 0.7f, y + h}, {x - w * 0.6f, y + h}};
  if (shape == "hatch" || shape == "bunker")  // sits on the floor
    return {{x - w, y + h}, {x - w, y - h * 0.2f}, {x - w * 0.7f, y - h}, {x + w * 0.7f, y - h}, {x + w, y - h * 0.2f}, {x + w, y + h}};
  if (shape == "turret") {
    // A dome on a base; the barrel is drawn separately.
    std::vector<Pt> p;
    for (int k = 0; k <= 12; k++) {
      const float a = kPi + k * kPi / 12;
      p.push_back({x + w * 0.75f * std::cos(a), y + h * 0.3f + h * 0.9f * std::sin(a)});
    }
    p.push_back({x + w * 0.9f, y + h});
    p.push_back({x - w * 0.9f, y + h});
    return p;
  }
  if (shape == "block" || shape == "wall" || shape == "shutter" || shape == "arm")
    return {{x - w, y - h}, {x + w, y - h}, {x + w, y + h}, {x - w, y + h}};
  if (shape == "gate")
    return {{x - w, y - h}, {x + w * 0.6f, y - h}, {x + w, y - h * 0.8f}, {x + w, y + h * 0.8f}, {x + w * 0.6f, y + h}, {x - w, y + h}};
  if (shape == "walker")  // a body high up; legs are drawn separately
    return {{x - w * 0.8f, y - h * 0.1f}, {x - w * 0.5f, y - h * 0.8f}, {x + w * 0.6f, y - h * 0.8f}, {x + w * 0.9f, y - h * 0.2f},
            {x + w * 0.5f, y + h * 0.2f}, {x - w * 0.5f, y + h * 0.2f}};
  // pod, orb, core, drone, mech: rounded octagon
  std::vector<Pt> p;
  const int n = shape == "mech" ? 8 : 16;
  for (int k = 0; k < n; k++) {
    const float a = (k + 0.5f) * 2 * kPi / n + (shape == "drone" ? frameT * kPi / 2 : 0);
    p.push_back({x + w * std::cos(a), y + h * std::sin(a)});
  }
  return p;
}

// Panel detail, kept inside the hull: plate seams in a staggered grid,
// rivets at some corners, and a vent or two.
void Greeble(Image& c, const std::vector<uint8_t>& mask, const Palette& P, uint32_t seed, int amount) {
  Image layer(c.w, c.h);
  Random rnd(seed);
  const int g = std::max(8, std::min(c.w, c.h) / (amount > 12 ? 5 : 3));
  const int offset = static_cast<int>(rnd.Next() % g);
  for (int y = offset; y < c.h; y += g) {
    FillRect(layer, 0, y, c.w, y + 1, Scale(P.base, 0.55f));
    FillRect(layer, 0, y + 1, c.w, y + 2, Lighten(P.base, 0.2f));
    const int row = (y - offset) / g;
    for (int x = (row % 2) * g + g / 2; x < c.w; x += 2 * g) {
      FillRect(layer, x, y + 2, x + 1, y + g, Scale(P.base, 0.6f));
      if (rnd.Next() % 3 == 0) FillRect(layer, x + 2, y + 3, x + 4, y + 5, P.light);
    }
  }
  const int vents = amount > 12 ? 2 : 1;
  for (int v = 0; v < vents; v++) {
    const float x0 = rnd.Range(0.2f, 0.6f) * c.w, y0 = rnd.Range(0.3f, 0.6f) * c.h;
    const float len = std::max(3.0f, c.h * 0.12f);
    for (int k = 0; k < 4; k++) FillRect(layer, x0 + k * 3, y0, x0 + k * 3 + 1.5f, y0 + len, Scale(P.dark, 0.8f));
  }
  for (size_t i = 0; i < c.px.size(); i++)
    if (mask[i] && layer.px[i].a > 0) c.px[i] = Over(layer.px[i], c.px[i]);
}

std::vector<uint8_t> Mask(const Image& c) {
  std::vector<uint8_t> m(c.px.size());
  for (size_t i = 0; i < c.px.size(); i++) m[i] = c.px[i].a >= 0.5f;
  return m;
}

void Light(Image& c, float x, float y, float r, Rgba col, float intensity) {
  FillCircle(c, x, y, r + 1, kEdge);
  FillCircle(c, x, y, r, Scale(col, 0.5f + 0.5f * intensity));
  FillCircle(c, x - r * 0.25f, y - r * 0.25f, std::max(1.0f, r * 0.45f), Lighten(col, 0.4f + 0.5f * intensity));
}

// A plate of armour: shaded, with its own dark edge so plates laid over
// each other show their seams.
void Plate(Image& body, const std::vector<Pt>& pts, Rgba base) {
  Image layer(body.w, body.h);
  ShadedPolygon(layer, pts, base);
  Outline(layer, kEdge);
  Blit(body, layer, 0, 0);
}

std::vector<Pt> MirrorY(const std::vector<Pt>& pts) {
  std::vector<Pt> out;
  for (auto it = pts.rbegin(); it != pts.rend(); ++it) out.push_back({it->x, -it->y});
  return out;
}

// A large machine seen from the side, nose to the left: engine block,
// main body, swept armour wings (mirrored top and bottom), a nose wedge,
// then vents, turrets and a glowing core. Seeded proportions keep every
// boss different while they share one look.
void CompositeHull(Image& body, const Box& b, const Palette& P, uint32_t seed, int detail, float t, bool carrier) {
  Random rnd(seed);
  auto X = [&](const std::vector<Pt>& pts) { return Xform(pts, b.cx, b.cy, b.w, b.h, 0); };
  const float wingSweep = rnd.Range(-0.15f, 0.2f), wingSpan = rnd.Range(0.8f, 0.98f), bodyH = rnd.Range(0.36f, 0.5f);
  const float nose = rnd.Range(-1.0f, -0.85f);
  const Rgba darkPlate = Mix(P.base, P.dark, 0.45f), lightPlate = Mix(P.base, P.light, 0.2f);
  // Engine block and nozzles at the rear.
  Plate(body, X({{0.5f, -0.32f}, {0.97f, -0.28f}, {0.97f, 0.28f}, {0.5f, 0.32f}}), darkPlate);
  const int nozzles = 2 + static_cast<int>(rnd.Next() % 2);
  for (int k = 0; k < nozzles; k++) {
    const float y = -0.2f + 0.4f * (k + 0.5f) / nozzles - 0.2f / nozzles;
    const auto pts = X({{0.9f, y - 0.07f}, {1.0f, y - 0.09f}, {1.0f, y + 0.09f}, {0.9f, y + 0.07f}});
    Plate(body, pts, Colour(0x4a4440));
    const Pt c = X({{0.99f, y}})[0];
    FillEllipse(body, c.x, c.y, std::max(1.5f, b.w * 0.015f), std::max(1.5f, b.h * 0.06f), Mix(Colour(0xffa030), Colour(0xfff0a0), 0.5f + 0.5f * std::sin(t * 2 * kPi)));
  }
  // Swept wings, top and bottom.
  const std::vector<Pt> wing = {{-0.25f, -bodyH + 0.05f}, {0.05f + wingSweep, -wingSpan}, {0.5f + wingSweep, -wingSpan}, {0.68f, -bodyH + 0.05f}};
  Plate(body, X(wing), lightPlate);
  Plate(body, X(MirrorY(wing)), Scale(lightPlate, 0.85f));
  // Main body.
  const std::vector<Pt> hull = {{nose + 0.3f, 0}, {-0.4f, -bodyH}, {0.55f, -bodyH}, {0.75f, -bodyH * 0.45f}, {0.75f, bodyH * 0.45f}, {0.55f, bodyH}, {-0.4f, bodyH}};
  Plate(body, X(hull), P.base);
  if (carrier) {
    // A bridge tower on the deck.
    Plate(body, X({{0.05f, -bodyH}, {0.12f, -bodyH - 0.35f}, {0.4f, -bodyH - 0.35f}, {0.45f, -bodyH}}), lightPlate);
    for (int k = 0; k < 4; k++) {
      const Pt w = X({{0.16f + k * 0.07f, -bodyH - 0.22f}})[0];
      FillRect(body, w.x, w.y, w.x + std::max(2.0f, b.w * 0.03f), w.y + std::max(2.0f, b.h * 0.05f), Colour(0xffd060));
    }
  }
  // Nose wedge.
  Plate(body, X({{nose, 0}, {-0.6f, -bodyH * 0.55f}, {-0.3f, -bodyH * 0.5f}, {-0.3f, bodyH * 0.5f}, {-0.6f, bodyH * 0.55f}}), darkPlate);
  // Seams and vents on the body.
  for (int k = 0; k < 2 + detail; k++) {
    const float x = 0.0f + k * 0.12f;
    if (x > 0.6f) break;
    const Pt a = X({{x, -bodyH * 0.55f}})[0], c = X({{x, bodyH * 0.55f}})[0];
    Line(body, a.x, a.y, c.x, c.y, std::max(1.0f, b.w * 0.012f), Scale(P.base, 0.5f));
  }
  const Pt seamA = X({{-0.35f, -bodyH * 0.75f}})[0], seamB = X({{0.6f, -bodyH * 0.75f}})[0];
  Line(body, seamA.x, seamA.y, seamB.x, seamB.y, 1.0f, Lighten(P.base, 0.3f));
  const Pt seamC = X({{-0.35f, bodyH * 0.75f}})[0], seamD = X({{0.6f, bodyH * 0.75f}})[0];
  Line(body, seamC.x, seamC.y, seamD.x, seamD.y, 1.0f, Scale(P.base, 0.5f));
  // Hazard stripes on the wing tips.
  for (int side = -1; side <= 1; side += 2) {
    for (int k = 0; k < 4; k++) {
      const float x0 = 0.12f + wingSweep + k * 0.09f;
      const auto stripe = X({{x0, side * (wingSpan - 0.02f)}, {x0 + 0.045f, side * (wingSpan - 0.02f)}, {x0 + 0.01f, side * (wingSpan - 0.14f)}, {x0 - 0.035f, side * (wingSpan - 0.14f)}});
      FillPolygon(body, stripe, k % 2 ? Colour(0x201810) : Colour(0xe0b030));
    }
  }
  // Turrets on the wings.
  const int turrets = std::min(4, 1 + detail / 2);
  for (int k = 0; k < turrets; k++) {
    const float x = 0.05f + wingSweep + 0.35f * (k + 0.5f) / turrets;
    for (int side = -1; side <= 1; side += 2) {
      const Pt c = X({{x, side * (wingSpan * 0.6f)}})[0];
      const float r = std::max(2.5f, std::min(b.w, b.h) * 0.07f);
      const float aim = kPi + side * 0.35f + 0.3f * std::sin(t * 2 * kPi + k);
      Line(body, c.x, c.y, c.x + 2.2f * r * std::cos(aim), c.y + 2.2f * r * std::sin(aim), std::max(2.0f, r * 0.5f), Scale(P.base, 0.6f));
      ShadedCircle(body, c.x, c.y, r, Mix(P.base, P.light, 0.3f));
      FillCircle(body, c.x, c.y, std::max(1.0f, r * 0.35f), P.accent);
    }
  }
  // The core: a big eye at the front of the body, pulsing.
  const Pt core = X({{-0.32f, 0}})[0];
  const float cr = std::max(3.0f, std::min(b.w * 0.16f, b.h * 0.28f));
  FillCircle(body, core.x, core.y, cr + 2, kEdge);
  FillCircle(body, core.x, core.y, cr + 1, Scale(P.base, 0.5f));
  const float pulse = 0.5f + 0.5f * std::cos(t * 2 * kPi);
  FillCircle(body, core.x, core.y, cr * 0.85f, Mix(Scale(P.glow, 0.6f), P.glow, pulse));
  FillCircle(body, core.x - cr * 0.2f, core.y - cr * 0.2f, cr * 0.45f, Lighten(P.glow, 0.4f + 0.4f * pulse));
  FillCircle(body, core.x - cr * 0.3f, core.y - cr * 0.3f, std::max(1.0f, cr * 0.15f), Colour(0xffffff));
}

// Whole-object drawing shared by enemies, parts and bosses.
void DrawMech(Image& c, const ImageEntry& e, int index, float fill, int detail) {
  const Palette P = GetPalette(e.Get("pal", "bronze"));
  const std::string shape = e.Get("shape", "mech");
  const std::string anim = e.Get("anim", "pulse");
  const int n = std::max(1, e.cells);
  const float t = Phase(index, n);
  const uint32_t seed = HashString(e.path);
  Image body(c.w, c.h);
  Box b{c.w / 2.0f, c.h / 2.0f, c.w / 2.0f * fill, c.h / 2.0f * fill};
  // A limb drawn from its pivot at the cell's centre: it lies between
  // these fractions of the cell's width.
  float spanFrom = 0, spanTo = 0;
  if (std::sscanf(e.Get("span").c_str(), "%f,%f", &spanFrom, &spanTo) == 2 && spanTo > spanFrom) {
    b.cx = c.w * (spanFrom + spanTo) / 2;
    b.w = c.w * (spanTo - spanFrom) / 2;
  }
  // Legs of walkers go under the body, unless the legs are parts of their own.
  if (shape == "walker" && e.Get("legs", "1") != "0") {
    for (int leg = 0; leg < 2; leg++) {
      const float ph = t * 2 * kPi + leg * kPi;
      const float hipX = b.cx + (leg ? 0.3f : -0.3f) * b.w, hipY = b.cy;
      const float footX = hipX + std::sin(ph) * b.w * 0.35f, footY = b.cy + b.h * (0.95f - 0.12f * std::max(0.0f, std::cos(ph)));
      const float kneeX = (hipX + footX) / 2 + b.w * 0.18f, kneeY = (hipY + footY) / 2;
      Line(body, hipX, hipY, kneeX, kneeY, b.w * 0.16f, Scale(P.base, 0.7f));
      Line(body, kneeX, kneeY, footX, footY, b.w * 0.13f, Scale(P.base, 0.8f));
      FillRect(body, footX - b.w * 0.2f, footY - b.h * 0.06f, footX + b.w * 0.2f, footY + b.h * 0.04f, P.dark);
    }
  }
  // A rail or cable the object rides on, through the whole cell.
  if (e.Get("shaft") == "1") {
    Image shaft(c.w, c.h);
    const float half = std::max(2.0f, b.w * 0.12f);
    FillRect(shaft, b.cx - half, 0, b.cx + half, static_cast<float>(c.h), Scale(P.base, 0.6f));
    FillRect(shaft, b.cx - half * 0.3f, 0, b.cx + half * 0.3f, static_cast<float>(c.h), Lighten(P.base, 0.2f));
    Outline(shaft, kEdge);
    Blit(body, shaft, 0, 0);
  }
  if (shape == "tentacle") {
    // A tapering chain of rings, swaying, along the cell's long side
    // (rooted at the far end).
    const bool vertical = b.h > b.w;
    const int segs = 9;
    const float len = vertical ? b.h : b.w, thick = vertical ? b.w : b.h;
    for (int k = segs - 1; k >= 0; k--) {
      const float u = static_cast<float>(k) / (segs - 1);
      const float along = -len + 2 * len * u * 0.92f + len * 0.08f;
      const float sway = std::sin(u * 3.5f + t * 2 * kPi) * thick * 0.35f * (1 - u);
      const float r = thick * (0.28f + 0.5f * u);
      const float x = vertical ? b.cx + sway : b.cx + along, y = vertical ? b.cy + along : b.cy + sway;
      ShadedCircle(body, x, y, r, Mix(P.base, P.accent, 0.15f * (k % 2)));
    }
    const float tipAlong = -len + len * 0.08f;
    Light(body, vertical ? b.cx + std::sin(t * 2 * kPi) * thick * 0.35f : b.cx + tipAlong, vertical ? b.cy + tipAlong : b.cy, std::max(1.5f, thick * 0.12f), P.glow, 1);
  } else if (shape == "snake") {
    // The rock snake's head: a craggy skull whose jaw opens over the strip.
    const float open = std::sin(t * kPi) * 0.35f;
    std::vector<Pt> skull = {{-1, -0.1f}, {-0.6f, -0.7f}, {0.3f, -0.85f}, {0.9f, -0.5f}, {0.95f, 0.2f}, {0.4f, 0.1f}, {-0.7f, 0.1f}};
    std::vector<Pt> jaw = {{-0.85f, 0.15f + open * 0.3f}, {0.4f, 0.2f}, {0.9f, 0.35f}, {0.6f, 0.8f}, {-0.4f, 0.6f + open}};
    Plate(body, Xform(jaw, b.cx, b.cy, b.w, b.h, 0), Scale(P.base, 0.8f));
    Plate(body, Xform(skull, b.cx, b.cy, b.w, b.h, 0), P.base);
    for (int k = 0; k < 4; k++) {
      const Pt tooth = Xform({{-0.75f + k * 0.25f, 0.1f}}, b.cx, b.cy, b.w, b.h, 0)[0];
      FillPolygon(body, {{tooth.x - 2, tooth.y}, {tooth.x + 2, tooth.y}, {tooth.x, tooth.y + b.h * 0.15f}}, Colour(0xf0e0c0));
    }
    const Pt eye = Xform({{-0.3f, -0.4f}}, b.cx, b.cy, b.w, b.h, 0)[0];
    Light(body, eye.x, eye.y, std::max(2.0f, b.h * 0.12f), P.glow, 0.6f + 0.4f * std::cos(t * 2 * kPi));
  } else if (shape == "rock") {
    std::vector<Pt> p;
    for (int k = 0; k < 14; k++) {
      const float a = k * 2 * kPi / 14;
      const float r = 0.78f + 0.22f * Noise2(std::cos(a) * 2 + 5, std::sin(a) * 2 + 5, seed);
      p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const float spin = anim == "rot" ? t * 2 * kPi : 0;
    ShadedPolygon(body, Xform(p, b.cx, b.cy, b.w, b.h, spin), P.base);
    const auto m = Mask(body);
    Random rnd(seed);
    for (int k = 0; k < 4 + detail * 3; k++) {
      const float a = rnd.Range(0, 2 * kPi) + spin, d = rnd.Range(0, 0.6f);
      const float r = rnd.Range(0.06f, 0.16f) * std::min(b.w, b.h);
      const float x = b.cx + d * b.w * std::cos(a), y = b.cy + d * b.h * std::sin(a);
      Image crater(c.w, c.h);
      FillCircle(crater, x, y, r, Scale(P.base, 0.6f));
      FillCircle(crater, x + r * 0.2f, y + r * 0.2f, r * 0.7f, Scale(P.base, 0.8f));
      for (size_t i = 0; i < c.px.size(); i++)
        if (m[i] && crater.px[i].a > 0) body.px[i] = crater.px[i];
    }
  } else if (shape == "twingun") {
    // Two gun pods above and below the middle, joined at the back, with
    // barrels to the right; the middle stays open for what they guard.
    const float dy = b.h * 0.78f, r = std::min(b.w * 0.6f, b.h * 0.25f);
    Image spine(c.w, c.h);
    FillRect(spine, b.cx - b.w, b.cy - dy, b.cx - b.w * 0.5f, b.cy + dy, Mix(P.base, P.dark, 0.3f));
    Blit(body, spine, 0, 0);
    for (const float y : {b.cy - dy, b.cy + dy}) {
      Line(body, b.cx, y, b.cx + b.w, y, std::max(3.0f, r * 0.5f), Scale(P.base, 0.8f));
      Line(body, b.cx, y, b.cx + b.w, y, std::max(1.0f, r * 0.15f), P.light);
      ShadedCircle(body, b.cx - b.w * 0.2f, y, r, P.base);
      FillCircle(body, b.cx - b.w * 0.2f, y, std::max(1.0f, r * 0.35f), P.dark);
    }
  } else if (shape == "leg") {
    // A walker's cranked leg: hip at the top, foot on the ground; frames
    // 0-5 turn the crank once (the front set), 6-11 the same behind.
    const float crank = (index % 6) * kPi / 3;
    const bool rear = index >= 6;
    const Rgba limb = rear ? Scale(P.base, 0.7f) : P.base;
    const float hipX = b.cx, hipY = b.cy - b.h * 0.75f;
    const float footX = b.cx + std::cos(crank) * b.w * 0.35f, footY = b.cy + b.h * (0.75f - 0.15f * std::max(0.0f, std::sin(crank)));
    const float kneeX = (hipX + footX) / 2 - b.w * 0.3f, kneeY = (hipY + footY) / 2;
    Image leg(c.w, c.h);
    Line(leg, hipX, hipY, kneeX, kneeY, b.w * 0.22f, limb);
    Line(leg, kneeX, kneeY, footX, footY, b.w * 0.18f, Scale(limb, 0.9f));
    FillRect(leg, footX - b.w * 0.35f, footY - b.h * 0.08f, footX + b.w * 0.3f, footY + b.h * 0.12f, Mix(limb, P.dark, 0.3f));
    Outline(leg, kEdge);
    Blit(body, leg, 0, 0);
    ShadedCircle(body, kneeX, kneeY, b.w * 0.14f, Mix(limb, P.light, 0.3f));
    ShadedCircle(body, hipX, hipY, b.w * 0.16f, Mix(limb, P.light, 0.3f));
  } else if (shape == "rotor") {
    // A windmill of blades round an armoured hub.
    const float R = std::min(b.w, b.h);
    for (int k = 0; k < 4; k++) {
      const float a = t * kPi / 2 + k * kPi / 2;
      const float ca = std::cos(a), sa = std::sin(a);
      const std::vector<Pt> blade = {{b.cx + ca * R * 0.2f - sa * R * 0.08f, b.cy + sa * R * 0.2f + ca * R * 0.08f},
                                     {b.cx + ca * R - sa * R * 0.14f, b.cy + sa * R + ca * R * 0.14f},
                                     {b.cx + ca * R + sa * R * 0.06f, b.cy + sa * R - ca * R * 0.06f},
                                     {b.cx + ca * R * 0.2f + sa * R * 0.08f, b.cy + sa * R * 0.2f - ca * R * 0.08f}};
      Plate(body, blade, k % 2 ? P.base : Mix(P.base, P.light, 0.25f));
    }
    ShadedCircle(body, b.cx, b.cy, R * 0.3f, Mix(P.base, P.dark, 0.2f));
  } else if (shape == "mech" || shape == "carrier" || shape == "ship") {
    CompositeHull(body, b, P, seed, detail, t, shape != "mech");
  } else {
    float spin = 0;
    if (anim == "rot") spin = t * 2 * kPi;
    auto hull = HullShape(shape, b, t);
    if (spin != 0) {
      for (Pt& q : hull) {
        const float dx = q.x - b.cx, dy = q.y - b.cy;
        q = {b.cx + dx * std::cos(spin) - dy * std::sin(spin), b.cy + dx * std::sin(spin) + dy * std::cos(spin)};
      }
    }
    if (shape == "arm") {
      // A limb: a rounded bar with joint caps and a piston rail.
      const bool across = b.w >= b.h;
      const float r = (across ? b.h : b.w) * 0.8f;
      const float x0 = across ? b.cx - b.w + r : b.cx, x1 = across ? b.cx + b.w - r : b.cx;
      const float y0 = across ? b.cy : b.cy - b.h + r, y1 = across ? b.cy : b.cy + b.h - r;
      Image bar(c.w, c.h);
      Line(bar, x0, y0, x1, y1, r * 1.5f, Mix(P.base, P.dark, 0.15f));
      Outline(bar, kEdge);
      Blit(body, bar, 0, 0);
      Line(body, x0, y0 - (across ? r * 0.35f : 0), x1, y1 - (across ? r * 0.35f : 0), std::max(1.0f, r * 0.18f), Lighten(P.base, 0.3f));
      Line(body, x0, y0 + (across ? r * 0.3f : 0), x1, y1 + (across ? r * 0.3f : 0), std::max(1.0f, r * 0.25f), Scale(P.base, 0.5f));
      for (const Pt& j : {Pt{x0, y0}, Pt{x1, y1}}) {
        ShadedCircle(body, j.x, j.y, r, Mix(P.base, P.light, 0.2f));
        FillCircle(body, j.x, j.y, std::max(1.0f, r * 0.35f), P.dark);
      }
    } else if (shape == "orb" || shape == "pod" || shape == "core") {
      ShadedCircle(body, b.cx, b.cy, std::min(b.w, b.h), P.base);
      if (shape == "pod") FillRect(body, b.cx - b.w, b.cy - b.h * 0.12f, b.cx + b.w, b.cy + b.h * 0.12f, P.dark);
      const auto clip = Mask(body);
      for (size_t i = 0; i < clip.size(); i++)
        if (!clip[i]) body.px[i] = {};
    } else {
      ShadedPolygon(body, hull, P.base);
    }
    const auto m = Mask(body);
    if (shape != "arm") Greeble(body, m, P, seed, 6 + detail * 10);
    if (shape == "shutter" || shape == "block" || shape == "wall") {
      // Armour bands so long blocks read as solid.
      for (float y = b.cy - b.h + 6; y < b.cy + b.h - 3; y += std::max(8.0f, b.h / 3)) {
        Image band(c.w, c.h);
        FillRect(band, b.cx - b.w, y, b.cx + b.w, y + 2, P.dark);
        FillRect(band, b.cx - b.w, y + 2, b.cx + b.w, y + 3, P.light);
        for (size_t i = 0; i < c.px.size(); i++)
          if (m[i] && band.px[i].a > 0) body.px[i] = band.px[i];
      }
      if (shape == "shutter") FillRect(body, b.cx - b.w, b.cy + b.h - 5, b.cx + b.w, b.cy + b.h, Colour(0xe0b030));
    }
    // Turret barrel (and a pod's gun), aimed by the frame for "aim" strips.
    if (shape == "turret" || (shape == "pod" && anim == "aim")) {
      // Aim strips sweep from left (frame 0) through up to right (last frame).
      const float sweep = n > 1 ? static_cast<float>(index) / (n - 1) : 0.0f;
      const float a = anim == "aim" ? kPi + sweep * kPi : (e.Get("barrel") == "left" ? kPi : kPi * 1.25f);
      // A pod's gun reaches out of the ball.
      const float len = std::min(b.w, b.h) * (shape == "pod" ? 1.2f : 1.0f);
      const float bx = b.cx, by = shape == "pod" ? b.cy : b.cy + b.h * 0.2f;
      Line(body, bx, by, bx + len * std::cos(a), by + len * std::sin(a), std::max(3.0f, b.w * 0.22f), Scale(P.base, 0.8f));
      Line(body, bx, by, bx + len * std::cos(a), by + len * std::sin(a), std::max(1.0f, b.w * 0.08f), P.light);
    }
    // Hatch doors open over the strip.
    if (shape == "hatch" && anim == "open") {
      const float open = (n > 1 ? static_cast<float>(index) / (n - 1) : 0.0f) * b.w * 0.6f;
      FillRect(body, b.cx - open, b.cy - b.h * 0.6f, b.cx + open, b.cy + b.h * 0.1f, Colour(0x100804));
    }
  }
  // Lights: a core and running lights, pulsing over the frames.
  // "shut": bright in the first frame, dark in the last (a core closing).
  const float glow = anim == "blink"  ? (index % 2 ? 1.0f : 0.2f)
                     : anim == "shut" ? (n > 1 ? 1.0f - static_cast<float>(index) / (n - 1) : 1.0f)
                                      : 0.5f + 0.5f * std::cos(t * 2 * kPi);
  const bool composite = shape == "mech" || shape == "carrier" || shape == "ship";
  const bool hasCore = !composite && e.Get("core", shape == "rock" || shape == "arm" || shape == "wall" || shape == "snake" || shape == "tentacle" || shape == "leg" ? "0" : "1") == "1";
  if (hasCore) {
    float lx = b.cx, ly = b.cy;
    if (shape == "fighter" || shape == "carrier" || shape == "ship") lx = b.cx - b.w * 0.35f;
    if (shape == "walker") ly = b.cy - b.h * 0.35f;
    if (shape == "turret") ly = b.cy + b.h * 0.2f;
    float r = std::max(1.5f, std::min(b.w, b.h) * (shape == "core" || shape == "orb" ? 0.38f : 0.18f));
    if (anim == "shut") r = std::max(1.5f, r * (0.25f + 0.75f * glow));  // the iris closes
    Light(body, lx, ly, r, shape == "core" ? P.glow : P.accent, glow);
  }
  if (detail >= 2 && !composite) {
    Random rnd(seed ^ 0xabcdu);
    for (int k = 0; k < detail * 2; k++) {
      const float x = b.cx + rnd.Range(-0.7f, 0.7f) * b.w, y = b.cy + rnd.Range(-0.6f, 0.6f) * b.h;
      if (body.inside(static_cast<int>(x), static_cast<int>(y)) && body.at(static_cast<int>(x), static_cast<int>(y)).a > 0.5f)
        Light(body, x, y, std::max(1.5f, std::min(b.w, b.h) * 0.05f), P.glow, glow);
    }
  }
  // Thrust flames behind flying things.
  if (shape == "fighter" || shape == "drone") {
    const float fl = b.w * (0.25f + 0.1f * (index % 2));
    const float ex = b.cx + b.w;
    FillPolygon(body, {{ex, b.cy - b.h * 0.15f}, {ex + fl, b.cy}, {ex, b.cy + b.h * 0.15f}}, Colour(0xffc040));
  }
  if (e.Get("damaged") == "1") {
    const auto m = Mask(body);
    Random rnd(seed ^ 0x55u);
    for (size_t i = 0; i < body.px.size(); i++)
      if (m[i]) body.px[i] = Scale(body.px[i], 0.6f);
    for (int k = 0; k < 5; k++) {
      const float x0 = rnd.Range(0, c.w), y0 = rnd.Range(0, c.h);
      Image crack(c.w, c.h);
      Line(crack, x0, y0, x0 + rnd.Range(-12, 12), y0 + rnd.Range(-12, 12), 1.5f, Colour(0x100804));
      for (size_t i = 0; i < c.px.size(); i++)
        if (m[i] && crack.px[i].a > 0) body.px[i] = crack.px[i];
    }
  }
  Outline(body, kEdge);
  if (e.Get("facing") == "right") {  // drawn nose along its angle
    for (int y = 0; y < body.h; y++)
      for (int x = 0; x < body.w / 2; x++) std::swap(body.at(x, y), body.at(body.w - 1 - x, y));
  }
  if (e.Get("flip") == "1") {  // hung from a ceiling: upside down
    for (int y = 0; y < body.h / 2; y++)
      for (int x = 0; x < body.w; x++) std::swap(body.at(x, y), body.at(x, body.h - 1 - y));
  }
  Blit(c, body, 0, 0);
}

void EnemyCell(Image& c, int index, const ImageEntry& e) { DrawMech(c, e, index, e.GetFloat("fill", 0.82f), e.GetInt("detail", 1)); }

void PartCell(Image& c, int index, const ImageEntry& e) { DrawMech(c, e, index, e.GetFloat("fill", 0.92f), e.GetInt("detail", 1)); }

void BossCell(Image& c, int index, const ImageEntry& e) {
  // Bosses: the same hull language, fuller and busier, with several cores.
  DrawMech(c, e, index, e.GetFloat("fill", 0.95f), e.GetInt("detail", 3));
}

void PortalCell(Image& c, int index, const ImageEntry& e) {
  const float t = Phase(index, e.cells);
  const float cx = c.w / 2.0f, cy = c.h / 2.0f, R = std::min(c.w, c.h) / 2.0f - 2;
  const Rgba col = Colour(e.GetColour("colour", 0xff9040));
  for (int y = 0; y < c.h; y++)
    for (int x = 0; x < c.w; x++) {
      const float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      const float d = std::sqrt(dx * dx + dy * dy) / R;
      if (d > 1) continue;
      const float a = std::atan2(dy, dx);
      const float swirl = std::sin(a * 3 + d * 8 - t * 2 * kPi);
      if (swirl < 0.1f && d > 0.3f) continue;
      c.at(x, y) = Mix(Lighten(col, 0.7f), Scale(col, 0.5f), d);
      c.at(x, y).a = 1;
    }
}

// A sheet of leg pieces cut out by sub-images: each rectangle holds one
// piece (thighs and shins long, feet tall). With reach=a,b,... piece i is
// drawn from the rectangle's centre, where it is pinned to the joint above
// it, out along +x: a limb reaching to the next joint, or a foot pad.
void LegSheet(Image& im, const ImageEntry& e) {
  const std::string rects = e.Get("rects");
  const std::string reaches = e.Get("reach");
  size_t pos = 0;
  size_t reachPos = 0;
  int index = 0;
  while (pos < rects.size()) {
    size_t end = rects.find('/', pos);
    if (end == std::string::npos) end = rects.size();
    int reach = 0;
    if (reachPos < reaches.size()) {
      size_t next = reaches.find(',', reachPos);
      if (next == std::string::npos) next = reaches.size();
      reach = std::atoi(reaches.substr(reachPos, next - reachPos).c_str());
      reachPos = next + 1;
    }
    int x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(rects.substr(pos, end - pos).c_str(), "%d,%d,%d,%d", &x, &y, &w, &h) == 4 && w > 0 && h > 0) {
      ImageEntry piece = e;
      piece.path = e.path + std::to_string(index);
      piece.params["shape"] = w >= h ? "arm" : "block";
      piece.params["core"] = w >= h ? "0" : "1";
      int pw = w, ph = h, px = x, py = y;
      if (reach > 0 && w >= h) {
        // A bar half the rectangle's height; at fill 0.9 its joint caps
        // (radius r) sit 0.05 pw + r in from its ends.
        ph = h / 2;
        const float r = ph * 0.45f * 0.8f;
        pw = std::min(w / 2 + static_cast<int>(r) + 4, static_cast<int>(std::lround((reach + 2 * r) / 0.9f)));
        px = x + w / 2 - static_cast<int>(std::lround(0.05f * pw + r));
        py = y + (h - ph) / 2;
      } else if (reach > 0) {
        pw = std::min(w / 2, reach);
        ph = h / 2;
        px = x + w / 2;
        py = y + h / 4;
      }
      Image cell(pw, ph);
      DrawMech(cell, piece, 0, 0.9f, 1);
      Copy(im, cell, px, py);
    }
    pos = end + 1;
    index++;
  }
}

}  // namespace

void BossPicture(Image& im, const ImageEntry& e) {
  // The title intro's boss: one big cell drawn like a stage boss.
  ImageEntry boss = e;
  boss.cells = 1;
  if (boss.params.find("shape") == boss.params.end()) boss.params["shape"] = "carrier";
  DrawMech(im, boss, 0, 0.95f, 4);
}

const CellRecipe kEnemyCellRecipes[] = {
    {"enemy", EnemyCell}, {"part", PartCell}, {"boss", BossCell}, {"portal", PortalCell}, {nullptr, nullptr},
};

const SheetRecipe kEnemySheetRecipes[] = {
    {"legsheet", LegSheet}, {nullptr, nullptr},
};
