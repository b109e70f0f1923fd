#include "engine/effects.h"

Effect gEffects[256];
ScreenShake gScreenShake;
uint8_t gClearBulletsFlag;

void UpdateEffects() {}
