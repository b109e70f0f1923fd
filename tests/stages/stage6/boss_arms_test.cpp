// The stage-6 boss's crusher arms and what they carry, and its flame
// cannon: the arms sliding in and slamming, the guns and turrets waiting
// for the slam and firing on their beats, the turrets' arcs, the arms
// breaking away, and the cannon's three flames.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "core/sound.h"
#include "engine/angles.h"
#include "engine/rank_score.h"
#include "stages/stage6/stage6_types.h"
#include "tests/stages/stage6/boss_arms_fixture.h"

namespace stage6_arms_test {
namespace {

using Stage6CrusherArms = BossArmsTest;

// The upper arm travels 160 px along and across at 2 px a frame, the lower
// 200; only once both offsets are home does it slam (shake, thud). Until
// then the guns and turrets on it count nothing and stay silent.
TEST_F(Stage6CrusherArms, SlideInOnCommandAndSlam) {
  struct Case {
    short arm;
    int frames;
    double across;
    short weapons[4];
  };
  const Case cases[] = {
      {kStage6BossUpperCrusherArm, 80, -100, {6, 7, 8, 9}},
      {kStage6BossLowerCrusherArm, 100, 100, {10, 11, 12, 13}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arm);
    SetUp();
    Actor& boss = SpawnBoss();
    ActorPart& arm = boss.parts2[c.arm];
    const double along = arm.offsetAlong;
    const double across = arm.offsetAcross;
    Frames(20);
    EXPECT_EQ(arm.offsetAlong, along);
    EXPECT_EQ(arm.offsetAcross, across);
    EXPECT_EQ(arm.hitKind, HitKindShootableHarmful);
    EXPECT_EQ(arm.hitPoints, -1);
    arm.command = kStage6BossGo;
    int slam = -1;
    for (int f = 1; f <= 130; ++f) {
      ClearSounds();
      gScreenShake = ScreenShake{};
      Frame();
      if (slam < 0 && arm.counter1 == kStage6CrusherArmInPlace) {
        slam = f;
        EXPECT_EQ(gScreenShake.duration, 8);
        EXPECT_NE(gSoundEffectRequests[SoundEffectStageSlot5], 0);
      } else {
        EXPECT_EQ(gScreenShake.active, 0);
      }
      for (short w : c.weapons) EXPECT_EQ(boss.parts2[w].frameCounter, slam < 0 ? 0 : f - slam + 1);
    }
    EXPECT_EQ(slam, c.frames);
    EXPECT_EQ(arm.offsetAlong, -211);
    EXPECT_EQ(arm.offsetAcross, c.across);
    EXPECT_DOUBLE_EQ(arm.posX, boss.posX - 211);
    EXPECT_DOUBLE_EQ(arm.posY, boss.posY + c.across);
    EXPECT_EQ(CountBullets(Stage6BulletTypeBrakingAim) + CountBullets(BulletTypePointed), 0);
  }
}

// Counted from the slam (count 1 on its frame), a gun's command comes on
// the beats (360, 200 / 320) of the half-rank scaler, odd guns on (360,
// 230 / 350), but never before count 81; its glow then takes 64 frames
// before the braking shot leaves (down from the upper arm, up from the
// lower). Turrets: beats (270, 0 / 90), odd ones (270, 30 / 120); a beat at
// scaled 0 falls on 3, the scaler's least. Each burst is three shots four
// frames apart, each slower by 0.8. Normal, rank 0: 360 -> 981, 200 -> 545,
// 320 -> 872, 230 -> 627, 270 -> 736, 90 -> 245, 30 -> 81, 120 -> 327.
TEST_F(Stage6CrusherArms, GunsAndTurretsFireOnTheirBeats) {
  Actor& boss = SpawnBoss();
  PutArmsInPlace(boss);
  struct Shot {
    int count;
    int angle;
    double speed;
  };
  std::map<short, std::vector<Shot>> shots;
  for (int count = 1; count <= 1000; ++count) {
    Frame();
    for (const EnemyBullet& b : gEnemyBullets) {
      if (!IsNewBullet(b)) continue;
      bool found = false;
      for (short i = 6; i <= 13; ++i) {
        const ActorPart& p = boss.parts2[i];
        const bool turret = p.kind == Stage6PartKindBossArmTurret;
        const double muzzle = turret ? 15 : 0;
        if (b.type != (turret ? static_cast<int>(BulletTypePointed) : Stage6BulletTypeBrakingAim)) continue;
        if (std::abs(b.flashX - RotateOffsetX(p.posX, muzzle, 0, b.angle)) > 1e-9) continue;
        if (std::abs(b.flashY - RotateOffsetY(p.posY, muzzle, 0, b.angle)) > 1e-9) continue;
        EXPECT_EQ(p.frameCounter, count);
        shots[i].push_back({count, turret ? b.angle : b.heading, turret ? b.speed : 2.4});
        found = true;
      }
      EXPECT_TRUE(found) << b.type << " at " << b.flashX << "," << b.flashY;
    }
  }
  const std::vector<int> evenGun = {608, 935};
  const std::vector<int> oddGun = {690};
  const std::vector<int> evenTurret = {248, 252, 256, 742, 746, 750, 984, 988, 992};
  const std::vector<int> oddTurret = {84, 88, 92, 330, 334, 338, 820, 824, 828};
  const std::vector<int>* expected[8] = {&evenGun,  &oddGun, &evenTurret, &oddTurret,
                                         &evenGun, &oddGun, &evenTurret, &oddTurret};
  // 3.2, 2.4 and 1.6 scaled for normal at rank 0 (x 16/19).
  const double burst[3] = {3.2 * 16 / 19, 2.4 * 16 / 19, 1.6 * 16 / 19};
  for (short i = 6; i <= 13; ++i) {
    SCOPED_TRACE(i);
    std::vector<int> counts;
    for (size_t k = 0; k < shots[i].size(); ++k) {
      const Shot& s = shots[i][k];
      counts.push_back(s.count);
      if (boss.parts2[i].kind == Stage6PartKindBossArmTurret) {
        EXPECT_NEAR(s.speed, burst[k % 3], 1e-12);
      } else {
        EXPECT_EQ(s.angle, i < 10 ? kAngleDown : kAngleUp);
      }
    }
    EXPECT_EQ(counts, *expected[i - 6]);
  }
}

// A turret turns by 4 a frame toward the player, its aim kept inside its
// arc (upper arm: 0 to 640; lower: 384 round to 0); an angle that turns
// out past an end of the arc is put on an end, so a turret at 0 whose aim
// lies the long way round stays at 0.
TEST_F(Stage6CrusherArms, TurretsKeepToTheirArcs) {
  struct Case {
    short turret;
    short startAngle;
    double playerDx, playerDy;  // from the turret
    int angle;                  // after 200 frames; -1: the aim at the player
  };
  const Case cases[] = {
      {8, 0, -170, 140, -1},   // down and left: in the arc
      {8, 600, 0, -300, 640},  // straight up: the arc's near end
      {8, 0, 0, -300, 0},      // the same, but the short way leaves the arc
      {12, 0, -170, -140, -1},
      {12, 500, 0, 300, 384},  // straight down: the lower arc's near end
      {12, 0, 0, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.turret << " from " << c.startAngle);
    SetUp();
    Actor& boss = SpawnBoss();
    PutArmsInPlace(boss);
    // Held in place but not yet counting: no bursts.
    boss.parts2[kStage6BossUpperCrusherArm].counter1 = 0;
    boss.parts2[kStage6BossLowerCrusherArm].counter1 = 0;
    Frame();
    ActorPart& turret = boss.parts2[c.turret];
    turret.angle = c.startAngle;
    gPlayerX = turret.posX + c.playerDx;
    gPlayerY = turret.posY + c.playerDy;
    Frames(200);
    const int angle = c.angle >= 0 ? c.angle : AngleToPoint(turret.posX, turret.posY, gPlayerX, gPlayerY);
    EXPECT_EQ(turret.angle, angle);
    EXPECT_EQ(turret.command, 0);
  }
}

// Written to state 3 (as the body does at the core's death, or on hard at
// a third of the core's hit points), an arm leaves the body: it sinks 1 px
// right and 1 px (easy, normal) or 2 px (hard, insane) away from the body
// each frame, bursts along its length on counts 0, 4, 8 (of 12 and 24),
// and is gone after count 80. Its guns go with it silently; each turret
// bursts once with one random angle.
TEST_F(Stage6CrusherArms, BrokenArmSinksAwayBursting) {
  struct Case {
    short difficulty;
    short arm;
    double dy;
  };
  const Case cases[] = {
      {DifficultyNormal, kStage6BossUpperCrusherArm, -1},
      {DifficultyNormal, kStage6BossLowerCrusherArm, 1},
      {DifficultyHard, kStage6BossUpperCrusherArm, -2},
      {DifficultyInsane, kStage6BossLowerCrusherArm, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.arm);
    SetUp();
    gDifficulty = c.difficulty;
    Actor& boss = SpawnBoss();
    PutArmsInPlace(boss);
    Frame();
    ActorPart& arm = boss.parts2[c.arm];
    const short guns[2] = {static_cast<short>(c.arm == 0 ? 6 : 10), static_cast<short>(c.arm == 0 ? 7 : 11)};
    const short turrets[2] = {static_cast<short>(guns[0] + 2), static_cast<short>(guns[1] + 2)};
    const double s = c.arm == kStage6BossUpperCrusherArm ? -1 : 1;
    double x = arm.posX;
    double y = arm.posY;
    arm.state = ActorStateDestroyed;
    for (int count = 0; count <= 81; ++count) {
      ClearEffects();
      Frame();
      if (count == 0) {
        for (short t : turrets) EXPECT_EQ(boss.parts2[t].state, 0);
        for (short g : guns) EXPECT_EQ(boss.parts2[g].state, 0);
      }
      std::vector<std::pair<double, double>> bursts;
      for (const Effect& e : gEffects) {
        if (e.state != 0 && e.type == EffectTypeExplosionLarge) bursts.emplace_back(e.posX, e.posY);
      }
      std::vector<std::pair<double, double>> expected;
      if (count % 12 == 0) expected.emplace_back(x + 253, y + 22 * s);
      if (count % 12 == 4) expected.emplace_back(x + 135, y + 102 * s);
      if (count % 24 == 8) expected.emplace_back(x, y + 86 * s);
      ASSERT_EQ(bursts.size(), expected.size()) << count;
      for (size_t k = 0; k < bursts.size(); ++k) {
        EXPECT_NEAR(bursts[k].first, expected[k].first, 1e-9);
        EXPECT_NEAR(bursts[k].second, expected[k].second, 1e-9);
      }
      x += 1;
      y += c.dy;
      if (count < 81) {
        EXPECT_EQ(arm.state, ActorStateDying);
        EXPECT_DOUBLE_EQ(arm.posX, x);
        EXPECT_DOUBLE_EQ(arm.posY, y);
      }
    }
    EXPECT_EQ(arm.state, 0);
    // The other arm is still on the body.
    EXPECT_EQ(boss.parts2[1 - c.arm].state, ActorStateActive);
  }
}

// Each turret's burst draws its angle, in index order. (Caught between the
// arm's own bursts, which draw too.)
TEST_F(Stage6CrusherArms, TurretsBurstWithOneDrawEach) {
  Actor& boss = SpawnBoss();
  PutArmsInPlace(boss);
  Frame();
  ActorPart& arm = boss.parts2[kStage6BossLowerCrusherArm];
  arm.state = ActorStateDying;
  arm.frameCounter = 1;
  constexpr uint32_t kSeed = 12345;
  SeedRuntimeRandom(kSeed);
  ClearEffects();
  Frame();
  std::vector<int> angles;
  for (const Effect& e : gEffects) {
    if (e.state != 0 && e.type == EffectTypeExplosionMedium) angles.push_back(e.angle);
  }
  uint32_t state = kSeed;
  const int first = engine_test::NextDraw(state) % 1024;
  const int second = engine_test::NextDraw(state) % 1024;
  EXPECT_EQ(angles, (std::vector<int>{first, second}));
  // Nothing else drew before them; each explosion then draws its frame rate.
  EXPECT_EQ(engine_test::DrawsSinceSeed(kSeed), 4);
}

using Stage6FlameCannon = BossArmsTest;

// A trigger of 150 glows the cannon up for 64 frames; then it fires three
// flames 12 frames apart, leftward at the scaled 10.8, and fades. Closing
// the core or taking it out of its active state silences it at once, even
// mid-volley, and the trigger is lost.
TEST_F(Stage6FlameCannon, ThreeFlamesAfterTheGlowUnlessTheCoreShuts) {
  struct Case {
    int shutAt;  // frame of the trigger's count at which the core shuts; 0 never
    bool byState;
    std::vector<int> flames;
  };
  const Case cases[] = {
      {0, false, {64, 76, 88}},
      {70, false, {64}},
      {70, true, {64}},
      {30, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.shutAt << " " << c.byState);
    SetUp();
    Actor& boss = SpawnBoss();
    ActorPart& cannon = boss.parts2[kStage6BossFlameCannon];
    ActorPart& core = boss.parts1[kStage6BossMainCore];
    Frames(70);
    EXPECT_EQ(cannon.blend, 257);
    cannon.command = kStage6FlameCannonCharge;
    std::vector<int> flames;
    for (int f = 1; f <= 170; ++f) {
      if (f == c.shutAt) {
        if (c.byState) {
          core.state = ActorStateDying;
        } else {
          core.hitKind = HitKindNone;
        }
      }
      Frame();
      for (const EnemyBullet& b : gEnemyBullets) {
        if (!IsNewBullet(b) || b.type != Stage6BulletTypeGrowingFlame) continue;
        flames.push_back(f);
        EXPECT_EQ(b.heading, kAngleLeft);
        EXPECT_NEAR(b.aux1, 10.8 * 16 / 19, 1e-12);  // normal, rank 0
        EXPECT_DOUBLE_EQ(b.flashX, cannon.posX);
        EXPECT_DOUBLE_EQ(b.flashY, cannon.posY);
      }
      if (f < 64 && (c.shutAt == 0 || f < c.shutAt)) {
        EXPECT_EQ(cannon.blend, 257 + 4 * f);
      }
    }
    EXPECT_EQ(flames, c.flames);
    EXPECT_EQ(cannon.command, 0);
    EXPECT_EQ(cannon.counter1, 0);
    EXPECT_EQ(cannon.blend, 257);
  }
}

}  // namespace
}  // namespace stage6_arms_test
