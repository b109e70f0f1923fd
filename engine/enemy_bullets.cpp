#include "engine/enemy_bullets.h"

EnemyBullet gEnemyBullets[256];

void UpdateEnemyBullets() {}
