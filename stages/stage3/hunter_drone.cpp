// Stage 3's hunter drone: a small drone that hunts the ship in short
// dashes: dash toward a target point, brake, hang still re-aiming while the
// ring gun on its back fires, dash again, bouncing off the terrain. It may
// wait perched on the floor or the ceiling until the ship has passed.
//
// Drone: param 1 perched on the floor, 2 on the ceiling, else flying at
// once; counter3 0 until first seen, then the frames of flight; counter2 1
// while perched; counter0 the flight phase (dash, brake, then the aiming
// count); aux1, aux2 the target point, riding the scroll; aux4 the vertical
// distance travelled, the terrain test waiting until it passes 40.
// Ring gun: command 0 idle, then counts after a trigger; counter0 the
// frames idle, counter1 the frames fully open; frame 0 shut to 3 open.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/rank_score.h"
#include "engine/terrain.h"
#include "stages/common/part_steps.h"
#include "stages/stage3/stage3_handlers.h"
#include "stages/stage3/stage3_types.h"

namespace {

enum PerchParam : int16_t { kPerchOnFloor = 1, kPerchOnCeiling = 2 };

enum FlightPhase : int32_t { kDashing = 0, kBraking = 1, kAiming = 2 };

constexpr short kRingGunIndex = 0;
constexpr int kOldFlight = 600;
// The terrain test waits until the drone has left the surface it sat on.
constexpr double kClearOfPerch = 40;
constexpr double kJumpHeight = 60;
constexpr double kCatchRadiusSquared = 1600;

constexpr int kGunOpenFrame = 3;
constexpr short kRingFires = 8;
constexpr short kRingDone = 16;

void SetUpDrone(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 16, .radius = 16, .cullMarginX = 80, .cullMarginY = 320, .drawMarginX = 24,
             .drawMarginY = 24, .frame = -1});
  a.velX = a.velY = 0;
  a.airFrames = -1;
  a.heading = a.angle = kAngleRight;
  a.counter0 = a.counter1 = a.counter2 = a.counter3 = 0;
  a.footHeight = 0;
  a.speed = 0;
  a.aux1 = gPlayerX;
  a.aux2 = gPlayerY;
  a.aux4 = kClearOfPerch;
  a.heading = static_cast<int16_t>(AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY));
  InitPart(a.parts1, kRingGunIndex, Stage3PartKindHunterRingGun, 0, -9, 0, 0);
  a.partCount1 = 1;
  if (a.param == kPerchOnFloor) {
    StandOnFloor(a.posX, a.posY, 0);
    a.counter2 = 1;
  } else if (a.param == kPerchOnCeiling) {
    HangFromCeiling(a.posX, a.posY, 0);
    a.angle = kAngleLeft;
    a.counter2 = 1;
  }
}

// Jumps out once badly hit, or once the ship has passed.
void WaitOnPerch(Actor& a) {
  a.aux4 = 0;
  const bool onFloor = a.param == kPerchOnFloor;
  const double jumpY = onFloor ? a.posY - kJumpHeight : a.posY + kJumpHeight;
  if (a.hitPoints <= a.maxHitPoints / 4) {
    a.aux1 = a.posX;
    a.aux2 = jumpY;
  } else if (gPlayerX > a.posX) {
    const bool playerBeyond = onFloor ? gPlayerY < a.posY : gPlayerY > a.posY;
    a.aux1 = a.posX;
    a.aux2 = playerBeyond ? gPlayerY : jumpY;
  } else {
    return;
  }
  a.heading = static_cast<int16_t>(AngleToPoint(a.posX, a.posY, a.aux1, a.aux2));
  a.counter2 = 0;
  a.speed = 4.8 + 0.6 * gDifficulty;
}

void Aim(Actor& a) {
  a.aux1 = gPlayerX;
  a.aux2 = gPlayerY;
  double aimX = gPlayerX;
  double aimY = gPlayerY;
  // Out of the view it makes for a point beside the ship instead.
  if (IsOffViewXY(a.posX, a.posY, 0, 0, 0, 0)) {
    aimY = gPlayerY < a.posY ? gPlayerY + 40 : gPlayerY - 40;
    aimX = RuntimeRandom() % 2 == 1 ? gPlayerX - 80 : gPlayerX + 80;
  }
  a.heading = static_cast<int16_t>(AngleToPoint(a.posX, a.posY, aimX, aimY));
  ++a.counter0;
  const int hangFrames = 48 - 4 * gDifficulty;
  if (a.counter0 > hangFrames) {
    a.counter0 = kDashing;
  } else if (a.counter0 == hangFrames / 2 && IsAboveEasyOrHighRank()) {
    a.parts1[kRingGunIndex].command = 1;
  }
}

