/*
 * Defines the four scene-set flags and the load and free routines. Every routine here has an empty
 * body, so calling any of them changes no state, and the flags stay at their zero start.
 */
#include "shell/resources.h"

uint8_t gTitleSetLoaded;
uint8_t gLogoSetLoaded;
uint8_t gWeaponSelectSetLoaded;
uint8_t gWeaponBackSetLoaded;

void LoadGlobalResources() {}
void FreeGlobalResources() {}
void LoadLogoImage() {}
void FreeLogoImage() {}
void LoadTitleResources() {}
void FreeTitleResources() {}
void LoadWeaponSelectResources() {}
void FreeWeaponSelectResources() {}
void LoadCommonEnemyImages() {}
void FreeCommonEnemyImages() {}
void LoadWeaponBackResources() {}
void FreeWeaponBackResources() {}
