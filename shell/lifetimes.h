// The routines of the game's lifetimes: power-on, a new game, the start of
// a stage. Each puts the state of every layer back as that moment wants it.
#pragma once

void InitPowerOnDefaults();
void ResetScoreAndLives();
void InitStage(short stage);
void StartGame();
