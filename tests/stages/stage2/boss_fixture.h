// A small stage for the stage-2 boss: the boss section's empty world and
// frame steps, with stage 2's handlers.
#pragma once

#include "stages/stage2/boss.h"
#include "stages/stage2/stage2_types.h"
#include "tests/support/boss_fight.h"

namespace stage2_boss_test {

inline bool BossAlive() {
  for (const Actor& a : gActorPoolA) {
    if (a.state != 0 && a.type == Stage2PoolATypeBoss) return true;
  }
  return false;
}

class Stage2BossFixture : public BossSectionTest {
 protected:
  void SetUp() override {
    // Stage 2 started over the section's start: the stage start puts the
    // death timer back, so here the ship can be hit.
    StartSection(1);
    engine_test::ResetEngine(2);
    gMapWidth = gMapHeight = 0;
    gCameraBottom = 600;
    gUnlockCode = -1;  // as after a respawn
    gPlayerX = ScreenToWorldX(100);
    gPlayerY = ScreenToWorldY(200);
  }

  // The boss as the map would place it at a screen point, set up by its
  // first call (it then stands 180 px further right and 20 px lower).
  static Actor& SpawnBoss(double screenX = 700, double screenY = 180) {
    const short slot =
        SpawnActorA(ScreenToWorldX(screenX), ScreenToWorldY(screenY), Stage2PoolATypeBoss, 0, -1, 0);
    Frame();
    return gActorPoolA[slot];
  }

  // A boss that has finished its entry and fights from the next frame.
  static Actor& FightingBoss() {
    Actor& boss = SpawnBoss();
    for (int i = 0; i < 600 && boss.phase != Stage2BossFighting; ++i) Frame();
    EXPECT_EQ(boss.phase, Stage2BossFighting);
    return boss;
  }

  // Runs until the boss's phase is the given one (or a limit is reached);
  // the frames it took.
  static int RunUntilPhase(Actor& boss, short phase, int limit = 3000) {
    const int n = FramesUntilPhase(boss, phase, limit, [] { Frame(); }, true);
    EXPECT_EQ(boss.phase, phase);
    return n;
  }
};

}  // namespace stage2_boss_test
