// The gun ring: an invisible hub fixed to the map carrying sixteen guns on
// a turning circle of radius 100. On every beat the next gun fires one shot
// to the left, alternating between opposite sides: 0, 8, 1, 9, ... 7, 15.
//
// Hub: angle the ring's rotation; param 1 turns it the other way; counter0
// the next gun pair (0 to 7), counter2 which gun of the pair fires next.
// Gun: command 1 fires once; baseAngle its place on the ring; frame 0 to 5
// its animation.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/rank_score.h"
#include "stages/common/holder_steps.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

constexpr short kParamTurnsBack = 1;
constexpr int kTurnStep = 3;
constexpr int kTurnStepHard = 4;

constexpr short kGunCount = 16;
constexpr short kGunPairs = kGunCount / 2;
constexpr double kRadius = 100;
constexpr int kGunSpacing = 64;

constexpr short kBeatPeriod = 12;
constexpr short kBeatAt = 3;

constexpr int kGunHitPoints = 16;
constexpr short kGunRadius = 12;
constexpr int kGunDrawMargin = 24;
constexpr double kShotSpeed = 1.6;
constexpr int kAnimationEvery = 4;
constexpr int kLastFrame = 5;

void SetUpRing(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpHolder(slot, 160);
  a.counter2 = 0;
  for (short i = 0; i < kGunCount; ++i) {
    const int at = kGunSpacing * i;
    InitPart(a.parts2, i, Stage5PartKindRingGun, RotateOffsetX(0, kRadius, 0, at),
             RotateOffsetY(0, kRadius, 0, at), 0, 0);
  }
  a.partCount2 = kGunCount;
  a.posX += 140;
  a.posY -= 20;
}

void RunRing(Actor& a) {
  const int step = gDifficulty < DifficultyHard ? kTurnStep : kTurnStepHard;
  a.angle = static_cast<int16_t>(WrapAngle(a.param == kParamTurnsBack ? a.angle - step
                                                                      : a.angle + step));
  // A destroyed gun's command is simply never read.
  if (IsRankTiming(a, kBeatPeriod, kBeatAt)) CommandNextOfPair(a, a.parts2, kGunPairs, kGunPairs);
}

void SetUpGun(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  SetUpPart(parts, index,
            {.hitPoints = kGunHitPoints, .radius = kGunRadius,
             .hitKind = HitKindShootableHarmful, .drawMarginX = kGunDrawMargin,
             .drawMarginY = kGunDrawMargin});
  p.baseAngle = p.angle;
}

void RunGun(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.angle = static_cast<int16_t>(WrapAngle(pool[slot].angle + p.baseAngle));
  const short kept = SyncPartToOwner(pool, slot, parts, index, 1);
  // The sprite stays upright whatever the ring's turn.
  p.angle = 0;
  if (kept == 0 || p.state != ActorStateActive) return;
  if (p.command > 0) {
    p.command = 0;
    SpawnEnemyBullet(Stage5BulletTypeDoubleShot, kAngleLeft, ScaleBulletSpeed(kShotSpeed), p.posX,
                     p.posY, 1);
  }
  if (p.frameCounter % kAnimationEvery == 0 && ++p.frame > kLastFrame) p.frame = 0;
}

}  // namespace

void Stage5GunRing(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpRing(slot);
  } else if (a.state == ActorStateActive) {
    RunRing(a);
  }
}

void Stage5RingGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpGun(parts, index);
  if (p.state == ActorStateActive) RunGun(pool, slot, parts, index);
  if (p.state == ActorStateDestroyed) {
    SpawnTinyExplosion(p.posX, p.posY, 1);
    p.state = ActorStateFree;
  }
}
