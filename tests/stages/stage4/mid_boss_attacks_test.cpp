// What stage 4's mid-boss fires, worked out by hand and pinned as numbers:
// from the scroll stop (ranks 0) six turret cycles, with the silent fourth
// and the fifth aimed straight left, and every piston shell, on normal and
// hard.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "stages/stage4/mid_boss.h"
#include "stages/stage4/stage4_types.h"
#include "tests/stages/stage4/boss_fixture.h"
#include "tests/support/bullet_spawn_log.h"

namespace {

using stage4_boss_test::Stage4BossFixture;

struct Beats {
  short difficulty;
  double speedScale;       // bullet speed scale at time rank 0
  int turretCycle;         // 210 x 120 / 44 (normal) or / 82 (hard), truncated
  int turretBeats[8];      // 10, 30, 50, 70, 110, 130, 150, 170 scaled alike
  int pistonCycle;         // 360 scaled
  int pistonBeats[4];      // 40, 100, 160, 220 scaled
};

// Turrets 0, 1, 2, 3, 3, 2, 1, 0 on the eight beats; pistons 0, 1, 0, 1.
constexpr int kBeatTurret[8] = {0, 1, 2, 3, 3, 2, 1, 0};
constexpr int kBeatPiston[4] = {0, 1, 0, 1};

const Beats kTable[] = {
    {DifficultyNormal, 16.0 / 19, 572, {27, 81, 136, 190, 300, 354, 409, 463}, 981, {109, 272, 436, 600}},
    {DifficultyHard, 16.0 / 17, 307, {14, 43, 73, 102, 160, 190, 219, 248}, 526, {58, 146, 234, 321}},
};

class Stage4MidBossAttacks : public Stage4BossFixture {};

TEST_F(Stage4MidBossAttacks, TurretsAndPistonsFireAsWorkedOut) {
  for (const Beats& t : kTable) {
    SCOPED_TRACE(t.difficulty);
    SetUp();
    gDifficulty = t.difficulty;
    // The cell 380 px left of the stop line: the mid-boss stands at screen
    // (460, 200) once the view's right edge is at world x 11200.
    SetView(11200 - 700, 0);
    const short slot = SpawnA(Stage4PoolATypeMidBoss, 10800, 180);
    Frame();
    Actor& boss = gActorPoolA[slot];
    // Up and to the left of the top turret at 45 degrees: it aims 639 (an
    // exact diagonal falls one step short of 640).
    const ActorPart& top = boss.parts1[kStage4MidBossTurret0];
    gPlayerX = boss.posX - 100 - 200;
    gPlayerY = boss.posY - 80 - 200;
    Frames(40);  // the idle turrets turn to their aim, 4 a frame
    while (ScreenToWorldX(640) + 2 < 11200) {
      Frame(2);
      ASSERT_EQ(boss.frameCounter, 0);
    }
    EXPECT_EQ(top.angle, 639);

    // From the stop, by the mid-boss's frame counter: the log's first frame
    // scrolls the last 2 px.
    BulletSpawnLog log;
    bool first = true;
    std::vector<int> fc{boss.frameCounter};
    std::vector<int> cycleCountChanges;
    std::vector<std::array<double, 2>> partPos[7];
    std::vector<int> turretAngle[4];
    for (int i = 0; i < 7; ++i) partPos[i].push_back({0, 0});
    for (int i = 0; i < 4; ++i) turretAngle[i].push_back(0);
    const int frames = 6 * t.turretCycle;
    while (boss.frameCounter < frames) {
      const int cycleCount = boss.counter0;
      gScrollStepX = first ? 2 : 0;
      gScrollStepY = 0;
      if (first) SetView(gCameraLeft + 2, gCameraTop);
      log.Walks();
      if (first) {
        ASSERT_EQ(gScrollSpeedTarget, 0);
        EXPECT_EQ(WorldToScreenX(boss.posX), 460);
        first = false;
      }
      ASSERT_EQ(boss.state, ActorStateActive);
      fc.push_back(boss.frameCounter);
      if (boss.counter0 != cycleCount) cycleCountChanges.push_back(boss.frameCounter);
      for (int i = 0; i < 7; ++i) partPos[i].push_back({boss.parts1[i].posX, boss.parts1[i].posY});
      for (int i = 0; i < 4; ++i) turretAngle[i].push_back(boss.parts1[i].angle);
    }
    ASSERT_EQ(fc[1], 1);  // the stop frame counts 1
    // The log's frame n is frame counter n.
    for (size_t n = 0; n < fc.size(); ++n) ASSERT_EQ(fc[n], static_cast<int>(n));

    // The turret cycle count steps on every last beat: 1, 2, 3, 4, 0, 1.
    std::vector<int> expectedChanges;
    for (int c = 0; c < 6; ++c) expectedChanges.push_back(c * t.turretCycle + t.turretBeats[7]);
    EXPECT_EQ(cycleCountChanges, expectedChanges);

    // Turrets: a burst of three pointed bullets on calls 12, 16 and 20 of
    // the burst, the first call on the beat, 22 px ahead of the turret;
    // none in the fourth cycle; in the fifth they face 512, the top one
    // aiming 639 in the others.
    struct Shot {
      int frame, turret;
    };
    std::vector<Shot> expected;
    for (int c = 0; c < 6; ++c) {
      if (c == 3) continue;
      for (int b = 0; b < 8; ++b) {
        for (const int k : {11, 15, 19}) expected.push_back({c * t.turretCycle + t.turretBeats[b] + k, kBeatTurret[b]});
      }
    }
    std::sort(expected.begin(), expected.end(),
              [](const Shot& a, const Shot& b) { return a.frame != b.frame ? a.frame < b.frame : a.turret < b.turret; });
    const std::vector<SpawnedBullet> pointed = log.OfTypes({BulletTypePointed});
    ASSERT_EQ(pointed.size(), expected.size());
    for (size_t i = 0; i < pointed.size(); ++i) {
      const SpawnedBullet& s = pointed[i];
      const int f = expected[i].frame;
      const int turret = expected[i].turret;
      SCOPED_TRACE(testing::Message() << "frame " << f << " turret " << turret);
      EXPECT_EQ(s.frame, f);
      EXPECT_NEAR(s.speed, 4 * t.speedScale, 1e-9);
      const bool fifth = f / t.turretCycle == 4;
      if (fifth) {
        EXPECT_EQ(s.angle, 512);
      } else if (turret == 0) {
        EXPECT_EQ(s.angle, 639);
      } else {
        EXPECT_EQ(s.angle, turretAngle[turret][f]);
      }
      EXPECT_NEAR(s.x, partPos[turret][f][0] + 22 * gCosineTable[s.angle], 1e-9);
      EXPECT_NEAR(s.y, partPos[turret][f][1] + 22 * gSineTable[s.angle], 1e-9);
    }

    // Pistons: one burst shell on call 15 of each command (the new count
    // 16), 105 px left of the piston, down-left (384) from the upper one and
    // up-left (640) from the lower one, at 2.4 before scaling.
    std::vector<std::array<int, 2>> shells;
    for (int c = 0; c * t.pistonCycle < frames; ++c) {
      for (int b = 0; b < 4; ++b) {
        const int f = c * t.pistonCycle + t.pistonBeats[b] + 14;
        if (f <= frames) shells.push_back({f, kBeatPiston[b]});
      }
    }
    const std::vector<SpawnedBullet> got = log.OfTypes({Stage4BulletTypeBurstShell});
    ASSERT_EQ(got.size(), shells.size());
    for (size_t i = 0; i < got.size(); ++i) {
      const int f = shells[i][0];
      const int piston = shells[i][1];
      SCOPED_TRACE(testing::Message() << "shell at " << f);
      EXPECT_EQ(got[i].frame, f);
      EXPECT_EQ(got[i].angle, piston == 0 ? 384 : 640);
      EXPECT_NEAR(got[i].speed, 2.4 * t.speedScale, 1e-9);
      EXPECT_DOUBLE_EQ(got[i].x, partPos[kStage4MidBossPiston0 + piston][f][0] - 105);
      EXPECT_DOUBLE_EQ(got[i].y, boss.posY + (piston == 0 ? -140 : 140));
    }
    // Nothing else: no other bullet type is fired.
    EXPECT_EQ(log.spawned.size(), pointed.size() + got.size());
  }
}

}  // namespace
