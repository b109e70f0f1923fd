#include "engine/collisions.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/hit_geometry.h"
#include "engine/map_spawn.h"
#include "engine/power_on.h"
#include "engine/rank_score.h"
#include "engine/shot_types.h"
#include "engine/solid_actors.h"
#include "engine/stage_traits.h"
#include "engine/weapons.h"

namespace {

constexpr int kRamDamage = 50;
constexpr int16_t kNoBeamCut = 9999;

int PartCount(int16_t count, int capacity) {
  if (count < 0) return 0;
  return count > capacity ? capacity : count;
}

// The plain 640x400 view; a negative margin never counts as outside.
bool IsOutsideMargins(double x, double y, int marginX, int marginY) {
  return IsOffViewXY(x, y, marginX, marginY, 0, 0);
}

// The direction a sweep runs along: cosine and sine of the angle read as
// radians, and of the angle half a turn on, where the samples start. The
// callers pass integer angles, mostly 0..1023; each is worked out once, by
// the same library calls, so the results do not change.
struct SweepTrig {
  double ux, uy;
  double backX, backY;
};

SweepTrig ComputeSweepTrig(double angle) {
  return {std::cos(angle), std::sin(angle), std::cos(angle + 3.1415926535898),
          std::sin(angle + 3.1415926535898)};
}

constexpr int kSweepTableSize = 1024;
SweepTrig gSweepTable[kSweepTableSize];
bool gSweepTableFilled[kSweepTableSize];

SweepTrig SweepTrigFor(double angle) {
  if (angle >= 0 && angle < kSweepTableSize) {
    const int index = static_cast<int>(angle);
    if (index == angle) {
      if (!gSweepTableFilled[index]) {
        gSweepTable[index] = ComputeSweepTrig(angle);
        gSweepTableFilled[index] = true;
      }
      return gSweepTable[index];
    }
  }
  return ComputeSweepTrig(angle);
}

bool SweptCircleHit(double x1, double y1, double x2, double y2, double r1, double r2, double length,
                    const SweepTrig& t) {
  if (r1 <= 0 || r2 <= 0) return false;
  const double s = r1 + r2;
  const double reach = s * s;
  if (s < length) {
    double px = x1 + length * t.backX;
    double py = y1 + length * t.backY;
    const int samples = static_cast<int>(std::ceil(length / s));
    for (int k = 0; k < samples; ++k) {
      const double dx = px - x2;
      const double dy = py - y2;
      if (reach > dx * dx + dy * dy) return true;
      px += s * t.ux;
      py += s * t.uy;
    }
  }
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  return reach > dx * dx + dy * dy;
}

int ShotPointCount(const PlayerShot& s) {
  return s.hitPointCount < 0 ? 0 : (s.hitPointCount > 8 ? 8 : s.hitPointCount);
}

// Tests the shot's points against one circle, swept along the shot's motion.
bool IsShotHittingCircle(const PlayerShot& s, const SweepTrig& trig, double cx, double cy, int radius) {
  const int count = ShotPointCount(s);
  for (int k = 0; k < count; ++k) {
    if (s.hitRadius[k] == 0) continue;
    if (SweptCircleHit(s.hitX[k], s.hitY[k], cx, cy, s.hitRadius[k], radius, s.speed, trig)) return true;
  }
  return false;
}

bool IsShotHittingBox(const PlayerShot& s, const ActorPart* parts, short index) {
  for (int k = 0; k < 3; ++k) {
    if (IsPointInSolidBox(parts, index, s.hitX[k], s.hitY[k], 1)) return true;
  }
  return false;
}

// An axis-aligned box; an empty one holds nothing.
struct Bounds {
  double minX = std::numeric_limits<double>::infinity();
  double minY = std::numeric_limits<double>::infinity();
  double maxX = -std::numeric_limits<double>::infinity();
  double maxY = -std::numeric_limits<double>::infinity();
  void Add(double x, double y, double grow) {
    minX = std::fmin(minX, x - grow);
    minY = std::fmin(minY, y - grow);
    maxX = std::fmax(maxX, x + grow);
    maxY = std::fmax(maxY, y + grow);
  }
  // All four tests, then one branch: whether a shot overlaps an actor
  // follows no pattern a branch predictor could learn.
  bool Overlaps(const Bounds& o) const {
    return (minX <= o.maxX) & (o.minX <= maxX) & (minY <= o.maxY) & (o.minY <= maxY);
  }
};

// Rounding in the exact tests moves a point by far less than this.
constexpr double kCoarseSlack = 1.0;
// Beyond this a sweep takes too many samples for its rounding to be bounded.
constexpr double kLongestBoundedSweep = 4096.0;

// Where one flying shot can hit this frame: its swept points grown by their
// radii, and the three points the box test looks at. Kept per shot slot and
// worked out again whenever the fields it comes from change.
struct ShotReach {
  unsigned char key[offsetof(PlayerShot, hitPointCount) + sizeof(int16_t) - offsetof(PlayerShot, angle)];
  double speed;
  bool known;
  bool bounded;  // false: only the exact test can tell
  SweepTrig trig;
  Bounds swept;
  Bounds points;
};
static_assert(sizeof(ShotReach::key) == 27 * sizeof(int16_t), "the shot's angle and hit points lie together");

ShotReach gShotReach[kPlayerShotCount];

uint64_t Load8(const unsigned char* p) {
  uint64_t v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// memcmp(a, b, key size) == 0, in overlapping 8-byte words and inline: it
// runs for every flying shot against every actor.
bool IsSameKey(const unsigned char* a, const unsigned char* b) {
  constexpr size_t kSize = sizeof ShotReach::key;
  static_assert(kSize >= 8);
  uint64_t diff = Load8(a + kSize - 8) ^ Load8(b + kSize - 8);
  for (size_t at = 0; at + 8 <= kSize; at += 8) diff |= Load8(a + at) ^ Load8(b + at);
  return diff == 0;
}

// Works the reach of a shot out anew from its fields.
const ShotReach& RefreshReach(const PlayerShot& s, ShotReach& r) {
  std::memcpy(r.key, &s.angle, sizeof r.key);
  r.speed = s.speed;
  r.known = r.speed == s.speed;  // a NaN speed never matches: worked out every time
  r.trig = SweepTrigFor(s.angle);
  r.swept = Bounds();
  r.points = Bounds();
  const double length = s.speed;
  r.bounded = std::isfinite(length) && std::fabs(length) <= kLongestBoundedSweep;
  if (!r.bounded) return r;
  const int count = ShotPointCount(s);
  for (int k = 0; k < count; ++k) {
    if (s.hitRadius[k] <= 0) continue;
    const double x = s.hitX[k];
    const double y = s.hitY[k];
    const double grow = s.hitRadius[k] + kCoarseSlack;
    // Samples run from the back point towards the present one.
    const double backX = x + length * r.trig.backX;
    const double backY = y + length * r.trig.backY;
    r.swept.Add(x, y, grow);
    r.swept.Add(backX, backY, grow);
    r.swept.Add(backX + length * r.trig.ux, backY + length * r.trig.uy, grow);
  }
  for (int k = 0; k < 3; ++k) r.points.Add(s.hitX[k], s.hitY[k], 1 + kCoarseSlack);
  return r;
}

// The kept reach while the fields it comes from are unchanged.
inline const ShotReach& ReachOf(short shotSlot) {
  const PlayerShot& s = gPlayerShots[shotSlot];
  ShotReach& r = gShotReach[shotSlot];
  const unsigned char* key = reinterpret_cast<const unsigned char*>(&s.angle);
  if (r.known && r.speed == s.speed && IsSameKey(r.key, key)) [[likely]] return r;
  return RefreshReach(s, r);
}

bool IsTrackingShot(const PlayerShot& s) { return s.targetSearchMode >= 1 && s.targetSearchMode <= 10; }

// The circle centres of one actor and its parts, each worked out the first
// time a shot needs it; an actor does not move while shots are tested on it.
struct ActorHitCache {
  Bounds circles;     // every circle a shot could hit, grown by its radius
  Bounds boxes;       // every solid box, grown as the box test grows it
  bool bounded;
  bool offersTargets;  // some circle of it has hit points to offer a homing shot
  bool bodyKnown;
  double bodyX[6], bodyY[6];
  bool partKnown[2][kParts2Count];
  double partX[2][kParts2Count][6], partY[2][kParts2Count][6];
};

// One cache serves every test; nothing tests two actors at once. Static, so
// the centre arrays are never read before they are written.
ActorHitCache gHitCache;

// A circle's centre lies within |forward| + |side| of its owner's place
// on both axes, whatever the angle: no trigonometry needed for the bound.
void AddCircleBound(ActorHitCache& c, double x, double y, double forward, double side, int radius) {
  if (radius <= 0) return;
  if (!std::isfinite(x) || !std::isfinite(y)) c.bounded = false;
  c.circles.Add(x, y, std::fabs(forward) + std::fabs(side) + radius + kCoarseSlack);
}

void AddPartBounds(ActorHitCache& c, const ActorPart* parts, int count) {
  for (int i = 0; i < count; ++i) {
    const ActorPart& p = parts[i];
    if (p.state != 2) continue;
    if (p.hitKind == HitKindSolidBox) {
      if (!std::isfinite(p.posX) || !std::isfinite(p.posY)) c.bounded = false;
      const double grow = 1 + kCoarseSlack;
      c.boxes.Add(p.posX + p.hitOffsetX[0], p.posY + p.hitOffsetY[0], grow);
      c.boxes.Add(p.posX + p.hitOffsetX[1], p.posY + p.hitOffsetY[1], grow);
    } else if (p.hitKind % 3 != 0 && p.frame >= 0) {
      if (p.hitPoints > 0) c.offersTargets = true;
      const double y = p.posY + p.drawOffsetY;
      for (int k = 0; k < 6; ++k) {
        AddCircleBound(c, p.posX, y, p.hitOffsetX[k], p.facingSign * p.hitOffsetY[k], p.hitRadius[k]);
      }
    }
  }
}

void PrepareHitCache(ActorHitCache& c, const Actor& a) {
  c.circles = Bounds();
  c.boxes = Bounds();
  c.bounded = true;
  c.offersTargets = false;
  c.bodyKnown = false;
  std::memset(c.partKnown, 0, sizeof c.partKnown);
  AddPartBounds(c, a.parts1, PartCount(a.partCount1, kParts1Count));
  AddPartBounds(c, a.parts2, PartCount(a.partCount2, kParts2Count));
  if (a.hitKind % 3 != 0) {
    if (a.hitPoints > 0) c.offersTargets = true;
    const double y = a.posY + a.drawOffsetY;
    for (int k = 0; k < 6; ++k) {
      AddCircleBound(c, a.posX, y, a.facingSign * a.hitOffsetX[k], a.hitOffsetY[k], a.hitRadius[k]);
    }
  }
}

bool gCoarseShotTest = true;

// False when no point of the shot can reach any circle or box of the actor.
bool Reaches(const ShotReach& r, const ActorHitCache& c) {
  if (!r.bounded || !c.bounded) return true;
  return r.swept.Overlaps(c.circles) || r.points.Overlaps(c.boxes);
}

bool MayHit(const ShotReach& r, const ActorHitCache& c) { return !gCoarseShotTest || Reaches(r, c); }

// The flying shots sorted into strips of the view, as sets of shot slots: a
// shot is in every column and row strip one of its boxes touches, and an
// actor only meets the shots whose box shares both a column and a row strip
// with its own box of the same kind (swept points against circles, box
// points against solid boxes). Strips past either end take everything
// beyond, which keeps the sorting conservative; the coarse and exact tests
// then decide as before.
constexpr int kStripCount = 64;
constexpr double kStripSize = 16;
// Strip 0 starts this far left of and above the view.
constexpr double kStripLead = 192;
constexpr int kShotWords = (kPlayerShotCount + 63) / 64;

struct ShotSet {
  uint64_t words[kShotWords];
  void Add(int slot) { words[slot / 64] |= uint64_t{1} << (slot % 64); }
  void Join(const ShotSet& o) {
    for (int w = 0; w < kShotWords; ++w) words[w] |= o.words[w];
  }
};

struct StripSets {
  ShotSet columns[kStripCount];
  ShotSet rows[kStripCount];
};

struct ShotStrips {
  uint32_t moves;  // gShotMoves when they were sorted
  double originX, originY;
  StripSets swept;
  // Sorted only once an actor with solid boxes asks: few have any.
  bool pointsSorted;
  StripSets points;
  ShotSet flying;
  ShotSet unbounded;  // reach not bounded: every actor meets them
  ShotSet tracking;   // met by every actor that offers homing targets
};

ShotStrips gShotStrips;

// Never decreases as v grows, so overlapping spans give overlapping strips.
int StripOf(double v, double origin) {
  const double t = (v - origin) / kStripSize;
  if (!(t > 0)) return 0;
  if (t >= kStripCount - 1) return kStripCount - 1;
  return static_cast<int>(t);
}

void AddToStrips(StripSets& sets, const Bounds& b, short shot) {
  const ShotStrips& t = gShotStrips;
  if (!(b.minX <= b.maxX && b.minY <= b.maxY)) return;  // empty
  for (int i = StripOf(b.minX, t.originX), last = StripOf(b.maxX, t.originX); i <= last; ++i) {
    sets.columns[i].Add(shot);
  }
  for (int i = StripOf(b.minY, t.originY), last = StripOf(b.maxY, t.originY); i <= last; ++i) {
    sets.rows[i].Add(shot);
  }
}

// Joins to near the shots that share a column and a row strip with b.
void AddShotsNear(ShotSet& near, const StripSets& sets, const Bounds& b) {
  const ShotStrips& t = gShotStrips;
  if (!(b.minX <= b.maxX && b.minY <= b.maxY)) return;  // empty
  ShotSet columns{};
  ShotSet rows{};
  for (int i = StripOf(b.minX, t.originX), last = StripOf(b.maxX, t.originX); i <= last; ++i) {
    columns.Join(sets.columns[i]);
  }
  for (int i = StripOf(b.minY, t.originY), last = StripOf(b.maxY, t.originY); i <= last; ++i) {
    rows.Join(sets.rows[i]);
  }
  for (int w = 0; w < kShotWords; ++w) near.words[w] |= columns.words[w] & rows.words[w];
}

void SortShotsIntoStrips(short end) {
  ShotStrips& t = gShotStrips;
  t.moves = gShotMoves;
  t.originX = ScreenToWorldX(-kStripLead);
  t.originY = ScreenToWorldY(-kStripLead);
  t.swept = StripSets{};
  t.pointsSorted = false;
  t.flying = t.unbounded = t.tracking = ShotSet{};
  for (short shot = 0; shot < end; ++shot) {
    const PlayerShot& s = gPlayerShots[shot];
    if (s.state != ShotStateFlying) continue;
    t.flying.Add(shot);
    if (IsTrackingShot(s)) t.tracking.Add(shot);
    const ShotReach& r = ReachOf(shot);
    if (!r.bounded) {
      t.unbounded.Add(shot);
      continue;
    }
    AddToStrips(t.swept, r.swept, shot);
  }
}

// The same shots as the sorting above (their reach is unchanged while
// gShotMoves is), by the points the box test looks at.
void SortShotPointsIntoStrips() {
  ShotStrips& t = gShotStrips;
  t.points = StripSets{};
  t.pointsSorted = true;
  for (int w = 0; w < kShotWords; ++w) {
    for (uint64_t bits = t.flying.words[w] & ~t.unbounded.words[w]; bits != 0; bits &= bits - 1) {
      const short shot = static_cast<short>(w * 64 + std::countr_zero(bits));
      AddToStrips(t.points, ReachOf(shot).points, shot);
    }
  }
}

// The shots that may reach the actor whose cache is prepared, or offer it
// homing targets.
ShotSet ShotsNear(const ActorHitCache& c) {
  const ShotStrips& t = gShotStrips;
  if (!c.bounded) return t.flying;
  ShotSet near = t.unbounded;
  if (c.offersTargets) near.Join(t.tracking);
  AddShotsNear(near, t.swept, c.circles);
  if (c.boxes.minX <= c.boxes.maxX) {
    if (!t.pointsSorted) SortShotPointsIntoStrips();
    AddShotsNear(near, t.points, c.boxes);
  }
  return near;
}

void PartCentre(ActorHitCache& c, int array, const ActorPart* parts, short index, short circle, double& x,
                double& y) {
  if (!c.partKnown[array][index]) {
    for (short k = 0; k < 6; ++k) {
      GetPartHitCircleCentre(parts, index, k, c.partX[array][index][k], c.partY[array][index][k]);
    }
    c.partKnown[array][index] = true;
  }
  x = c.partX[array][index][circle];
  y = c.partY[array][index][circle];
}

void BodyCentre(ActorHitCache& c, Actor* pool, short slot, short circle, double& x, double& y) {
  if (!c.bodyKnown) {
    for (short k = 0; k < 6; ++k) GetActorHitCircleCentre(pool, slot, k, c.bodyX[k], c.bodyY[k]);
    c.bodyKnown = true;
  }
  x = c.bodyX[circle];
  y = c.bodyY[circle];
}

// With mayHit false only the homing candidates are offered, in the order
// the full test would offer them.
bool IsPartCircleHit(PlayerShot& s, short shotSlot, const SweepTrig& trig, ActorHitCache& c, int array,
                     const ActorPart* parts, short index, bool mayHit) {
  const ActorPart& p = parts[index];
  for (short k = 0; k < 6; ++k) {
    double cx = 0;
    double cy = 0;
    PartCentre(c, array, parts, index, k, cx, cy);
    if (p.hitPoints > 0) TrackHomingTarget(shotSlot, cx, cy);
    if (mayHit && IsShotHittingCircle(s, trig, cx, cy, p.hitRadius[k])) return true;
  }
  return false;
}
// What a hit does to the shot: it may be consumed, a piercing shot only
// damages every fourth frame, and a shot that kills with damage to spare may
// fly on.
template <typename Damage>
void ApplyShotHit(PlayerShot& s, Damage damage, const int32_t& targetHitPoints) {
  if (s.vanishOnHit == 1) s.state = ShotStateVanishing;
  if (s.piercing != 0 && s.counter2 <= 3) return;
  const int spare = damage(s.damage);
  if (spare > 0 && s.passThroughKills != 0) {
    s.state = ShotStateFlying;
  } else if (targetHitPoints >= 0) {
    s.sparkPending = 1;
  }
}

// False once the shot stopped flying.
bool TestShotVsParts(PlayerShot& s, short shotSlot, const SweepTrig& trig, ActorHitCache& c, int array,
                     ActorPart* parts, int count, bool mayHit) {
  for (short i = 0; i < count; ++i) {
    ActorPart& p = parts[i];
    if (p.state != 2) continue;
    bool hit = false;
    if (p.hitKind == HitKindSolidBox) {
      hit = mayHit && IsShotHittingBox(s, parts, i);
    } else if (p.hitKind % 3 != 0 && p.frame >= 0) {
      if (!mayHit && p.hitPoints <= 0) continue;  // nothing to hit, nothing to offer
      hit = IsPartCircleHit(s, shotSlot, trig, c, array, parts, i, mayHit);
    }
    if (!hit) continue;
    ApplyShotHit(s, [&](int amount) { return DamagePart(parts, i, amount); }, p.hitPoints);
    if (s.state != ShotStateFlying) return false;
  }
  return true;
}

void TestShotVsActorCircles(Actor* pool, short shotSlot, short slot, ActorHitCache& c,
                            const SweepTrig& trig, bool mayHit);

// One flying shot against one actor whose hit cache is prepared. A shot
// that cannot reach the actor skips the circle tests; a homing shot still
// sees every candidate it would have seen. Inline up to the circles: most
// pairs end before them.
inline void TestShotVsPreparedActor(Actor* pool, short shotSlot, short slot, ActorHitCache& c) {
  const PlayerShot& s = gPlayerShots[shotSlot];
  if (s.age < 1 || s.damage < 1 || pool[slot].state != 2) return;
  const ShotReach& reach = ReachOf(shotSlot);
  const bool mayHit = MayHit(reach, c);
  // Hit points only fall and states only leave 2 while shots are tested, so
  // an actor that offered no homing target at first offers none later.
  if (!mayHit && (!IsTrackingShot(s) || !c.offersTargets)) return;
  TestShotVsActorCircles(pool, shotSlot, slot, c, reach.trig, mayHit);
}

void TestShotVsActorCircles(Actor* pool, short shotSlot, short slot, ActorHitCache& c,
                            const SweepTrig& reachTrig, bool mayHit) {
  PlayerShot& s = gPlayerShots[shotSlot];
  Actor& a = pool[slot];
  const SweepTrig trig = reachTrig;
  if (!TestShotVsParts(s, shotSlot, trig, c, 0, a.parts1, PartCount(a.partCount1, kParts1Count), mayHit)) return;
  if (!TestShotVsParts(s, shotSlot, trig, c, 1, a.parts2, PartCount(a.partCount2, kParts2Count), mayHit)) return;
  if (a.hitKind % 3 == 0) return;
  for (short k = 0; k < 6; ++k) {
    const int radius = a.hitRadius[k];
    if (radius == 0) continue;
    if (!mayHit && a.hitPoints <= 0) return;
    double cx = 0;
    double cy = 0;
    BodyCentre(c, pool, slot, k, cx, cy);
    if (a.hitPoints > 0) TrackHomingTarget(shotSlot, cx, cy);
    if (!mayHit) continue;
    if (IsOffScreenXY(cx, cy, 4 * radius, 4 * radius)) continue;
    if (!IsShotHittingCircle(s, trig, cx, cy, radius)) continue;
    ApplyShotHit(s, [&](int amount) { return DamageActor(pool, slot, amount); }, a.hitPoints);
    return;
  }
}

// Circles of the ship that stay outside the view by more than their radius
// do not count.
bool IsCircleTouchingPlayer(double cx, double cy, int radius) {
  if (IsOffScreenXY(cx, cy, radius, radius)) return false;
  for (int i = 0; i < 3; ++i) {
    if (CirclesOverlap(cx, cy, gPlayerX + gPlayerHitOffsetX[i], gPlayerY + gPlayerHitOffsetY[i],
                       radius, gPlayerHitRadius[i])) {
      return true;
    }
  }
  return false;
}

// A deadly contact: the target takes the ram, and a full shield saves the
// ship only when the ram destroyed it with damage to spare.
void RamAndResolve(int spare, int spareNeeded) {
  if (spare < spareNeeded || gShieldState == ShieldStateNone) KillPlayer();
  ConsumeShield();
}

void TestPlayerVsParts(ActorPart* parts, int count, const Actor& owner) {
  for (short i = 0; i < count; ++i) {
    ActorPart& p = parts[i];
    if (p.beamCut == 0) p.beamCutAge = kNoBeamCut;
    p.beamCut = 0;
    if (IsOutsideMargins(p.posX, p.posY, owner.cullMarginX, owner.cullMarginY)) continue;
    if (TestPlayerVsPart(parts, i, gShieldState % 8 != 0) == 1) {
      RamAndResolve(DamagePart(parts, i, kRamDamage), 1);
    }
  }
}

bool IsBulletArmed(const EnemyBullet& b) { return b.age > 0 && b.harmful != 0; }

// trig: SweepTrigFor(b.angle), worked out once per bullet by the callers.
bool IsBulletHittingCircle(const EnemyBullet& b, const SweepTrig& trig, double x, double y, double radius) {
  for (int j = 0; j < 4; ++j) {
    if (SweptCircleHit(b.pointX[j], b.pointY[j], x, y, b.hitRadius[j], radius, b.speed, trig)) return true;
  }
  return false;
}

bool IsBulletHittingShip(const EnemyBullet& b, const SweepTrig& trig) {
  for (int i = 0; i < 3; ++i) {
    if (IsBulletHittingCircle(b, trig, gPlayerX + gPlayerHitOffsetX[i], gPlayerY + gPlayerHitOffsetY[i],
                              gPlayerHitRadius[i])) {
      return true;
    }
  }
  return false;
}

bool IsBulletHittingShot(const EnemyBullet& b, const SweepTrig& trig, const PlayerShot& s) {
  const int count = ShotPointCount(s);
  for (int k = 0; k < count; ++k) {
    if (IsBulletHittingCircle(b, trig, s.hitX[k], s.hitY[k], s.hitRadius[k])) return true;
  }
  return false;
}

bool IsBulletInSolidBoxes(const EnemyBullet& b, const ActorPart* parts, int count) {
  for (short i = 0; i < count; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (IsPointInSolidBox(parts, i, b.pointX[j], b.pointY[j], 1)) return true;
    }
  }
  return false;
}

short Floored(int value) { return static_cast<short>(value < 0 ? 0 : value); }

}  // namespace

