#include "engine/enemy_bullets.h"

EnemyBullet gEnemyBullets[256];

void UpdateEnemyBullets() {}
short SpawnEnemyBullet(int, int, double, double, double, short) { return -1; }

void PlainBullet(short) {}
void PointedBullet(short) {}
void RoundBullet(short) {}
void TwinBullet(short) {}
void LargeBullet(short) {}
void TrailSparkBullet(short) {}
void HomingBullet(short) {}
void TrailSpark2Bullet(short) {}
void LaserWarningBullet(short) {}
void WideLaserBeamBullet(short) {}
void LaserBeamBullet(short) {}
void LaserChargeBullet(short) {}
void LaserMuzzleRingBullet(short) {}
void PartFollowerBullet(short) {}
void ShardBullet(short) {}
void WorldFixedBullet(short) {}
