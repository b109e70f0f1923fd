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
extern int gReplayListTopRow;
extern int gReplayListVisibleRows;
extern short gReplayListSlide;
extern short gLastCapturedKey;

// The mode the top page's cursor chose, or replay while the title's
// demonstration plays.
short GetGameMode();
bool IsConfigPageOpen();

// Hard opens once normal has been cleared, insane once hard has; a
// replay can be watched on every difficulty.
bool IsHardOpen();
bool IsInsaneOpen();

void UpdateLogoScene();
void DrawLogoScene();
void UpdateTitleMenuScene();
void DrawTitleMenuScene();
