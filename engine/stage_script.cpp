#include "engine/stage_script.h"

#include "engine/stage_traits.h"

int gStageWorkA[256];
int gStageWorkB[256];
short gScreenFade;
short gScreenFadeStep;
short gStageSection;
short gRedFlash;
short gRedFlashStep;
int gStageCountdown;
double gBackLayerSpeed;

namespace {

void StepScreenFade() {
  int fade = gScreenFade + gScreenFadeStep;
  if (fade > 255) fade = 255;
  if (fade < 0) fade = 0;
  gScreenFade = static_cast<short>(fade);
}

}  // namespace

void RunStageScript(short stage) {
  StepScreenFade();
  const StageScript script = StageTraitsOf(stage).script;
  if (script != nullptr) script();
}
