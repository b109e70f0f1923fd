#include "engine/pool_a_actors.h"

void FloorTurret(short) {}
void CeilingTurret(short) {}
void FloorHatch(short) {}
void CeilingHatch(short) {}
void HatchFighterLeft(short) {}
void HatchFighterRight(short) {}
void SwooperSpawner(short) {}
void WaveFlyerSpawner(short) {}
void ItemCarrier(short) {}
void FormationLeader(short) {}
