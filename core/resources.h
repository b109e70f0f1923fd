// Loading and releasing the image and sound sets of the scenes, the
// handle tables the drawing code reads, and the ending text.
#pragma once

#include <cstdint>

// Image handles: -1 a failed load, 0 no image (never loaded, or released).
extern int gActorImagesA[20][16];      // [type][frame] of pool A
extern int gActorImagesB[20][16];      // pool B
extern int gActorImagesC[8][16];       // pool C
extern int gActorImagesD[16][16];      // pool D
extern int gActorPartImages[32][16];   // [kind][frame]
extern int gEnemyBulletImages[27][12]; // [type][frame]
extern int gLaserImages[3];
extern int gEffectImages[35][12];      // [type][frame]
extern int gPlayerShotImages[18][3][12];  // [type][tier][frame]
extern int gItemImages[8][8];          // [type][frame]
extern int gPopupImages[21];
extern int gFontGlyphs[96];
extern int gWeaponIconImages[16];      // main w: w; sub w: 4 + w; charge w: 12 + w
extern int gShipImages[7];
extern int gShipExhaustImages[4];
extern int gShipJetImages[7];          // entries 0 and 6 stay empty
extern int gShipShieldImages[4];
extern int gChargeFlashImage;
extern int gHudBoardImage;
extern int gHudCoverImages[2];
extern int gHudSpeedImage;
extern int gHudStarImage;
extern int gUnlockedImage;
extern int gBlackEdgeImage;
extern int gTitleLogoImage;
extern int gWeaponBackImage;
extern int gScenePicture;              // the logo or the weapon-select picture
extern int gBackgroundChips0[144];
extern int gBackgroundChips1[144];
extern int gTileChipsA[256];
extern int gTileChipsB[256];
extern int gBackgroundPicture;

// One byte each, 1 while the set is loaded.
extern uint8_t gLogoLoaded;
extern uint8_t gTitleSetLoaded;
extern uint8_t gWeaponSelectSetLoaded;
extern uint8_t gWeaponBackSetLoaded;   // the stage-clear set

// The ending text: up to 64 NUL-terminated lines; the count read goes to
// gSceneScratch1.
constexpr int kEndingTextRows = 64;
constexpr int kEndingTextColumns = 65;
extern char gEndingText[kEndingTextRows][kEndingTextColumns];

// The first file the game loads: a folder where it cannot be read holds
// nothing to play.
constexpr const char* kFirstResourceFile = "data/demo/alphablack.png";
void LoadGlobalResources();
void FreeGlobalResources();
void LoadLogoImage();
void FreeLogoImage();
void LoadTitleResources();
void FreeTitleResources();
void LoadWeaponSelectResources();
void FreeWeaponSelectResources();
void LoadCommonEnemyImages();
void FreeCommonEnemyImages();
void LoadWeaponBackResources();
void FreeWeaponBackResources();
void LoadEndingText();

// Releases one image or sound handle and stores 0 in its entry; used by
// the stage set as well.
// Empties every image table, the handles only.
void ClearImageHandles();
void ReleaseImageEntry(int& entry);
void ReleaseSoundSlot(int& entry);
