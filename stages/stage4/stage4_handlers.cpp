#include "stages/stage4/stage4_handlers.h"

#include "engine/camera.h"
#include "engine/enemy_bullets.h"

void Stage4Boss(short) {}
void Stage4MidBoss(short) {}
void Stage4EdgeFireBand(short) {}
void Stage4BatteringRam(short) {}
void Stage4BossCorePart(Actor*, short, ActorPart*, short) {}
void Stage4BossArmPart(Actor*, short, ActorPart*, short) {}
void Stage4BossShellPart(Actor*, short, ActorPart*, short) {}
void Stage4BossLaserArmPart(Actor*, short, ActorPart*, short) {}
void Stage4BossLaserCannonPart(Actor*, short, ActorPart*, short) {}
void Stage4MidBossCorePart(Actor*, short, ActorPart*, short) {}
void Stage4MidBossHullPart(Actor*, short, ActorPart*, short) {}
void Stage4MidBossPistonPart(Actor*, short, ActorPart*, short) {}
void Stage4MidBossTurretPart(Actor*, short, ActorPart*, short) {}
void Stage4MidBossBeaconPart(Actor*, short, ActorPart*, short) {}
// A plain shot that keeps its course over the map: the scroll step the
// mover added is taken back (its terrain test still included it).
void Stage4WorldShotBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 8;
  RunGenericBullet(slot, 4, -1, 1);
  b.angle = 0;
  if (b.state == 2) {
    b.posX -= gScrollStepX;
    b.posY -= gScrollStepY;
  }
}
void Stage4GrowingOrbBullet(short) {}
void Stage4BurstShellBullet(short) {}
