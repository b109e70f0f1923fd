// The enemy-bullet pool, its generic types and the laser protocol.
#pragma once

struct EnemyBullet {
  short state;
};

enum BulletType : int {
  BulletTypeSmallRound = 0,
  BulletTypePointed = 1,
  BulletTypeRound = 2,
  BulletTypeTwin = 3,
  BulletTypeLarge = 4,
  BulletTypeTrailSpark = 5,
  BulletTypeHoming = 6,
  BulletTypeTrailSpark2 = 7,
  BulletTypeWideLaserWarning = 8,
  BulletTypeWideLaserBeam = 9,
  BulletTypeLaserWarning = 10,
  BulletTypeLaserBeam = 11,
  BulletTypeLaserCharge = 12,
  BulletTypeLaserMuzzleRing = 13,
  BulletTypePartFollower = 14,
  BulletTypeShard = 15,
  BulletTypeWorldFixed = 16,
};

extern EnemyBullet gEnemyBullets[256];

void UpdateEnemyBullets();
short SpawnEnemyBullet(int type, int angle, double speed, double x, double y, short onScreenOnly);

// The generic bullet types (17 and above go through the per-stage dispatchers).
void PlainBullet(short slot);
void PointedBullet(short slot);
void RoundBullet(short slot);
void TwinBullet(short slot);
void LargeBullet(short slot);
void TrailSparkBullet(short slot);
void HomingBullet(short slot);
void TrailSpark2Bullet(short slot);
void LaserWarningBullet(short slot);
void WideLaserBeamBullet(short slot);
void LaserBeamBullet(short slot);
void LaserChargeBullet(short slot);
void LaserMuzzleRingBullet(short slot);
void PartFollowerBullet(short slot);
void ShardBullet(short slot);
void WorldFixedBullet(short slot);
