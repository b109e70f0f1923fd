// Shared set-up of the engine tests: a clean stage with the view at the
// world origin, table-entry swaps and a count of random draws.
#pragma once

#include <cstdint>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/effects.h"
#include "engine/fmf_map.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "shell/lifetimes.h"

namespace engine_test {

// The view's top-left corner at world (left, top), the camera window on it.
inline void PlaceView(double left, double top) {
  gScreenOffsetX = -left;
  gScreenOffsetY = -top;
  gCameraLeft = left;
  gCameraRight = left + 640;
  gCameraTop = top;
  gCameraBottom = top + 400;
}

// The stage as the game starts it (empty pools, cleared work tables and
// timers, every stage global a stage start sets), then, for the engine
// tests: the stage's first frame with the opening over (music phase 0, the
// ship controllable), no scroll, the view and the camera window on the
// world rectangle 0..640 x 0..400, no loops.
inline void ResetEngine(short stage = 1) {
  BuildSineTables();
  gStageNumber = stage;
  InitStage(stage);
  gStageFrame = 0;
  gMusicPhase = 0;
  gPlayerControllable = 1;
  gScrollStepX = gScrollStepY = 0;
  gBackLayerSpeed = 0;
  gScreenOffsetX = gScreenOffsetY = 0;
  gCameraLeft = 0;
  gCameraRight = 640;
  gCameraTop = 0;
  gCameraBottom = 400;
  gWrapYTop = gWrapYBottom = 0;
  gTimeRank = 0;
  gPlayerX = 100;
  gPlayerY = 200;
}

// The field of a stage's family tests: the engine reset on the stage, an
// empty map of the given size, normal difficulty, power rank 0, frame 0.
inline void ResetStageField(short stage, short mapWidth, short mapHeight) {
  ResetEngine(stage);
  ClearMapLayers();
  gMapWidth = mapWidth;
  gMapHeight = mapHeight;
  gDifficulty = DifficultyNormal;
  gPowerRank = 0;
  gStageFrame = 0;
}

// The globals that the tests of a stage's families change, as they were
// when this was made. Restore empties the pools and the map through the
// engine reset and puts the globals back, so that such a test leaves the
// engine as it found it.
struct SavedStageGlobals {
  short stage = gStageNumber;
  short difficulty = gDifficulty;
  short powerRank = gPowerRank;
  short timeRank = gTimeRank;
  int stageFrame = gStageFrame;
  short checkpointIndex = gCheckpointIndex;
  short mapWidth = gMapWidth;
  short mapHeight = gMapHeight;
  short deathTimer = gDeathTimer;
  short shieldState = gShieldState;
  double playerX = gPlayerX;
  double playerY = gPlayerY;

  void Restore() const {
    ResetEngine(stage);
    ClearMapLayers();
    gDifficulty = difficulty;
    gPowerRank = powerRank;
    gTimeRank = timeRank;
    gStageFrame = stageFrame;
    gCheckpointIndex = checkpointIndex;
    gMapWidth = mapWidth;
    gMapHeight = mapHeight;
    gDeathTimer = deathTimer;
    gShieldState = shieldState;
    gPlayerX = playerX;
    gPlayerY = playerY;
  }
};

// Swaps one handler-table entry for the life of the object.
template <typename Handler>
class ScopedHandler {
 public:
  ScopedHandler(Handler& entry, Handler replacement) : entry_(entry), saved_(entry) {
    entry_ = replacement;
  }
  ~ScopedHandler() { entry_ = saved_; }
  ScopedHandler(const ScopedHandler&) = delete;
  ScopedHandler& operator=(const ScopedHandler&) = delete;

 private:
  Handler& entry_;
  Handler saved_;
};

// The game's generator, stepped here without touching its state.
inline int NextDraw(uint32_t& state) {
  state = state * 214013u + 2531011u;
  return static_cast<int>((state >> 16) & 0x7FFF);
}

// How many draws have been made since SeedRuntimeRandom(seed): the next
// few draws are looked up in the sequence that seed starts. Consumes them.
inline int DrawsSinceSeed(uint32_t seed) {
  int next[4];
  for (int& v : next) v = RuntimeRandom();
  uint32_t state = seed;
  for (int k = 0; k < 200000; ++k) {
    uint32_t probe = state;
    bool match = true;
    for (int v : next) {
      if (NextDraw(probe) != v) {
        match = false;
        break;
      }
    }
    if (match) return k;
    NextDraw(state);
  }
  return -1;
}

}  // namespace engine_test