// A bounce brakes it; a slow or old drone is destroyed by it.
void BounceOffTerrain(Actor& a, double oldX, double oldY) {
  if (!BounceOffTerrainRim(a, oldX, oldY)) return;
  if (a.speed < 0.2 || a.counter3 >= kOldFlight) a.state = ActorStateDestroyed;
  a.counter0 = kBraking;
}

void Fly(Actor& a, double oldX, double oldY) {
  ++a.counter3;
  a.angle = static_cast<int16_t>(TurnAngleToward(kAngleRight, a.angle, 32));
  const double easing = 0.04 + 0.02 * gDifficulty;
  if (a.counter0 == kDashing) {
    a.speed = ApproachValue(a.speed, easing, 2.4 + 0.3 * gDifficulty);
    if (a.counter3 < kOldFlight && DistanceSquared(a.posX, a.posY, a.aux1, a.aux2) < kCatchRadiusSquared) {
      a.counter0 = kBraking;
    }
  } else if (a.counter0 == kBraking) {
    a.speed = ApproachValue(a.speed, easing, 0);
    if (a.speed == 0) a.counter0 = kAiming;
  }
  if (a.counter0 >= kAiming) Aim(a);
  if (a.aux4 > kClearOfPerch) BounceOffTerrain(a, oldX, oldY);
}

void RunDrone(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.counter3 == 0) {
    if (!IsOffViewXY(a.posX, a.posY, a.cullMarginX, a.cullMarginY, 0, 0)) a.counter3 = 1;
    if (a.counter3 == 0) return;
  }
  const double oldX = a.posX;
  const double oldY = a.posY;
  FlyAlongHeading(a);
  a.aux1 += gScrollStepX;
  a.aux2 += gScrollStepY;
  a.aux4 += AbsoluteValue(a.velY);
  if (a.counter2 == 1) WaitOnPerch(a);
  if (a.counter2 == 0) Fly(a, oldX, oldY);
  a.frame = (a.frameCounter / 3) % 6;
}

void FireRing(const ActorPart& p) {
  const int step = gDifficulty >= DifficultyHard ? 64 : 128;
  for (int angle = 0; angle < 1024; angle += step) {
    SpawnEnemyBullet(Stage3BulletTypeRingShot, angle, ScaleBulletSpeed(2.7), p.posX, p.posY - 4, 1);
  }
}

void RunRingGun(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.angle = pool[slot].angle;
  SyncPartToOwner(pool, slot, parts, index, 1);
  // The gun never opens on easy.
  if (GetDifficulty() == DifficultyEasy) p.command = 0;
  if (p.command == 0) {
    ++p.counter0;
    p.counter1 = 0;
    if (p.counter0 % 4 == 0 && p.frame > 0) --p.frame;
    return;
  }
  ++p.command;
  p.counter0 = 0;
  if (p.command % 4 == 0) ++p.frame;
  if (p.frame < kGunOpenFrame) return;
  p.frame = kGunOpenFrame;
  ++p.counter1;
  if (p.counter1 == kRingFires) FireRing(p);
  if (p.counter1 == kRingDone) p.command = 0;
}

}  // namespace

void Stage3HunterDrone(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpDrone(slot);
    return;
  }
  if (a.state == ActorStateActive) RunDrone(slot);
  DieWithTinyExplosion(a);
}

void Stage3HunterRingGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    // It cannot be hit.
    SetUpPart(parts, index, {.drawMarginX = 20, .drawMarginY = 20});
    return;
  }
  if (p.state == ActorStateActive) RunRingGun(pool, slot, parts, index);
}

void Stage3RingShotBullet(short slot) {
  const bool first = gEnemyBullets[slot].state == BulletStateSpawned;
  // The engine's world-fixed shot, with a smaller hit point.
  WorldFixedBullet(slot);
  if (first) gEnemyBullets[slot].hitRadius[0] = 3;
}
