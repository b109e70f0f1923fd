#include "engine/stage_script.h"

int gStageWorkA[256];
int gStageWorkB[256];
short gScreenFade;
short gScreenFadeStep;
short gStageSection;
short gRedFlash;
short gRedFlashStep;
int gStageCountdown;
double gBackLayerSpeed;

void RunStageScript(short) {}
