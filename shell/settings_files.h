// The settings, high-score, progress and screenshot-counter files, and
// screenshots. Every file holds one decimal number and a CR LF, in the
// folders Option/ and ScreenShots/ of the working directory. A file that
// is there but cannot be read is never written over in that session.
#pragma once

#include "core/game_state.h"  // gHighScores

constexpr int kOptionFileCount = 27;
// Volumes 0-1, pad buttons 2-6, keys 7-17, high scores 18-21, stage
// progress 22-25, screenshot counter 26. conf4 and confKey10 are unused.
extern const char* const gOptionFileNames[kOptionFileCount];
extern const char* const gDifficultyNames[4];

// Per difficulty: the highest stage reached plus one, 1 to 7.
extern short gStageProgress[4];
// The number of the next screenshot; negative turns screenshots off.
extern int gScreenshotCounter;

void LoadConfigFiles();
void SaveConfigFiles();
void LoadHighScores();
void SaveHighScore(short difficulty);
void LoadStageProgress();
void SaveStageProgress(short difficulty, short value);
void LoadScreenshotCounter();
void SaveScreenshotCounter();
void TakeScreenshotOnRequest();
// At start-up, with the single-instance guard held: makes whichever of the
// folders the game saves in are missing (Option/, ScreenShots/,
// replay/<difficulty>/), with one line for those it cannot make.
void MakeMissingFolders();
// At start-up, before anything is read: finishes a settings save that was
// cut off, then clears out the temporary files that saves killed part way
// left in the folders the game writes to.
void RecoverFromKilledSaves();
