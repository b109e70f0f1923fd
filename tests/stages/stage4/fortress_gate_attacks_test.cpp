// What stage 4's fortress gate fires, worked out by hand and pinned as
// numbers: from its set-up with the scroll stopped (ranks 0) the two guns'
// bouncing balls over every step of their pattern and the core's first
// laser cycle with the gate's phase around it, on normal and hard. (The
// turret pairs on its walls are the turret mounts' own.)
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "stages/stage4/stage4_types.h"
#include "tests/stages/stage4/boss_fixture.h"
#include "tests/support/bullet_spawn_log.h"

namespace {

using stage4_boss_test::Stage4BossFixture;

struct Beats {
  short difficulty;
  double speedScale;  // 16 / 19 normal, 16 / 17 hard, time rank 0
  int s100, s20, s70;  // ScaleIntervalByRank: b x 120 / 44 or / 82, truncated
  int firstLaser;      // the first beat of F(480) at F(160) past frame 800
};

// F(480) = 1028 at 342 on normal (x 120 / 56), 768 at 256 on hard (/ 75):
// past 800 first at 1370 and 1024.
const Beats kTable[] = {
    {DifficultyNormal, 16.0 / 19, 272, 54, 190, 1370},
    {DifficultyHard, 16.0 / 17, 146, 29, 102, 1024},
};

// The upper and lower gun's aim by the pattern step 1 to 8 (0: silent).
constexpr int kUpperAim[9] = {0, 416, 384, 352, 0, 352, 384, 416, 0};
constexpr int kLowerAim[9] = {0, 672, 640, 608, 0, 608, 640, 672, 0};

constexpr short kUpperGun = 12;
constexpr short kLowerGun = 13;

class Stage4GateAttacks : public Stage4BossFixture {};

TEST_F(Stage4GateAttacks, GunsAndCoreFireAsWorkedOut) {
  for (const Beats& t : kTable) {
    SCOPED_TRACE(t.difficulty);
    SetUp();
    gDifficulty = t.difficulty;
    // The view's right edge at world x 4080: the gate stops the scroll on
    // its first active frame.
    SetView(3440, 0);
    gPlayerX = -10000;
    gPlayerY = -10000;
    const short slot = SpawnB(Stage4PoolBTypeFortressGate, 3100, 220);
    BulletSpawnLog log;
    std::vector<int> fc{0};
    std::vector<short> phase{0};
    std::vector<std::array<double, 3>> gun[2];
    gun[0].push_back({});
    gun[1].push_back({});
    const Actor& gate = gActorPoolB[slot];
    const int frames = t.firstLaser + 242;
    for (int f = 1; f <= frames; ++f) {
      log.Still();
      fc.push_back(gate.frameCounter);
      phase.push_back(gate.phase);
      for (int g = 0; g < 2; ++g) {
        const ActorPart& p = gate.parts2[g == 0 ? kUpperGun : kLowerGun];
        gun[g].push_back({p.posX, p.posY, static_cast<double>(p.angle)});
      }
    }
    EXPECT_EQ(gScrollSpeedTarget, 0);
    // Set up in the log's first frame at 0, the gate counts 1 from the
    // next: the frames below are its frame counter, the log's frame less 1.
    for (int f = 1; f <= frames; ++f) ASSERT_EQ(fc[f], f - 1);

    // Guns: cycle c has the pattern step c % 8 + 1; the upper gun's command
    // is set on S(20), the lower's on S(70), and the ball leaves on the
    // 16th call, 15 frames later, 22 px ahead, at 4 before scaling.
    std::vector<std::array<int, 3>> expected;  // frame, gun, angle
    for (int c = 0; c * t.s100 <= frames; ++c) {
      const int step = c % 8 + 1;
      if (step % 4 == 0) continue;
      for (int g = 0; g < 2; ++g) {
        const int f = c * t.s100 + (g == 0 ? t.s20 : t.s70) + 15;
        if (f < frames) expected.push_back({f, g, g == 0 ? kUpperAim[step] : kLowerAim[step]});
      }
    }
    const std::vector<SpawnedBullet> balls = log.OfTypes({Stage4BulletTypeBouncing});
    ASSERT_EQ(balls.size(), expected.size());
    for (size_t i = 0; i < balls.size(); ++i) {
      const int f = expected[i][0], g = expected[i][1], a = expected[i][2];
      SCOPED_TRACE(testing::Message() << "ball at " << f << " from gun " << g);
      EXPECT_EQ(balls[i].frame, f + 1);
      EXPECT_EQ(balls[i].angle, a);
      EXPECT_EQ(gun[g][f + 1][2], a);
      EXPECT_NEAR(balls[i].speed, 4 * t.speedScale, 1e-9);
      EXPECT_NEAR(balls[i].x, gun[g][f + 1][0] + 22 * gCosineTable[a], 1e-9);
      EXPECT_NEAR(balls[i].y, gun[g][f + 1][1] + 22 * gSineTable[a], 1e-9);
    }

    // The core's laser, written 200 on the beat L: it slides out 64 px by 2
    // a frame, so its 32nd call is the first warning; 60 warnings (200 to
    // 141), a charge particle on every even core frame among them; the ring
    // and first beam segment on call 92 (command 140); beam to call 231;
    // rest from call 232. All bound 64 px ahead of the core.
    const int L = t.firstLaser;
    struct Stream {
      int type, first, last, count;
    };
    const Stream streams[] = {
        {Stage4BulletTypeLaserWarning, L + 31, L + 90, 60},
        {Stage4BulletTypeLaserMuzzleRing, L + 91, L + 91, 1},
        {Stage4BulletTypeLaserBeam, L + 91, L + 230, 140},
    };
    for (const Stream& s : streams) {
      SCOPED_TRACE(s.type);
      const std::vector<SpawnedBullet> got = log.OfTypes({s.type});
      ASSERT_EQ(static_cast<int>(got.size()), s.count);
      EXPECT_EQ(got.front().frame - 1, s.first);
      EXPECT_EQ(got.back().frame - 1, s.last);
      for (const SpawnedBullet& b : got) {
        EXPECT_EQ(b.ownerPart, 0);
        EXPECT_EQ(b.muzzleAlong, 64);
        EXPECT_EQ(b.muzzleAcross, 0);
      }
    }
    const std::vector<SpawnedBullet> charges = log.OfTypes({Stage4BulletTypeLaserCharge});
    EXPECT_EQ(charges.size(), 30u);
    // The gate's phase is 1 from the write to the core's rest.
    for (int f = 1; f <= frames; ++f) {
      EXPECT_EQ(phase[f], fc[f] >= L && fc[f] < L + 231 ? 1 : 0) << fc[f];
    }
  }
}

}  // namespace
