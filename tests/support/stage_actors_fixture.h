// A clean stage for the tests of a stage's own actors: empty pools, the
// view on the world rectangle 0..640 x 0..400 unless a test moves it, the
// stage frame past the point where stage 2's late ships are let in, and a
// frame step that runs the actor, bullet and effect walks. Each test starts
// on stage 2; the other stages' tests start theirs with Reset(stage).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/actors.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/hit_geometry.h"
#include "tests/support/engine_stage.h"

class StageActorsTest : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override { ClearMapLayers(); }

  static void Reset(short stage = 2) {
    engine_test::ResetEngine(stage);
    ClearMapLayers();
    gMapWidth = gMapHeight = 0;
    gDifficulty = DifficultyNormal;
    gStageFrame = 1000;
    gScrollSpeed = 0;
    gDeathTimer = 0;
    gShieldState = 0;
    gPowerRank = 0;
    // Out of the way of every ship here; tests that aim put it elsewhere.
    gPlayerX = 20;
    gPlayerY = 20;
    SeedRuntimeRandom(1);
  }

  // The view's top-left corner in the world; the camera window follows.
  static void SetView(double left, double top) { engine_test::PlaceView(left, top); }

  // One stage frame of the walks, with the view scrolled right by step
  // first, as the camera does before the actors run.
  static void Step(double scrollX = 0) {
    gScrollStepX = scrollX;
    if (scrollX != 0) SetView(gCameraLeft + scrollX, gCameraTop);
    // Each step shows what it requested, whatever the cooldowns.
    ClearSoundEffectRequests();
    for (short& cooldown : gSoundEffectCooldowns) cooldown = 0;
    UpdateActors();
    UpdateEnemyBullets();
    UpdateEffects();
    ++gStageFrame;
  }

  static short SpawnA(int type, double x, double y, short angle = 0, short param = 0) {
    const short slot = SpawnActorA(x, y, type, angle, -1, 0);
    if (slot >= 0) gActorPoolA[slot].param = param;
    return slot;
  }

  static short SpawnB(int type, double x, double y, short param = 0) {
    const short slot = SpawnActorB(x, y, type, 512, -1, 0);
    if (slot >= 0) gActorPoolB[slot].param = param;
    return slot;
  }

  static int CountBullets(int type) {
    int n = 0;
    for (const EnemyBullet& b : gEnemyBullets) n += b.state != 0 && b.type == type;
    return n;
  }

  // The six circles of a record as (radius, along, across), unused ones
  // left out.
  using CircleList = std::vector<std::array<int, 3>>;
  template <typename Record>
  static CircleList Circles(const Record& r) {
    CircleList out;
    for (int i = 0; i < 6; ++i) {
      if (r.hitRadius[i] > 0) out.push_back({r.hitRadius[i], r.hitOffsetX[i], r.hitOffsetY[i]});
    }
    return out;
  }

  // Effects spawned during the last step's actor walk.
  static int CountNewEffects() {
    int n = 0;
    for (const Effect& e : gEffects) n += e.state != 0 && e.age == 1;
    return n;
  }

  static void ClearBullets() {
    for (EnemyBullet& b : gEnemyBullets) b.state = 0;
  }
};

