// Stage 4's own plain shot.
//
// Fields: those of the engine's generic mover; nothing of its own.
#include "stages/stage4/stage4_handlers.h"

#include "engine/camera.h"
#include "engine/enemy_bullets.h"

// A plain shot that keeps its course over the map: the scroll step the
// mover added is taken back (its terrain test still included it).
void Stage4WorldShotBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 8;
  RunGenericBullet(slot, 4, -1, 1);
  b.angle = 0;
  if (b.state == BulletStateFlying) {
    b.posX -= gScrollStepX;
    b.posY -= gScrollStepY;
  }
}
