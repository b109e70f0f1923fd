// A stage's maps, images and sounds.
#pragma once

#include <cstdint>

extern uint8_t gStageSetLoaded;

// The stage's images, sounds and maps. 1 on success, 0 when a map cannot be
// read (the caller then quits). Images and sounds that fail to load are
// left as failed handles, which draw and play nothing.
int LoadStage(short stage);
// The four map chip sheets (and stage 1's full-screen picture), then the
// stage's own enemy, part and bullet images.
void LoadStageEnemyImages(short stage);
void LoadStageMapChips(short stage);
// Releases the stage set if it is loaded; the stage's sound slots stay
// loaded until the next stage or the title loads its own.
void FreeStageResources();
void FreeStageMapChips();
