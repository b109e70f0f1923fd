#include "shell/title_menu.h"

short gMenuPage;
short gMenuCursor[10];
short gPracticeStage;
short gPracticeShotPower;
short gPracticeSpeed;

void UpdateLogoScene() {}
void DrawLogoScene() {}
void UpdateTitleMenuScene() {}
void DrawTitleMenuScene() {}
