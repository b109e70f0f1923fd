// Form 3 of the stage-5 boss: its phase cycle, the dash-missile bursts and
// their speed steps, the height it holds by the player's side, and the rear
// launchers' first bombs.
#include <gtest/gtest.h>

#include <vector>

#include "engine/collisions.h"
#include "engine/missiles.h"
#include "engine/rank_score.h"
#include "stages/stage5/boss_forms.h"
#include "stages/stage5/stage5_types.h"
#include "tests/stages/stage5/boss_fixture.h"

namespace stage5_boss_test {
namespace {

using Stage5Form3 = BossFixture;

struct PhaseRun {
  short phase;
  int frames;
};

// The cycle counted by the phase at the end of each frame. The jaw ends
// the opening and the cannon the closing in the frame of their last turn
// (80 turns of 4 and 16 of 8), so those phases show one frame less; the
// sweep phase is four sweeps of an 80-frame wait and 160 one-step turns;
// the missile phase ends when its count passes 560.
TEST_F(Stage5Form3, PhasesCycleThroughMissilesOpeningSweepsAndClosing) {
  gPlayerX = ScreenToWorldX(200);
  Actor& form = SpawnForm(Stage5PoolATypeBossForm3);
  EXPECT_DOUBLE_EQ(form.posX, ScreenToWorldX(820));
  EXPECT_DOUBLE_EQ(form.posY, ScreenToWorldY(200));
  RunEntry(form);
  ASSERT_EQ(form.phase, Stage5Form3PhaseMissiles);
  std::vector<PhaseRun> runs = {{form.phase, 1}};
  for (int frame = 0; frame < 5000 && runs.size() < 7; ++frame) {
    Frame();
    ASSERT_EQ(form.state, ActorStateActive);
    if (form.phase == runs.back().phase) {
      ++runs.back().frames;
    } else {
      runs.push_back({form.phase, 1});
    }
  }
  ASSERT_EQ(runs.size(), 7u);
  const std::vector<short> phases = {Stage5Form3PhaseMissiles, Stage5Form3PhaseOpening, Stage5Form3PhaseSweeping,
                                     Stage5Form3PhaseClosing,  Stage5Form3PhaseMissiles, Stage5Form3PhaseOpening};
  const int frames[] = {560, 79, 960, 15, 561};
  for (size_t i = 0; i < phases.size(); ++i) EXPECT_EQ(runs[i].phase, phases[i]) << i;
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(runs[i].frames, frames[i]) << i;
}

// Bursts of four missiles from each cannon, a ScaleIntervalFlat(7) apart;
// the speed steps 3.2, 4.4, 5.6 run on across bursts and start again after
// the closing.
TEST_F(Stage5Form3, DashMissileBurstsStepTheirSpeed) {
  Actor& form = SpawnForm(Stage5PoolATypeBossForm3);
  RunEntry(form);
  const int gap = ScaleIntervalFlat(7, form.rankAtSpawn);
  struct Volley {
    int frame;
    double speed;
  };
  std::vector<Volley> first, second;
  bool closed = false;
  for (int frame = 0; frame < 2500 && second.size() < 2; ++frame) {
    Frame();
    if (form.phase == Stage5Form3PhaseClosing) closed = true;
    const bool missiles = form.phase == Stage5Form3PhaseMissiles;
    std::vector<double> speeds;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state != 0 && b.type == Stage5BulletTypeDashMissile && b.age == 1) speeds.push_back(b.aux1);
    }
    if (speeds.empty()) continue;
    ASSERT_TRUE(missiles);
    // Both cannons fire in the same frame at the same step.
    ASSERT_EQ(speeds.size(), 2u) << frame;
    EXPECT_DOUBLE_EQ(speeds[0], speeds[1]);
    (closed ? second : first).push_back({frame, speeds[0]});
  }
  ASSERT_GE(first.size(), 8u);
  for (size_t k = 0; k < 8; ++k) {
    EXPECT_DOUBLE_EQ(first[k].speed, ScaleBulletSpeed(3.2 + 1.2 * (k % 3))) << k;
    if (k % 4 != 0) {
      EXPECT_EQ(first[k].frame - first[k - 1].frame, gap) << k;
    }
  }
  EXPECT_GT(first[4].frame - first[3].frame, gap);
  ASSERT_FALSE(second.empty());
  EXPECT_DOUBLE_EQ(second[0].speed, ScaleBulletSpeed(3.2));
}