// Puts every global of this file back to the value the program starts
// with: what is kept of sweeps, shots and actors is worked out again when
// next asked for, and the coarse test is on.
void ResetCollisionsAtPowerOn() {
  for (SweepTrig& t : gSweepTable) t = SweepTrig{};
  for (bool& filled : gSweepTableFilled) filled = false;
  for (ShotReach& r : gShotReach) r = ShotReach{};
  gHitCache = ActorHitCache{};
  gCoarseShotTest = true;
  gShotStrips = ShotStrips{};
}

bool CirclesOverlap(double x1, double y1, double x2, double y2, double r1, double r2) {
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  return (r1 + r2) * (r1 + r2) > dx * dx + dy * dy;
}

bool IsSweptCircleHit(double x1, double y1, double x2, double y2, double r1, double r2,
                      double length, double angle) {
  if (r1 <= 0 || r2 <= 0) return false;
  return SweptCircleHit(x1, y1, x2, y2, r1, r2, length, SweepTrigFor(angle));
}

void TrackHomingTarget(short shotSlot, double x, double y) {
  PlayerShot& s = gPlayerShots[shotSlot];
  const int mode = s.targetSearchMode;
  if (mode < 1 || mode > 10) return;
  if (mode >= 3) {
    const bool up = s.posY >= y;
    const bool down = s.posY <= y;
    const bool right = s.posX < x;
    const bool left = s.posX > x;
    const int quadrant = (mode - 1) / 2;  // 1 up-right, 2 down-right, 3 up-left, 4 down-left
    const bool inside = (quadrant == 1 && up && right) || (quadrant == 2 && down && right) ||
                        (quadrant == 3 && up && left) || (quadrant == 4 && down && left);
    if (!inside) return;
  }
  if (mode % 2 == 1) {
    s.targetX = x;
    s.targetY = y;
    s.targetSearchMode = static_cast<int16_t>(mode + 1);
    return;
  }
  if (DistanceSquared(s.posX, s.posY, x, y) < DistanceSquared(s.posX, s.posY, s.targetX, s.targetY)) {
    s.targetX = x;
    s.targetY = y;
  }
}

