// A small stage 4 for the mid-boss and the boss: empty world, the pools,
// bullets and effects run as the stage frame runs them, and a view that
// scrolls when a test asks it to.
#pragma once

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/handler_tables.h"
#include "engine/items.h"
#include "engine/stage_script.h"
#include "engine/stage_types.h"
#include "shell/game_state.h"
#include "shell/sound.h"
#include "tests/engine_test_support.h"

namespace stage4_boss_test {

class Stage4BossFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    engine_test::ResetEngine(4);
    gMapWidth = gMapHeight = 0;  // nothing solid anywhere
    gDifficulty = DifficultyNormal;
    gTimeRank = gPowerRank = 0;
    gUnlockCode = -1;
    gScreenShake = ScreenShake{};
    gStageFrame = 0;
    gScrollSpeedTarget = 1;
    gRedFlashStep = 0;
    gMusicPhase = 0;
    // The ship stays out of the fight: no contact, no bullet hits.
    gDeathTimer = 1;
    gShieldState = 0;
    gPlayerX = 300;
    gPlayerY = 200;
    SetView(0, 0);
    SeedRuntimeRandom(1);
  }

  void TearDown() override { gDeathTimer = 0; }

  static void SetView(double left, double top) { engine_test::PlaceView(left, top); }

  // One stage frame of the walks, the view scrolled right by scrollX first,
  // as the camera does before the actors run.
  static void Frame(double scrollX = 0) {
    gScrollStepX = scrollX;
    gScrollStepY = 0;
    if (scrollX != 0) SetView(gCameraLeft + scrollX, gCameraTop);
    ClearSoundEffectRequests();
    for (short& cooldown : gSoundEffectCooldowns) cooldown = 0;
    UpdateActors();
    UpdateEnemyBullets();
    UpdateEffects();
    ++gStageFrame;
  }

  static void Frames(int n, double scrollX = 0) {
    for (int i = 0; i < n; ++i) Frame(scrollX);
  }

  static short SpawnA(int type, double x, double y) {
    const short slot = SpawnActorA(x, y, type, 0, -1, 0);
    EXPECT_GE(slot, 0);
    return slot;
  }

  static short SpawnB(int type, double x, double y) {
    const short slot = SpawnActorB(x, y, type, 0, -1, 0);
    EXPECT_GE(slot, 0);
    return slot;
  }

  static int CountActors(const Actor* pool, int count, int type) {
    int n = 0;
    for (int i = 0; i < count; ++i) n += pool[i].state != 0 && pool[i].type == type;
    return n;
  }

  static int CountBullets(int type) {
    int n = 0;
    for (const EnemyBullet& b : gEnemyBullets) n += b.state != 0 && b.type == type;
    return n;
  }

  static int CountItems(short type) {
    int n = 0;
    for (const Item& i : gItems) n += i.state != 0 && i.type == type;
    return n;
  }
};

}  // namespace stage4_boss_test
