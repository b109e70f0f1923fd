// The hatch carrier: a long hull that overtakes the player from behind and
// opens four hatches in turn as it passes the left half of the screen,
// each dropping a pair of drones, one up and one down. A drone flies clear
// of its hatch, brakes, hangs still aiming at the player (firing early on)
// and then dashes off along its last aim.
//
// Carrier: speed its forward speed in world px; allowedEdge -1 keeps only
// the copy spawned as its cell leaves the view at the trailing edge.
// Hatch: command 0 closed, 1 opening, 2 open; counter0 frames since it was
// commanded; frame 0 closed to 11 open.
// Drone: counter1 0 flying out, 1 braking, 2 to 63 hanging still, 64 and
// on leaving; aux1 its vertical travel since launch; phase frames in view;
// heading its course, angle its gun.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/map_spawn.h"
#include "engine/part_kinds.h"
#include "engine/rank_score.h"
#include "stages/common/part_steps.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"

namespace {

// ---- Carrier ----

constexpr double kEntryLeft = -192;
constexpr double kStartSpeed = 3.5;
constexpr double kAcceleration = 0.05;
// Past this screen x it speeds up without limit.
constexpr double kAccelerationLine = 360;

constexpr int kHatches = 4;
constexpr double kFirstHatchLine = 240;
constexpr double kHatchLineSpacing = 30;
constexpr double kHatchAlong[kHatches] = {-48, 0, 48, 96};
constexpr double kExhaustAlong = -176;

constexpr HitCircle kHullCircles[] = {{40, -89, 0}, {45, -34, 0}, {45, 45, 0}, {45, 124, 0}};

constexpr double kExplosionSpacing = 96;

void SetUpCarrier(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 560, .cullMarginX = 200, .cullMarginY = 60, .drawMarginX = 192,
             .drawMarginY = 48});
  a.speed = kStartSpeed;
  a.angle = kAngleRight;
  SetActorCircles(gActorPoolA, slot, kHullCircles, 4);
  a.phase = 0;
  a.counter0 = 0;
  InitPart(a.parts1, 0, Stage4PartKindExhaust, kExhaustAlong, 0, 0, 0);
  a.partCount1 = 1;
  for (short i = 0; i < kHatches; ++i) {
    InitPart(a.parts2, i, Stage4PartKindCarrierHatch, kHatchAlong[i], 0, 0, 0);
  }
  a.partCount2 = kHatches;
  // Just inside the cull margin, behind the screen's left edge.
  a.posX = ScreenToWorldX(0) + kEntryLeft;
  a.posY += GetMapParamYOffset(a.param);
}

void RunCarrier(Actor& a) {
  a.posX += a.speed;
  for (int i = 0; i < kHatches; ++i) {
    ActorPart& hatch = a.parts2[i];
    if (ScreenToWorldX(kFirstHatchLine + kHatchLineSpacing * i) < a.posX &&
        hatch.command == 0) {
      hatch.command = 1;
    }
  }
  if (ScreenToWorldX(kAccelerationLine) < a.posX) a.speed += kAcceleration;
}

// ---- Hatch ----

enum HatchCommand : int16_t {
  kHatchClosed = 0,
  kHatchOpening = 1,
  kHatchOpen = 2,
};

constexpr int kHatchFrameInterval = 4;
constexpr int kLaunchFrame = 6;
constexpr int kOpenFrame = 11;
constexpr double kDroneLaunchAcross = 26;

void OpenHatch(ActorPart& p) {
  ++p.counter0;
  if (p.counter0 % kHatchFrameInterval == 0) {
    ++p.frame;
    if (p.frame == kLaunchFrame) {
      SpawnActorB(p.posX, p.posY - kDroneLaunchAcross, Stage4PoolBTypeHatchDrone, kAngleUp, -1, 0);
      SpawnActorB(p.posX, p.posY + kDroneLaunchAcross, Stage4PoolBTypeHatchDrone, kAngleDown, -1,
                  0);
    }
  }
  if (p.frame == kOpenFrame) p.command = kHatchOpen;
}

// ---- Drone ----

constexpr short kRotorSpinningBack = 100;
constexpr short kRotorSpinningForward = 101;

