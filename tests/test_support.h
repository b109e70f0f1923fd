// Shared set-up for tests that drive the real frame loop headless.
#pragma once

#include <string>

// Resets the headless kit, moves into a fresh empty working folder and
// puts the game back into its power-on scene.
void ResetGameForTest();
// A fresh temporary folder; it is removed at exit.
std::string MakeTempDir();
