// TEMPORARY: names other branches are building right now, declared here
// only so this branch builds on its own. Each entry goes once the branch
// that owns the name is merged.
#pragma once

#include <cstdint>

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
