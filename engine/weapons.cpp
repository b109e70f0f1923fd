#include "engine/weapons.h"

PlayerShot gPlayerShots[139];

void RunPlayerWeapons() {}
