// An empty stage-2 field for the stage's own actors: the engine reset on
// stage 2 with an empty 40 x 20 cell map, the ship far out of every actor's
// way, and one frame of the actor walk as the stage frame runs it. The
// fixtures keep an engine_test::SavedStageGlobals to leave the engine as
// they found it.
#pragma once

#include "tests/engine_test_support.h"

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

}  // namespace stage2_test
