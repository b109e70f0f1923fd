// Each engine file's reset to the values the program starts with; the
// routine lives beside the globals it puts back, and ResetAtPowerOn
// (shell/lifetimes.h) calls them all.
#pragma once

void ResetAnglesAtPowerOn();  // angles.cpp
void ResetActorsAtPowerOn();  // actors.cpp
void ResetItemsAtPowerOn();  // items.cpp
void ResetEnemyBulletsAtPowerOn();  // enemy_bullets.cpp
void ResetEffectsAtPowerOn();  // effects.cpp
void ResetWeaponsAtPowerOn();  // weapons.cpp
void ResetCameraAtPowerOn();  // camera.cpp
void ResetMapAtPowerOn();  // fmf_map.cpp
void ResetHitGeometryAtPowerOn();  // hit_geometry.cpp
void ResetMapSpawnAtPowerOn();  // map_spawn.cpp
void ResetRankScoreAtPowerOn();  // rank_score.cpp
void ResetStageScriptAtPowerOn();  // stage_script.cpp
