/*
 * Runs the back layer against the scroll step and picks section 1 past view x 2720, else section
 * 0.
 */
#include "stages/stage6/stage6_handlers.h"

#include "engine/camera.h"
#include "engine/stage_script.h"
#include "stages/common/script_steps.h"

void RunStage6() {
  gBackLayerSpeed = -gScrollStepX;
  if (ViewLeft() > 2720) {
    gStageSection = 1;
    SetBackDivisors(2, 2, 1.5, 1.5);
  } else {
    // These divisors equal the start values in the traits row of stage6_tables.h.
    gStageSection = 0;
    SetBackDivisors(5.9, 5.9, 8.5, 8.5);
  }
}
