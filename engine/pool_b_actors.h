// The generic pool-B actors of every stage: walkers, swoopers, wave flyers,
// escorts, interceptors, homing flyers and ambushers.
#pragma once

enum PoolBType : int {
  PoolBTypeFloorWalker = 0,
  PoolBTypeCeilingWalker = 1,
  PoolBTypeFloorWalkerFromBehind = 2,
  PoolBTypeCeilingWalkerFromBehind = 3,
  PoolBTypeSwooper = 4,
  PoolBTypeWaveFlyer = 5,
  PoolBTypeFormationEscort = 6,
  PoolBTypeInterceptor = 7,
  PoolBTypeHomingFlyer = 8,
  PoolBTypeAmbushDasher = 9,
};

void FloorWalker(short slot);
void CeilingWalker(short slot);
void FloorWalkerFromBehind(short slot);
void CeilingWalkerFromBehind(short slot);
void Swooper(short slot);
void WaveFlyer(short slot);
void FormationEscort(short slot);
void Interceptor(short slot);
void HomingFlyer(short slot);
void AmbushDasher(short slot);
