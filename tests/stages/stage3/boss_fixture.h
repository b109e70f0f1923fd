// A small stage for the stage-3 boss: empty world, a still view, the
// pools, bullets and effects run as the stage frame runs them.
#pragma once

#include <gtest/gtest.h>

#include "core/sound.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/handler_tables.h"
#include "engine/items.h"
#include "stages/stage3/boss.h"
#include "stages/stage3/stage3_types.h"
#include "tests/support/boss_fight.h"
#include "tests/support/engine_stage.h"

namespace stage3_boss_test {

inline bool BossAlive() {
  for (const Actor& a : gActorPoolA) {
    if (a.state != 0 && a.type == Stage3PoolATypeBoss) return true;
  }
  return false;
}

class BossFixture : public BossFightTest {
 protected:
  void SetUp() override {
    StartFight(3, 300);
    gCameraBottom = 600;
  }

  // The boss as the map would place it, set up by its first call.
  static Actor& SpawnBoss() {
    const short slot = SpawnActorA(ScreenToWorldX(300), ScreenToWorldY(300), Stage3PoolATypeBoss, 0, -1, 0);
    EXPECT_GE(slot, 0);
    Frame();
    return gActorPoolA[slot];
  }

  static short Slot(const Actor& boss) { return static_cast<short>(&boss - gActorPoolA); }

};

}  // namespace stage3_boss_test
