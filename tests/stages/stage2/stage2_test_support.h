// An empty stage-2 field for the stage's own actors: the engine reset on
// stage 2 with an empty 40 x 20 cell map, the ship far out of every actor's
// way, and one frame of the actor walk as the stage frame runs it. The
// fixtures keep an engine_test::SavedStageGlobals to leave the engine as
// they found it.
#pragma once

#include "engine/camera.h"
#include "engine/solid_actors.h"
#include "engine/terrain.h"
#include "tests/support/engine_stage.h"

namespace stage2_test {

inline void ResetStage2(short difficulty) {
  engine_test::ResetStageField(2, 40, 20);
  gDifficulty = difficulty;
  gPlayerX = gPlayerY = 5000;
}

inline void ActorFrame() {
  UpdateActors();
  ++gStageFrame;
}

// True when no solid terrain and no rock-wall block lies around a world
// point and ahead of it.
inline bool IsClearAround(double x, double y) {
  for (double dx = -40; dx <= 240; dx += 20) {
    for (double dy = -40; dy <= 40; dy += 20) {
      short column = 0;
      short row = 0;
      if (IsSolidTerrainCode(GetTerrainCell(x + dx, y + dy, &column, &row))) return false;
      if (IsPointInSolidActor(x + dx, y + dy, 1, -1)) return false;
    }
  }
  return true;
}

// The whole-stage runs' pilot: the ship sits at screen x 160, at the first
// screen height of a few that is clear of the drifting blocks and the
// walls.
inline void KeepShipClear() {
  const double x = -gScreenOffsetX + 160;
  for (const double screenY : {200.0, 140.0, 260.0, 80.0, 320.0, 40.0, 360.0}) {
    const double y = -gScreenOffsetY + screenY;
    if (IsClearAround(x, y)) {
      gPlayerX = x;
      gPlayerY = y;
      return;
    }
  }
}

}  // namespace stage2_test
