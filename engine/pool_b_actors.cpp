#include "engine/pool_b_actors.h"

void FloorWalker(short) {}
void CeilingWalker(short) {}
void FloorWalkerFromBehind(short) {}
void CeilingWalkerFromBehind(short) {}
void Swooper(short) {}
void WaveFlyer(short) {}
void FormationEscort(short) {}
void Interceptor(short) {}
void HomingFlyer(short) {}
void AmbushDasher(short) {}
