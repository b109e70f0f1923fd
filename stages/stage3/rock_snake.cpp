// The rock snake: an invisible head that flies a route of waypoint states
// and records its path in the stage work tables (x in A, y in B, entry 0
// the newest), and sixteen segments and fifteen joints that sit on entries
// of that path. Only the front segment can be hurt; its end ends the snake.
// The head holds the scroll while the view stands in the snake's arena.
//
// Head fields: phase 0 waiting, 1 under way; counter0 the waypoint state;
// counter1 the state's target direction; counter2 the sideways wobble
// (-24..24); counter3 the pause count (0 moving, 1..48 braking and firing);
// heading the wobble phase; aux1, aux2 the point recorded this frame.
// Parts: parts1 the joints, parts2 the segments, row r at entry r (segment
// row 0 the tail, row 15 the front).
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "stages/common/part_steps.h"
#include "stages/stage3/stage3_handlers.h"
#include "stages/stage3/stage3_types.h"

namespace {

constexpr short kJointCount = 15;
constexpr short kSegmentCount = 16;
constexpr short kTailRow = 0;
constexpr short kFrontRow = kSegmentCount - 1;
// History entries between two segments, and between a part and the entry
// it faces.
constexpr int kRowSpacing = 16;
constexpr int kFacingLead = 8;
constexpr int kOldestEntry = kStage3WorkSnakeHistoryLength - 1;

// The view's right edge at which the arena holds the scroll, and the screen
// x the head must reach before it sets off.
constexpr double kArenaRightEdge = 9200;
constexpr double kStartScreenX = 240;
constexpr double kStartAbove = 80;

constexpr short kPhaseWaiting = 0;
constexpr short kPhaseUnderWay = 1;

constexpr int kPauseLength = 48;
constexpr int kPauseFireCount = 28;

// Segment frames: the front closes 0..5, the middle opens 6..11.
constexpr int kFrontOpen = 0;
constexpr int kFrontShut = 5;
constexpr int kMiddleShut = 6;
constexpr int kMiddleOpen = 11;
constexpr int kTailFrame = 12;
// From these calls of the front segment on it closes, then it times out.
constexpr int kFrontClosingCall = 3900;
constexpr int kFrontTimeOutCall = 4120;

// The middle segments' side guns sit 8 along and 51 to either side.
constexpr double kSideGunAlong = 8;
constexpr double kSideGunAcross = 51;
constexpr short kSideCircleAcross = 42;

// ---- Route -----------------------------------------------------------------

// How a waypoint state is left.
enum class Leave {
  Never,
  BelowMiddle,         // y > 240
  BelowMiddleFalling,  // y > 240 while flying downward (angle < 512)
  AboveMiddleRising,   // y < 240 while flying upward (angle > 512)
  PastRight,           // x past the right-hand turning point
  BeforeLeft,          // x before the left-hand turning point
};

struct Waypoint {
  short target;
  Leave leave;
  // Screen x of the turning point: while the scroll stands, and otherwise.
  double stoppedX, scrollingX;
  // The next state; a random choice between two when they differ.
  short next, nextOther;
};

constexpr double kMiddleY = 240;
constexpr double kUpperY = 160;
constexpr double kLowerY = 320;

// Indexed by the waypoint state; 3 and 7 are never entered.
constexpr Waypoint kRoute[] = {
    /* 0 */ {kAngleDown, Leave::BelowMiddle, 0, 0, 1, 9},
    /* 1 */ {kAngleRight, Leave::PastRight, 480, 640, 2, 2},
    /* 2 */ {kAngleDown, Leave::BelowMiddleFalling, 0, 0, 12, 12},
    /* 3 */ {kAngleDown, Leave::Never, 0, 0, 3, 3},
    /* 4 */ {kAngleDown, Leave::BelowMiddleFalling, 0, 0, 1, 9},
    /* 5 */ {kAngleRight, Leave::PastRight, 480, 640, 6, 6},
    /* 6 */ {kAngleUp, Leave::AboveMiddleRising, 0, 0, 10, 10},
    /* 7 */ {kAngleDown, Leave::Never, 0, 0, 7, 7},
    /* 8 */ {kAngleUp, Leave::AboveMiddleRising, 0, 0, 5, 11},
    /* 9 */ {kAngleRight, Leave::PastRight, 520, 720, 6, 6},
    /* 10 */ {kAngleLeft, Leave::BeforeLeft, 20, 120, 4, 4},
    /* 11 */ {kAngleRight, Leave::PastRight, 520, 720, 2, 2},
    /* 12 */ {kAngleLeft, Leave::BeforeLeft, 20, 120, 8, 8},
};
constexpr int kRouteLength = static_cast<int>(sizeof(kRoute) / sizeof(kRoute[0]));

// States 1 and 5 climb or dive toward the right until they reach their band.
constexpr short kRiseRight = 960;
constexpr short kDiveRight = 64;

short TargetDirection(int state, double y) {
  if (state == 1) return y >= kUpperY ? kRiseRight : kAngleRight;
  if (state == 5) return y <= kLowerY ? kDiveRight : kAngleRight;
  return kRoute[state].target;
}

bool HasLeft(const Waypoint& w, const Actor& a) {
  switch (w.leave) {
    case Leave::BelowMiddle:
      return a.posY > kMiddleY;
    case Leave::BelowMiddleFalling:
      return a.posY > kMiddleY && a.angle < kHalfTurn;
    case Leave::AboveMiddleRising:
      return a.posY < kMiddleY && a.angle > kHalfTurn;
    case Leave::PastRight:
      return a.posX > ScreenToWorldX(gScrollStepX == 0 ? w.stoppedX : w.scrollingX);
    case Leave::BeforeLeft:
      return a.posX < ScreenToWorldX(gScrollStepX <= 0 ? w.stoppedX : w.scrollingX);
    case Leave::Never:
      break;
  }
  return false;
}

void StepWaypoint(Actor& a) {
  if (a.counter0 < 0 || a.counter0 >= kRouteLength) return;
  const Waypoint& w = kRoute[a.counter0];
  a.counter1 = TargetDirection(a.counter0, a.posY);
  if (!HasLeft(w, a)) return;
  if (w.next == w.nextOther) {
    a.counter0 = w.next;
    return;
  }
  const int draw = RuntimeRandom();
  a.counter0 = draw % 2 != 0 ? w.next : w.nextOther;
}

// ---- History ---------------------------------------------------------------

void RecordHistory(double x, double y) {
  std::memmove(&gStageWorkA[1], &gStageWorkA[0], kOldestEntry * sizeof(gStageWorkA[0]));
  std::memmove(&gStageWorkB[1], &gStageWorkB[0], kOldestEntry * sizeof(gStageWorkB[0]));
  gStageWorkA[kStage3WorkSnakeNewest] = static_cast<int>(x);
  gStageWorkB[kStage3WorkSnakeNewest] = static_cast<int>(y);
}

void ClearHistory() {
  std::memset(gStageWorkA, 0, sizeof(gStageWorkA));
  std::memset(gStageWorkB, 0, sizeof(gStageWorkB));
}

// A part on history entry `entry`, turned toward the entry it faces.
void SitOnHistory(ActorPart& p, int entry) {
  p.posX = gStageWorkA[entry];
  p.posY = gStageWorkB[entry];
  const int faced = entry - kFacingLead;
  const int toward = AngleToPoint(p.posX, p.posY, gStageWorkA[faced], gStageWorkB[faced]);
  p.angle = static_cast<int16_t>(TurnAngleToward(toward, p.angle, 8));
}

// The end of every part's set-up: at the head, facing its way (the part
// keeps the point it was made at in aux1 and aux2).
void StartOnHead(ActorPart& p, const Actor& head) {
  p.aux1 = p.posX;
  p.aux2 = p.posY;
  p.aux3 = p.aux4 = 0;
  p.angle = p.baseAngle = head.angle;
  p.posX = head.posX;
  p.posY = head.posY;
}

// ---- Head --------------------------------------------------------------

void SetUpHead(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 5, .radius = 16, .hitKind = HitKindNone, .cullMarginX = 16000,
             .cullMarginY = 16000, .frame = -1});
  a.velX = a.velY = 0;
  a.heading = kAngleDown;
  a.angle = kAngleDown;
  a.speed = 0;
  a.posY -= kStartAbove;
  for (short r = 0; r < kJointCount; ++r) {
    InitPart(a.parts1, r, Stage3PartKindSnakeJoint, 0, 0, a.angle, 0);
  }
  for (short r = 0; r < kSegmentCount; ++r) {
    InitPart(a.parts2, r, Stage3PartKindSnakeSegment, 0, 0, a.angle, 0);
  }
  a.partCount1 = kJointCount;
  a.partCount2 = kSegmentCount;
  a.phase = kPhaseWaiting;
  a.aux1 = a.posX;
  a.aux2 = a.posY;
  a.counter0 = a.counter1 = a.counter2 = a.counter3 = 0;
}

