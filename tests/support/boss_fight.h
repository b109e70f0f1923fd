// What every boss fixture shares: a stage started on an empty world, the
// ship kept out of the fight, the sound slots cleared, the walks of one
// stage frame, running until a boss phase, and counts of live bullets and
// items.
#pragma once

#include <gtest/gtest.h>

#include "core/sound.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/handler_tables.h"
#include "engine/items.h"
#include "tests/support/engine_stage.h"

class BossFightTest : public ::testing::Test {
 protected:
  // Normal difficulty, ranks 0, no unlock, nothing solid anywhere, random
  // seeded with 1; the ship at (300, playerY) cannot be touched or hit.
  static void StartFight(int stage, double playerY) {
    engine_test::ResetEngine(stage);
    gMapWidth = gMapHeight = 0;
    gDifficulty = DifficultyNormal;
    gTimeRank = gPowerRank = 0;
    gUnlockCode = -1;
    gScreenShake = ScreenShake{};
    gStageFrame = 0;
    gDeathTimer = 1;
    gShieldState = 0;
    gPlayerX = 300;
    gPlayerY = playerY;
    ClearSounds();
    SeedRuntimeRandom(1);
  }

  void TearDown() override { gDeathTimer = 0; }

  // No requests, and no slot still cooling down from an earlier one.
  static void ClearSounds() {
    ClearSoundEffectRequests();
    for (short& cooldown : gSoundEffectCooldowns) cooldown = 0;
  }

  // The walks of one stage frame: actors, bullets, effects.
  static void RunWalks() {
    UpdateActors();
    UpdateEnemyBullets();
    UpdateEffects();
    ++gStageFrame;
  }

  // One stage frame with the view still.
  static void Frame() {
    gScrollStepX = gScrollStepY = 0;
    RunWalks();
  }

  static void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // Runs step() until the boss is in the phase, at most limit times, and
  // when stopWhenInactive no longer once it has left its active state; the
  // frames run.
  template <typename Step>
  static int FramesUntilPhase(const Actor& boss, short phase, int limit, Step step, bool stopWhenInactive) {
    int n = 0;
    while (boss.phase != phase && n < limit && (!stopWhenInactive || boss.state == ActorStateActive)) {
      step();
      ++n;
    }
    return n;
  }

  // Still frames until the boss is in the phase; whether it got there
  // within limit frames.
  static bool RunUntilPhase(const Actor& boss, short phase, int limit) {
    FramesUntilPhase(boss, phase, limit, [] { Frame(); }, false);
    return boss.phase == phase;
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

// A boss whose section the view crosses by hand: the camera window over
// world y 0 to 600, the view on its top 400 rows, and frames that scroll
// the view right.
class BossSectionTest : public BossFightTest {
 protected:
  static void StartSection(int stage) {
    StartFight(stage, 300);
    gCameraBottom = 600;
  }

  // One stage frame: the view moves right by scroll, then actors, bullets
  // and effects.
  static void Frame(double scroll = 0) {
    gScrollStepX = scroll;
    gCameraLeft += scroll;
    gCameraRight += scroll;
    gScreenOffsetX = -gCameraLeft;
    RunWalks();
  }

  static void Frames(int n, double scroll = 0) {
    for (int i = 0; i < n; ++i) Frame(scroll);
  }
};
