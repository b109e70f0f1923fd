// The routines of the game's lifetimes: power-on, a new game, the start of
// a stage. Each puts the state of every layer back as that moment wants it.
#pragma once

// A fresh program's state: each subsystem puts back its own globals. The
// program calls it first thing (where it changes nothing); the tests call
// it before each test, and a second session in one process starts from it.
// The kit is not reset here.
void ResetAtPowerOn();

void InitPowerOnDefaults();
void ResetScoreAndLives();
void InitStage(short stage);
void StartGame();