void SteerHead(Actor& a) {
  if (a.counter3 > 0) {
    if (++a.counter3 > kPauseLength) a.counter3 = 0;
    a.speed = ApproachValue(a.speed, 0.4, 0);
    return;
  }
  const int d = std::abs(AngleDifference(a.angle, a.counter1));
  const double cruise = d > 128 ? 2 : d >= 64 ? 3 : 4;
  a.speed = ApproachValue(a.speed, 0.4, cruise);
}

void RunHead(Actor& a) {
  if (ScreenToWorldX(640) >= kArenaRightEdge) gScrollSpeedTarget = 0;
  if (a.phase == kPhaseWaiting) {
    if (a.posX > ScreenToWorldX(kStartScreenX)) return;
    a.phase = kPhaseUnderWay;
  }
  if (a.counter3 == 0) a.angle = static_cast<int16_t>(TurnAngleToward(a.counter1, a.angle, 4));
  a.velX = a.speed * gCosineTable[WrapAngle(a.angle)];
  a.velY = a.speed * gSineTable[WrapAngle(a.angle)];
  a.posX += a.velX;
  a.posY += a.velY;
  StepWaypoint(a);
  // Pauses come only while the scroll stands; a new one restarts a pause.
  if (gScrollStepX == 0 && IsRankTiming(a, 240, 40)) a.counter3 = 1;
  SteerHead(a);
  a.aux1 = RotateOffsetX(a.posX, 0, a.counter2 - 12, a.angle);
  a.aux2 = RotateOffsetY(a.posY, 0, a.counter2 - 12, a.angle);
  // A standing snake records nothing, so its body stands still too.
  if (a.speed > 0) {
    a.heading = static_cast<int16_t>(WrapAngle(a.heading + 8));
    a.counter2 = static_cast<int>(gCosineTable[a.heading] * 24);
    RecordHistory(a.aux1, a.aux2);
  }
}

}  // namespace

