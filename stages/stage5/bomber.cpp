// The bomber and its jet. It comes in from behind the player, hangs back
// 240 px behind him and drops missile pairs on a rank-scaled beat; after
// 320 frames it gives up and leaves ahead at full speed. Deflectors steer
// it, blocks press it down, any other solid actor or the terrain ends it.
//
// Bomber: heading its course; angle its tilt, turning toward angle2;
// frame the bomb bay (0 closed .. 3 open); counter0 the drop count (0
// idle, 1..41 while dropping); counter2 the frames left of a deflection;
// counter3 the deflection heading, -1 none.
// Jet: baseAngle its angle on the bomber; frame 0..3, one step every
// third frame.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/map_spawn.h"
#include "engine/missiles.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

constexpr double kCruiseSpeed = 4.8;
constexpr double kFollowSpeed = 2.7;
constexpr double kCloseSpeed = 0.9;
constexpr double kTiltMinSpeed = 1.6;
constexpr double kCloseDistanceSquared = 80 * 80;

// It aims while its screen y is within the playfield widened by the draw
// margin, and only for its first 320 frames.
constexpr double kBandTop = -64;
constexpr double kBandBottom = 464;
constexpr int kAimingFrames = 320;
constexpr double kHangBack = 240;
constexpr double kLeftmostTargetScreenX = 32;

// Bomb bay frames.
constexpr int kBayClosed = 0;
constexpr int kBayOpen = 3;

// The drop count: a pair at 16, 24, 32 and 40, then idle.
constexpr short kFirstPairCount = 16;
constexpr short kPairEvery = 8;
constexpr short kLastPairCount = 40;
constexpr double kMissileAhead = 30;
constexpr double kMissileSide = 20;

constexpr short kDeflectionFrames = 8;
constexpr short kNoDeflection = -1;
constexpr double kBlockPushDown = 2;
constexpr short kContactRadius = 8;

constexpr HitCircle kBomberCircles[] = {{26, 0, 0}, {12, 34, 0}};

void SetUpBomber(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 80, .cullMarginX = 240, .cullMarginY = 240, .drawMarginX = 64,
             .drawMarginY = 64, .frame = kBayClosed});
  a.speed = kCruiseSpeed;
  SetActorCircles(gActorPoolB, slot, kBomberCircles, 2);
  a.counter0 = 0;
  a.counter2 = 0;
  a.counter3 = kNoDeflection;
  a.posX -= 64;
  a.posY += GetMapParamYOffset(a.param);
  a.angle = a.heading = a.angle2 = 0;
  InitPart(a.parts1, 0, Stage5PartKindBomberJet, 0, 0, 0, 0);
  a.partCount1 = 1;
}

// One eighth of the heading's deviation from straight ahead.
int TiltFor(int heading) {
  if (heading < kHalfTurn) return heading / 8;
  return WrapAngle(1024 - (1024 - heading) / 8);
}

void DropMissilePair(const Actor& a) {
  static constexpr double kSides[] = {-kMissileSide, kMissileSide};
  for (double side : kSides) {
    SpawnActorC(RotateOffsetX(a.posX, kMissileAhead, side, a.angle),
                RotateOffsetY(a.posY, kMissileAhead, side, a.angle), PoolCTypeLevellingMissile, 0);
  }
}

void RunDropSequence(Actor& a) {
  if (a.counter0 > 0) {
    ++a.counter0;
    if (a.counter0 % 3 == 0 && a.frame < kBayOpen) ++a.frame;
    if (a.counter0 >= kFirstPairCount && a.counter0 <= kLastPairCount &&
        a.counter0 % kPairEvery == 0) {
      DropMissilePair(a);
    }
    if (a.counter0 > kLastPairCount) a.counter0 = 0;
  } else if (a.frameCounter % 3 == 0 && a.frame > kBayClosed) {
    --a.frame;
  }
}

