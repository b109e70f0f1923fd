// The per-stage scripts and the stage work tables.
#pragma once

extern int gStageWorkA[256];
extern int gStageWorkB[256];
extern short gScreenFade;
extern short gScreenFadeStep;
extern short gStageSection;
extern short gRedFlash;
extern short gRedFlashStep;
extern int gStageCountdown;
extern double gBackLayerSpeed;

void RunStageScript(short stage);
