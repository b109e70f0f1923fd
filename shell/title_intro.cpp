#include "shell/title_intro.h"

void UpdateTitleIntroScene() {}
void DrawTitleIntroScene() {}
