// Stage 2's drifting rocks and the map spawners that drop them. Rocks fly
// through the world, bounce off the ground and off each other (they are
// solid pool-B actors, so enemy bullets stop on them too) and split when
// shot: a large one into three, a medium one into two.
//
// Rock fields: heading is the direction of travel, angle only the drawn
// spin; counter0 is the terrain-bounce cooldown; counter1 falls like it
// but rocks never set it (another solid actor's counter1 above 0 makes it
// no partner for a bounce).
// Spawner fields: none beyond its position; it lives two calls.
#include <cstddef>

#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/collisions.h"
#include "engine/effects.h"
#include "engine/hit_geometry.h"
#include "engine/pool_a_actors.h"
#include "engine/rank_score.h"
#include "engine/terrain.h"
#include "stages/stage2/stage2_handlers.h"
#include "stages/stage2/stage2_types.h"

namespace {

struct RockSize {
  int baseHitPoints;
  double speed;
  short radius;
  int drawMargin;
};

constexpr RockSize kLarge{45, 0.8, 25, 32};
constexpr RockSize kMedium{36, 1.0, 16, 24};
constexpr RockSize kSmall{27, 1.2, 8, 16};

const RockSize& SizeOf(int type) {
  if (type == Stage2PoolBTypeDriftingRock) return kLarge;
  if (type == Stage2PoolBTypeMediumRock) return kMedium;
  return kSmall;
}

// A new rock at an offset from a shot-down one, turned from its heading.
struct Fragment {
  int type;
  double along, across;
  int turn;
};

constexpr Fragment kLargeSplit[] = {{Stage2PoolBTypeMediumRock, -8, -8, 640},
                                     {Stage2PoolBTypeSmallRockA, 16, 0, 0},
                                     {Stage2PoolBTypeSmallRockB, 0, 16, 256}};
constexpr Fragment kMediumSplit[] = {{Stage2PoolBTypeSmallRockC, 8, -8, 896},
                                      {Stage2PoolBTypeSmallRockD, -8, 8, 384}};

// Frames a rock waits after a terrain bounce, and the age before it starts
// contacts of its own.
constexpr int kBounceCooldown = 16;
constexpr int kContactAge = 32;

// ---- Spawners ----

// Drops one rock heading leftward within 160 steps of straight left.
// small: the type is drawn after the angle, one of the first three small ones.
void RockSpawner(short slot, int type, bool small) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpSpawner(slot);
  } else if (a.state == ActorStateActive) {
    const int angle = kAngleLeft - 160 + RuntimeRandom() % 321;
    if (small) type = Stage2PoolBTypeSmallRockA + RuntimeRandom() % 3;
    SpawnActorB(a.posX, a.posY, type, static_cast<short>(angle), -1, 1);
    a.state = ActorStateFree;
  }
}

// ---- Rocks ----

// Hit points scale twice with the power rank.
void SetUpRock(short slot) {
  Actor& a = gActorPoolB[slot];
  const RockSize& size = SizeOf(a.type);
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = ScaleHitPoints(size.baseHitPoints),
             .radius = size.radius,
             .cullMarginX = 40,
             .cullMarginY = 40,
             .drawMarginX = size.drawMargin,
             .drawMarginY = size.drawMargin});
  a.velX = a.velY = 0;
  a.speed = size.speed;
  a.heading = a.angle;
  a.angle = static_cast<int16_t>(RuntimeRandom() % 1024);
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = a.aux2 = 0;
  a.solid = 1;
}

bool BounceOffTerrain(Actor& a, double oldX, double oldY) {
  if (!BounceOffTerrainRim(a, oldX, oldY)) return false;
  a.counter0 = kBounceCooldown;
  return true;
}

// The line two touching rocks bounce about: square to the line between
// their centres, folded into the right half-turn (768 counts as 256).
int ContactAngle(const Actor& rock, const Actor& partner) {
  int c = WrapAngle(AngleToPoint(rock.posX, rock.posY, partner.posX, partner.posY) + kAngleDown);
  if (c > kAngleDown && c < kAngleUp) c = WrapAngle(c + kAngleLeft);
  if (c == kAngleUp) c = kAngleDown;
  return c;
}

// The first solid pool-B actor that the rock touches and is closing in on
// bounces with it; the rock goes back to where it was.
void BounceOffSolidActors(short slot, double oldX, double oldY) {
  Actor& a = gActorPoolB[slot];
  for (short s = 0; s < kPoolBCount; ++s) {
    if (s == slot) continue;
    Actor& b = gActorPoolB[s];
    if (b.solid == 0 || b.state != ActorStateActive || b.counter1 > 0) continue;
    if (!CirclesOverlap(a.posX, a.posY, b.posX, b.posY, a.hitRadius[0], b.hitRadius[0])) continue;
    if (DistanceSquared(oldX, oldY, b.posX, b.posY) <=
        DistanceSquared(a.posX, a.posY, b.posX, b.posY)) {
      continue;
    }
    const int c = ContactAngle(a, b);
    a.heading = static_cast<int16_t>(ReflectAngle(a.heading, c));
    b.heading = static_cast<int16_t>(ReflectAngle(b.heading, c));
    a.posX = oldX;
    a.posY = oldY;
    return;
  }
}

void RunRock(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.hitKind > 0) MarkSolidActorsPresent();
  const double oldX = a.posX;
  const double oldY = a.posY;
  FlyAlongHeading(a);
  a.angle = static_cast<int16_t>(WrapAngle(a.angle + 1));
  if (a.counter0 > 0) --a.counter0;
  if (a.counter1 > 0) --a.counter1;
  if (a.counter0 == 0) BounceOffTerrain(a, oldX, oldY);
  if (a.counter1 == 0 && a.frameCounter > kContactAge && gSolidActorTimer > 0) {
    BounceOffSolidActors(slot, oldX, oldY);
  }
}

template <std::size_t N>
void SpawnFragments(const Actor& a, const Fragment (&fragments)[N]) {
  for (const Fragment& f : fragments) {
    SpawnActorB(RotateOffsetX(a.posX, f.along, f.across, a.heading),
                RotateOffsetY(a.posY, f.along, f.across, a.heading), f.type,
                static_cast<short>(WrapAngle(a.heading + f.turn)), -1, 1);
  }
}

// Shot down (or swept): the pieces, then the slot is free.
void BreakRock(Actor& a) {
  if (a.type == Stage2PoolBTypeDriftingRock) {
    SpawnFlash(a.posX, a.posY);
    SpawnFragments(a, kLargeSplit);
  } else if (a.type == Stage2PoolBTypeMediumRock) {
    SpawnSmallFlash(a.posX, a.posY);
    SpawnFragments(a, kMediumSplit);
  } else {
    SpawnEffect(EffectTypeFlashSmall2, a.posX, a.posY, 0, 0, 0);
    RequestSoundEffect(SoundEffectEnemyDeath2);
  }
  a.state = ActorStateFree;
}

}  // namespace

void Stage2LargeRockSpawner(short slot) {
  RockSpawner(slot, Stage2PoolBTypeDriftingRock, false);
}

void Stage2MediumRockSpawner(short slot) { RockSpawner(slot, Stage2PoolBTypeMediumRock, false); }

void Stage2SmallRockSpawner(short slot) { RockSpawner(slot, Stage2PoolBTypeSmallRockA, true); }

void Stage2DriftingRock(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpRock(slot);
  } else if (a.state == ActorStateActive) {
    RunRock(slot);
  }
  if (a.state == ActorStateDestroyed) BreakRock(a);
}

void Stage2FragmentRock(short slot) { Stage2DriftingRock(slot); }
