/*
 * Shared steps for stage parts and pool-D animations. They set a part up from named fields, free
 * or fade parts as they or their owners die, keep a gun on its owner, hand fire commands round a
 * ring in pairs, fold a felled walker's leg and test rank-scaled beats. Parts are passed as array
 * plus index so the engine's part helpers can reach them.
 */
#include "stages/common/part_steps.h"

#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"

void SetUpPart(ActorPart* parts, short index, const PartSetUp& setUp) {
  ActorPart& p = parts[index];
  p.state = ActorStateActive;
  // Hit points, maximum and score all take the same rank-scaled value.
  p.hitPoints = p.maxHitPoints = p.scoreValue = ScaleHitPoints(setUp.hitPoints);
  p.frame = setUp.frame;
  // Clearing first means a reused slot keeps none of its earlier circles.
  ClearPartHitCircles(parts, index);
  if (setUp.radius > 0) {
    SetPartHitCircle(parts, index, 0, setUp.radius, setUp.circleX, setUp.circleY);
  }
  p.hitKind = setUp.hitKind;
  p.command = 0;
  p.counter0 = p.counter1 = 0;
  p.drawMarginX = setUp.drawMarginX;
  p.drawMarginY = setUp.drawMarginY;
}

bool ExplodeIfDestroyed(ActorPart& p) {
  // Any state at or above destroyed counts as destroyed.
  if (p.state < ActorStateDestroyed) return false;
  p.state = ActorStateFree;
  SpawnLargeExplosion(p.posX, p.posY, 1, -1);
  return true;
}

void FadeDyingPart(ActorPart& p) {
  // Starting from command 100, the value is clamped to 30 and then falls 27, 24, … 3, 0, so the
  // part is freed on the tenth call.
  if (p.command > 30) p.command = 30;
  p.command = static_cast<int16_t>(p.command - 3);
  if (p.command <= 1) p.state = ActorStateFree;
}

bool FollowOwnerOrFade(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  // Parts that are free or only spawned do nothing here.
  if (p.state < ActorStateActive) return false;
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return false;
  if (p.state == ActorStateActive) return true;
  FadeDyingPart(p);
  return false;
}

void SetUpStillAnimation(short slot, const BodySetUp& body) {
  Actor& a = gActorPoolD[slot];
  SetUpBody(gActorPoolD, slot, body);
  a.velX = a.velY = 0;
  a.airFrames = 0;
  a.heading = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
}

void CommandNextOfPair(Actor& owner, ActorPart* parts, short pairs, short pairDistance) {
  // With pairs 4 and pairDistance 4, successive calls command entries 0, 4, 1, 5, 2, 6, 3, 7 and
  // then start again at 0.
  const int entry = owner.counter2 == 0 ? owner.counter0 : owner.counter0 + pairDistance;
  parts[entry].command = 1;
  if (++owner.counter2 == 2) {
    owner.counter2 = 0;
    if (++owner.counter0 == pairs) owner.counter0 = 0;
  }
}

void FoldJointedLegPart(Actor* pool, short slot, ActorPart* parts, short index, int thighAngle,
                        int shinAngle) {
  ActorPart& p = parts[index];
  // Facing 2 is the mirrored side.
  const bool mirrored = p.facing == 2;
  if (p.variant == 1) {
    // Variant 1 swings on its arc without syncing to the owner or advancing its frame counter.
    SwingPartOnArc(parts, index, 70, 5, mirrored ? WrapAngle(kHalfTurn - shinAngle) : shinAngle);
    return;
  }
  p.frameCounter = NextFrameCount(p.frameCounter);
  // Only variant 0 follows the owner and folds toward the target angle; any other variant just
  // advances its frame counter.
  if (p.variant == 0 && SyncPartToOwner(pool, slot, parts, index, 1) != 0) {
    const int target = mirrored ? WrapAngle(kHalfTurn - thighAngle) : thighAngle;
    p.angle = static_cast<int16_t>(TurnAngleToward(target, p.angle, 2));
  }
}

bool IsOnBeat(int counter, IntervalScale scale, short period, short at, short rank) {
  // Both period and offset are scaled with the same rank. For example, with an unscaled period of
  // 48 and an offset of 24, the beat lands on counters 24, 72, 120 and so on.
  return counter % scale(period, rank) == scale(at, rank);
}
