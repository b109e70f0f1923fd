#include "shell/stage_resources.h"

uint8_t gStageSetLoaded;

int LoadStage(short) { return 1; }
void FreeStageResources() {}
