// Each engine file's reset to the values the program starts with; the
// routine lives beside the globals it puts back, and ResetAtPowerOn
// (shell/lifetimes.h) calls them all. Below them, the files' resets for a
// new game and for the start of a stage, called by the routines of those
// lifetimes in shell/lifetimes.cpp.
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
void ResetCollisionsAtPowerOn();  // collisions.cpp
void ResetMapSpawnAtPowerOn();  // map_spawn.cpp
void ResetRankScoreAtPowerOn();  // rank_score.cpp
void ResetStageScriptAtPowerOn();  // stage_script.cpp

void ResetRankScoreAtNewGame();  // rank_score.cpp

void ResetEffectsAtStageStart();  // effects.cpp
void ResetHitGeometryAtStageStart();  // hit_geometry.cpp
void ResetStageScriptAtStageStart();  // stage_script.cpp
