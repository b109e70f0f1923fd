// A small stage 5 for its boss forms: an empty world, a still view, the
// pools, bullets and effects run as the stage frame runs them.
#pragma once

#include <gtest/gtest.h>

#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/handler_tables.h"
#include "engine/items.h"
#include "engine/stage_script.h"
#include "shell/sound.h"
#include "stages/stage5/boss_chain.h"
#include "stages/stage5/stage5_types.h"
#include "tests/engine_test_support.h"
#include "tests/support/boss_fight.h"

namespace stage5_boss_test {

class BossFixture : public BossFightTest {
 public:
  void SetUp() override {
    StartFight(5, 200);
    gStageCountdown = 10;
    gStageClearTimer = 0;
    gActiveBossType = -1;
  }

  void TearDown() override {
    gDeathTimer = 0;
    gStageClearTimer = 0;
  }

  // The live form of the chain (pool-A types 10 to 14), or null.
  static Actor* LiveForm() {
    for (Actor& a : gActorPoolA) {
      if (a.state != 0 && a.type >= Stage5PoolATypeBossForm1 && a.type <= Stage5PoolATypeBossForm5) {
        return &a;
      }
    }
    return nullptr;
  }

  // Form 1 as the map places it at screen (600, 300), set up by its first
  // call; then the chain runs until a form is set up to fight.
  static Actor& SpawnChain() {
    const short slot = SpawnActorA(ScreenToWorldX(600), ScreenToWorldY(300), Stage5PoolATypeBossForm1, 0, -1, 0);
    EXPECT_GE(slot, 0);
    for (int i = 0; i < 6; ++i) {
      Frame();
      Actor* form = LiveForm();
      if (form != nullptr && form->state >= ActorStateActive) return *form;
    }
    ADD_FAILURE() << "no form came to fight";
    return gActorPoolA[slot];
  }

  // The form of the type, reached along the chain from form 1.
  static Actor& SpawnForm(int type) {
    gStageCountdown = type;
    Actor& form = SpawnChain();
    EXPECT_EQ(form.type, type);
    return form;
  }

  // Out of the entry and braking, in its first fighting phase.
  static void RunEntry(const Actor& form) {
    for (int i = 0; i < 200 && (form.phase == kFormPhaseEntering || form.phase == kFormPhaseBraking); ++i) {
      Frame();
    }
    ASSERT_NE(form.phase, kFormPhaseEntering);
    ASSERT_NE(form.phase, kFormPhaseBraking);
  }

  static int CountEffects(int type) {
    int n = 0;
    for (const Effect& e : gEffects) n += e.state != 0 && e.type == type;
    return n;
  }

  // Bullets of the type spawned in the last frame.
  static int CountNewBullets(int type) {
    int n = 0;
    for (const EnemyBullet& b : gEnemyBullets) n += b.state != 0 && b.type == type && b.age == 1;
    return n;
  }
};

}  // namespace stage5_boss_test