// The form holds at screen x 590 while the player is right of screen x 240,
// else at 500, swinging a few pixels about it; it follows the player's
// height inside its margin.
TEST_F(Stage5Form3, HoldsBesideThePlayer) {
  struct Case {
    double playerX, playerY;
    double holdX, holdY;
  };
  for (const Case c : {Case{200, 200, 500, 200}, Case{400, 20, 590, 96}, Case{240, 390, 500, 304}}) {
    SCOPED_TRACE(c.playerX);
    SetUp();
    gPlayerX = ScreenToWorldX(c.playerX);
    gPlayerY = ScreenToWorldY(c.playerY);
    Actor& form = SpawnForm(Stage5PoolATypeBossForm3);
    RunEntry(form);
    Frames(500);
    ASSERT_EQ(form.phase, Stage5Form3PhaseMissiles);
    EXPECT_NEAR(form.posX, ScreenToWorldX(c.holdX), 10);
    EXPECT_NEAR(form.posY, ScreenToWorldY(c.holdY), 20);
  }
}

// On normal at rank 0 the upper launcher's beat falls at frame 64, before
// the launchers may fire, so its first bomb waits for the next period; the
// lower launcher's first comes at 225.
TEST_F(Stage5Form3, LaunchersWaitUntilFrame80) {
  Actor& form = SpawnForm(Stage5PoolATypeBossForm3);
  RunEntry(form);
  int firstUpper = -1, firstLower = -1;
  for (int frame = 0; frame < 500 && firstUpper < 0; ++frame) {
    Frame();
    for (const Actor& c : gActorPoolC) {
      if (c.state != ActorStateSpawned || c.type != PoolCTypeTimedBomb) continue;
      int& first = c.posY < form.posY ? firstUpper : firstLower;
      if (first < 0) first = form.frameCounter;
    }
  }
  EXPECT_EQ(ScaleIntervalFlat(30, 0), 64);
  EXPECT_EQ(firstLower, ScaleIntervalFlat(105, 0));
  EXPECT_EQ(firstUpper, ScaleIntervalFlat(150, 0) + ScaleIntervalFlat(30, 0));
}

// Shot down in the sweep phase: the parts go in the frame the body starts
// dying, the body drifts to a stop, and 160 frames on form 4 takes over
// with no stage clear.
TEST_F(Stage5Form3, DeathInTheSweepHandsOnToForm4) {
  Actor& form = SpawnForm(Stage5PoolATypeBossForm3);
  RunEntry(form);
  ASSERT_TRUE(RunUntilPhase(form, Stage5Form3PhaseSweeping, 1000));
  Frames(100);
  ActorPart& core = form.parts2[kFormCore];
  ASSERT_GT(DamagePart(form.parts2, kFormCore, core.hitPoints + 1), 0);
  Frame();
  ASSERT_EQ(form.state, ActorStateDestroyed);
  for (short i = 0; i < kForm3Parts1; ++i) EXPECT_EQ(form.parts1[i].state, ActorStateActive) << i;
  const int largeBefore = CountEffects(EffectTypeExplosionLarge);
  Frame();
  ASSERT_EQ(form.state, ActorStateDying);
  // The body, both jaws and both cannons burst; the launchers go in tiny
  // explosions.
  EXPECT_EQ(CountEffects(EffectTypeExplosionLarge) - largeBefore, 5);
  for (short i = 0; i < kForm3Parts1; ++i) EXPECT_EQ(form.parts1[i].state, ActorStateFree) << i;
  Frames(159);
  EXPECT_EQ(form.state, ActorStateDying);
  EXPECT_EQ(form.speed, 0);
  Frame();
  EXPECT_EQ(gStageCountdown, Stage5PoolATypeBossForm4);
  EXPECT_EQ(gStageClearTimer, 0);
  Frame();
  const Actor* next = LiveForm();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->type, Stage5PoolATypeBossForm4);
}

}  // namespace
}  // namespace stage5_boss_test