void Stage3Snake(short slot) {
  Actor& a = gActorPoolA[slot];
  switch (a.state) {
    case ActorStateSpawned:
      SetUpHead(slot);
      return;
    case ActorStateActive:
      RunHead(a);
      return;
    case ActorStateDestroyed:
      SpawnMediumExplosion(a.posX, a.posY, 1, -1);
      a.state = ActorStateDying;
      gScrollSpeedTarget = 1;
      a.frameCounter = 0;
      break;
    default:
      break;
  }
  if (a.state != ActorStateDying) return;
  // Freed a frame later, when every part has gone; the walk counts too.
  if (++a.frameCounter < 2) return;
  a.state = ActorStateFree;
  ClearHistory();
}

// ---- Joints --------------------------------------------------------------

void Stage3SnakeJointPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& head = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 16, .hitKind = HitKindShootableHarmful, .drawMarginX = 48, .drawMarginY = 48});
    StartOnHead(p, head);
  }
  if (p.state == ActorStateActive) {
    p.state = head.state;
    SitOnHistory(p, kOldestEntry - kFacingLead - kRowSpacing * index);
  }
  if (p.state > ActorStateActive) p.state = ActorStateFree;
}

// ---- Segments --------------------------------------------------------------

namespace {

void SetUpSegment(const Actor& head, ActorPart* parts, short row) {
  ActorPart& p = parts[row];
  if (row == kFrontRow) {
    SetUpPart(parts, row,
              {.hitPoints = 4000, .radius = 32, .hitKind = HitKindShootableHarmful, .drawMarginX = 48,
               .drawMarginY = 48, .frame = kFrontOpen});
  } else if (row == kTailRow) {
    SetUpPart(parts, row,
              {.radius = 25, .hitKind = HitKindShootableHarmful, .drawMarginX = 96, .drawMarginY = 96,
               .frame = kTailFrame});
    SetPartHitCircle(parts, row, 1, 3, -75, -25);
    SetPartHitCircle(parts, row, 2, 3, -75, 25);
    SetPartHitCircle(parts, row, 3, 4, -49, -27);
    SetPartHitCircle(parts, row, 4, 4, -49, 27);
  } else {
    SetUpPart(parts, row,
              {.radius = 18, .circleX = -7, .hitKind = HitKindShootableHarmful, .drawMarginX = 64,
               .drawMarginY = 64, .frame = kMiddleShut});
    SetPartHitCircle(parts, row, 1, 20, 4, 0);
    SetPartHitCircle(parts, row, 2, 3, 8, 0);
    SetPartHitCircle(parts, row, 3, 3, 8, 0);
  }
  StartOnHead(p, head);
}

void FireFromTail(const Actor& head, const ActorPart& p) {
  const short r = head.rankAtSpawn;
  if (p.frameCounter % ScaleIntervalByRank(16, r) != ScaleIntervalByRank(4, r) - 1) return;
  const double x = RotateOffsetX(p.posX, -44, 0, p.angle);
  const double y = RotateOffsetY(p.posY, -44, 0, p.angle);
  for (int spread : {448, 512, 576}) {
    SpawnEnemyBullet(BulletTypeSmallRound, WrapAngle(p.angle + spread), ScaleBulletSpeed(3), x, y, 1);
  }
}

void FireSideGuns(const ActorPart& p) {
  for (double speed : {2.0, 2.5, 3.0}) {
    for (int side : {1, -1}) {
      const double x = RotateOffsetX(p.posX, kSideGunAlong, side * kSideGunAcross, p.angle);
      const double y = RotateOffsetY(p.posY, kSideGunAlong, side * kSideGunAcross, p.angle);
      const int angle = WrapAngle(p.angle + (side > 0 ? kAngleDown : kAngleUp));
      SpawnEnemyBullet(BulletTypePointed, angle, ScaleBulletSpeed(speed), x, y, 1);
    }
  }
}

// Open while the head pauses, shut again as it goes on; the side guns fire
// once in each pause.
void RunMiddleSegment(const Actor& head, ActorPart* parts, short row) {
  ActorPart& p = parts[row];
  if (p.frameCounter % 4 == 0) {
    if (head.counter3 != 0 && p.frame < kMiddleOpen) ++p.frame;
    if (head.counter3 == 0 && p.frame > kMiddleShut) --p.frame;
  }
  if (head.counter3 == kPauseFireCount) FireSideGuns(p);
  const short across = p.frame == kMiddleOpen ? kSideCircleAcross : 0;
  p.hitOffsetY[2] = static_cast<int16_t>(-across);
  p.hitOffsetY[3] = across;
}

// It closes and turns invulnerable late in the fight, then times out.
void RunFrontSegment(Actor& head, ActorPart& p) {
  if (p.frameCounter > kFrontClosingCall) {
    if (p.frameCounter % 4 == 0 && p.frame < kFrontShut) ++p.frame;
    if (p.frame == kFrontShut) p.hitPoints = -1;
  }
  if (p.state < ActorStateDestroyed && p.frameCounter > kFrontTimeOutCall) {
    p.state = ActorStateDestroyed;
    head.state = ActorStateDestroyed;
  }
}

}  // namespace

void Stage3SnakeSegmentPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& head = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpSegment(head, parts, index);
  if (p.state == ActorStateActive) {
    SitOnHistory(p, kOldestEntry - kRowSpacing * index);
    if (index == kTailRow) {
      FireFromTail(head, p);
    } else if (index == kFrontRow) {
      RunFrontSegment(head, p);
    } else {
      RunMiddleSegment(head, parts, index);
    }
    p.state = head.state;
  }
  if (p.state < ActorStateDestroyed) return;
  p.state = ActorStateFree;
  if (index == kFrontRow) {
    SpawnSmallExplosion(p.posX, p.posY, 1, -1);
    head.state = ActorStateDestroyed;
  } else {
    SpawnTinyExplosion(p.posX, p.posY, 1);
  }
}
