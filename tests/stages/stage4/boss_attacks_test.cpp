// What stage 4's boss fires, worked out by hand and pinned as numbers:
// from its arrival (ranks 0, the ship still, the core shut) through a
// folded and an unfolded hover phase into the next folded one, on normal
// and hard: the pointed pairs, the cannons' twin pairs, the laser arms'
// bursts, the pods' missiles and the lasers of arms and cannons, each on
// its beat and only while the pods (and the firing part) are idle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "engine/missiles.h"
#include "stages/stage4/boss.h"
#include "stages/stage4/stage4_types.h"
#include "tests/stages/stage4/boss_fixture.h"
#include "tests/support/bullet_spawn_log.h"

namespace {

using stage4_boss_test::Stage4BossFixture;

// Beats at rank 0: S(b) = b x 120 / 44 on normal, / 82 on hard; F(b), the
// flat scaler, b x 120 / 56 on normal, / 75 on hard; all truncated.
struct Beats {
  short difficulty;
  double speedScale;  // 16 / 19 normal, 16 / 17 hard
  int s60, s20, s40, s30;
  int s70, s10;
  int s280, s260;
  int f320, f80, f240;
  int s16, s2;
};

const Beats kTable[] = {
    {DifficultyNormal, 16.0 / 19, 163, 54, 109, 81, 190, 27, 763, 709, 685, 171, 514, 43, 5},
    // S(2) on hard: 240 / 82 = 2, raised to the least interval, 3.
    {DifficultyHard, 16.0 / 17, 87, 29, 58, 43, 102, 14, 409, 380, 512, 128, 384, 23, 3},
};

struct Seen {
  int fc;
  short phase;
  int counter0, counter1;
  int podCommand, armCommand, cannonCommand;  // pod 10, laser arm 8, cannon 12
  double x, y;
  double partX[14], partY[14];
  int partAngle[14];
  int partFc[14];
};

// A spawn as the test compares it: frame, type, angle, speed and point,
// rounded off far below a pixel.
using Shot = std::tuple<int, int, int, long long, long long, long long>;

Shot MakeShot(int frame, int type, int angle, double speed, double x, double y) {
  return {frame, type, angle, std::llround(speed * 1e6), std::llround(x * 1e6), std::llround(y * 1e6)};
}

class Stage4BossAttacks : public Stage4BossFixture {};

TEST_F(Stage4BossAttacks, HoverPhasesFireAsWorkedOut) {
  for (const Beats& t : kTable) {
    SCOPED_TRACE(t.difficulty);
    SetUp();
    gDifficulty = t.difficulty;
    gPlayerX = ScreenToWorldX(200);
    gPlayerY = ScreenToWorldY(160);
    BulletSpawnLog log;
    const short slot = SpawnA(Stage4PoolATypeBoss, 640, 180);
    log.Still();
    Actor& boss = gActorPoolA[slot];
    ASSERT_EQ(boss.rankAtSpawn, 0);
    std::vector<Seen> seen;
    std::vector<short> phases;
    auto record = [&] {
      Seen s{};
      s.fc = boss.frameCounter;
      s.phase = boss.phase;
      s.counter0 = boss.counter0;
      s.counter1 = boss.counter1;
      s.podCommand = boss.parts2[kStage4BossPod0].command;
      s.armCommand = boss.parts2[kStage4BossLaserArm0].command;
      s.cannonCommand = boss.parts2[kStage4BossCannon0].command;
      s.x = boss.posX;
      s.y = boss.posY;
      for (int i = 0; i < 14; ++i) {
        s.partX[i] = boss.parts2[i].posX;
        s.partY[i] = boss.parts2[i].posY;
        s.partAngle[i] = boss.parts2[i].angle;
        s.partFc[i] = boss.parts2[i].frameCounter;
      }
      seen.push_back(s);
      if (phases.empty() || phases.back() != boss.phase) phases.push_back(boss.phase);
    };
    record();  // the log's frame 1: the set-up
    // One whole cycle: entry, folded, unfolding, unfolded, folding, the next
    // folded phase to its end.
    while (log.frame < 4000 && phases.size() < 9) {
      log.Still();
      ASSERT_EQ(boss.state, ActorStateActive);
      record();
    }
    ASSERT_EQ(phases, (std::vector<short>{Stage4BossEntering, Stage4BossFolded, Stage4BossExtending,
                                          Stage4BossUnfolding, Stage4BossUnfolded, Stage4BossRetracting,
                                          Stage4BossFolding, Stage4BossFolded, Stage4BossExtending}));
    // seen[i] is the state after the log's frame i + 1.
    auto at = [&](int frame) -> const Seen& { return seen[frame - 1]; };
    const int last = log.frame;

    // Every shot is on-screen-only.
    std::vector<Shot> expected;
    auto shoot = [&](int f, int type, int angle, double speed, double x, double y) {
      if (IsSpawnPointOnScreen(x, y)) expected.push_back(MakeShot(f, type, angle, speed, x, y));
    };
    std::vector<Shot> rings;
    std::vector<Shot> missiles;
    const double k = t.speedScale;
    auto twinPair = [&](int f, int cannon) {
      const Seen& s = at(f);
      const double side = cannon == kStage4BossCannon0 ? 1 : -1;
      const double cx = s.partX[cannon], cy = s.partY[cannon];
      shoot(f, BulletTypeTwin, 512, 4 * k, RotateOffsetX(cx, 102, -8 * side, 512),
            RotateOffsetY(cy, 102, -8 * side, 512));
      shoot(f, BulletTypeTwin, 512, 5.6 * k, RotateOffsetX(cx, 116, 31 * side, 512),
            RotateOffsetY(cy, 116, 31 * side, 512));
    };
    auto armShot = [&](int f, int arm) {
      const Seen& s = at(f);
      const double side = arm == kStage4BossLaserArm0 ? 1 : -1;
      const int a = s.partAngle[arm];
      shoot(f, BulletTypeTwin, a, 4 * k, RotateOffsetX(s.partX[arm], 58, -2 * side, a),
            RotateOffsetY(s.partY[arm], 58, -2 * side, a));
    };
    for (int f = 2; f <= last; ++f) {
      const Seen& before = at(f - 1);
      const Seen& now = at(f);
      const bool folded = before.phase == Stage4BossFolded;
      const bool unfolded = before.phase == Stage4BossUnfolded;
      if (!folded && !unfolded) continue;
      // Past 400 frames of the phase, tested between hops (counter1 0), it
      // stands and does not attack.
      if (now.counter0 < 1 || (now.counter0 > 400 && before.counter1 == 0)) continue;
      const bool podsIdle = before.podCommand == 0;
      const int fc = now.fc;
      if (!podsIdle && folded) continue;
      // Pointed pairs at angle 512, 3.2 before scaling.
      if (fc % t.s60 == t.s20) {
        shoot(f, BulletTypePointed, 512, 3.2 * k, now.x - 88, now.y - 3);
        shoot(f, BulletTypePointed, 512, 3.2 * k, now.x - 88, now.y + 3);
      }
      if (fc % t.s60 == t.s40) {
        shoot(f, BulletTypePointed, 512, 3.2 * k, now.x - 80, now.y - 28);
        shoot(f, BulletTypePointed, 512, 3.2 * k, now.x - 80, now.y + 28);
      }
      if (!podsIdle) continue;
      const bool cannonIdle = before.cannonCommand == 0;
      const bool armIdle = before.armCommand == 0;
      if (fc % t.s60 == t.s30) {
        if (folded && armIdle) {
          // One shot from each laser arm, the burst cut short outside phase 3.
          armShot(f, kStage4BossLaserArm0);
          armShot(f, kStage4BossLaserArm1);
        }
        if (cannonIdle) {
          twinPair(f, kStage4BossCannon0);
          twinPair(f, kStage4BossCannon1);
        }
      }
      if (unfolded && fc % t.s70 == t.s10 && armIdle) {
        // Three shots S(10) apart while the boss stays unfolded.
        for (int shot = 0; shot < 3; ++shot) {
          const int g = f + shot * t.s10;
          if (g > last) break;
          armShot(g, kStage4BossLaserArm0);
          armShot(g, kStage4BossLaserArm1);
          if (at(g).phase != Stage4BossUnfolded) break;
        }
      }
      // Lasers: the ring 50 calls after the write, at each emitter's muzzle.
      if (fc % t.f320 == t.f80 && f + 50 <= last) {
        for (const int arm : {kStage4BossLaserArm0, kStage4BossLaserArm1}) {
          rings.push_back(MakeShot(f + 50, BulletTypeLaserMuzzleRing, arm, 80, 0, arm == kStage4BossLaserArm0 ? 13 : -13));
        }
      }
      if (fc % t.f320 == t.f240 && f + 50 <= last) {
        for (const int cannon : {kStage4BossCannon0, kStage4BossCannon1}) {
          rings.push_back(
              MakeShot(f + 50, BulletTypeLaserMuzzleRing, cannon, 155, 0, cannon == kStage4BossCannon0 ? 16 : -16));
        }
      }
      // Pods: 90 calls of launching; turned out to 256 / 768 from the 32nd
      // call (8 a call), a target missile on every pod frame % S(16) == S(2),
      // 24 px left of the pod, upward from the upper pod, downward from the lower.
      if (folded && fc % t.s280 == t.s260) {
        for (int call = 32; call <= 90 && f + call - 1 <= last; ++call) {
          const int g = f + call - 1;
          for (const int pod : {kStage4BossPod0, kStage4BossPod1}) {
            if (at(g).partFc[pod] % t.s16 != t.s2) continue;
            missiles.push_back(MakeShot(g, PoolCTypeTargetMissile, pod == kStage4BossPod0 ? 768 : 256, 0,
                                        at(g).partX[pod] - 24, at(g).partY[pod]));
          }
        }
      }
    }
    std::vector<Shot> got;
    for (const SpawnedBullet& s : log.OfTypes({BulletTypePointed, BulletTypeTwin})) {
      got.push_back(MakeShot(s.frame, s.type, s.angle, s.speed, s.x, s.y));
    }
    std::vector<Shot> gotRings;
    for (const SpawnedBullet& s : log.OfTypes({BulletTypeLaserMuzzleRing})) {
      gotRings.push_back(MakeShot(s.frame, s.type, s.ownerPart, s.muzzleAlong, 0, s.muzzleAcross));
    }
    std::vector<Shot> gotMissiles;
    for (const SpawnedBullet& s : log.missiles) {
      gotMissiles.push_back(MakeShot(s.frame, s.type, s.angle, 0, s.x, s.y));
    }
    for (std::vector<Shot>* v : {&expected, &rings, &missiles, &got, &gotRings, &gotMissiles}) {
      std::sort(v->begin(), v->end());
    }
    EXPECT_EQ(got, expected);
    EXPECT_EQ(gotRings, rings);
    EXPECT_EQ(gotMissiles, missiles);
    // Every kind came at least once in the cycle.
    int pointed = 0, twins = 0;
    for (const Shot& s : expected) (std::get<1>(s) == BulletTypePointed ? pointed : twins) += 1;
    EXPECT_GT(pointed, 0);
    EXPECT_GT(twins, 0);
    EXPECT_FALSE(rings.empty());
    EXPECT_FALSE(missiles.empty());
    // Nothing else but the lasers' own streams and the orbs the missiles
    // burst into.
    for (const SpawnedBullet& s : log.spawned) {
      EXPECT_TRUE(s.type == BulletTypePointed || s.type == BulletTypeTwin || s.type == BulletTypeLaserWarning ||
                  s.type == Stage4BulletTypeGrowingOrb ||
                  s.type == BulletTypeLaserCharge || s.type == BulletTypeLaserBeam ||
                  s.type == BulletTypeLaserMuzzleRing)
          << s.type;
    }
  }
}

}  // namespace
