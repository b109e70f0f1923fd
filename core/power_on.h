// Each core file's reset to the values the program starts with; the
// routine lives beside the globals it puts back, and ResetAtPowerOn
// (shell/lifetimes.h) calls them all. Below them, the files' resets for a
// new game and for the start of a stage, called by the routines of those
// lifetimes in shell/lifetimes.cpp.
#pragma once

void ResetGameStateAtPowerOn();  // game_state.cpp
void ResetInputAtPowerOn();  // input.cpp
void ResetSoundAtPowerOn();  // sound.cpp
void ResetResourcesAtPowerOn();  // resources.cpp

void ResetGameStateAtNewGame();  // game_state.cpp

void ResetGameStateAtStageStart();  // game_state.cpp
