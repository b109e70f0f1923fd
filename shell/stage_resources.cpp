#include "shell/stage_resources.h"

#include "engine/fmf_map.h"

uint8_t gStageSetLoaded;

int LoadStage(short stage) {
  gStageSetLoaded = 1;
  return LoadStageMaps(stage);
}

void FreeStageResources() {
  if (gStageSetLoaded != 1) return;
  ClearMapLayers();
  gStageSetLoaded = 0;
}
