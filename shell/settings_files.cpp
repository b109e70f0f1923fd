#include "shell/settings_files.h"

void LoadConfigFiles() {}
void LoadHighScores() {}
void LoadStageProgress() {}
void LoadScreenshotCounter() {}
void SaveScreenshotCounter() {}
void TakeScreenshotOnRequest() {}
