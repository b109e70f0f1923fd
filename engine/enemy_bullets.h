// The enemy-bullet pool, its generic types and the laser protocol.
#pragma once

struct EnemyBullet {
  short state;
};

extern EnemyBullet gEnemyBullets[256];

void UpdateEnemyBullets();
