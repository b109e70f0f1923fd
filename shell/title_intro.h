// The animated title intro.
#pragma once

void UpdateTitleIntroScene();
void DrawTitleIntroScene();
