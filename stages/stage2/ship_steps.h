// Small steps the stage-2 ships, batteries and their parts share: the short
// deaths of the ships. Circle lists (HitCircle) are the engine's.
#pragma once

#include "engine/actors.h"
#include "engine/hit_geometry.h"

// A ship shot down lingers in the dying state, timed from frame 0.
void StartDying(Actor& a);

using ExplosionPreset = void (*)(double x, double y, short smoke, short sound);
// The death of a small ship: the preset with smoke, then two frames of
// dying (its parts see it and go), then free.
void RunShortDeath(Actor& a, ExplosionPreset preset);