void TestShotVsActor(Actor* pool, short shotSlot, short slot) {
  if (pool[slot].state != 2) return;
  PrepareHitCache(gHitCache, pool[slot]);
  TestShotVsPreparedActor(pool, shotSlot, slot, gHitCache);
}

bool CanShotReachActor(Actor* pool, short shotSlot, short slot) {
  PrepareHitCache(gHitCache, pool[slot]);
  return Reaches(ReachOf(shotSlot), gHitCache);
}

void SetCoarseShotTest(bool enabled) { gCoarseShotTest = enabled; }

bool IsPlayerTouchingActor(Actor* pool, short slot) {
  const Actor& a = pool[slot];
  if (a.state != 2 || a.hitKind % 2 == 0 || a.frame < 0) return false;
  for (short c = 0; c < 6; ++c) {
    if (a.hitRadius[c] == 0) continue;
    double cx = 0;
    double cy = 0;
    GetActorHitCircleCentre(pool, slot, c, cx, cy);
    if (IsCircleTouchingPlayer(cx, cy, a.hitRadius[c])) return true;
  }
  return false;
}

// The box test looks along the ship's centre line at x + radius i, which
// with the usual circles is x + 6 and x + 3: the left half never touches.
short TestPlayerVsPart(ActorPart* parts, short index, bool shieldBreaking) {
  ActorPart& p = parts[index];
  if (p.state != 2) return 0;
  if (p.hitKind == HitKindSolidBox || p.hitKind == HitKindPushBox) {
    for (int i = 0; i < 3; ++i) {
      const short kind = GetPartBoxAtPoint(parts, index, gPlayerX + gPlayerHitRadius[i], gPlayerY, 1);
      if (kind == HitKindSolidBox) return 1;
      if (kind == HitKindPushBox) {
        if (gPushDownFlag == 0) gPushDownFlag = 1;
        return 0;
      }
    }
    return 0;
  }
  if (p.hitKind % 2 == 0 || p.frame < 0 || shieldBreaking) return 0;
  for (short c = 0; c < 6; ++c) {
    if (p.hitRadius[c] == 0) continue;
    double cx = 0;
    double cy = 0;
    GetPartHitCircleCentre(parts, index, c, cx, cy);
    if (IsCircleTouchingPlayer(cx, cy, p.hitRadius[c])) return 1;
  }
  return 0;
}

