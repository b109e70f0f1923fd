// Stage 3's spark, flame orb and flame trail bullets. The boss's pincer
// guns fire sparks; its pods fire flame orbs, which brake to a stop, wait,
// turn on the ship and speed off again, dropping flame trails.
//
// Flame orb fields: aux1 the spawn speed, aux2 a 32nd of it; work0 0 while
// braking, then the frames since it stopped; work1 1 once it has stopped;
// heading the flight direction (angle stays 0). Flame trail: animFrame its
// age step; harmless from frame 5 on.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "stages/stage3/stage3_handlers.h"
#include "stages/stage3/stage3_types.h"

void Stage3SparkBullet(short slot) {
  gEnemyBullets[slot].drawMargin = 16;
  RunGenericBullet(slot, 3, -1, 0);
}

namespace {

constexpr int kNoFlash = 99;
// Frames an orb stands before it turns on the ship.
constexpr int16_t kOrbAimCount = 50;

bool SetUpFlameOrb(EnemyBullet& b) {
  b.state = BulletStateFlying;
  b.drawMargin = 16;
  b.hitRadius[0] = 4;
  b.rotates = 1;
  b.blend = 0;
  b.velX = b.velY = 0;
  b.aux1 = b.speed;
  b.aux2 = b.speed / 32;
  b.work0 = b.work1 = 0;
  b.flashFrame = kNoFlash;
  if (IsFarOffView(b)) {
    b.state = BulletStateFree;
    return false;
  }
  RequestSoundEffect(SoundEffectStageSlot0);
  // The spawn set the heading from the angle; the sprite is not turned.
  b.angle = 0;
  return true;
}

void FlyFlameOrb(EnemyBullet& b) {
  if (b.work0 == 0) {
    b.speed = ApproachValue(b.speed, b.aux1 / 96, 0);
    if (b.speed == 0) {
      b.work0 = 1;
      b.work1 = 1;
    }
  } else {
    b.work0 = static_cast<int16_t>(b.work0 + 1);
    if (b.work0 == kOrbAimCount) {
      b.heading = static_cast<int16_t>(AngleToPoint(b.posX, b.posY, gPlayerX, gPlayerY));
    }
    if (b.work0 > kOrbAimCount) b.speed = ApproachValue(b.speed, b.aux1 / 48, b.aux1);
  }
  SetVelocity(b, b.heading, b.speed);
  MoveWithScreen(b);
  if (b.age % 3 == 0) {
    b.animFrame = static_cast<int16_t>(b.animFrame + 1);
    if (b.animFrame > 7) b.animFrame = 2;
  }
  if (b.age % 4 == 0 && b.speed > 1) {
    // Drawn whether or not the trail finds room on the screen.
    const int angle = RuntimeRandom() % 1024;
    SpawnEnemyBullet(Stage3BulletTypeFlameTrail, angle, 0, b.posX, b.posY, 1);
  }
}

}  // namespace

void Stage3FlameOrbBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  if (b.state == BulletStateSpawned && !SetUpFlameOrb(b)) return;
  if (b.state == BulletStateFlying) FlyFlameOrb(b);
  if (b.state == BulletStateVanishing) StepVanish(b);
}

void Stage3FlameTrailBullet(short slot) {
  RunScreenPuff(gEnemyBullets[slot],
                {.drawMargin = 16, .ageStep = 4, .firstHarmlessFrame = 5, .lastFrame = 7});
}
