// A small stage 5 for its boss forms: an empty world, a still view, the
// pools, bullets and effects run as the stage frame runs them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

#include "core/sound.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/handler_tables.h"
#include "engine/items.h"
#include "engine/stage_script.h"
#include "stages/stage5/boss_chain.h"
#include "stages/stage5/stage5_types.h"
#include "tests/support/boss_fight.h"
#include "tests/support/engine_stage.h"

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

  // A bullet or missile as the actor walk spawned it: the form's frame
  // counter in that frame, its type (pool-C launches as -1 - their type),
  // angle and speed, and its place relative to the form.
  struct Shot {
    int frame;
    int type;
    int angle;
    double speed;
    double dx, dy;
  };

  // One stage frame; appends to `shots` what the actors spawned in it of
  // the bullet types listed, and every pool-C launch.
  static void FrameRecording(const Actor& form, std::initializer_list<int> types, std::vector<Shot>& shots) {
    gScrollStepX = gScrollStepY = 0;
    UpdateActors();
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state != 1 || std::find(types.begin(), types.end(), b.type) == types.end()) continue;
      shots.push_back({form.frameCounter, b.type, b.heading, b.speed, b.posX - form.posX, b.posY - form.posY});
    }
    // Pool C is walked before pool A: what the form launched waits unset.
    for (const Actor& c : gActorPoolC) {
      if (c.state != ActorStateSpawned) continue;
      shots.push_back({form.frameCounter, -1 - c.type, c.angle, 0, c.posX - form.posX, c.posY - form.posY});
    }
    UpdateEnemyBullets();
    UpdateEffects();
    ++gStageFrame;
  }

  // Frames recorded while `goOn` holds; each phase change goes to `phases`
  // with the frame counter of the frame that made it.
  template <typename Condition>
  static void RecordWhile(const Actor& form, std::initializer_list<int> types, std::vector<Shot>& shots,
                          std::vector<std::pair<int, short>>& phases, Condition goOn) {
    while (goOn()) {
      const short phase = form.phase;
      FrameRecording(form, types, shots);
      ASSERT_EQ(form.state, ActorStateActive);
      if (form.phase != phase) phases.push_back({form.frameCounter, form.phase});
    }
  }

  // The shots against the expected ones, both in order of frame, type and
  // place; places and speeds to within 1e-6.
  static void ExpectShots(std::vector<Shot> got, std::vector<Shot> want) {
    const auto order = [](const Shot& a, const Shot& b) {
      return std::tie(a.frame, a.type, a.dy, a.dx, a.angle, a.speed) <
             std::tie(b.frame, b.type, b.dy, b.dx, b.angle, b.speed);
    };
    std::sort(got.begin(), got.end(), order);
    std::sort(want.begin(), want.end(), order);
    EXPECT_EQ(got.size(), want.size());
    const auto near = [](double a, double b) { return a - b < 1e-6 && b - a < 1e-6; };
    for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
      const Shot& g = got[i];
      const Shot& w = want[i];
      if (g.frame == w.frame && g.type == w.type && g.angle == w.angle && near(g.speed, w.speed) &&
          near(g.dx, w.dx) && near(g.dy, w.dy)) {
        continue;
      }
      // The first difference is enough to tell what went wrong.
      ADD_FAILURE() << "shot " << i << ": got frame " << g.frame << " type " << g.type << " angle " << g.angle
                    << " speed " << g.speed << " at (" << g.dx << ", " << g.dy << "); want frame " << w.frame
                    << " type " << w.type << " angle " << w.angle << " speed " << w.speed << " at (" << w.dx
                    << ", " << w.dy << ")";
      return;
    }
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
