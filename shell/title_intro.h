// The animated title intro between the logo and the title menu.
#pragma once

// Frames (0 to 11) of the five explosions on the boss picture.
extern short gIntroExplosionFrames[5];

void UpdateTitleIntroScene();
void DrawTitleIntroScene();
