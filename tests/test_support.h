// Shared set-up for tests that drive the real frame loop headless.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/scratch_folder.h"

// Puts the game's own state back to what a fresh program starts with:
// pools, map, camera, player, weapons, ranks, scripts, input, sounds,
// scenes, menus, replays, handle tables and the random generator. The
// sine tables are built. Every test starts from here, whatever ran before.
void ResetGameStateForTest();
// Resets the headless kit and the game's state, moves into a fresh empty
// working folder and puts the game back into its power-on scene.
void ResetGameForTest();
// Compiles a map source into data/map/ for every stage it names; a failure
// is a fatal test failure (check with ASSERT_NO_FATAL_FAILURE).
void InstallStageMaps(const std::string& source, const std::string& name);
// The same for one of the test maps of content/maps/.
void InstallContentMap(const char* file);
// A whole file as text; empty when it cannot be read.
std::string FileText(const char* path);
// The scene tests' pad layout, with no button counted.
void UseTestPadButtons();
// For a scene driven one frame at a time: only the action's button is
// pressed this frame (-1: none).
void PressOnly(int action);
