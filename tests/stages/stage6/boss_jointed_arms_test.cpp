// The stage-6 boss's jointed arms on hard: folded and hidden until the
// body lets them go, unfolding, the joints swinging and waiting at their
// limits, the tips' double shots speeding up, and the crumble from tip to
// base at the body's death with one draw per link and frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/rank_score.h"
#include "stages/stage6/stage6_types.h"
#include "tests/stages/stage6/boss_arms_fixture.h"

namespace stage6_arms_test {
namespace {

class Stage6JointedArms : public BossArmsTest {
 protected:
  void SetUp() override {
    BossArmsTest::SetUp();
    gDifficulty = DifficultyHard;
  }

  static ActorPart& Link(Actor& boss, int arm, int k) {
    return boss.parts1[kStage6BossFirstArmLink + arm * kStage6BossLinksPerArm + k];
  }

  // What the body writes once both crusher arms are gone.
  static void Unfold(Actor& boss) {
    for (short i = kStage6BossFirstArmLink; i <= kStage6BossLastArmLink; ++i) {
      if (boss.parts1[i].command == kStage6ArmLinkFolded) boss.parts1[i].command = kStage6BossGo;
    }
  }

  static Actor& SpawnUnfolded() {
    Actor& boss = SpawnBoss(true);
    for (int f = 0; f < 42; ++f) {
      Unfold(boss);
      Frame();
    }
    return boss;
  }

