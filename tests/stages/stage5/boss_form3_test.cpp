// Form 3 of the stage-5 boss: what it fires over a cycle, its phase cycle,
// the dash-missile speed steps across the closing, the height it holds by
// the player's side, and its death.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/collisions.h"
#include "engine/missiles.h"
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

// Bursts of four missiles from each cannon, flat(7) = 15 frames apart on
// normal at rank 0; the speed steps 3.2, 4.4, 5.6 (x 16 / 19) run on across
// bursts and start again after the closing.
TEST_F(Stage5Form3, DashMissileBurstsStepTheirSpeed) {
  Actor& form = SpawnForm(Stage5PoolATypeBossForm3);
  RunEntry(form);
  const int gap = 15;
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
    EXPECT_NEAR(first[k].speed, (3.2 + 1.2 * (k % 3)) * 16 / 19, 1e-9) << k;
    if (k % 4 != 0) {
      EXPECT_EQ(first[k].frame - first[k - 1].frame, gap) << k;
    }
  }
  EXPECT_GT(first[4].frame - first[3].frame, gap);
  ASSERT_FALSE(second.empty());
  EXPECT_NEAR(second[0].speed, 3.2 * 16 / 19, 1e-9);
}

// A point reached from (x, y) by `along` in the direction of the angle and
// `across` at right angles to it.
std::pair<double, double> Turned(double x, double y, double along, double across, int angle) {
  const double a = angle * 3.14159265358979323846 / 512;
  return {x + along * std::cos(a) - across * std::sin(a), y + along * std::sin(a) + across * std::cos(a)};
}

