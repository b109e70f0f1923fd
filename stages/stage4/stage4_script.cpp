#include "stages/stage4/stage4_handlers.h"

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/camera.h"
#include "engine/stage_script.h"
#include "stages/common/script_steps.h"

// The section sets the background's parallax; the red alarm flash bounces
// while the boss music plays.
void RunStage4() {
  gBackLayerSpeed = ViewRight() < 4240 ? -8 : -gScrollStepX;
  // Tested on the section the previous frame left.
  if (gStageSection == 0) gStage4BackOriginX -= 2;
  if (ViewLeft() > 4200) {
    gStageSection = 1;
    SetBackDivisors(2, 2, 1.5, 1.5);
  } else {
    gStageSection = 0;
    SetBackDivisors(0.3, 9999, 0.15, 9999);
  }
  if (gMusicPhase == 0) {
    gRedFlash = 0;
    gRedFlashStep = 0;
  }
  int flash = gRedFlash + gRedFlashStep;
  const short stepSize = static_cast<short>(gRedFlashStep < 0 ? -gRedFlashStep : gRedFlashStep);
  if (flash > 127) {
    flash = 127;
    gRedFlashStep = static_cast<short>(-stepSize);
  } else if (flash < 0) {
    flash = 0;
    gRedFlashStep = stepSize;
  }
  gRedFlash = static_cast<short>(flash);
}