void CollideActor(Actor* pool, short slot) {
  short shotEnd = -1;
  CollideActorWithShotsBelow(pool, slot, shotEnd);
}

short FlyingShotEnd() {
  for (short shot = kPlayerShotCount; shot > 0; --shot) {
    if (gPlayerShots[shot - 1].state == ShotStateFlying) return shot;
  }
  return 0;
}

void CollideActorWithShotsBelow(Actor* pool, short slot, short& shotEnd) {
  Actor& a = pool[slot];
  if (a.state != 2 || IsOutsideMargins(a.posX, a.posY, a.cullMarginX, a.cullMarginY)) return;
  const bool sorted = shotEnd >= 0;
  if (!sorted) shotEnd = FlyingShotEnd();
  const short end = shotEnd < kPlayerShotCount ? shotEnd : kPlayerShotCount;
  if (end > 0 && (!sorted || gShotStrips.moves != gShotMoves)) SortShotsIntoStrips(end);
  if (gCoarseShotTest) {
    if (end > 0) {
      // The circles are placed once for all the shots.
      PrepareHitCache(gHitCache, a);
      const ShotSet near = ShotsNear(gHitCache);
      for (int w = 0; w * 64 < end; ++w) {
        for (uint64_t bits = near.words[w]; bits != 0; bits &= bits - 1) {
          const short shot = static_cast<short>(w * 64 + std::countr_zero(bits));
          if (shot >= end) break;
          if (gPlayerShots[shot].state != ShotStateFlying) continue;
          TestShotVsPreparedActor(pool, shot, slot, gHitCache);
        }
      }
    }
  } else {
    bool prepared = false;
    for (short shot = 0; shot < end; ++shot) {
      if (gPlayerShots[shot].state != ShotStateFlying) continue;
      if (!prepared) {
        PrepareHitCache(gHitCache, a);
        prepared = true;
      }
      TestShotVsPreparedActor(pool, shot, slot, gHitCache);
    }
  }
  if (gDeathTimer != 0) return;
  // A breaking shield keeps bodies off the ship.
  if (gShieldState % 8 == 0 && IsPlayerTouchingActor(pool, slot)) {
    RamAndResolve(DamageActor(pool, slot, kRamDamage), 1);
  }
  TestPlayerVsParts(a.parts1, PartCount(a.partCount1, kParts1Count), a);
  TestPlayerVsParts(a.parts2, PartCount(a.partCount2, kParts2Count), a);
}

