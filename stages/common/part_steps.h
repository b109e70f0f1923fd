// Offers the steps every stage's part handlers share: the set-up call of a
// part (SetUpPart with a PartSetUp of named fields), the common death of a
// part (ExplodeIfDestroyed), the fold of a felled walker's jointed leg
// (FoldJointedLegPart) and the beats of the interval scalers (IsOnBeat).
// The body set-up of actors (SetUpBody), the
// frame-counter step (NextFrameCount), the angle names and the laser cycle
// (RunLaserStep) live in the engine: engine/actors.h, engine/angles.h and
// engine/enemy_bullets.h.
#pragma once

#include "engine/actors.h"
#include "engine/hit_geometry.h"

// What a part's set-up call writes; fields left out keep these values.
struct PartSetUp {
  int hitPoints = -1;  // base value through ScaleHitPoints; -1: cannot be damaged
  short radius = 0;    // the first hit circle; 0: all six stay cleared
  short circleX = 0, circleY = 0;
  int16_t hitKind = HitKindNone;
  int drawMarginX = -1, drawMarginY = -1;  // -1: drawn wherever it is
  int frame = 0;
};

// Active from now on: hit points, maximum and score, circles, hit kind,
// margins and frame as given; command and both counters 0.
void SetUpPart(ActorPart* parts, short index, const PartSetUp& setUp);

// A destroyed part (state 3 or above) is freed in a large explosion with
// smoke; true when that happened, so the handler stops there.
bool ExplodeIfDestroyed(ActorPart& p);

// A gun or emitter of a dying owner (state 3 or above) winds its command
// down from at most 30 by 3 a frame and is freed at 1 or less, so a running
// burst or beam ends quickly instead of at once.
void FadeDyingPart(ActorPart& p);

// A gun's place on its owner: false when the part has gone with its owner
// or has taken a fading step for a dying one; true when it is active and
// runs its own step.
bool FollowOwnerOrFade(Actor* pool, short slot, ActorPart* parts, short index);

// A pool-D animation that stands where it was placed: the body as given,
// no velocity, heading, air time, phase or counters.
void SetUpStillAnimation(short slot, const BodySetUp& body);

// Rings that fire their parts in pairs: writes fire command 1 into part
// counter0 of parts (counter2 0) or the one pairDistance entries on
// (counter2 1), then moves on, counter0 wrapping after pairs.
void CommandNextOfPair(Actor& owner, ActorPart* parts, short pairs, short pairDistance);

// A jointed leg (thigh, shin and foot as UpdateJointedLegPart reads their
// variants) of a felled walker: the thigh stays on its owner and folds
// toward thighAngle by 2 a frame, the shin swings away on a 70-px arc
// toward shinAngle, the foot stays where it stood. Mirrored, both angles
// mirror across the vertical.
void FoldJointedLegPart(Actor* pool, short slot, ActorPart* parts, short index, int thighAngle,
                        int shinAngle);

using IntervalScale = short (*)(short base, short rank);

// The beat (period, at) of an interval scaler: counter % S(period, rank)
// == S(at, rank).
bool IsOnBeat(int counter, IntervalScale scale, short period, short at, short rank);
