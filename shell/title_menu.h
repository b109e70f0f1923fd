// The logo scene and the title menu with its pages.
#pragma once

enum MenuPage : short {
  MenuPageTop = 0,
  MenuPageDifficulty = 1,
  MenuPageReplayList = 2,
  MenuPagePractice = 3,
  MenuPageConfig = 4,
  MenuPagePadConfig = 5,
  MenuPageKeyConfig = 6,
  MenuPageSound = 7,
};

extern short gMenuPage;
extern short gMenuCursor[10];
extern short gPracticeStage;
extern short gPracticeShotPower;
extern short gPracticeSpeed;

void UpdateLogoScene();
void DrawLogoScene();
void UpdateTitleMenuScene();
void DrawTitleMenuScene();