// The first solid actor in contact decides; only deflectors renew the
// timer on this stage, so without one nearby the bomber ignores them all.
void TestSolidActors(Actor& a, short slot) {
  if (gSolidActorTimer <= 0) return;
  for (short i = 0; i < kPoolBCount; ++i) {
    const Actor& other = gActorPoolB[i];
    if (i == slot || other.solid == 0 || other.state != ActorStateActive) continue;
    const bool deflector = other.type == Stage5PoolBTypeBomberDeflector;
    const double radius = other.hitRadius[0] * (deflector ? 1 : 4);
    if (!CirclesOverlap(a.posX, a.posY, other.posX, other.posY, kContactRadius, radius)) continue;
    if (deflector) {
      a.counter3 = static_cast<int16_t>(WrapAngle(other.param * 256 + kAngleUp));
      a.counter2 = kDeflectionFrames;
    } else if (other.type == Stage5PoolBTypeSolidBlock) {
      a.posY += kBlockPushDown;
    } else {
      a.state = ActorStateDestroyed;
    }
    return;
  }
}

void RunBomber(Actor& a, short slot) {
  const double oldX = a.posX;
  const double oldY = a.posY;
  double targetX = gPlayerX - kHangBack;
  if (targetX < ScreenToWorldX(kLeftmostTargetScreenX)) targetX = ScreenToWorldX(kLeftmostTargetScreenX);
  const double targetY = gPlayerY;

  const double screenY = WorldToScreenY(a.posY);
  const bool inBand = screenY >= kBandTop && screenY <= kBandBottom && a.frameCounter <= kAimingFrames;
  const int aim = inBand ? AngleToPoint(a.posX, a.posY, targetX, targetY) : 0;
  if (a.counter3 < 0) {
    a.heading = static_cast<int16_t>(TurnAngleToward(aim, a.heading, 8));
  } else {
    a.heading = static_cast<int16_t>(TurnAngleToward(a.counter3, a.heading, 16));
  }

  a.velX = a.speed * gCosineTable[a.heading];
  a.velY = a.speed * gSineTable[a.heading];
  a.posX += a.velX + gScrollStepX;
  a.posY += a.velY + gScrollStepY;

  a.angle2 = static_cast<int16_t>(a.speed >= kTiltMinSpeed ? TiltFor(a.heading) : 0);
  a.angle = static_cast<int16_t>(TurnAngleToward(a.angle2, a.angle, 2));

  if (a.frameCounter > kAimingFrames || a.counter3 > 0) {
    a.speed = ApproachValue(a.speed, 0.1, kCruiseSpeed);
  } else if (inBand) {
    const bool close = DistanceSquared(a.posX, a.posY, targetX, targetY) < kCloseDistanceSquared;
    a.speed = ApproachValue(a.speed, 0.1, close ? kCloseSpeed : kFollowSpeed);
  } else {
    a.speed = ApproachValue(a.speed, 0.01, 0);
  }

  if (IsRankTiming(a, 200, 80)) a.counter0 = 1;
  RunDropSequence(a);

  TestTerrainEdge(a, oldX, oldY);
  TestSolidActors(a, slot);

  if (a.counter2 > 0) {
    --a.counter2;
    if (a.counter2 == 0) a.counter3 = kNoDeflection;
  }
}

}  // namespace

void Stage5Bomber(short slot) {
  Actor& a = gActorPoolB[slot];
  // Only the copy of its cell decoded at the trailing edge lives.
  a.allowedEdge = -1;
  if (a.state == ActorStateSpawned) {
    SetUpBomber(slot);
  } else if (a.state == ActorStateActive) {
    RunBomber(a, slot);
  }
  DieWithSmallExplosion(a);
}

// Cannot be hit; when the bomber is ended from outside after its own call
// (the destroy-all request) the jet blows up first and passes it on.
void Stage5BomberJetPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 64, .drawMarginY = 64});
    p.baseAngle = p.angle;
    p.blend = kAdditiveFullBlend;
  } else if (p.state == ActorStateActive) {
    p.angle = static_cast<int16_t>(WrapAngle(pool[slot].angle + p.baseAngle));
    SyncPartToOwner(pool, slot, parts, index, 1);
    if (p.frameCounter % 3 == 0) p.frame = (p.frame + 1) % 4;
  }
  if (ExplodeIfDestroyed(p)) pool[slot].state = ActorStateDestroyed;
}
