// TEMPORARY: names other branches are building right now, declared here
// only so this branch builds on its own. Each entry goes once the branch
// that owns the name is merged.
#pragma once

#include <cstdint>

// ---- sound (shell/sound.h) ----
enum SoundEffect : short {
  SoundEffectMainWeapon0 = 0,
  SoundEffectItem2 = 19,
  SoundEffectMenuCursor = 24,
  SoundEffectMenuOk = 25,
  SoundEffectMenuCancel = 26,
  SoundEffectBossDeath = 27,
  SoundEffectEnemyDeath0 = 29,
  SoundEffectEnemyDeath1 = 30,
  SoundEffectEnemyDeath2 = 31,
  SoundEffectStageSlot1 = 50,
  SoundEffectStageSlot2 = 51,
};
extern short gSoundEffectVolume;
extern short gMusicVolume;
void ApplySoundEffectVolume(short first);
void ApplyMusicVolume();

// ---- settings files (shell/settings_files.h) ----
extern int gHighScores[4];
extern short gStageProgress[4];
extern const char* const gDifficultyNames[4];
void SaveConfigFiles();
void SaveHighScore(short difficulty);
void SaveStageProgress(short difficulty, short value);

// ---- input (shell/input.h) ----
int CaptureKeyForConfig();
void DrawKeyName(int x, int y, int code);
int ReadLivePlaybackButtons();

// ---- resources (shell/resources.h) ----
extern int gFontGlyphs[96];
extern int gWeaponIconImages[16];
extern int gScenePicture;
extern int gTitleLogoImage;
extern int gWeaponBackImage;
extern int gUnlockedImage;
extern int gActorImagesA[20][16];
extern int gActorImagesB[20][16];
extern int gActorImagesD[16][16];
extern int gBackgroundChips0[144];
extern int gBackgroundChips1[144];
extern int gEffectImages[35][12];
extern int gItemImages[8][8];
extern int gShipImages[7];
extern int gShipJetImages[7];
extern int gShipExhaustImages[4];
extern int gPlayerShotImages[18][3][12];

// ---- items (engine/items.h) ----
enum ItemType : short { ItemStar = 5, ItemUnlock = 7 };

// ---- score (engine/rank_score.h) ----
void AddScore(int points, uint8_t noExtend);

// ---- maths (engine/angles.h) ----
double ApproachValue(double value, double step, double target);
