// A small stage 4 for the mid-boss and the boss: empty world, the pools,
// bullets and effects run as the stage frame runs them, and a view that
// scrolls when a test asks it to.
#pragma once

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/handler_tables.h"
#include "engine/items.h"
#include "engine/stage_script.h"
#include "tests/support/boss_fight.h"
#include "tests/support/engine_stage.h"

namespace stage4_boss_test {

class Stage4BossFixture : public BossFightTest {
 protected:
  void SetUp() override {
    StartFight(4, 200);
    gScrollSpeedTarget = 1;
    gRedFlashStep = 0;
    gMusicPhase = 0;
    SetView(0, 0);
  }

  static void SetView(double left, double top) { engine_test::PlaceView(left, top); }

  // One stage frame of the walks, the view scrolled right by scrollX first,
  // as the camera does before the actors run.
  static void Frame(double scrollX = 0) {
    gScrollStepX = scrollX;
    gScrollStepY = 0;
    if (scrollX != 0) SetView(gCameraLeft + scrollX, gCameraTop);
    ClearSounds();
    RunWalks();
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
};

}  // namespace stage4_boss_test
