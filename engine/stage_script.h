// The per-stage scripts (what a stage does that no actor owns: the white
// fade, background speed and parallax, the section flag, the stage-4 red
// flash, a few spawns outside the map, the whole ending flight) and the
// two work tables a stage's objects share.
#pragma once

// Cleared at every stage start and every respawn; their meaning belongs to
// the stage (the title intro borrows them as scratch). On stage 7 entry 0
// of gStageWorkA is the white-out phase: 0, then 1 once the fade reached
// white, then counting up until the white lifts.
extern int gStageWorkA[256];
extern int gStageWorkB[256];
// A white additive overlay, 0..255, and its per-frame change.
extern short gScreenFade;
extern short gScreenFadeStep;
extern short gStageSection;
// Stage 4: red overlay 0..127, bouncing by its step while the alarm runs.
extern short gRedFlash;
extern short gRedFlashStep;
extern int gStageCountdown;
// Speed of the background scenery, px per frame; effects drift by it.
extern double gBackLayerSpeed;

// The last frames of the ending flight before the game-clear scene.
constexpr int kEndingSkipFirstFrame = 121;
constexpr int kEndingLastFrame = 2400;

// Once per unpaused stage frame with a stage frame of 0 or more, as the
// last step of the stage logic. Stages outside 1..7 only move the fade.
void RunStageScript(short stage);
