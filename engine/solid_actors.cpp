/*
 * Answers whether a point falls inside the boxes carried by parts of solid pool-B actors, and
 * lands walkers on those boxes. An actor counts only when solid is set and its state is 2. A part
 * counts only in state 2 with the solid-box kind; push boxes count only for GetPartBoxAtPoint. The
 * pool-wide queries report nothing while gSolidPartTimer is 0, and part counts are clamped to the
 * array sizes before any loop.
 */
#include "engine/solid_actors.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/hit_geometry.h"

namespace {

// The box edges are offsets from the part position, with index 0 the low edge and 1 the high edge;
// growing the box by radius lets nearby points pass. Example: posX 100, offsets -8 and 8, radius 2
// accepts x from 90 to 110.
bool IsInBox(const ActorPart& p, double x, double y, short radius) {
  return p.posX + p.hitOffsetX[0] <= x + radius && p.posX + p.hitOffsetX[1] >= x - radius &&
         p.posY + p.hitOffsetY[0] <= y + radius && p.posY + p.hitOffsetY[1] >= y - radius;
}

bool IsSolidActor(const Actor& a) { return a.solid != 0 && a.state == 2; }

// A negative count gives 0 and a count above capacity gives capacity, so a bad count cannot make a
// loop read past the part array.
int PartCount(int count, int capacity) {
  if (count < 0) return 0;
  return count < capacity ? count : capacity;
}

// The first part of a solid actor (first array, then second) whose box holds
// the probe with radius 1 and spans x.
const ActorPart* FindSurfacePart(const Actor& a, double x, double probeY) {
  const ActorPart* arrays[2] = {a.parts1, a.parts2};
  const int counts[2] = {PartCount(a.partCount1, kParts1Count),
                         PartCount(a.partCount2, kParts2Count)};
  for (int k = 0; k < 2; ++k) {
    for (int i = 0; i < counts[k]; ++i) {
      const ActorPart& p = arrays[k][i];
      if (!IsPointInSolidBox(arrays[k], static_cast<short>(i), x, probeY, 1)) continue;
      // The probe above grows the box by 1, so x could sit just outside it; this second test
      // requires x to lie within the box's own x span.
      if (p.posX + p.hitOffsetX[0] <= x && x <= p.posX + p.hitOffsetX[1]) return &p;
    }
  }
  return nullptr;
}

}  // namespace

bool IsPointInSolidBox(const ActorPart* parts, short index, double x, double y, short radius) {
  const ActorPart& p = parts[index];
  if (p.state != 2 || p.hitKind != HitKindSolidBox) return false;
  return IsInBox(p, x, y, radius);
}

short GetPartBoxAtPoint(const ActorPart* parts, short index, double x, double y, short radius) {
  const ActorPart& p = parts[index];
  if (p.state != 2 || (p.hitKind != HitKindSolidBox && p.hitKind != HitKindPushBox)) return 0;
  return IsInBox(p, x, y, radius) ? p.hitKind : 0;
}

// Returns at the first hit, so the order in which actors and parts are scanned does not change the
// answer.
bool IsPointInSolidActor(double x, double y, short radius, short skip) {
  if (gSolidPartTimer == 0) return false;
  for (short slot = 0; slot < kPoolBCount; ++slot) {
    const Actor& a = gActorPoolB[slot];
    if (slot == skip || !IsSolidActor(a)) continue;
    for (int i = 0; i < PartCount(a.partCount1, kParts1Count); ++i) {
      if (IsPointInSolidBox(a.parts1, static_cast<short>(i), x, y, radius)) return true;
    }
    for (int i = 0; i < PartCount(a.partCount2, kParts2Count); ++i) {
      if (IsPointInSolidBox(a.parts2, static_cast<short>(i), x, y, radius)) return true;
    }
  }
  return false;
}

// Unlike the terrain version there is no 20-pixel allowance and no wall test.
short FollowSolidPartSurface(double& x, double& y, short airborne, double down, double up,
                             double, double oldY, double& speed, double&, short& angle) {
  const bool movingUp = y < oldY;
  const double probeY = movingUp ? y - up : y + down;
  // Returns 0 here before touching anything, so y, speed and angle stay as passed in.
  if (gSolidPartTimer == 0) return 0;
  const ActorPart* surface = nullptr;
  // The first solid actor with a matching part wins, and later slots are not searched.
  for (short slot = 0; slot < kPoolBCount && surface == nullptr; ++slot) {
    const Actor& a = gActorPoolB[slot];
    if (IsSolidActor(a)) surface = FindSurfacePart(a, x, probeY);
  }
  if (surface == nullptr) return 0;
  // Moving down, the walker goes to the box top minus down; moving up, to the box bottom plus up.
  // Example: posY 200, top offset -16, down 10 gives 174.
  const double surf = movingUp ? surface->posY + surface->hitOffsetY[1] + up
                               : surface->posY + surface->hitOffsetY[0] - down;
  // A grounded walker snaps whenever the surface is less than 20 away in either direction, and its
  // speed is scaled by the first cosine-table entry.
  if (airborne == 0) {
    if (std::fabs(surf - y) >= 20) return 0;
    y = surf;
    angle = 0;
    speed = speed * gCosineTable[0];
    return 1;
  }
  // An airborne walker lands only if it reached the surface this frame, with 5 of slack on the old
  // y. Example moving down: oldY 170, y 178, surf 174 lands; surf 180 is past y and does not.
  const bool lands = movingUp ? (surf >= y && surf - 5 <= oldY) : (surf <= y && surf + 5 >= oldY);
  if (!lands) return 0;
  y = surf;
  angle = 0;
  return 1;
}