bool IsBulletHittingPlayer(short bulletSlot) {
  const EnemyBullet& b = gEnemyBullets[bulletSlot];
  return IsBulletArmed(b) && IsBulletHittingShip(b, SweepTrigFor(b.angle));
}

bool IsBulletHittingSpecialShot(short bulletSlot, short shotSlot) {
  const EnemyBullet& b = gEnemyBullets[bulletSlot];
  return IsBulletArmed(b) && IsBulletHittingShot(b, SweepTrigFor(b.angle), gPlayerShots[shotSlot]);
}

void TestBulletVsSolidActors(short bulletSlot) {
  EnemyBullet& b = gEnemyBullets[bulletSlot];
  if (gSolidActorTimer + gSolidPartTimer <= 0) return;
  if (CurrentStageTraits().fullHeightScanHidesSolids && gObjectScanFullHeight == 1) return;
  if (!IsBulletArmed(b)) return;
  const SweepTrig trig = SweepTrigFor(b.angle);
  for (short slot = 0; slot < kPoolBCount; ++slot) {
    const Actor& a = gActorPoolB[slot];
    if (a.state != 2 || a.solid == 0) continue;
    if ((a.hitKind == 1 || a.hitKind == 2) &&
        IsBulletHittingCircle(b, trig, a.posX, a.posY, a.hitRadius[0])) {
      b.state = BulletStateVanishing;
      return;
    }
    if (gSolidPartTimer > 0 && b.passesWalls == 0 &&
        (IsBulletInSolidBoxes(b, a.parts1, PartCount(a.partCount1, kParts1Count)) ||
         IsBulletInSolidBoxes(b, a.parts2, PartCount(a.partCount2, kParts2Count)))) {
      b.state = BulletStateVanishing;
      return;
    }
  }
}