constexpr double kLaunchSpeed = 6.4;
constexpr double kClearOfHatch = 16;
constexpr double kBrake = 0.7;

enum DroneCount : int {
  kFlyingOut = 0,
  kBraking = 1,
  kLeaving = 64,
  kLastFiringCount = 39,
  kGentleStartEnd = 80,
};

constexpr double kFirstLeavingStep = 0.2;
constexpr double kFirstLeavingSpeed = 3.2;
constexpr double kLeavingStep = 0.05;
constexpr double kLeavingSpeed = 8;
constexpr int kGunTurnStep = 8;
constexpr int kFramesInViewBeforeFiring = 32;
constexpr double kShotMuzzle = 25;
constexpr double kShotSpeed = 4;

void SetUpDrone(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 8, .radius = 9, .cullMarginX = 40, .cullMarginY = 40, .drawMarginX = 26,
             .drawMarginY = 26});
  a.speed = kLaunchSpeed;
  a.heading = a.angle;
  InitPart(a.parts1, 0, PartKindFloorLegOrRotor, 0, 0, kAngleDown, 0);
  a.parts1[0].variant = a.heading <= kAngleLeft ? kRotorSpinningForward : kRotorSpinningBack;
  a.partCount1 = 1;
  a.phase = 0;
  a.counter1 = kFlyingOut;
  a.aux1 = a.aux2 = 0;
}

void SteerDrone(Actor& a) {
  if (AbsoluteValue(a.aux1) > kClearOfHatch && a.counter1 == kFlyingOut) a.counter1 = kBraking;
  if (a.counter1 >= kBraking && a.counter1 < kLeaving) {
    a.speed = ApproachValue(a.speed, kBrake, 0);
    if (a.speed == 0) {
      a.heading = static_cast<int16_t>(AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY));
      ++a.counter1;
    }
  }
  if (a.counter1 >= kLeaving) {
    ++a.counter1;
    if (a.counter1 <= kGentleStartEnd) {
      a.speed = ApproachValue(a.speed, kFirstLeavingStep, kFirstLeavingSpeed);
    } else {
      a.speed = ApproachValue(a.speed, kLeavingStep, kLeavingSpeed);
    }
  }
}

void RunDrone(Actor& a) {
  const double oldX = a.posX;
  const double oldY = a.posY;
  FlyAlongHeading(a);
  a.posX += gScrollStepX;
  a.posY += gScrollStepY;
  a.aux1 += a.velY;
  SteerDrone(a);
  a.angle = static_cast<int16_t>(
      TurnAngleToward(AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY), a.angle, kGunTurnStep));
  CountFramesOnScreen(a);
  if (a.counter1 >= kBraking && a.counter1 <= kLastFiringCount &&
      a.phase > kFramesInViewBeforeFiring && IsRankTiming(a, 16, 2)) {
    SpawnEnemyBullet(BulletTypeSmallRound, a.angle, ScaleBulletSpeed(kShotSpeed),
                     RotateOffsetX(a.posX, kShotMuzzle, 0, a.angle),
                     RotateOffsetY(a.posY, kShotMuzzle, 0, a.angle), 1);
  }
  TestTerrainEdge(a, oldX, oldY);
}

}  // namespace

void Stage4HatchCarrier(short slot) {
  Actor& a = gActorPoolA[slot];
  a.allowedEdge = -1;
  if (a.state == ActorStateSpawned) {
    SetUpCarrier(slot);
  } else if (a.state == ActorStateActive) {
    RunCarrier(a);
  }
  if (a.state == ActorStateDestroyed) {
    for (int i = -1; i <= 1; ++i) SpawnMediumExplosion(a.posX + kExplosionSpacing * i, a.posY, 1, -1);
    a.state = ActorStateFree;
  }
}

// Cannot be hit; it goes with its carrier.
void Stage4CarrierHatchPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 24, .drawMarginY = 48});
    p.command = kHatchClosed;
  }
  if (p.state != ActorStateActive) return;
  SyncPartToOwner(pool, slot, parts, index, 1);
  if (p.command == kHatchOpening) OpenHatch(p);
}

void Stage4HatchDrone(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpDrone(slot);
  } else if (a.state == ActorStateActive) {
    RunDrone(a);
  }
  DieWithTinyExplosion(a);
}
