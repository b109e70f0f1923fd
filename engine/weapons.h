// The player's shot pool and the weapon driver.
#pragma once

struct PlayerShot {
  short state;
};

extern PlayerShot gPlayerShots[139];
// 8 while SHOT is held, then counting down; main and sub weapons fire while it is not 0.
extern short gFireLatch;
extern short gMainWeaponCooldown;
extern short gSubWeaponCooldown;
extern short gBladeTimer;

void RunPlayerWeapons();
