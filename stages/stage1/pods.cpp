// Stage 1's pods: the hatch that sends elevator pods up or down past the
// player, the pods that fire sideways at the player's side, and the cross
// shooter that stops on screen and fires turning crosses (stage 5 uses it
// too).
//
// Vertical shooter: frame 0 faces left, 4 right, 1-3 turning; counter1 the
// frames to wait after a turn before firing; counter2 the direction the
// hatch wrote (0 up, any other value down).
// Shooter hatch: its param is the pods' direction, handed on in counter2.
// Cross shooter: counter0 0 approaching, 1-127 firing, 128 turning away,
// 129 and above leaving; counter1 the turn per volley (+24 or -24);
// counter2 the angle the body turns to.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/hit_geometry.h"
#include "engine/map_spawn.h"
#include "engine/rank_score.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage1/stage1_types.h"

namespace {

// Pods fire only above this world line.
constexpr double kPodFireLimitY = 390;
constexpr int kPodFacingLeft = 0;
constexpr int kPodFacingRight = 4;

void SetUpPod(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 36, .radius = 20, .cullMarginX = 40, .cullMarginY = 96,
             .drawMarginX = 32, .drawMarginY = 64, .frame = kPodFacingLeft});
  // A column: the pod and the cable above and below it.
  SetActorHitCircle(gActorPoolA, slot, 1, 8, 0, -38);
  SetActorHitCircle(gActorPoolA, slot, 2, 12, 0, -19);
  SetActorHitCircle(gActorPoolA, slot, 3, 12, 0, 19);
  SetActorHitCircle(gActorPoolA, slot, 4, 8, 0, 38);
  a.velX = 0;
  a.angle = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.angle2 = 0;
  a.footHeight = 0;
  // Written by the hatch before this first call.
  a.velY = 0.2 * gDifficulty + 1.6;
  if (a.counter2 == 0) a.velY = -a.velY;
}

void RunPod(Actor& a) {
  a.posY += a.velY;
  if (a.frameCounter % 8 == 0) {
    if (a.posX > gPlayerX) {
      if (a.frame > kPodFacingLeft) --a.frame;
    } else if (a.frame < kPodFacingRight) {
      ++a.frame;
    }
  }
  if (a.frame > kPodFacingLeft && a.frame < kPodFacingRight) a.counter1 = 24;
  if (a.counter1 > 0) --a.counter1;
  if (a.counter1 != 0 || (a.frame != kPodFacingLeft && a.frame != kPodFacingRight)) return;
  // Every pod fires on the same stage frames, timed by difficulty alone.
  if (gStageFrame % ScaleIntervalByRank(20, 0) != ScaleIntervalByRank(10, 0)) return;
  if (a.posY >= kPodFireLimitY || !IsAboveEasyOrHighRank()) return;
  if (a.frame == kPodFacingLeft) {
    SpawnEnemyBullet(BulletTypeTwin, kAngleLeft, ScaleBulletSpeed(4.0), a.posX - 10, a.posY, 1);
  } else {
    SpawnEnemyBullet(BulletTypeTwin, kAngleRight, ScaleBulletSpeed(4.0), a.posX + 10, a.posY, 1);
  }
}

// A generator: it first moves itself into the highest free slot of pool A,
// so that the pods it places below itself run from the next frame.
void MoveHatchUp(short slot) {
  Actor& old = gActorPoolA[slot];
  old.state = ActorStateFree;
  const short b = FindFreeActorSlot(gActorPoolA, kPoolACount, -1, 1);
  // None free, slot 0, or no higher slot than its own: the hatch is gone.
  if (b <= 0 || b <= slot) return;
  Actor& h = gActorPoolA[b];
  ResetActor(gActorPoolA, b, old.type, old.param);
  h.posX = old.posX;
  h.posY = old.posY;
  h.spawnEdge = old.spawnEdge;
  // It cannot be hit or touched.
  SetUpBody(gActorPoolA, b,
            {.hitKind = HitKindNone, .cullMarginX = 120, .cullMarginY = 40, .drawMarginX = 60,
             .drawMarginY = 20});
  h.velX = h.velY = h.speed = 0;
  h.airFrames = 0;
  h.heading = 0;
  h.phase = 0;
  h.counter0 = h.counter1 = 0;
  h.posX += 28;
}

