// Shared set-up for tests that drive the real frame loop headless.
#pragma once

#include <filesystem>
#include <string>

#include "tests/support/scratch_folder.h"

// Every test starts from the headless kit's reset and the game's own
// ResetAtPowerOn (shell/lifetimes.h), whatever ran before. This does the
// same within a test, then moves into a fresh empty working folder.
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
