// Pool C: destructible missiles, shells, bombs, torpedoes and grenades.
#pragma once

// Kind 1 is named unused and has no handler declared below; each of the other seven kinds has one.
enum PoolCType : int {
  PoolCTypeHomingMissile = 0,
  PoolCTypeUnused = 1,
  PoolCTypeLevellingMissile = 2,
  PoolCTypeArtilleryShell = 3,
  PoolCTypeTargetMissile = 4,
  PoolCTypeTimedBomb = 5,
  PoolCTypeTorpedo = 6,
  PoolCTypeGrenade = 7,
};

void HomingMissile(short slot);
void LevellingMissile(short slot);
void ArtilleryShell(short slot);
void TargetMissile(short slot);
void TimedBomb(short slot);
void Torpedo(short slot);
void Grenade(short slot);
