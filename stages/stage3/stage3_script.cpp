/*
 * Scrolls the back layer against the view and sets section 1 only right of x 7440 while the view
 * top is at or above 1080.
 */
#include "stages/stage3/stage3_handlers.h"

#include "engine/camera.h"
#include "engine/stage_script.h"
#include "stages/common/script_steps.h"

void RunStage3() {
  gBackLayerSpeed = -gScrollStepX;
  gStageSection = ViewLeft() > 7440 ? 1 : 0;
  if (ViewTop() > 1080) gStageSection = 0;
}
