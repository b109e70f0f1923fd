/*
 * Shared bullet steps for the stages. One keeps a bullet bouncing inside a band by mirroring its
 * heading and using work0 as a turn lock. The other sets a wall-passing shot up on its spawn frame
 * before handing it to the generic runner.
 */
#include "stages/common/bullet_steps.h"

#include "core/sound.h"
#include "engine/angles.h"

void TurnBackOutsideBand(EnemyBullet& b, bool outside, int mirrorAngle, short lockFrames) {
  if (b.work0 == 0 && outside) {
    b.heading = static_cast<int16_t>(ReflectAngle(b.heading, mirrorAngle));
    b.work0 = lockFrames;
  }
  // This holds only on the frame the lock was just set, so the velocity is rebuilt once per turn.
  // With lockFrames 0 it holds on every call.
  if (b.work0 == lockFrames) SetVelocity(b, b.heading, b.speed);
  // With lockFrames 8, the next turn can come 8 calls after this one.
  if (b.work0 > 0) --b.work0;
}

bool MoveBouncingShot(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  if (b.state == BulletStateSpawned) {
    b.drawMargin = 32;
    b.passesWalls = 1;
    b.work0 = 0;
  }
  RunGenericBullet(slot, 7, SoundEffectEnemyShot10, 0);
  // This is read after the runner, so a shot freed during this frame reports false.
  return b.state != BulletStateFree;
}
