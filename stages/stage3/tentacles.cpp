// Indestructible tentacles growing from the ceiling and the floor: a chain
// of sixteen segments whose root leans toward the ship a little, whose tip
// swings toward it within a half turn, and whose middle blends the two.
// Shooting any of it pulls the segments in, root first; left alone, it
// grows out again from the tip. Touching it destroys the ship.
//
// Tentacle fields: param 1 ceiling, 2 floor (also its frame); counter0 the
// extension command (16 grow, 0 pull in, between: hold); counter1 the
// drive (-16 after a hit, climbing to 16); counter2 the reach 0..15, which
// widens the segments' aiming arcs. Segments: parts1 entries 0 (root) to
// 15 (tip, variant 1); offsetAlong the distance from the segment each
// hangs from, 0 to 16.
#include <algorithm>

#include "core/game_state.h"
#include "engine/angles.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "stages/stage3/stage3_handlers.h"
#include "stages/stage3/stage3_types.h"

namespace {

constexpr int kSegmentCount = 16;
constexpr short kRoot = 0;
constexpr short kTip = kSegmentCount - 1;
constexpr double kSegmentLength = 16;
constexpr int kUnbreakable = 99999;

constexpr int kCommandGrow = 16;
constexpr int kCommandPull = 0;
constexpr int kDriveAfterHit = -16;
constexpr int kDriveTop = 16;
constexpr int kDriveAtSetUp = 8;
constexpr int kReachFull = 15;
constexpr int kReachAtSetUp = 16;

enum TentacleSide : short {
  TentacleSideCeiling = 1,
  TentacleSideFloor = 2,
};

enum SegmentVariant : short {
  SegmentVariantBody = 0,
  SegmentVariantTip = 1,
};

// The rest angles of entries 1 to 15 (entry 0, the root, points straight
// out of the rock).
constexpr short kCeilingAngles[kSegmentCount] = {kAngleDown, 248, 240, 232, 224, 216, 208, 200,
                                                 192,        208, 224, 240, 248, 288, 320, 352};
constexpr short kFloorAngles[kSegmentCount] = {kAngleUp, 776, 784, 792, 800, 808, 816, 824,
                                               832,      816, 800, 784, 776, 736, 704, 672};

bool IsCeiling(const Actor& a) { return a.param == TentacleSideCeiling; }

void SetUpTentacle(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = -1, .scores = false, .radius = 12, .cullMarginX = 320, .cullMarginY = 320,
             .drawMarginX = 20, .drawMarginY = 20, .frame = -1});
  a.hitPoints = a.maxHitPoints = kUnbreakable;
  a.phase = 0;
  a.counter0 = kCommandGrow;
  a.counter1 = kDriveAtSetUp;
  a.counter2 = kReachAtSetUp;
  const bool ceiling = IsCeiling(a);
  const int kind = ceiling ? Stage3PartKindCeilingTentacleSegment : Stage3PartKindFloorTentacleSegment;
  const short* angles = ceiling ? kCeilingAngles : kFloorAngles;
  InitPart(a.parts1, kRoot, kind, 0, ceiling ? 20 : -20, angles[kRoot], 0);
  for (short i = 1; i < kSegmentCount; ++i) {
    InitPart(a.parts1, i, kind, kSegmentLength, 0, angles[i], 0);
    a.parts1[i].linkedPart = static_cast<int16_t>(i - 1);
  }
  a.parts1[kTip].variant = SegmentVariantTip;
  a.frame = a.param;
  a.partCount1 = kSegmentCount;
}

// Pulls the innermost segment still out in, or grows the outermost one
// not yet out; the segments passed on the way set the reach.
void MoveSegments(Actor& a) {
  if (a.counter0 == kCommandPull) {
    const double step = GetDifficulty() <= DifficultyNormal ? 1.5 : 1.45;
    a.counter2 = kReachFull;
    for (int i = 1; i < kSegmentCount; ++i) {
      ActorPart& p = a.parts1[i];
      if (p.offsetAlong != 0) {
        p.offsetAlong = ApproachValue(p.offsetAlong, step, 0);
        break;
      }
      --a.counter2;
    }
  } else if (a.counter0 == kCommandGrow) {
    a.counter2 = 0;
    for (int i = kTip; i >= 1; --i) {
      ActorPart& p = a.parts1[i];
      if (p.offsetAlong != kSegmentLength) {
        p.offsetAlong = ApproachValue(p.offsetAlong, 1, kSegmentLength);
        break;
      }
      ++a.counter2;
    }
  }
}

