// The shifting gun pod: fixed on its spot of the terrain, on a slow beat
// it slides 40 px up or down, fires one twin shot to the left and slides
// back. Once badly damaged it starts no new shift.
//
// aux1: home y; aux2: shifted y; counter0: 0 at home, else the frames of
// the shift under way; counter1: hit points at the end of the last frame;
// frame: 0 intact, 1 damaged.
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/stage4/stage4_handlers.h"

namespace {

constexpr short kParamShiftsDown = 1;
constexpr double kShift = 40;
constexpr double kShiftStep = 2;

constexpr int kIntact = 0;
constexpr int kDamaged = 1;

constexpr int kShotCount = 40;
constexpr int kShiftEnd = 50;
constexpr double kMuzzleX = -36;
constexpr double kShotSpeed = 4.8;

void SetUpPod(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 450, .radius = 18, .circleX = -8, .cullMarginX = 80, .cullMarginY = 80,
             .drawMarginX = 48, .drawMarginY = 32, .frame = kIntact});
  SetActorHitCircle(gActorPoolA, slot, 1, 15, 14, 0);
  a.velX = a.velY = a.speed = 0;
  a.phase = 0;
  a.counter0 = 0;
  a.counter1 = a.hitPoints;
  a.aux1 = a.posY;
  a.aux2 = a.param == kParamShiftsDown ? a.posY + kShift : a.posY - kShift;
  a.posX += 20;
}

void RunPod(Actor& a) {
  const int limit = a.maxHitPoints * 3 / 8;
  if (a.counter1 >= limit && a.hitPoints < limit) {
    a.frame = kDamaged;
    SpawnTinyExplosion(a.posX, a.posY, 1);
  }
  if (a.frame == kIntact &&
      a.frameCounter % ScaleIntervalFlat(130, a.rankAtSpawn) ==
          ScaleIntervalFlat(20, a.rankAtSpawn)) {
    a.counter0 = 1;
  }
  if (a.counter0 > 0) {
    ++a.counter0;
    a.posY = ApproachValue(a.posY, kShiftStep, a.aux2);
    if (a.counter0 == kShiftEnd) a.counter0 = 0;
  } else {
    a.posY = ApproachValue(a.posY, kShiftStep, a.aux1);
  }
  if (a.counter0 == kShotCount) {
    SpawnEnemyBullet(BulletTypeTwin, kAngleLeft, ScaleBulletSpeed(kShotSpeed), a.posX + kMuzzleX,
                     a.posY, 1);
  }
  a.counter1 = a.hitPoints;
}

}  // namespace

void Stage4ShiftingGunPod(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpPod(slot);
  } else if (a.state == ActorStateActive) {
    RunPod(a);
  }
  DieWithSmallExplosion(a);
}
