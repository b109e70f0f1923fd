// A stage started through the game's own stage load: what the title menu
// or a continue leaves set for it, then the stage-load scene run by the
// frame loop. The game must be booted.
#pragma once

#include <optional>

#include "core/game_state.h"
#include "core/resources.h"
#include "engine/camera.h"
#include "shell/frame_loop.h"

struct StageLoadRequest {
  short stage = 1;
  short difficulty = DifficultyNormal;
  short checkpoint = 0;
  // The lives the stage starts with; none: those the game holds.
  std::optional<short> lives = 3;
  // The common enemy pictures, loaded as a new game loads them.
  bool commonEnemyImages = false;
};

// Sets what the request asks for and enters the stage-load scene; the next
// frame loads the stage (for runs that count that frame as their own).
inline void EnterStageLoad(const StageLoadRequest& request) {
  gStageNumber = request.stage;
  gDifficulty = request.difficulty;
  gCheckpointIndex = request.checkpoint;
  if (request.lives) gLives = *request.lives;
  if (request.commonEnemyImages) LoadCommonEnemyImages();
  gSceneState = SceneStageLoad;
}

// The same, and that frame: true once the stage plays.
inline bool StartStage(const StageLoadRequest& request) {
  EnterStageLoad(request);
  return RunFrame() && gSceneState == ScenePlaying;
}
