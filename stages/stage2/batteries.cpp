// The small gun batteries fixed in the world, one facing left and one
// facing right. angle is the firing direction; phase counts frames on
// screen.
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/enemy_bullets.h"
#include "engine/map_spawn.h"
#include "engine/rank_score.h"
#include "stages/stage2/stage2_handlers.h"

namespace {

void SetUpBattery(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 9, .radius = 8, .cullMarginX = 40, .cullMarginY = 40, .drawMarginX = 40,
             .drawMarginY = 20, .keepsFrameCounter = true});
  a.velX = a.velY = a.speed = 0;
  a.angle = kAngleLeft;
  a.posY += GetMapParamYOffset(a.param);
}

void RunBattery(Actor& a) {
  CountFramesOnScreen(a);
  if (a.phase > 32 && IsRankTiming(a, 32, 16) && IsAboveEasyOrHighRank()) {
    SpawnEnemyBullet(BulletTypeTwin, a.angle, ScaleBulletSpeed(4),
                     RotateOffsetX(a.posX, 16, 0, a.angle), RotateOffsetY(a.posY, 16, 0, a.angle),
                     1);
  }
}

}  // namespace

void Stage2GunBattery(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpBattery(slot);
  } else if (a.state == ActorStateActive) {
    RunBattery(a);
  }
  DieWithTinyExplosion(a);
}

// The same battery turned round after every call, so it fires to the right.
void Stage2GunBatteryRight(short slot) {
  Stage2GunBattery(slot);
  gActorPoolA[slot].angle = kAngleRight;
}