void LaunchPods(short slot) {
  const Actor& h = gActorPoolA[slot];
  if (h.frameCounter % ScaleIntervalFlat(50, h.rankAtSpawn) != ScaleIntervalFlat(10, h.rankAtSpawn)) {
    return;
  }
  // Up from below the hatch, or down from far above it.
  const double y = h.param != 0 ? h.posY - 432 : h.posY + 72;
  const short pod = SpawnActorA(h.posX, y, Stage1PoolATypeVerticalShooter, kAngleUp,
                                static_cast<short>(slot - 1), 0);
  if (pod >= 0) gActorPoolA[pod].counter2 = h.param;
}

void SetUpCrossShooter(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 104, .radius = 18, .cullMarginX = 240, .cullMarginY = 240,
             .drawMarginX = 32, .drawMarginY = 32});
  a.speed = 4.8;
  a.counter0 = a.counter1 = a.counter2 = 0;
  a.footHeight = 0;
  a.posX += 20;
  a.posY += GetMapParamYOffset(a.param);
  a.angle2 = 0;
  a.angle = 0;
  a.heading = kAngleLeft;
}

constexpr int kCrossFiringEnd = 128;
constexpr int kCrossLeaving = 129;
constexpr int kCrossOpenFrame = 5;

// Four pointed bullets, one from each arm of the cross.
void FireCross(const Actor& a) {
  static const struct {
    double along, across;
    int turn;
  } kArms[4] = {{28, 0, kAngleRight}, {0, 28, kAngleDown}, {-28, 0, kAngleLeft}, {0, -28, kAngleUp}};
  for (const auto& arm : kArms) {
    SpawnEnemyBullet(BulletTypePointed, a.angle + arm.turn, ScaleBulletSpeed(4.2),
                     RotateOffsetX(a.posX, arm.along, arm.across, a.angle),
                     RotateOffsetY(a.posY, arm.along, arm.across, a.angle), 1);
  }
}

void RunCrossShooter(Actor& a) {
  const double oldX = a.posX;
  const double oldY = a.posY;
  const int h = WrapAngle(a.heading);
  a.velX = gCosineTable[h] * a.speed;
  a.velY = gSineTable[h] * a.speed;
  a.posX += a.velX + gScrollStepX;
  a.posY += a.velY + gScrollStepY;
  if (a.counter0 == 0) {
    // It brakes only once inside the screen's right edge.
    if (WorldToScreenX(a.posX) < 640) a.speed = ApproachValue(a.speed, 0.1, 0);
    if (a.speed == 0) a.counter0 = 1;
    a.counter1 = gPlayerY > a.posY ? -24 : 24;
  }
  if (a.counter0 >= 1 && a.counter0 < kCrossFiringEnd) {
    if (a.frameCounter % 3 == 0 && a.frame < kCrossOpenFrame) ++a.frame;
    if (a.frame == kCrossOpenFrame && IsRankTiming(a, 16, 8)) {
      FireCross(a);
      a.counter2 = WrapAngle(a.angle + a.counter1);
    }
    ++a.counter0;
    a.angle = static_cast<int16_t>(TurnAngleToward(a.counter2, a.angle, 4));
  }
  if (a.counter0 == kCrossFiringEnd) {
    a.counter0 = kCrossLeaving;
    a.heading = a.counter1 < 0 ? 896 : 128;
  }
  if (a.counter0 >= kCrossLeaving) {
    if (a.frameCounter % 3 == 0 && a.frame > 0) --a.frame;
    a.speed = ApproachValue(a.speed, 0.2, 6.4);
  }
  TestTerrainEdge(a, oldX, oldY);
}

}  // namespace

void Stage1VerticalShooter(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpPod(slot);
  } else if (a.state == ActorStateActive) {
    RunPod(a);
  }
  if (a.state == ActorStateDestroyed) {
    SpawnSmallExplosion(a.posX, a.posY - 24, 1, -1);
    SpawnSmallExplosion(a.posX, a.posY + 24, 1, -1);
    a.state = ActorStateFree;
  }
}

void Stage1ShooterHatch(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    MoveHatchUp(slot);
  } else if (a.state == ActorStateActive) {
    LaunchPods(slot);
  }
  if (a.state == ActorStateDestroyed) a.state = ActorStateFree;
}

void Stage1CrossShooter(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpCrossShooter(slot);
  } else if (a.state == ActorStateActive) {
    RunCrossShooter(a);
  }
  DieWithSmallExplosion(a);
}