  struct Limits {
    int upper, lower;
  };
  static Limits LimitsOf(int arm, int k) {
    return arm < 2 ? Limits{512 + 64 * k, 512 - 40 * k} : Limits{512 + 40 * k, 512 - 64 * k};
  }
};

// Folded, every link is hidden, harmless and on the base link's spot, its
// joint at 512; let go, the base links slide from 18 to -9 (27 frames) and
// the others from 0 to 42 (42 frames), shown (the tips with frame 1) and
// harmful from the first frame.
TEST_F(Stage6JointedArms, FoldedUntilLetGoThenUnfold) {
  Actor& boss = SpawnBoss(true);
  Frames(30);
  EXPECT_EQ(gStageWorkA[kStage6WorkArmFireBase], 36);
  for (int arm = 0; arm < 4; ++arm) {
    const ActorPart& base = Link(boss, arm, 0);
    EXPECT_EQ(base.offsetAlong, 18);
    EXPECT_EQ(base.angle, kAngleLeft);
    for (int k = 0; k < kStage6BossLinksPerArm; ++k) {
      SCOPED_TRACE(testing::Message() << arm << " " << k);
      const ActorPart& p = Link(boss, arm, k);
      EXPECT_EQ(p.state, ActorStateActive);
      EXPECT_EQ(p.frame, -1);
      EXPECT_EQ(p.hitKind, HitKindNone);
      EXPECT_EQ(p.hitPoints, -1);
      EXPECT_EQ(p.command, kStage6ArmLinkFolded);
      EXPECT_DOUBLE_EQ(p.posX, base.posX);
      EXPECT_DOUBLE_EQ(p.posY, base.posY);
      if (k > 0) {
        EXPECT_EQ(p.counter0, 512);
        EXPECT_EQ(p.offsetAlong, 0);
      }
    }
  }
  EXPECT_EQ(CountBullets(Stage6BulletTypeDoubleShot), 0);
  for (int f = 1; f <= 42; ++f) {
    Unfold(boss);
    Frame();
    for (int arm = 0; arm < 4; ++arm) {
      for (int k = 0; k < kStage6BossLinksPerArm; ++k) {
        SCOPED_TRACE(testing::Message() << f << ": " << arm << " " << k);
        const ActorPart& p = Link(boss, arm, k);
        const int frames = k == 0 ? 27 : 42;
        EXPECT_EQ(p.offsetAlong, k == 0 ? std::max(-9, 18 - f) : f);
        EXPECT_EQ(p.command, f < frames ? 1 : 2);
        EXPECT_EQ(p.frame, k == kStage6BossLinksPerArm - 1 ? 1 : 0);
        EXPECT_EQ(p.hitKind, HitKindShootableHarmful);
      }
      EXPECT_EQ(Link(boss, arm, 0).angle, kAngleLeft);
    }
  }
}

// Each joint swings between its limits: its turn step flips on the first
// frame it is at or past one, the rate following by 1 a frame; a joint at
// a limit waits there (rate 0) until the next joint has passed it. The
// tips fire double shots from 52 px out along their aim, at the scaled
// fire-interval base, which link 2 lowers every 90 of its frames from 36
// to 14 and no further.
TEST_F(Stage6JointedArms, JointsSwingAndTipsFireFaster) {
  Actor& boss = SpawnUnfolded();
  std::vector<int> baseSteps;
  std::vector<int> tipShots(4, 0);
  std::vector<bool> reachedUpper(24, false), reachedLower(24, false);
  for (int f = 0; f < 2400; ++f) {
    std::vector<short> rates, nextJoints;
    for (int i = 1; i <= 24; ++i) {
      rates.push_back(boss.parts1[i].baseAngle);
      nextJoints.push_back(i % 6 == 0 ? 0 : boss.parts1[i + 1].counter0);
    }
    const int fireBase = gStageWorkA[kStage6WorkArmFireBase];
    Frame();
    // Link 2 moves the base before any tip fires.
    const int tipBase = gStageWorkA[kStage6WorkArmFireBase];
    for (int arm = 0; arm < 4; ++arm) {
      for (int k = 1; k < kStage6BossLinksPerArm; ++k) {
        SCOPED_TRACE(testing::Message() << f << ": " << arm << " " << k);
        const ActorPart& p = Link(boss, arm, k);
        const int i = arm * 6 + k;  // index - 1
        const Limits limits = LimitsOf(arm, k);
        const int joint = p.counter0;
        if (joint >= limits.upper) {
          EXPECT_EQ(p.counter1, -k);
          reachedUpper[i] = true;
        } else if (joint <= limits.lower) {
          EXPECT_EQ(p.counter1, k);
          reachedLower[i] = true;
        }
        const bool holds = k < 5 && ((joint >= limits.upper && nextJoints[i] < limits.upper) ||
                                     (joint <= limits.lower && nextJoints[i] > limits.lower));
        const int target = holds ? 0 : p.counter1;
        EXPECT_EQ(p.baseAngle, rates[i] + (target > rates[i]) - (target < rates[i]));
        if (k <= 2) {
          EXPECT_EQ(p.angle, joint);
        }
      }
    }
    if (gStageWorkA[kStage6WorkArmFireBase] != fireBase) {
      EXPECT_EQ(gStageWorkA[kStage6WorkArmFireBase], fireBase - 1);
      EXPECT_EQ(Link(boss, 0, 1).frameCounter % 90, 0);
      baseSteps.push_back(fireBase);
    }
    for (const EnemyBullet& b : gEnemyBullets) {
      if (!IsNewBullet(b) || b.type != Stage6BulletTypeDoubleShot) continue;
      int shooter = -1;
      for (int arm = 0; arm < 4; ++arm) {
        const ActorPart& tip = Link(boss, arm, 5);
        if (std::abs(b.flashX - RotateOffsetX(tip.posX, 52, 0, b.angle)) < 1e-9 &&
            std::abs(b.flashY - RotateOffsetY(tip.posY, 52, 0, b.angle)) < 1e-9) {
          shooter = arm;
          // The third-rank interval on hard at rank 0: base x 120 / 82.
          EXPECT_EQ(tip.frameCounter % (tipBase * 120 / 82), 0);
        }
      }
      ASSERT_GE(shooter, 0);
      ++tipShots[shooter];
      EXPECT_NEAR(b.speed, 4.4 * 16 / 17, 1e-12);  // hard, rank 0
    }
  }
  std::vector<int> expectedSteps;
  for (int v = 36; v > 14; --v) expectedSteps.push_back(v);
  EXPECT_EQ(baseSteps, expectedSteps);
  EXPECT_EQ(gStageWorkA[kStage6WorkArmFireBase], 14);
  for (int arm = 0; arm < 4; ++arm) EXPECT_GT(tipShots[arm], 0) << arm;
  for (int i = 0; i < 24; ++i) {
    if (i % 6 == 0) continue;
    EXPECT_TRUE(reachedUpper[i] && reachedLower[i]) << i;
  }
}

// The tips' double shots frame by frame from the body's let-go (frame 1 is
// the first after it), on hard and insane at rank 0, every link's count
// set to 0 with the let-go and the fire base at 36. Worked out by hand:
// the base links are out on frame 27, the others on 42, and only then do
// tips fire; a tip fires on counts divisible by the third-rank interval of
// the base, base x 120 / 82 (hard) or / 132 (insane): 36 -> 52 / 32, 35 ->
// 51 / 31, 34 -> 49 / 30, 33 -> 48 / 30, 32 -> 46 / 29; link 2 lowers the
// base on its counts 90, 180, 270, 360 before any tip looks. Each shot
// leaves 52 px along the tip's aim of the frame before at 4.4 scaled (x
// 16/17 hard, 1 insane), unless that point is off the screen.
TEST_F(Stage6JointedArms, TipShotsFrameByFrame) {
  struct Case {
    short difficulty;
    double speed;
    std::vector<int> beats;
  };
  const Case cases[] = {
      {DifficultyHard, 4.4 * 16 / 17, {52, 102, 153, 196, 245, 288, 336, 368}},
      {DifficultyInsane, 4.4, {64, 93, 124, 155, 180, 210, 240, 270, 300, 330, 377}},
  };
  const double kTurn = 2 * 3.14159265358979323846 / 1024;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty);
    SetUp();
    gDifficulty = c.difficulty;
    gPlayerX = ScreenToWorldX(100);
    gPlayerY = ScreenToWorldY(200);
    Actor& boss = SpawnBoss(true);
    for (EnemyBullet& b : gEnemyBullets) b.state = 0;
    for (short i = kStage6BossFirstArmLink; i <= kStage6BossLastArmLink; ++i) boss.parts1[i].frameCounter = 0;
    Unfold(boss);
    gStageWorkA[kStage6WorkArmFireBase] = 36;
    int basesOut = -1, chainOut = -1;
    std::vector<int> fired[4];
    int onScreenBeats = 0;
    for (int f = 1; f <= 400; ++f) {
      short aims[4];
      for (int arm = 0; arm < 4; ++arm) aims[arm] = Link(boss, arm, 5).angle;
      gScrollStepX = gScrollStepY = 0;
      UpdateActors();
      if (basesOut < 0 && Link(boss, 0, 0).command == 2) basesOut = f;
      if (chainOut < 0 && Link(boss, 0, 1).command == 2) chainOut = f;
      int shots[4] = {0, 0, 0, 0};
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state != 1) continue;
        ASSERT_EQ(b.type, Stage6BulletTypeDoubleShot);
        int from = -1;
        for (int arm = 0; arm < 4; ++arm) {
          const ActorPart& tip = Link(boss, arm, 5);
          if (std::abs(b.posX - tip.posX - 52 * std::cos(aims[arm] * kTurn)) < 1e-6 &&
              std::abs(b.posY - tip.posY - 52 * std::sin(aims[arm] * kTurn)) < 1e-6) {
            from = arm;
          }
        }
        ASSERT_GE(from, 0) << "frame " << f;
        EXPECT_EQ(b.angle, aims[from]);
        EXPECT_NEAR(b.speed, c.speed, 1e-12);
        ++shots[from];
        fired[from].push_back(f);
      }
      const bool beat = std::find(c.beats.begin(), c.beats.end(), f) != c.beats.end();
      for (int arm = 0; arm < 4; ++arm) {
        const ActorPart& tip = Link(boss, arm, 5);
        const double x = WorldToScreenX(tip.posX + 52 * std::cos(aims[arm] * kTurn));
        const double y = WorldToScreenY(tip.posY + 52 * std::sin(aims[arm] * kTurn));
        const bool inside = x > 0 && x < 640 && y > 0 && y < 400;
        if (!beat) {
          EXPECT_EQ(shots[arm], 0) << "frame " << f << " arm " << arm;
        } else if (inside) {
          EXPECT_EQ(shots[arm], 1) << "frame " << f << " arm " << arm;
          ++onScreenBeats;
        }
      }
      UpdateEnemyBullets();
      UpdateEffects();
      ++gStageFrame;
    }
    EXPECT_EQ(basesOut, 27);
    EXPECT_EQ(chainOut, 42);
    EXPECT_EQ(gStageWorkA[kStage6WorkArmFireBase], 32);
    EXPECT_GT(onScreenBeats, static_cast<int>(c.beats.size()));
  }
}

