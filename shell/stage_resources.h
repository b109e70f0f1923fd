// A stage's maps, images and sounds.
#pragma once

#include <cstdint>

extern uint8_t gStageSetLoaded;

// 1 on success, 0 when a map cannot be read.
int LoadStage(short stage);
void FreeStageResources();
