// What the stage-2 boss fires, worked out by hand and pinned as numbers:
// from the end of its entry (ranks 0, the ship still at its height) the
// first fighting phase with its hops, the volleys of body, panels and arms
// and the nose gun's fans, the stop that ends it, and the ram's relaunch
// bullets thrown by the claws, on normal and hard.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "stages/stage2/boss.h"
#include "stages/stage2/stage2_types.h"
#include "tests/stages/stage2/boss_fixture.h"
#include "tests/support/bullet_spawn_log.h"

namespace stage2_boss_test {
namespace {

// The hop: the boss stands 130 (normal) or 70 (hard) frames, ScaleIntervalByRank
// 48 at rank 0, counted from 1; the first is a pause, each later one moves
// 100 px toward the ship's height (ApproachTargetY 3.2 by 0.4, braking by
// 0.2 once past the target: its vertical speed is 0 again 51 frames after
// the frame the hop was set), stands, and fires on its 4th standing frame
// (counter1 4), two frames after it stopped. A hop set past the fighting
// phase's 80th frame also fires the nose gun in that frame; one due past
// the 400th frame stops the boss instead.
struct Row {
  short difficulty;
  double speedScale;  // 16 / 19 normal, 16 / 17 hard, time rank 0
  std::vector<int> volleys;  // fighting-phase frames (counter0)
  std::vector<int> fans;
  int stop;                  // the frame the phase becomes 1
  int clawPeriod;            // ScaleIntervalByRank 8
};

const Row kTable[] = {
    // Hops set on 1 (pause), 131, 311; stop at 491.
    {DifficultyNormal, 16.0 / 19, {184, 364}, {131, 311}, 491, 21},
    // Hops set on 1 (pause), 71, 191, 311; stop at 431.
    {DifficultyHard, 16.0 / 17, {124, 244, 364}, {191, 311}, 431, 11},
};

// One shot of a volley: its source (-1 the body, else parts1 index, or 100
// + parts2 index), type, speed before scaling, muzzle along and across the
// source's angle (0 here), and direction (angle + 512: left).
struct Muzzle {
  int source;
  int type;
  double speed;
  double along, across;
  int angle;
};

const Muzzle kVolley[] = {
    {-1, BulletTypeLarge, 3.2, -98, -22, 512},
    {-1, BulletTypeLarge, 3.2, -98, 22, 512},
    {kStage2BossPanelOuterUpper, BulletTypeTwin, 2.2, -45, 0, 512},
    {kStage2BossPanelOuterLower, BulletTypeTwin, 2.2, -45, 0, 512},
    {kStage2BossPanelInnerUpper, BulletTypeTwin, 2.2, -48, 0, 512},
    {kStage2BossPanelInnerLower, BulletTypeTwin, 2.2, -48, 0, 512},
    {100 + kStage2BossArmUpper, BulletTypeTwin, 2.2, -34, 12, 512},
    {100 + kStage2BossArmUpper, BulletTypeLarge, 3.2, -88, 27, 512},
    {100 + kStage2BossArmLower, BulletTypeTwin, 2.2, -34, -12, 512},
    {100 + kStage2BossArmLower, BulletTypeLarge, 3.2, -88, -27, 512},
};

// The nose gun, facing 512, 18 px ahead.
const Muzzle kFan[] = {
    {kStage2BossNoseGun, BulletTypeSmallRound, 2.8, 18, 0, 448},
    {kStage2BossNoseGun, BulletTypeSmallRound, 2.8, 18, 0, 512},
    {kStage2BossNoseGun, BulletTypeSmallRound, 2.8, 18, 0, 576},
    {kStage2BossNoseGun, BulletTypeSmallRound, 2.4, 18, 0, 480},
    {kStage2BossNoseGun, BulletTypeSmallRound, 2.4, 18, 0, 544},
};


struct Seen {
  short phase;
  int counter0;
  double x, y, velX;
  std::array<double, 3> parts1[5];  // x, y, angle
  std::array<double, 4> parts2[10];  // x, y, angle, frame counter
};

using Stage2BossAttacks = Stage2BossFixture;

TEST_F(Stage2BossAttacks, FightingPhaseAndRamFireAsWorkedOut) {
  for (const Row& row : kTable) {
    SCOPED_TRACE(row.difficulty);
    SetUp();
    gDifficulty = row.difficulty;
    Actor& boss = FightingBoss();
    ASSERT_EQ(boss.rankAtSpawn, 0);
    ASSERT_EQ(boss.posY, gPlayerY);  // level with the ship: the first hop goes down
    BulletSpawnLog log;
    std::vector<Seen> seen(1);
    std::vector<short> phases{boss.phase};
    while (log.frame < 2000) {
      log.Still();
      ASSERT_EQ(boss.state, ActorStateActive);
      Seen s{};
      s.phase = boss.phase;
      s.counter0 = boss.counter0;
      s.x = boss.posX;
      s.y = boss.posY;
      s.velX = boss.velX;
      for (int i = 0; i < 5; ++i) s.parts1[i] = {boss.parts1[i].posX, boss.parts1[i].posY, double(boss.parts1[i].angle)};
      for (int i = 0; i < 10; ++i) {
        const ActorPart& p = boss.parts2[i];
        s.parts2[i] = {p.posX, p.posY, double(p.angle), double(p.frameCounter)};
      }
      seen.push_back(s);
      if (boss.phase != phases.back()) phases.push_back(boss.phase);
      if (boss.phase == Stage2BossFighting && phases.size() > 1) break;  // back to fight
    }
    // Fight, stop, ram, back, claws returned, fighting again. (The panels
    // shut the phase to 2 in the frame the forearms, already out, set 3.)
    ASSERT_EQ(phases, (std::vector<short>{Stage2BossFighting, Stage2BossStopping, Stage2BossRamming,
                                          Stage2BossBack, Stage2BossClawsReturned, Stage2BossFighting}));
    for (int f = 1; f < row.stop; ++f) {
      ASSERT_EQ(seen[f].phase, Stage2BossFighting) << f;
      ASSERT_EQ(seen[f].counter0, f);
    }
    EXPECT_EQ(seen[row.stop].phase, Stage2BossStopping);

    // The fighting phase: volleys and fans only, on their frames.
    std::vector<SpawnedBullet> fight, ram;
    for (const SpawnedBullet& s : log.spawned) (s.frame < row.stop ? fight : ram).push_back(s);
    // Each shot where its point is on screen (all are on-screen-only).
    struct Expected {
      int frame;
      const Muzzle* m;
      int sourceAngle;
      double x, y;
    };
    std::vector<Expected> expected;
    auto add = [&](int f, const Muzzle& m) {
      double x = seen[f].x, y = seen[f].y, a = 0;
      if (m.source >= 100) {
        x = seen[f].parts2[m.source - 100][0];
        y = seen[f].parts2[m.source - 100][1];
        a = seen[f].parts2[m.source - 100][2];
      } else if (m.source >= 0) {
        x = seen[f].parts1[m.source][0];
        y = seen[f].parts1[m.source][1];
        a = seen[f].parts1[m.source][2];
      }
      const int angle = static_cast<int>(a);
      const double sx = RotateOffsetX(x, m.along, m.across, angle), sy = RotateOffsetY(y, m.along, m.across, angle);
      if (IsSpawnPointOnScreen(sx, sy)) expected.push_back({f, &m, angle, sx, sy});
    };
    for (int f = 1; f < row.stop; ++f) {
      for (const int v : row.volleys) {
        if (v == f) {
          for (const Muzzle& m : kVolley) add(f, m);
        }
      }
      for (const int v : row.fans) {
        if (v == f) {
          for (const Muzzle& m : kFan) add(f, m);
        }
      }
    }
    ASSERT_EQ(fight.size(), expected.size());
    for (size_t i = 0; i < fight.size(); ++i) {
      const Expected& e = expected[i];
      const Muzzle& m = *e.m;
      SCOPED_TRACE(testing::Message() << "frame " << e.frame << " source " << m.source << " shot " << i);
      const SpawnedBullet& s = fight[i];
      EXPECT_EQ(s.frame, e.frame);
      EXPECT_EQ(s.type, m.type);
      EXPECT_EQ(s.angle, m.angle);
      EXPECT_NEAR(s.speed, m.speed * row.speedScale, 1e-9);
      // The body and its panels and arms face 0 in the first fight; the
      // nose gun 512.
      EXPECT_EQ(e.sourceAngle, m.source == kStage2BossNoseGun ? 512 : 0);
      EXPECT_NEAR(s.x, e.x, 1e-9);
      EXPECT_NEAR(s.y, e.y, 1e-9);
    }

    // The ram: the claw guns throw a relaunch bullet on every multiple of
    // the period of their own frame counter while the boss rams at a
    // horizontal speed of 12 or more, 37 px ahead, across the charge (the
    // upper gun at its angle + 256, the lower at - 256), at 3.2 before
    // scaling, where that point is on screen.
    size_t k = 0;
    int thrown = 0;
    for (int f = row.stop; f < static_cast<int>(seen.size()); ++f) {
      const Seen& s = seen[f];
      if (s.phase != Stage2BossRamming || std::abs(s.velX) < 12) continue;
      for (const int gun : {kStage2BossClawGunUpper, kStage2BossClawGunLower}) {
        const std::array<double, 4>& p = s.parts2[gun];
        if (static_cast<int>(p[3]) % row.clawPeriod != 0) continue;
        const int a = static_cast<int>(p[2]);
        const double x = RotateOffsetX(p[0], 37, 0, a), y = RotateOffsetY(p[1], 37, 0, a);
        if (!IsSpawnPointOnScreen(x, y)) continue;
        SCOPED_TRACE(testing::Message() << "claw " << gun << " at " << f);
        ASSERT_LT(k, ram.size());
        const SpawnedBullet& b = ram[k++];
        ++thrown;
        EXPECT_EQ(b.frame, f);
        EXPECT_EQ(b.type, Stage2BulletTypeHomingRelaunch);
        EXPECT_EQ(b.angle, (a + (gun == kStage2BossClawGunUpper ? 256 : 1024 - 256)) % 1024);
        EXPECT_NEAR(b.speed, 3.2 * row.speedScale, 1e-9);
        EXPECT_NEAR(b.x, x, 1e-9);
        EXPECT_NEAR(b.y, y, 1e-9);
      }
    }
    EXPECT_EQ(k, ram.size());
    EXPECT_GT(thrown, 2);
  }
}

}  // namespace
}  // namespace stage2_boss_test
