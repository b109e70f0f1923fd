// An empty stage-3 field for the cave's hazards (the rock snake, vents and
// firefall, fireballs and tentacles): the engine reset on stage 3 with an
// empty map, the view standing, the ship far out of every actor's way.
// The fixtures keep an engine_test::SavedStageGlobals to leave the engine
// as they found it.
#pragma once

#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "tests/support/engine_stage.h"

namespace stage3_test {

inline void ResetStage3(short difficulty, short mapWidth = 260, short mapHeight = 50) {
  engine_test::ResetStageField(3, mapWidth, mapHeight);
  gDifficulty = difficulty;
  gPlayerX = gPlayerY = -5000;
  gScreenShake = ScreenShake{};
  ClearSoundEffectRequests();
  for (short& cooldown : gSoundEffectCooldowns) cooldown = 0;
}

// The actor walk alone, as the stage frame runs it.
inline void ActorFrame() {
  UpdateActors();
  ++gStageFrame;
}

// Actors, then bullets and effects.
inline void StageFrame() {
  UpdateActors();
  UpdateEnemyBullets();
  UpdateEffects();
  ++gStageFrame;
}

inline int CountActors(const Actor* pool, int count, int type) {
  int n = 0;
  for (int i = 0; i < count; ++i) n += pool[i].state != 0 && pool[i].type == type;
  return n;
}

inline int CountBullets(int type) {
  int n = 0;
  for (const EnemyBullet& b : gEnemyBullets) n += b.state != 0 && b.type == type;
  return n;
}

}  // namespace stage3_test
