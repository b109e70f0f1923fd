// The charger: a gunship that flies in from the right, brakes to a stop,
// lets its gun fire one narrowing three-way burst and then charges along
// the line on which it saw the player when the burst ended. It never
// fires again.
//
// Charger: angle its course (512 until the charge turns it toward
// angle2); angle2 the charge direction, -1 until taken; counter0 0 while
// approaching, 1 from the stop on; frame 0..5, one step every 3 frames.
// Gun: command 0 idle, counted up from 1 through the burst; counter1 the
// spread of the outer shots (192 idle, 3 less every burst frame); angle
// its aim, held through the burst.
#include <initializer_list>

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/map_spawn.h"
#include "engine/rank_score.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

constexpr double kEntrySpeed = 4;
constexpr double kBrake = 0.08;
// Brakes only once this far into the screen.
constexpr double kBrakeScreenX = 630;
constexpr double kChargeSpeed = 3.6;
constexpr double kChargeRaise = 0.05;
constexpr int kChargeTurn = 4;
// A cell decoded further than this outside the view is dropped.
constexpr int kSpawnMargin = 240;
constexpr int kLastFrame = 5;

constexpr short kApproaching = 0;
constexpr short kStopped = 1;
constexpr short kNoChargeAngle = -1;

constexpr HitCircle kChargerCircles[] = {{20, -3, -18}, {20, -3, 18}, {10, 29, -20}, {10, 29, 20}};

constexpr short kGun = 0;
constexpr short kIdleSpread = 192;
constexpr short kSpreadStep = 3;
constexpr short kLastSpread = 32;
constexpr int kGunTurn = 8;
constexpr double kMuzzleAhead = 16;
constexpr double kShotSpeed = 4.4;
constexpr short kVolleyEvery = 8;
constexpr short kVolleyAt = 2;

void SetUpCharger(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 280, .cullMarginX = 120, .cullMarginY = 120, .drawMarginX = 64,
             .drawMarginY = 64});
  a.speed = kEntrySpeed;
  SetActorCircles(gActorPoolB, slot, kChargerCircles, 4);
  a.counter0 = kApproaching;
  a.posX += 20;
  a.posY += GetMapParamYOffset(a.param);
  a.angle = a.heading = kAngleLeft;
  a.angle2 = kNoChargeAngle;
  a.velX = a.speed * gCosineTable[a.angle];
  a.velY = a.speed * gSineTable[a.angle];
  if (IsOffViewXY(a.posX, a.posY, kSpawnMargin, kSpawnMargin, 0, 0)) {
    a.state = ActorStateFree;
    return;
  }
  InitPart(a.parts2, kGun, Stage5PartKindChargerGun, 0, 0, kAngleLeft, 0);
  a.partCount2 = 1;
}

void RunCharger(Actor& a) {
  const double oldX = a.posX;
  const double oldY = a.posY;
  ActorPart& gun = a.parts2[kGun];
  if (a.counter0 == kApproaching) {
    if (WorldToScreenX(a.posX) < kBrakeScreenX) a.speed = ApproachValue(a.speed, kBrake, 0);
    if (a.speed == 0) {
      a.counter0 = kStopped;
      gun.command = 1;
    }
  }
  if (a.counter0 > kApproaching && gun.command == 0) {
    if (a.angle2 < 0) {
      // Taken once, from where the player is as the burst ends.
      a.angle2 = static_cast<int16_t>(AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY));
    } else {
      if (a.speed < kChargeSpeed) a.speed += kChargeRaise;
      a.angle = static_cast<int16_t>(TurnAngleToward(a.angle2, a.angle, kChargeTurn));
    }
  }
  a.velX = a.speed * gCosineTable[WrapAngle(a.angle)];
  a.velY = a.speed * gSineTable[WrapAngle(a.angle)];
  a.posX += a.velX + gScrollStepX;
  a.posY += a.velY + gScrollStepY;
  TestTerrainAndSolids(a, oldX, oldY);
  if (a.frameCounter % 3 == 0 && ++a.frame > kLastFrame) a.frame = 0;
}

void FireVolley(const ActorPart& p) {
  const double x = RotateOffsetX(p.posX, kMuzzleAhead, 0, p.angle);
  const double y = RotateOffsetY(p.posY, kMuzzleAhead, 0, p.angle);
  const double speed = ScaleBulletSpeed(kShotSpeed);
  const int aim = p.angle;
  for (int angle : {aim, aim - p.counter1, aim + p.counter1}) {
    SpawnEnemyBullet(BulletTypeSmallRound, WrapAngle(angle), speed, x, y, 1);
  }
}

void RunGun(const Actor& owner, ActorPart& p) {
  if (p.command <= 0) {
    p.counter1 = kIdleSpread;
    const int aim = AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY);
    p.angle = static_cast<int16_t>(TurnAngleToward(aim, p.angle, kGunTurn));
    return;
  }
  ++p.command;
  if (p.command % ScaleIntervalFlat(kVolleyEvery, owner.rankAtSpawn) ==
      ScaleIntervalFlat(kVolleyAt, owner.rankAtSpawn)) {
    FireVolley(p);
  }
  p.counter1 = static_cast<int16_t>(p.counter1 - kSpreadStep);
  if (p.counter1 <= kLastSpread) p.command = 0;
}

}  // namespace

void Stage5Charger(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpCharger(slot);
  } else if (a.state == ActorStateActive) {
    RunCharger(a);
  }
  DieWithSmallExplosion(a);
}

// It cannot be shot; it goes with its owner.
void Stage5ChargerGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.hitPoints = 0, .drawMarginX = 32, .drawMarginY = 32});
    p.counter1 = kIdleSpread;
  }
  if (FollowOwnerOrFade(pool, slot, parts, index)) RunGun(pool[slot], p);
}