// What form 3 fires over one whole cycle from its rest after braking
// (frame counter 0): missile phase, opening, four sweeps and closing, up
// to the frame the next missile phase starts. The player sits at screen
// (300, 200), level with the body.
//
// Worked out from the rules at time rank 0 on normal (intervals base x 120
// / c, truncated: by rank c 44, flat 56) and hard (by rank 82, flat 75):
// - phases: the missile count passes 560 at frame 560; the upper jaw turns
//   320 steps of 4 and writes phase 3 at 639; the cannons count their wait
//   from 639 and sweep 160 steps after each 80-frame wait, the upper one
//   ending its sweeps at 878, 1118, 1358 and 1598; the body closes at
//   1599, and the upper cannon turns back 128 steps of 8, writing phase -3
//   at 1614.
// - body pairs: beat (30, 6) flat in the missile and sweep phases (and in
//   the frames that end them): normal 64 at 12, hard 48 at 9; pointed, at
//   (-82, -9) and (-82, 9), angle 512, 2.8.
// - launchers, once the counter is past 80: beats (150, 30) (upper) and
//   (150, 105) (lower) flat: normal 321 at 64 and 225, hard 240 at 48 and
//   168; a timed bomb 8 px left of the launcher, at (-101, -+31).
// - dash missiles: a cannon's frame counter is the form's + 65 (2 in the
//   set-up frame, rest 63 frames later); a burst starts on its beat (98,
//   40) by rank, normal 267 at 109 (frames 44, 311), hard 143 at 58
//   (frames 136, 279, 422), and fires when the burst clock, 2 in the
//   starting frame, is a multiple of flat(7): normal 15 (13, 28, 43 and 58
//   frames on), hard 11 (9, 20, 31, 42). Speeds 3.2, 4.4, 5.6 in turn
//   across the bursts; from 48 along and 69 across the cannon (384 and
//   640), which sits 32 along its shut jaw (896 and 128, 10 along and 90
//   across the body).
// - sweeps: a cannon fires when its frame counter is a multiple of flat(12)
//   (normal 25, hard 19) while it acts, at the angle a it had at the start
//   of its call (before the frame's turn) with speed (256 -
//   |512 - a|) x 2.8 / 128, from 89 along and 42 across it (-42 for the
//   lower one), the cannon sitting 32 along its open jaw: 576 for the
//   upper one; the lower jaw runs after the upper has written phase 3, so
//   it misses its 80th turn and stays at 444 instead of 448. The
//   upper cannon acts at 719-878, 959-1118, 1199-1358, 1439-1598 turning
//   1 a frame (512 to 352 and back, twice). The lower one loses a frame at
//   each of the upper's ends, where the upper zeroes its wait before it
//   runs: it acts at 719-877 (512 to 671), 958-1117 (back to 512 by 1116),
//   1198-1357 (to 672) and 1438-1597 (back to 512).
// - speeds: v x 16 / 19 on normal, v x 16 / 17 on hard.
TEST_F(Stage5Form3, AttackTable) {
  struct Case {
    const char* name;
    short difficulty;
    double scale;
    int pairPeriod, pairAt;
    std::vector<int> upperBombs, lowerBombs;
    std::vector<int> bursts;  // their first missile
    int missileGap;
    int twinPeriod;
  };
  const Case cases[] = {
      {"normal", DifficultyNormal, 16.0 / 19, 64, 12, {385, 706, 1027, 1348}, {225, 546, 867, 1188, 1509},
       {57, 324}, 15, 25},
      {"hard", DifficultyHard, 16.0 / 17, 48, 9, {288, 528, 768, 1008, 1248, 1488},
       {168, 408, 648, 888, 1128, 1368, 1608}, {145, 288, 431}, 11, 19},
  };
  const std::vector<std::pair<int, short>> phaseChanges = {{560, Stage5Form3PhaseOpening},
                                                           {639, Stage5Form3PhaseSweeping},
                                                           {1599, Stage5Form3PhaseClosing},
                                                           {1614, Stage5Form3PhaseMissiles}};
  // Each cannon's sweeps: the frames it acts, the angle it fires at in the
  // first of them (taken before the frame's turn), the turn per frame and
  // the angle it stops at.
  struct Sweep {
    int from, to, firstAngle, turn, stop;
  };
  const Sweep upperSweeps[] = {
      {719, 878, 512, -1, 352}, {959, 1118, 352, 1, 512}, {1199, 1358, 512, -1, 352}, {1439, 1598, 352, 1, 512}};
  const Sweep lowerSweeps[] = {
      {719, 877, 512, 1, 672}, {958, 1117, 671, -1, 512}, {1198, 1357, 512, 1, 672}, {1438, 1597, 672, -1, 512}};
  const int timedBomb = -1 - PoolCTypeTimedBomb;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    gDifficulty = c.difficulty;
    Actor& form = SpawnForm(Stage5PoolATypeBossForm3);
    RunEntry(form);
    ASSERT_EQ(form.frameCounter, 0);
    std::vector<Shot> want;
    for (int f = 0; f <= 1599; ++f) {
      if ((f <= 560 || f >= 640) && f % c.pairPeriod == c.pairAt) {
        for (double dy : {-9.0, 9.0}) want.push_back({f, BulletTypePointed, 512, 2.8 * c.scale, -82, dy});
      }
    }
    for (int f : c.upperBombs) want.push_back({f, timedBomb, 512, 0, -101, -31});
    for (int f : c.lowerBombs) want.push_back({f, timedBomb, 512, 0, -101, 31});
    int step = 0;
    for (int first : c.bursts) {
      for (int k = 0; k < 4; ++k, step = (step + 1) % 3) {
        for (int side : {-1, 1}) {
          const int jaw = side < 0 ? 896 : 128;
          const auto [cx, cy] = Turned(10, 90 * side, 32, 0, jaw);
          const auto [mx, my] = Turned(cx, cy, 48, -69 * side, side < 0 ? 384 : 640);
          want.push_back(
              {first + k * c.missileGap, Stage5BulletTypeDashMissile, 512, (3.2 + 1.2 * step) * c.scale, mx, my});
        }
      }
    }
    for (int side : {-1, 1}) {
      const auto [cx, cy] = Turned(10, 90 * side, 32, 0, side < 0 ? 576 : 444);
      for (const Sweep& s : side < 0 ? upperSweeps : lowerSweeps) {
        for (int f = s.from; f <= s.to; ++f) {
          if ((f + 65) % c.twinPeriod != 0) continue;
          int a = s.firstAngle + s.turn * (f - s.from);
          if ((a - s.stop) * s.turn > 0) a = s.stop;
          const double v = (256 - (a > 512 ? a - 512 : 512 - a)) * 2.8 / 128;
          const auto [mx, my] = Turned(cx, cy, 89, -42 * side, a);
          want.push_back({f, BulletTypeTwin, a, v * c.scale, mx, my});
        }
      }
    }
    std::vector<Shot> got;
    std::vector<std::pair<int, short>> phases;
    while (phases.size() < phaseChanges.size() && form.frameCounter < 2000) {
      const short phase = form.phase;
      FrameRecording(form, {BulletTypePointed, BulletTypeTwin, Stage5BulletTypeDashMissile}, got);
      ASSERT_EQ(form.state, ActorStateActive);
      if (form.phase != phase) phases.push_back({form.frameCounter, form.phase});
    }
    EXPECT_EQ(phases, phaseChanges);
    ExpectShots(got, want);
    TearDown();
  }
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
