#include "engine/missiles.h"

void HomingMissile(short) {}
void LevellingMissile(short) {}
void ArtilleryShell(short) {}
void TargetMissile(short) {}
void TimedBomb(short) {}
void Torpedo(short) {}
void Grenade(short) {}
