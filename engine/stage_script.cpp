/*
 * Owns the stage-script globals and resets them at power-on and at each stage start. Each frame it
 * first steps the white fade, then runs the script that the current stage's traits row names, if
 * there is one. Both resets zero the two work tables.
 */
#include "engine/stage_script.h"

#include <cstring>

#include "engine/power_on.h"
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

// Puts every global of this file back to the value the program starts with.
void ResetStageScriptAtPowerOn() {
  std::memset(&gStageWorkA, 0, sizeof gStageWorkA);
  std::memset(&gStageWorkB, 0, sizeof gStageWorkB);
  gScreenFade = 0;
  gScreenFadeStep = 0;
  gStageSection = 0;
  gRedFlash = 0;
  gRedFlashStep = 0;
  gStageCountdown = 0;
  gBackLayerSpeed = 0;
}

void ResetStageScriptAtStageStart() {
  std::memset(gStageWorkA, 0, sizeof gStageWorkA);
  std::memset(gStageWorkB, 0, sizeof gStageWorkB);
  gRedFlash = gRedFlashStep = 0;
  gScreenFade = 0;
  // The negative step makes every stage open with the white overlay lifting by 4 per frame, which
  // takes 64 frames to go from 255 to 0.
  gScreenFadeStep = -4;
  gStageSection = 0;
}

namespace {

void StepScreenFade() {
  // The sum is clamped to 0..255 in an int before narrowing, so a step past either end stops at
  // that end instead of wrapping.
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
