// TEMPORARY: names other branches are building right now, declared here
// only so this branch builds on its own. Each entry goes once the branch
// that owns the name is merged.
#pragma once

#include <cstdint>

// ---- sound (shell/sound.h) ----
constexpr short SoundEffectMainWeapon0 = 0;
constexpr short SoundEffectItem2 = 19;
constexpr short SoundEffectMenuCursor = 24;
constexpr short SoundEffectMenuOk = 25;
constexpr short SoundEffectMenuCancel = 26;
constexpr short SoundEffectBossDeath = 27;
constexpr short SoundEffectEnemyDeath0 = 29;
constexpr short SoundEffectEnemyDeath1 = 30;
constexpr short SoundEffectEnemyDeath2 = 31;
constexpr short SoundEffectStageSlot1 = 50;
constexpr short SoundEffectStageSlot2 = 51;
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
