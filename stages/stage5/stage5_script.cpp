/*
 * Runs the stage timeline by setting the back layer's speed to the negated horizontal scroll step.
 */
#include "stages/stage5/stage5_handlers.h"

#include "engine/camera.h"
#include "engine/stage_script.h"

void RunStage5() { gBackLayerSpeed = -gScrollStepX; }