void CollideEnemyBullet(short bulletSlot) {
  EnemyBullet& b = gEnemyBullets[bulletSlot];
  if (b.collides == 0) return;
  // Its direction is worked out once for the ship and all the special shots.
  const bool armed = IsBulletArmed(b);
  const SweepTrig trig = armed ? SweepTrigFor(b.angle) : SweepTrig{};
  // A breaking shield lets bullets pass.
  if (gDeathTimer == 0 && gShieldState % 8 == 0 && b.state == BulletStateFlying && armed &&
      IsBulletHittingShip(b, trig)) {
    b.state = BulletStateVanishing;
    if (gShieldState == ShieldStateNone) KillPlayer();
    ConsumeShield();
  }
  if (b.state == BulletStateFlying && armed) {
    for (short shot = kSpecialShotFirst; shot < kPlayerShotCount; ++shot) {
      if (gPlayerShots[shot].state == ShotStateFlying &&
          IsBulletHittingShot(b, trig, gPlayerShots[shot])) {
        b.state = BulletStateVanishing;
        break;
      }
    }
  }
  if (b.state == BulletStateFlying) TestBulletVsSolidActors(bulletSlot);
  // A destroyed beam segment cuts its beam at its age, every frame it stays destroyed.
  if (b.state == BulletStateVanishing && b.ownerPart >= 0 && b.ownerParts != nullptr) {
    ActorPart& p = b.ownerParts[b.ownerPart];
    if (b.age < p.beamCutAge) {
      p.beamCutAge = static_cast<int16_t>(b.age);
      p.beamCut = 1;
    }
  }
}

