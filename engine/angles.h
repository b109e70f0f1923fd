// 1024-step angles, the sine tables and the game's random generator.
#pragma once

extern double gSineTable[1024];
extern double gCosineTable[1024];

void BuildSineTables();
void SeedRuntimeRandom(unsigned seed);
int RuntimeRandom();
