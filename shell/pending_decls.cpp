// TEMPORARY definitions for shell/pending_decls.h; see there.
#include "shell/pending_decls.h"

// Namespace-scope arrays without initializers, so every handle here is zero before main.
int gFontGlyphs[96];
int gWeaponIconImages[16];
int gScenePicture;
int gTitleLogoImage;
int gWeaponBackImage;
int gUnlockedImage;
int gActorImagesA[20][16];
int gActorImagesB[20][16];
int gActorImagesD[16][16];
int gBackgroundChips0[144];
int gBackgroundChips1[144];
int gEffectImages[35][12];
int gItemImages[8][8];
int gShipImages[7];
int gShipJetImages[7];
int gShipExhaustImages[4];
// The header's extern declarations are included above, so any bound that differs fails to compile.
int gPlayerShotImages[18][3][12];
