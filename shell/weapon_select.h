// The weapon select before each stage.
#pragma once

void UpdateWeaponSelectScene();
void DrawWeaponSelectScene();
