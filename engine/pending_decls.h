// TEMPORARY: names that other branches are building right now, declared here
// only so that this branch builds and its tests run on their own. Each entry
// goes once the branch that owns the name is merged (the owner's file is
// named above each group).
#pragma once

#include <cstdint>

// ---- terrain (engine/terrain.h) ----
short FollowTerrainSurface(double& x, double& y, short airborne, double down, double up,
                           double oldX, double oldY, double& speed, double& groundSpeed,
                           short& angle);
short GetCurrentDirection(double x, double y, double height, short currentKind);
// The folded angle of the terrain edge the move touches, or -1.
short ProbeTerrainMove(double newX, double newY, double oldX, double oldY, short radius);

// ---- map spawning (engine/map_spawn.h) ----
double AdjustSpawnYForLoop(double y);

