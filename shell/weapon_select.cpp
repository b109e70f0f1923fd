#include "shell/weapon_select.h"

void UpdateWeaponSelectScene() {}
void DrawWeaponSelectScene() {}
