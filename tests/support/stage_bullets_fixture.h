// What the tests of a stage's own bullets share: the bullet walk alone on
// an empty map, and spawning and stepping bullets.
#pragma once

#include <gtest/gtest.h>

#include "core/sound.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "tests/support/engine_stage.h"

class StageBulletsTest : public ::testing::Test {
 protected:
  // Normal difficulty, no map, no sound slot cooling down; the ship at
  // (100, 200) cannot be hit.
  static void StartBullets(short stage) {
    engine_test::ResetEngine(stage);
    gMapWidth = gMapHeight = 0;
    gDifficulty = DifficultyNormal;
    gDeathTimer = 1;
    gPlayerX = 100;
    gPlayerY = 200;
    ClearSoundEffectRequests();
    for (short& cooldown : gSoundEffectCooldowns) cooldown = 0;
  }

  void TearDown() override {
    gDeathTimer = 0;
    ClearMapLayers();
    gMapWidth = gMapHeight = 0;
  }

  static EnemyBullet& Spawn(int type, int angle, double speed, double x, double y) {
    const short slot = SpawnEnemyBullet(type, angle, speed, x, y, 0);
    EXPECT_GE(slot, 0);
    return gEnemyBullets[slot];
  }

  static void Frame(double scrollX = 0) {
    gScrollStepX = scrollX;
    gScrollStepY = 0;
    UpdateEnemyBullets();
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
};
