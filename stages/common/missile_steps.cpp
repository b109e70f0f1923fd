/*
 * Sets up and moves smoking missiles. Each move first rebuilds the velocity from heading and
 * speed, so changing either of them takes effect on the next frame.
 */
#include "stages/common/missile_steps.h"

void SetUpSmokingMissile(EnemyBullet& b) {
  b.state = BulletStateFlying;
  b.drawMargin = 32;
  b.hitRadius[0] = 4;
  b.rotates = 1;
  b.blend = 1;
  b.velX = b.velY = 0;
  b.work0 = b.work1 = 0;
  b.aux1 = b.speed;
  b.aux2 = b.speed / 64;
}

void MoveSmokingMissile(EnemyBullet& b, int puffType) {
  SetVelocity(b, b.heading, b.speed);
  MoveWithScreen(b);
  StepFlyingFrames(b);
  // Puffs come only every second age while the missile moves, and each one is spawned at the
  // missile's current position.
  if (b.age % 2 == 0 && b.speed > 0) SpawnEnemyBullet(puffType, 0, 0, b.posX, b.posY, 1);
}
