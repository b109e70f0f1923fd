/*
 * Sets stage 2's back-layer speed to the negated horizontal scroll step.
 */
#include "stages/stage2/stage2_handlers.h"

#include "engine/camera.h"
#include "engine/stage_script.h"

void RunStage2() { gBackLayerSpeed = -gScrollStepX; }