int DamageActor(Actor* pool, short slot, int amount) {
  Actor& a = pool[slot];
  if (a.hitPoints < 0) return 0;
  const int before = a.hitPoints;
  a.damageFlash = 128;
  a.hitPoints -= amount;
  CheckActorKilled(pool, slot);
  return amount - before;
}

int DamagePart(ActorPart* parts, short index, int amount) {
  ActorPart& p = parts[index];
  if (p.hitPoints < 0) return 0;
  const int before = p.hitPoints;
  p.damageFlash = 128;
  p.hitPoints -= amount;
  CheckPartKilled(parts, index);
  return amount - before;
}

int KillScoreUnit() {
  int d = GetDifficulty();
  if (d < 0) d = 0;
  if (d > 3) d = 3;
  return gDifficultyScoreTable[0][0] != 0 ? gDifficultyScoreTable[d][0] / gDifficultyScoreTable[0][0]
                                          : d + 1;
}

// Small enemies score at least 30 a unit.
void CheckActorKilled(Actor* pool, short slot) {
  Actor& a = pool[slot];
  RequestSoundEffect(SoundEffectHit);
  if (a.hitPoints >= 0) return;
  a.state = ActorStateDestroyed;
  int value = 2 * a.scoreValue;
  if (value >= 1 && value <= 29) value = 30;
  AddScore(value * KillScoreUnit(), 0);
}

