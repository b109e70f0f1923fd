// Each core file's reset to the values the program starts with; the
// routine lives beside the globals it puts back, and ResetAtPowerOn
// (shell/lifetimes.h) calls them all.
#pragma once

void ResetGameStateAtPowerOn();  // game_state.cpp
void ResetInputAtPowerOn();  // input.cpp
void ResetSoundAtPowerOn();  // sound.cpp
void ResetResourcesAtPowerOn();  // resources.cpp
