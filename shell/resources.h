// Loading and releasing the image and sound sets of the scenes.
#pragma once

#include <cstdint>

extern uint8_t gTitleSetLoaded;
extern uint8_t gLogoSetLoaded;
extern uint8_t gWeaponSelectSetLoaded;
extern uint8_t gWeaponBackSetLoaded;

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