// The tip aims at the player within the quarter turn behind its joint
// (arms 0 and 1) or ahead of it (arms 2 and 3), turning by 8 a frame.
TEST_F(Stage6JointedArms, TipsAimWithinAQuarterTurnOfTheirJoint) {
  Actor& boss = SpawnUnfolded();
  for (int f = 0; f < 300; ++f) {
    std::vector<short> before;
    for (int arm = 0; arm < 4; ++arm) before.push_back(Link(boss, arm, 5).angle);
    Frame();
    for (int arm = 0; arm < 4; ++arm) {
      const ActorPart& tip = Link(boss, arm, 5);
      const int joint = tip.counter0;
      const int seen = AngleToPoint(tip.posX, tip.posY, gPlayerX, gPlayerY);
      const int aim = arm < 2 ? ClampAngleToArc(seen, joint - 256, joint, 0)
                              : ClampAngleToArc(seen, joint, joint + 256, 0);
      EXPECT_EQ(tip.angle, TurnAngleToward(aim, before[arm], 8)) << f << " " << arm;
    }
  }
}

// At the body's death every link takes state 3 in that frame; from the
// next frame each bursts once a frame (one draw, in index order) until it
// goes: the tips at once, every other link the frame after the one it
// carries. Folded arms crumble just the same.
TEST_F(Stage6JointedArms, CrumbleFromTipToBaseAtTheBodysDeath) {
  for (const bool unfolded : {true, false}) {
    SCOPED_TRACE(unfolded);
    SetUp();
    Actor& boss = unfolded ? SpawnUnfolded() : SpawnBoss(true);
    Frames(10);
    // Only the links: the crusher arms would burst with draws of their own.
    for (ActorPart& p : boss.parts2) p.state = 0;
    boss.state = ActorStateDestroyed;
    Frame();
    for (int i = kStage6BossFirstArmLink; i <= kStage6BossLastArmLink; ++i) {
      EXPECT_EQ(boss.parts1[i].state, ActorStateDestroyed) << i;
    }
    boss.state = ActorStateDying;
    constexpr uint32_t kSeed = 4242;
    SeedRuntimeRandom(kSeed);
    uint32_t draws = kSeed;
    int total = 0;
    for (int j = 1; j <= 7; ++j) {
      SCOPED_TRACE(j);
      std::vector<std::pair<double, double>> places;
      for (int i = kStage6BossFirstArmLink; i <= kStage6BossLastArmLink; ++i) {
        if (boss.parts1[i].state != 0) places.emplace_back(boss.parts1[i].posX, boss.parts1[i].posY);
      }
      ClearEffects();
      Frame();
      std::vector<int> angles;
      size_t n = 0;
      for (const Effect& e : gEffects) {
        if (e.state == 0) continue;
        EXPECT_EQ(e.type, EffectTypeExplosionMedium);
        ASSERT_LT(n, places.size());
        EXPECT_DOUBLE_EQ(e.posX, places[n].first);
        EXPECT_DOUBLE_EQ(e.posY, places[n].second);
        EXPECT_EQ(e.angle, engine_test::NextDraw(draws) % 1024);
        ++n;
      }
      EXPECT_EQ(n, j <= 6 ? 4u * (7 - j) : 0u);
      // Each explosion draws its frame rate on its first update, after the
      // links.
      for (size_t k = 0; k < n; ++k) engine_test::NextDraw(draws);
      total += 2 * static_cast<int>(n);
      for (int arm = 0; arm < 4; ++arm) {
        for (int k = 0; k < kStage6BossLinksPerArm; ++k) {
          EXPECT_EQ(Link(boss, arm, k).state == 0, k >= 6 - j) << arm << " " << k;
        }
      }
    }
    EXPECT_EQ(engine_test::DrawsSinceSeed(kSeed), total);
  }
}

}  // namespace
}  // namespace stage6_arms_test
