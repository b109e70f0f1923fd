// All combat contact of a stage: the player's shots against actors and
// their parts, the ship against actors, parts and boxes, enemy bullets
// against the ship, the special shots and solid actors; damage, kill score
// and the ship's death.
#pragma once

#include "engine/actors.h"

// Strict: touching circles do not overlap.
bool CirclesOverlap(double x1, double y1, double x2, double y2, double r1, double r2);
// Circle 1 moved by length this frame. The angle is read as radians, as the
// game always has: its samples lie along that direction, not along the
// 1024-step angle the callers pass.
bool IsSweptCircleHit(double x1, double y1, double x2, double y2, double r1, double r2,
                      double length, double angle);

bool IsPlayerTouchingActor(Actor* pool, short slot);
// 1 for a deadly contact, else 0. A push box only flags the push-down.
short TestPlayerVsPart(ActorPart* parts, short index, bool shieldBreaking);
bool IsBulletHittingPlayer(short bulletSlot);
bool IsBulletHittingSpecialShot(short bulletSlot, short shotSlot);
void TestBulletVsSolidActors(short bulletSlot);
void TestShotVsActor(Actor* pool, short shotSlot, short slot);
// The coarse test run before the circles: false when no point of the shot,
// swept as the exact test sweeps it, can reach any circle or solid box of
// the actor or its parts. A homing shot still sees every candidate target.
bool CanShotReachActor(Actor* pool, short shotSlot, short slot);
// On by default; the tests turn it off to compare with the exact test alone.
void SetCoarseShotTest(bool enabled);
// Keeps the candidate target of a steering shot.
void TrackHomingTarget(short shotSlot, double x, double y);

// The passes, run by the actor walk and the bullet walk after the handlers.
void CollideActor(Actor* pool, short slot);
// One past the last flying shot slot; 0 when none flies.
short FlyingShotEnd();
// CollideActor against the shot slots below shotEnd only. A negative
// shotEnd is set to FlyingShotEnd() the first time an actor needs it; the
// actor walk keeps it for the rest of a pool: shots are spawned, not
// flying, and only the shot walk sets them flying, so no actor or part
// handler adds a flying shot above it. The flying shots are sorted by
// where they can reach at the same time, and again whenever gShotMoves
// has changed since, so that each actor looks only at the shots near it.
void CollideActorWithShotsBelow(Actor* pool, short slot, short& shotEnd);
void CollideEnemyBullet(short bulletSlot);

// amount minus the hit points before the hit (above 0: the hit had damage
// to spare), or 0 for a target that cannot be damaged.
int DamageActor(Actor* pool, short slot, int amount);
int DamagePart(ActorPart* parts, short index, int amount);
void CheckActorKilled(Actor* pool, short slot);
void CheckPartKilled(ActorPart* parts, short index);
void ResolveUnlockCode();
// d + 1 for difficulty d.
int KillScoreUnit();

// Starts the ship's death (nothing while it is already dying).
void KillPlayer();
// Called after every deadly contact: spends a full shield, or drops it
// when the ship died.
void ConsumeShield();
