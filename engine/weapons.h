// The player's shot pool and the weapon driver.
#pragma once

struct PlayerShot {
  short state;
};

extern PlayerShot gPlayerShots[139];

void RunPlayerWeapons();
