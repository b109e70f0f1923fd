// What the stage-3 boss fires, worked out by hand and pinned as numbers:
// from its arrival (ranks 0, the ship still) through a loop, an attack and
// the next loop, on normal and hard: the body's twin fan (core 0 facing
// left) or homing pair (core 1 facing left), the pincer guns, the orbiting
// pods' charge and flame orb, and the phase changes around the attack.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/collisions.h"
#include "stages/stage3/boss.h"
#include "stages/stage3/stage3_types.h"
#include "tests/stages/stage3/boss_fixture.h"
#include "tests/support/bullet_spawn_log.h"

namespace stage3_boss_test {
namespace {

struct Muzzle {
  double dx, dy;  // from the body's centre, fixed on the screen
  int angle;
};

// Intervals at rank 0: ScaleIntervalByRank b x 120 / 44 (normal), / 82
// (hard); ScaleIntervalByHalfRank the same at rank 0.
struct Row {
  short difficulty;
  bool core1Faces;      // core 0 shot down before the attack: body angle 512
  double speedScale;    // 16 / 19 normal, 16 / 17 hard, time rank 0
  int bodyPeriod, bodyBeat;  // twin fan (32, 4) or homing pair (80, 4)
  int bodyType;
  double bodySpeed;     // before scaling
  std::vector<Muzzle> body;
  int pincerPeriod;     // half-rank 8
  int podInterval;      // half-rank 22 (normal) or 40 (hard)
  int pods;
};

const Row kTable[] = {
    {DifficultyNormal, false, 16.0 / 19, 87, 10, BulletTypeTwin, 5.2,
     {{-58, -51, 576}, {-75, -34, 512}, {-75, 34, 512}, {-58, 51, 448}}, 21, 60, 6},
    {DifficultyHard, false, 16.0 / 17, 46, 5, BulletTypeTwin, 5.2,
     {{-58, -51, 576}, {-75, -34, 512}, {-75, 34, 512}, {-58, 51, 448}}, 11, 58, 8},
    {DifficultyNormal, true, 16.0 / 19, 218, 10, BulletTypeHoming, 3.2, {{-71, -48, 576}, {-71, 48, 448}}, 21, 60, 6},
    {DifficultyHard, true, 16.0 / 17, 117, 5, BulletTypeHoming, 3.2, {{-71, -48, 576}, {-71, 48, 448}}, 11, 58, 8},
};


// One frame's record, taken after the frame.
struct Seen {
  int fc;
  short phase;
  double x, y;
  bool leftOf340;
  std::array<double, 2> gun[2];
  int gunAngle[2];
  std::array<double, 2> pod[8];
  int podAngle[8];
  double podRadius[8];
};

using Stage3BossAttacks = BossFixture;

TEST_F(Stage3BossAttacks, LoopAttackAndLoopFireAsWorkedOut) {
  for (const Row& row : kTable) {
    SCOPED_TRACE(testing::Message() << "difficulty " << row.difficulty << " core 1 faces " << row.core1Faces);
    SetUp();
    gDifficulty = row.difficulty;
    gPlayerX = ScreenToWorldX(150);
    gPlayerY = ScreenToWorldY(200);
    BulletSpawnLog log;
    Actor& boss = SpawnBoss();
    boss.rankAtSpawn = 0;
    ASSERT_EQ(boss.partCount1, row.pods);
    std::vector<Seen> seen(1);
    std::vector<short> phases;
    int attackFrames = 0;
    bool coreShot = false;
    while (log.frame < 3000) {
      if (row.core1Faces && !coreShot && boss.phase == Stage3BossLooping) {
        ASSERT_GT(DamagePart(boss.parts2, kStage3BossCore0, boss.parts2[kStage3BossCore0].hitPoints + 1), 0);
        coreShot = true;
      }
      log.Still();
      ASSERT_EQ(boss.state, ActorStateActive);
      Seen s{};
      s.fc = boss.frameCounter;
      s.phase = boss.phase;
      s.x = boss.posX;
      s.y = boss.posY;
      s.leftOf340 = boss.posX < ScreenToWorldX(340);
      for (int g = 0; g < 2; ++g) {
        const ActorPart& gun = boss.parts2[g == 0 ? 40 : 43];
        s.gun[g] = {gun.posX, gun.posY};
        s.gunAngle[g] = gun.angle;
      }
      for (int p = 0; p < row.pods; ++p) {
        s.pod[p] = {boss.parts1[p].posX, boss.parts1[p].posY};
        s.podAngle[p] = boss.parts1[p].angle;
        s.podRadius[p] = boss.parts1[p].aux1;
      }
      seen.push_back(s);
      if (phases.empty() || phases.back() != boss.phase) phases.push_back(boss.phase);
      if (boss.phase == Stage3BossAttacking) ++attackFrames;
      // Through one attack into the next loop, and 200 frames of it.
      if (phases.size() >= 8 && log.frame > 0) {
        int loopFrames = 0;
        for (size_t i = seen.size() - 1; i > 0 && seen[i].phase == Stage3BossLooping; --i) ++loopFrames;
        if (loopFrames >= 200) break;
      }
    }
    // Entry, loop, closing, extending, attack, retracting, to the loop height, loop.
    ASSERT_EQ(phases, (std::vector<short>{Stage3BossEntering, Stage3BossLooping, Stage3BossClosing,
                                          Stage3BossExtending, Stage3BossAttacking, Stage3BossRetracting,
                                          Stage3BossMovingToLoop, Stage3BossLooping}));
    // The attack: the frame a chain tip starts it, then 620 frames in phase
    // 3; the boss's 621st step ends it and still fires.
    EXPECT_EQ(attackFrames, 621);
    int attackEnd = 0;
    for (size_t f = 1; f < seen.size(); ++f) {
      if (seen[f].phase == Stage3BossRetracting && seen[f - 1].phase == Stage3BossAttacking) attackEnd = f;
    }
    ASSERT_GT(attackEnd, 620);
    const int attackStart = attackEnd - 620;

    // The body: on its beat, the whole volley, from the fixed points.
    const std::vector<SpawnedBullet> body = log.OfTypes({row.bodyType});
    size_t k = 0;
    int volleys = 0;
    for (int f = attackStart; f <= attackEnd; ++f) {
      if (seen[f].fc % row.bodyPeriod != row.bodyBeat) continue;
      ++volleys;
      for (const Muzzle& m : row.body) {
        SCOPED_TRACE(testing::Message() << "body volley at " << f);
        ASSERT_LT(k, body.size());
        const SpawnedBullet& s = body[k++];
        EXPECT_EQ(s.frame, f);
        EXPECT_EQ(s.angle, m.angle);
        EXPECT_NEAR(s.speed, row.bodySpeed * row.speedScale, 1e-9);
        EXPECT_DOUBLE_EQ(s.x, seen[f].x + m.dx);
        EXPECT_DOUBLE_EQ(s.y, seen[f].y + m.dy);
      }
    }
    EXPECT_EQ(k, body.size());
    EXPECT_GE(volleys, 620 / row.bodyPeriod);
    // Nothing of the other kind.
    EXPECT_TRUE(log.OfTypes({row.bodyType == BulletTypeTwin ? BulletTypeHoming : BulletTypeTwin}).empty());

    // The pincer guns: both on every multiple of the half-rank 8 of the
    // body's frame counter in the attack, 38 ahead, at 4 before scaling.
    const std::vector<SpawnedBullet> sparks = log.OfTypes({Stage3BulletTypeSpark});
    k = 0;
    int shots = 0;
    for (int f = attackStart; f <= attackEnd; ++f) {
      if (seen[f].fc % row.pincerPeriod != 0) continue;
      for (int g = 0; g < 2; ++g) {
        const int a = seen[f].gunAngle[g];
        const double x = seen[f].gun[g][0] + 38 * gCosineTable[a];
        const double y = seen[f].gun[g][1] + 38 * gSineTable[a];
        if (!IsSpawnPointOnScreen(x, y)) continue;  // on screen only
        SCOPED_TRACE(testing::Message() << "pincer " << g << " at " << f);
        ASSERT_LT(k, sparks.size());
        const SpawnedBullet& s = sparks[k++];
        ++shots;
        EXPECT_EQ(s.frame, f);
        EXPECT_EQ(s.angle, a);
        EXPECT_NEAR(s.speed, 4 * row.speedScale, 1e-9);
        EXPECT_DOUBLE_EQ(s.x, x);
        EXPECT_DOUBLE_EQ(s.y, y);
      }
    }
    EXPECT_EQ(k, sparks.size());
    EXPECT_GT(shots, 620 / row.pincerPeriod);

    // The pods: out at radius 140 in the loop, left of screen x 340, the
    // even ones on frame counter % e == 0, the odd ones on e / 2: a charge
    // glow bound 30 ahead on that frame, the flame orb at 3.5 (unscaled)
    // 30 ahead when the fire count reaches e / 2, e / 2 - 2 frames later.
    // Charges late enough for their orb to fall past the log are left out.
    const int e = row.podInterval;
    const int lastCharge = static_cast<int>(seen.size()) - 1 - (e / 2 - 2);
    std::vector<SpawnedBullet> glows;
    for (const SpawnedBullet& s : log.OfTypes({BulletTypePartFollower})) {
      if (s.frame <= lastCharge) glows.push_back(s);
    }
    const std::vector<SpawnedBullet> orbs = log.OfTypes({Stage3BulletTypeFlameOrb});
    size_t g = 0, o = 0;
    int charges = 0;
    std::vector<int> countOf(8, 0);
    for (int f = 1; f < static_cast<int>(seen.size()); ++f) {
      for (int p = 0; p < row.pods; ++p) {
        const bool beat = seen[f].fc % e == (p % 2 == 0 ? 0 : e / 2);
        if (!(beat && seen[f].phase == Stage3BossLooping && seen[f].leftOf340 && seen[f].podRadius[p] == 140)) {
          continue;
        }
        if (f > lastCharge) continue;
        SCOPED_TRACE(testing::Message() << "pod " << p << " at " << f);
        ++charges;
        ++countOf[p];
        ASSERT_LT(g, glows.size());
        EXPECT_EQ(glows[g].frame, f);
        EXPECT_EQ(glows[g].ownerPart, p);
        EXPECT_EQ(glows[g].muzzleAlong, 30);
        EXPECT_EQ(glows[g].muzzleAcross, 0);
        ++g;
        const int of = f + e / 2 - 2;
        const int a = seen[of].podAngle[p];
        if (!IsSpawnPointOnScreen(seen[of].pod[p][0] + 30 * gCosineTable[a], seen[of].pod[p][1] + 30 * gSineTable[a])) {
          continue;  // on screen only
        }
        // Orbs of several pods can share a frame: find this pod's.
        bool found = false;
        for (const SpawnedBullet& s : orbs) {
          if (s.frame != of) continue;
          if (s.x != seen[of].pod[p][0] + 30 * gCosineTable[a] || s.y != seen[of].pod[p][1] + 30 * gSineTable[a]) {
            continue;
          }
          found = true;
          EXPECT_EQ(s.angle, a);
          EXPECT_DOUBLE_EQ(s.speed, 3.5);
        }
        EXPECT_TRUE(found);
        ++o;
      }
    }
    EXPECT_GT(charges, 0);
    for (int p = 0; p < row.pods; ++p) EXPECT_GT(countOf[p], 0) << p;
    EXPECT_EQ(g, glows.size());
    EXPECT_EQ(o, orbs.size());
    // Nothing else.
    EXPECT_EQ(log.spawned.size(),
              body.size() + sparks.size() + log.OfTypes({BulletTypePartFollower}).size() + orbs.size());
  }
}

}  // namespace
}  // namespace stage3_boss_test
