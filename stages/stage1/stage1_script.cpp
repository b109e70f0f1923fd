#include "stages/stage1/stage1_handlers.h"

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/stage_script.h"
#include "stages/common/script_steps.h"
#include "stages/stage1/stage1_types.h"

// The sky strips start in the last section; the carrier opens the stage.
void RunStage1() {
  // A stopped or reversing scroll leaves the scenery at its last speed.
  if (gScrollStepX > 0) gBackLayerSpeed = -gScrollStepX;
  if (gCheckpointIndex == 0 && gStageFrame == 0) {
    SpawnActorA(ScreenToWorldX(396), ScreenToWorldY(-62), Stage1PoolATypeMothership, 0, kAnySlot,
                1);
  }
  if (gStageCountdown > 0) gStageCountdown--;
  const double left = ViewLeft();
  if (left <= 5600) {
    gStageSection = 0;
  } else if (left <= 24000) {
    gStageSection = 1;
  } else {
    // The section survives a respawn, so the sky strips (cleared with the
    // pools at a death) are not started again.
    if (gStageSection < 2) SpawnActorA(0, 0, Stage1PoolATypeSkyStripSpawner, 0, kAnySlot, 1);
    gStageSection = 2;
  }
}
