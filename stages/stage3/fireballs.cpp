// Fireballs thrown out of the volcanic terrain: two invisible spawners of
// two volleys each (large and small fireballs), the fixed emitter that
// throws large ones to the right on a beat, the type-19 slot that picks the
// emitter or a tentacle by the map parameter, and the fireballs themselves,
// which fly straight in the world, burst on terrain and, shot down, split
// (large) or scatter sparks (small).
//
// Spawner fields: counter0 the volleys fired; param the launch direction,
// (param - 54) x 64 + 256. Fireball fields: heading the flight direction;
// angle the sprite angle (random at first, then the heading); frame the
// animation step 0..3.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/map_spawn.h"
#include "engine/rank_score.h"
#include "engine/terrain.h"
#include "stages/stage3/stage3_handlers.h"
#include "stages/stage3/stage3_types.h"

namespace {

// A spawner's parameter from here up is a launch direction.
constexpr short kFirstDirectionParam = 54;
constexpr int kVolleyInterval = 20;
constexpr int kVolleyCount = 2;
// The second volley's pair: this far above and below, turned by 16.
constexpr double kLargePairGap = 60;
constexpr double kSmallPairGap = 40;
constexpr int kPairSpread = 16;
// A large fireball splits into three small ones this far apart.
constexpr int kSplitSpread = 96;

enum Type19Variant : short {
  Type19VariantEmitter = 0,
  Type19VariantCeilingTentacle = 1,
  Type19VariantFloorTentacle = 2,
};

int LaunchDirection(const Actor& a) { return (a.param - kFirstDirectionParam) * 64 + kAngleDown; }

void Throw(int type, double x, double y, int angle) {
  SpawnActorB(x, y, type, static_cast<short>(angle), -1, 0);
}

void SetUpSpawner(short slot, bool small) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = -1, .hitKind = HitKindNone, .cullMarginX = 40, .cullMarginY = 40,
             .frame = -1});
  a.phase = 0;
  a.counter0 = 0;
  a.posX += 20;
  if (small) a.posY += GetMapParamYOffset(a.param);
  // No direction: nothing to throw.
  if (a.param < kFirstDirectionParam) a.state = ActorStateFree;
}

void ThrowLargeVolley(const Actor& a) {
  const int angle = LaunchDirection(a);
  if (a.counter0 == 0) {
    Throw(Stage3PoolBTypeFireball, a.posX, a.posY, angle);
    return;
  }
  const double upperY = a.posY - kLargePairGap;
  const double lowerY = a.posY + kLargePairGap;
  if (gDifficulty <= DifficultyNormal) {
    Throw(Stage3PoolBTypeSmallFireball, a.posX, upperY, angle - kPairSpread);
    Throw(Stage3PoolBTypeSmallFireball, a.posX, lowerY, angle + kPairSpread);
  }
  const bool largeAbove = gStageFrame % 2 == 0;
  Throw(largeAbove ? Stage3PoolBTypeFireball : Stage3PoolBTypeSmallFireball, a.posX, upperY,
        angle - kPairSpread);
  Throw(largeAbove ? Stage3PoolBTypeSmallFireball : Stage3PoolBTypeFireball, a.posX, lowerY,
        angle + kPairSpread);
}

void ThrowSmallVolley(const Actor& a) {
  const int angle = LaunchDirection(a);
  if (a.counter0 == 0) {
    Throw(Stage3PoolBTypeSmallFireball, a.posX, a.posY, angle);
    return;
  }
  Throw(Stage3PoolBTypeSmallFireball, a.posX, a.posY - kSmallPairGap, angle - kPairSpread);
  Throw(Stage3PoolBTypeSmallFireball, a.posX, a.posY + kSmallPairGap, angle + kPairSpread);
}

// Rides the scroll; two volleys 20 frames apart, then it goes.
void RunSpawner(short slot, bool small) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpSpawner(slot, small);
    return;
  }
  if (a.state != ActorStateActive) return;
  a.posX += gScrollStepX;
  a.posY += gScrollStepY;
  if (a.frameCounter % kVolleyInterval != 0) return;
  if (small) {
    ThrowSmallVolley(a);
  } else {
    ThrowLargeVolley(a);
  }
  if (++a.counter0 >= kVolleyCount) a.state = ActorStateFree;
}