void RunTentacle(Actor& a) {
  a.hitPoints = kUnbreakable;
  if (a.damageFlash > 0) a.counter1 = kDriveAfterHit;
  MoveSegments(a);
  if (a.frameCounter % 2 == 0 && a.counter1 < kDriveTop) ++a.counter1;
  a.counter0 += std::clamp(a.counter1, -1, 1);
  a.counter0 = std::clamp(a.counter0, kCommandPull, kCommandGrow);
}

int TurnSegment(bool ceiling, int target, int angle, int step) {
  // A floor segment facing straight away turns the other way round.
  return ceiling ? TurnAngleToward(target, angle, step) : TurnAngleTowardReverseTie(target, angle, step);
}

// The tip's arc: a half turn about straight out at full reach, none when
// pulled in.
void TipArc(bool ceiling, int reach, int& from, int& to) {
  int g = reach;
  if (g < 10) --g;
  if (g < 8) --g;
  const int h = 48 * std::max(g, 0);
  if (ceiling) {
    from = kAngleDown - h;
    if (from < 1 || from > kAngleUp) from = 1;
    to = std::min(kAngleDown + h, kHalfTurn - 1);
  } else {
    from = std::max(kAngleUp - h, kHalfTurn + 1);
    to = std::min(kAngleUp + h, 1023);
  }
}

void RunSegment(Actor* pool, short slot, ActorPart* parts, short index, bool ceiling) {
  ActorPart& p = parts[index];
  Actor& tentacle = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    p.state = ActorStateActive;
    p.hitPoints = p.maxHitPoints = p.scoreValue = kUnbreakable;
    ClearPartHitCircles(parts, index);
    SetPartHitCircle(parts, index, 0, p.variant == SegmentVariantTip ? 5 : 4, 0, 0);
    p.hitKind = HitKindShootableHarmful;
    p.drawMarginX = p.drawMarginY = 24;
    p.command = 0;
    p.counter0 = p.counter1 = 0;
    p.frame = p.variant;
    p.baseAngle = p.angle;
  }
  if (p.state != ActorStateActive) return;
  p.hitPoints = kUnbreakable;
  if (p.damageFlash > 0) tentacle.counter1 = kDriveAfterHit;
  const int toShip = AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY);
  const int reach = tentacle.counter2;
  const int step = std::max((index + 1) / 4, 1);
  if (index == kRoot) {
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    const int out = ceiling ? kAngleDown : kAngleUp;
    const int target = ClampAngleToArc(toShip, out - reach / 2, out + reach / 2, 0);
    p.angle = static_cast<int16_t>(TurnAngleToward(target, p.angle, 1));
    return;
  }
  if (SyncPartToPart(parts, static_cast<short>(index - 1), parts, index) == 0) return;
  int target;
  if (index == kTip) {
    int from, to;
    TipArc(ceiling, reach, from, to);
    target = ClampAngleToArc(toShip, from, to, 0);
  } else {
    // The root has turned this frame, the tip not yet.
    target = WrapAngle((index * parts[kTip].angle + parts[kRoot].angle * (kSegmentCount - index)) /
                       kSegmentCount);
  }
  p.angle = static_cast<int16_t>(TurnSegment(ceiling, target, p.angle, step));
}

}  // namespace

void Stage3Tentacle(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpTentacle(slot);
    return;
  }
  if (a.state == ActorStateActive) RunTentacle(a);
}

void Stage3CeilingTentacleSegmentPart(Actor* pool, short slot, ActorPart* parts, short index) {
  RunSegment(pool, slot, parts, index, true);
}

void Stage3FloorTentacleSegmentPart(Actor* pool, short slot, ActorPart* parts, short index) {
  RunSegment(pool, slot, parts, index, false);
}
