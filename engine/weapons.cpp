#include "engine/weapons.h"

PlayerShot gPlayerShots[139];
short gFireLatch;
short gMainWeaponCooldown;
short gSubWeaponCooldown;
short gBladeTimer;

void RunPlayerWeapons() {}
