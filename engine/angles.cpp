#include "engine/angles.h"

#include <cstdint>

double gSineTable[1024];
double gCosineTable[1024];

static uint32_t gRandomState = 1;

void BuildSineTables() {}
void SeedRuntimeRandom(unsigned seed) { gRandomState = seed; }
int RuntimeRandom() {
  gRandomState = gRandomState * 214013u + 2531011u;
  return static_cast<int>((gRandomState >> 16) & 0x7FFF);
}
