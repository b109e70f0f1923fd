// TEMPORARY: names that other branches are building right now, declared here
// only so that this branch builds and its tests run on their own. Each entry
// goes once the branch that owns the name is merged (the owner's file is
// named above each group).
#pragma once

#include <cstdint>

// ---- map spawning (engine/map_spawn.h) ----
double AdjustSpawnYForLoop(double y);

