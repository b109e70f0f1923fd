// The settings, high-score, progress and screenshot-counter files.
#pragma once

void LoadConfigFiles();
void LoadHighScores();
void LoadStageProgress();
void LoadScreenshotCounter();
void SaveScreenshotCounter();
void TakeScreenshotOnRequest();
