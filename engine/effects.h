// The effect pool, explosion presets and the screen shake.
#pragma once

#include <cstdint>

struct Effect {
  short state;
};
struct ScreenShake {
  short timer;
};

extern Effect gEffects[256];
extern ScreenShake gScreenShake;
extern uint8_t gClearBulletsFlag;

void UpdateEffects();