void CheckPartKilled(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  RequestSoundEffect(SoundEffectHit);
  if (p.hitPoints >= 0) return;
  p.state = ActorStateDestroyed;
  AddScore((p.scoreValue > 30 ? p.scoreValue : 30) * KillScoreUnit(), 0);
  gUnlockCode = static_cast<short>(gUnlockCode - p.unlockValue);
  ResolveUnlockCode();
}

void ResolveUnlockCode() {
  if (gUnlockCode >= -2) return;
  const short code = CurrentStageTraits().unlockCode;
  if (code >= 0) gUnlockCode = code;
}

void KillPlayer() {
  if (gDeathTimer > 0) return;
  short* mainPower = MainWeaponPowerOrNull();
  short* subPower = ActiveSubWeaponPowerOrNull();
  short* chargePower = ChargeWeaponPowerOrNull();
  gLives = Floored(gLives - 1);
  for (short* power : {mainPower, subPower, chargePower}) {
    if (power != nullptr) *power = Floored(*power - 2);
  }
  gSpeedLevel = Floored(gSpeedLevel - 1);
  gStars = 0;
  gDeathTimer = 1;
  gStageClearTimer = 0;
  SpawnEffect(EffectTypePlayerExplosion, gPlayerX, gPlayerY, 0, 0, 0);
  RequestSoundEffect(SoundEffectPlayerDeath);
  StopMusicTrack();
  // A weapon without a valid choice counts as level 0.
  auto below4 = [](const short* power) { return power == nullptr || *power < 4; };
  const int flags = (below4(mainPower) ? 100 : 0) + (below4(subPower) ? 10 : 0) +
                    (below4(chargePower) ? 1 : 0);
  LowerRankOnDeath(static_cast<short>(flags));
}

void ConsumeShield() {
  if (gDeathTimer != 0) {
    gShieldState = ShieldStateNone;
    return;
  }
  if (gShieldState == ShieldStateUp) {
    SpawnPlayerShot(kShieldBurstSlot, ShotTypeShieldBurst, 0, 0, gPlayerX, gPlayerY, 0);
    gShieldState = ShieldStateBroken;
  }
}