void RunEmitter(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpBody(gActorPoolA, slot,
              {.hitPoints = -1, .hitKind = HitKindNone, .cullMarginX = 80, .cullMarginY = 80,
               .frame = -1});
    a.phase = 0;
    a.counter0 = 0;
    a.posY -= 20;
    return;
  }
  if (a.state != ActorStateActive) return;
  const short r = a.rankAtSpawn;
  if (a.frameCounter % ScaleIntervalFlat(48, r) == ScaleIntervalByRank(20, r)) {
    Throw(Stage3PoolBTypeFireball, a.posX - 30, a.posY, kAngleRight);
  }
  if (WorldToScreenY(a.posY) < 0) a.state = ActorStateFree;
}

}  // namespace

void Stage3FireballSpawner(short slot) { RunSpawner(slot, false); }

void Stage3SmallFireballSpawner(short slot) { RunSpawner(slot, true); }

void Stage3SelectType19Variant(short slot) {
  switch (gActorPoolA[slot].param) {
    case Type19VariantEmitter:
      RunEmitter(slot);
      break;
    case Type19VariantCeilingTentacle:
    case Type19VariantFloorTentacle:
      Stage3Tentacle(slot);
      break;
    default:
      break;
  }
}

// ---- Fireballs -------------------------------------------------------------

namespace {

struct FireballLook {
  double speed;
  short radius;
  int drawMargin;
};

constexpr FireballLook kLargeFireball = {3.2, 16, 32};
constexpr FireballLook kSmallFireball = {2.8, 10, 24};

constexpr int kAnimationSteps = 4;

bool IsLarge(const Actor& a) { return a.type == Stage3PoolBTypeFireball; }

void SetUpFireball(short slot) {
  Actor& a = gActorPoolB[slot];
  const FireballLook& look = IsLarge(a) ? kLargeFireball : kSmallFireball;
  // Hit points are scaled twice over.
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = ScaleHitPoints(15), .radius = look.radius, .cullMarginX = 40,
             .cullMarginY = 40, .drawMarginX = look.drawMargin, .drawMarginY = look.drawMargin});
  a.velX = a.velY = 0;
  // A direction past a full turn is brought back into range.
  a.heading = static_cast<int16_t>(WrapAngle(a.angle));
  a.angle = static_cast<int16_t>(RuntimeRandom() % 1024);
  a.speed = look.speed;
  a.phase = 0;
  a.counter0 = a.counter1 = a.counter2 = a.counter3 = 0;
  a.aux1 = a.aux2 = 0;
}

// Its four edge points, each tested from where it was, left first.
bool EdgeHitsTerrain(const Actor& a, double oldX, double oldY) {
  const double w = a.hitRadius[0];
  static const double kEdges[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
  for (const auto& e : kEdges) {
    const double dx = e[0] * w;
    const double dy = e[1] * w;
    if (ProbeTerrainMove(a.posX + dx, a.posY + dy, oldX + dx, oldY + dy, 1) >= 0) return true;
  }
  return false;
}

void Fly(Actor& a) {
  const double oldX = a.posX;
  const double oldY = a.posY;
  FlyAlongHeading(a);
  a.angle = a.heading;
  if (EdgeHitsTerrain(a, oldX, oldY)) a.state = ActorStateDying;
  a.frame = a.frameCounter / 3 % kAnimationSteps;
}

void Burst(const Actor& a) {
  SpawnEffect(EffectTypeExplosionSmall, a.posX, a.posY, 0, 0, 0);
  RequestSoundEffect(SoundEffectEnemyDeath2);
}

// Shot down: a large one splits into three small ones, a small one
// scatters three sparks above easy.
void BreakUp(const Actor& a) {
  const int angles[3] = {WrapAngle(a.heading - kSplitSpread), a.heading,
                         WrapAngle(a.heading + kSplitSpread)};
  if (IsLarge(a)) {
    for (int angle : angles) Throw(Stage3PoolBTypeSmallFireball, a.posX, a.posY, angle);
    return;
  }
  if (GetDifficulty() <= DifficultyEasy) return;
  const double speed = 2 + 0.1 * gDifficulty;
  for (int angle : angles) SpawnEnemyBullet(Stage3BulletTypeSpark, angle, speed, a.posX, a.posY, 1);
}

}  // namespace

void Stage3Fireball(short slot) {
  Actor& a = gActorPoolB[slot];
  switch (a.state) {
    case ActorStateSpawned:
      SetUpFireball(slot);
      break;
    case ActorStateActive:
      Fly(a);
      break;
    case ActorStateDestroyed:
      Burst(a);
      a.state = ActorStateFree;
      BreakUp(a);
      break;
    case ActorStateDying:
      // Burst on the terrain: nothing comes out.
      Burst(a);
      a.state = ActorStateFree;
      break;
    default:
      break;
  }
}

void Stage3SmallFireball(short slot) { Stage3Fireball(slot); }
