// A clean stage-1 field for the tests of the stage's enemy families: empty
// pools, the view on world 0..640 x 0..400, a floor where a test lays one,
// the ship out of harm's way, and frames run in the game's order.
#pragma once

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/handler_tables.h"
#include "engine/stage_script.h"
#include "tests/support/engine_stage.h"

namespace stage1_test {

// A row of full blocks across the map; its top is world y 40 x row.
inline void LayFloor(int row) {
  for (int c = 0; c < gMapWidth; ++c) gTerrainLayer[row][c] = 1;
}

// One stage frame: the pools, the bullets, the effects and the shake,
// then the stage script (which counts gStageCountdown down).
inline void Frame() {
  UpdateActors();
  UpdateEnemyBullets();
  UpdateEffects();
  RunStageScript(1);
  ++gStageFrame;
}

// Bullets of a type spawned in the frame just run.
inline int NewBullets(int type) {
  int n = 0;
  for (const EnemyBullet& b : gEnemyBullets) n += b.state != 0 && b.type == type && b.age <= 1;
  return n;
}

class Stage1Field : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetStageField(1, 64, 10);
    gStageCountdown = 0;
    gCheckpointIndex = 1;  // past the opening: the script spawns nothing
    // A dead ship is neither touched nor hit, so nothing here can kill it.
    gDeathTimer = 1;
    gShieldState = 0;
    ClearSoundEffectRequests();
    for (short& cooldown : gSoundEffectCooldowns) cooldown = 0;
  }

  // Leaves the engine as it found it: empty pools and map, the view back
  // at the origin, the globals set here restored.
  void TearDown() override {
    saved_.Restore();
    gStageCountdown = 0;
  }

 private:
  engine_test::SavedStageGlobals saved_;
};

// The same with a floor whose top is world y 360.
class Stage1Floor : public Stage1Field {
 protected:
  static constexpr int kFloorRow = 9;
  void SetUp() override {
    Stage1Field::SetUp();
    LayFloor(kFloorRow);
  }
};

}  // namespace stage1_test
