// A small stage for the stage-1 boss: empty world, the view scrolled by
// hand, the pools, bullets and effects run as the stage frame runs them.
#pragma once

#include <gtest/gtest.h>

#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/handler_tables.h"
#include "engine/items.h"
#include "stages/stage1/boss.h"
#include "stages/stage1/stage1_types.h"
#include "tests/support/boss_fight.h"
#include "tests/support/engine_stage.h"

namespace stage1_boss_test {

// The live boss of pool A.
inline Actor& Boss() {
  for (Actor& a : gActorPoolA) {
    if (a.state != 0 && a.type == Stage1PoolATypeBoss) return a;
  }
  static Actor none{};
  ADD_FAILURE() << "no boss";
  return none;
}

inline bool BossAlive() {
  for (const Actor& a : gActorPoolA) {
    if (a.state != 0 && a.type == Stage1PoolATypeBoss) return true;
  }
  return false;
}

class BossFixture : public BossSectionTest {
 protected:
  void SetUp() override { StartSection(1); }

  // The boss as the map would place it, set up by its first call, then put
  // where the test wants it.
  static short SpawnBoss() {
    const short slot = SpawnActorA(ScreenToWorldX(400), ScreenToWorldY(200), Stage1PoolATypeBoss, 0, -1, 0);
    Frame();
    return slot;
  }

  // A boss standing still in its patrol at a screen point.
  static Actor& PatrollingBoss(double screenX, double screenY) {
    Actor& boss = gActorPoolA[SpawnBoss()];
    boss.phase = Stage1BossPatrol;
    boss.speed = 0;
    boss.posX = ScreenToWorldX(screenX);
    boss.posY = ScreenToWorldY(screenY);
    return boss;
  }

  // A boss that fights from the next frame (its transformation finds the
  // speed spent at once).
  static Actor& FightingBoss() {
    Actor& boss = PatrollingBoss(530, 200);
    boss.phase = Stage1BossTransforming;
    Frame();
    EXPECT_EQ(boss.phase, Stage1BossFighting);
    return boss;
  }

  // A route block (pool-B type 18) at a world point, set up by its first
  // frame; the boss reads it from the next one, once it has announced
  // itself as solid.
  static short SpawnRouteBlock(double x, double y, short code) {
    const short slot = SpawnActorB(x, y, Stage1PoolBTypeBomberDeflector, 0, -1, 0);
    gActorPoolB[slot].param = code;
    return slot;
  }
};

}  // namespace stage1_boss_test
