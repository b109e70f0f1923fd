// Stage 5's arm-gun block: its place and four pieces, the arms' wait and
// slide, the guns' spreads, the rebuild of a shot-down arm with its gun,
// and the block's death. Also: the drones, hatch turrets, fixed cannons and
// blocks draw no random numbers of their own.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/sound.h"
#include "engine/angles.h"
#include "engine/rank_score.h"
#include "stages/stage5/arm_guns.h"
#include "stages/stage5/stage5_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage5ArmGunBlock : public StageActorsTest {
 protected:
  void SetUp() override { Reset(5); }

  // A block placed at (300, 200), its arms set up by the first walk and
  // its guns by the second.
  static Actor& Block(short param = 0) {
    const short slot = SpawnA(Stage5PoolATypeArmGunBlock, 300, 200, 0, param);
    Step();
    Step();
    return gActorPoolA[slot];
  }

  // The bullets of the last step fired above (upper) or below the block.
  static std::vector<const EnemyBullet*> BulletsOf(const Actor& block, bool upper) {
    std::vector<const EnemyBullet*> out;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state != 0 && (b.posY < block.posY) == upper) out.push_back(&b);
    }
    return out;
  }
};

TEST_F(Stage5ArmGunBlock, SetUp) {
  struct Case {
    short param;
    double y;
  };
  for (const Case& c : {Case{0, 200}, Case{31, 180}, Case{47, 220}}) {
    SCOPED_TRACE(c.param);
    Reset(5);
    gPowerRank = 110;
    const Actor& a = Block(c.param);
    EXPECT_EQ(a.posX, 340);
    EXPECT_EQ(a.posY, c.y);
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(400));
    EXPECT_EQ(Circles(a), (CircleList{{58, 0, 0}}));
    ASSERT_EQ(a.partCount1, 4);
    struct Piece {
      short variant;
      short linkedPart;
      double across;
      bool arm;
      short angle;
      int drawMargin;
    };
    const Piece pieces[] = {{0, 1, 0, false, kAngleUp, 32},
                            {1, -1, -30, true, 0, 32},
                            {2, 3, 0, false, kAngleDown, -1},
                            {3, -1, 30, true, 0, -1}};
    for (short i = 0; i < 4; ++i) {
      SCOPED_TRACE(i);
      const ActorPart& p = a.parts1[i];
      const Piece& e = pieces[i];
      EXPECT_EQ(p.kind, Stage5PartKindArmGun);
      EXPECT_EQ(p.state, ActorStateActive);
      EXPECT_EQ(p.variant, e.variant);
      EXPECT_EQ(p.frame, e.variant);
      EXPECT_EQ(p.linkedPart, e.linkedPart);
      EXPECT_EQ(p.offsetAcross, e.across);
      EXPECT_EQ(p.angle, e.angle);
      EXPECT_EQ(p.hitPoints, ScaleHitPoints(110));
      EXPECT_EQ(p.drawMarginX, e.drawMargin);
      EXPECT_EQ(p.hitKind, e.arm ? HitKindShootableHarmful : HitKindNone);
      EXPECT_EQ(Circles(p), (e.arm ? CircleList{{16, 0, 0}} : CircleList{}));
      // A gun rides on its arm.
      const ActorPart& arm = a.parts1[e.arm ? i : e.linkedPart];
      EXPECT_EQ(p.posX, 340);
      EXPECT_EQ(p.posY, arm.posY);
    }
    EXPECT_EQ(a.parts1[1].posY, c.y - 30);
    EXPECT_EQ(a.parts1[3].posY, c.y + 30);
  }
}

// The arms wait 160 frames, slide out 1 px a frame to 73 px; only then do
// their guns turn and fire, four rounds 15 frames after each beat
// (60, 30), holding their aim through the volley.
TEST_F(Stage5ArmGunBlock, ArmsSlideOutAndGunsFire) {
  struct Case {
    short difficulty;
    short timeRank;
  };
  for (const Case& c : {Case{DifficultyNormal, 0}, Case{DifficultyHard, 120}}) {
    SCOPED_TRACE(c.difficulty);
    for (short side = 0; side < 2; ++side) {
      SCOPED_TRACE(side == 0 ? "upper" : "lower");
      Reset(5);
      gDifficulty = c.difficulty;
      gTimeRank = c.timeRank;
      gPlayerX = 40;
      gPlayerY = side == 0 ? 100 : 380;
      Actor& b = Block();
      const int period = ScaleIntervalByRank(60, c.timeRank);
      const int beat = ScaleIntervalByRank(30, c.timeRank);
      const bool upper = side == 0;
      const ActorPart& gun = b.parts1[upper ? 0 : 2];
      const ActorPart& arm = b.parts1[upper ? 1 : 3];
      const double sign = upper ? -1 : 1;
      std::vector<int> volleys;
      int lastAngle = gun.angle;
      while (arm.counter1 < 720) {
        ClearBullets();
        Step();
        const double reach = arm.counter1 <= 160 ? 30 : std::min(30.0 + arm.counter1 - 160, 73.0);
        ASSERT_EQ(arm.offsetAcross, sign * reach) << arm.counter1;
        if (arm.counter1 <= 203) {
          ASSERT_EQ(gun.angle, upper ? kAngleUp : kAngleDown);
        }
        if (gun.command > 1) {
          ASSERT_EQ(gun.angle, lastAngle);
        }
        lastAngle = gun.angle;
        const std::vector<const EnemyBullet*> shots = BulletsOf(b, upper);
        if (shots.empty()) continue;
        ASSERT_EQ(shots.size(), 4u);
        volleys.push_back(gun.counter1);
        const int aims[] = {gun.angle, WrapAngle(gun.angle - 32), WrapAngle(gun.angle + 32),
                            gun.angle};
        const double speeds[] = {3.2, 2.4, 2.4, 1.6};
        for (int i = 0; i < 4; ++i) {
          EXPECT_EQ(shots[i]->type, BulletTypeSmallRound);
          EXPECT_EQ(shots[i]->heading, aims[i]);
          EXPECT_DOUBLE_EQ(shots[i]->speed, ScaleBulletSpeed(speeds[i]));
        }
      }
      ASSERT_GE(volleys.size(), 3u);
      for (size_t i = 0; i < volleys.size(); ++i) {
        EXPECT_EQ(volleys[i] % period, (beat + 14) % period);
        if (i > 0) {
          EXPECT_EQ(volleys[i] - volleys[i - 1], period);
        }
      }
      // Aimed at the player, within the gun's half.
      EXPECT_EQ(gun.angle,
                KeepAimInHalf(AngleToPoint(gun.posX, gun.posY, gPlayerX, gPlayerY), upper));
    }
  }
}

// A shot-down arm bursts with its gun and both start again retracted; the
// arm is shootable again only once past 45 px, the gun fires only once the
// arm is fully out again. The block and the other pair are untouched.
TEST_F(Stage5ArmGunBlock, ShotDownArmRebuilds) {
  gPowerRank = 60;
  gPlayerX = 40;
  gPlayerY = 100;
  Actor& a = Block();
  ActorPart& gun = a.parts1[0];
  ActorPart& arm = a.parts1[1];
  while (arm.counter1 < 260) Step();
  ASSERT_EQ(arm.offsetAcross, -73);
  const int blockHitPoints = a.hitPoints;
  arm.hitPoints = -1;
  arm.state = ActorStateDestroyed;
  Step();
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath2], 1);
  EXPECT_EQ(arm.state, ActorStateActive);
  EXPECT_EQ(arm.offsetAcross, -30);
  EXPECT_EQ(arm.hitPoints, ScaleHitPoints(110));
  EXPECT_EQ(arm.maxHitPoints, arm.hitPoints);
  EXPECT_EQ(arm.hitKind, HitKindNone);
  EXPECT_EQ(gun.state, ActorStateActive);
  EXPECT_EQ(gun.angle, kAngleUp);
  EXPECT_EQ(gun.command, 0);
  EXPECT_EQ(a.hitPoints, blockHitPoints);
  EXPECT_EQ(a.parts1[3].offsetAcross, 73);

  bool fired = false;
  while (arm.counter1 < 300) {
    ClearBullets();
    Step();
    ASSERT_EQ(arm.hitKind == HitKindShootableHarmful, arm.offsetAcross < -45) << arm.counter1;
    if (!BulletsOf(a, true).empty()) {
      ASSERT_EQ(arm.offsetAcross, -73);
      fired = true;
    }
  }
  EXPECT_TRUE(fired);
}

// The block bursts, hides and goes three frames later; its arms burst with
// it and the guns hanging from them go the frame after.
TEST_F(Stage5ArmGunBlock, BlockDeath) {
  Actor& a = Block();
  for (int i = 0; i < 20; ++i) Step();
  a.state = ActorStateDestroyed;
  Step();
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath1], 1);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath2], 1);
  EXPECT_EQ(a.state, ActorStateDying);
  EXPECT_EQ(a.frame, -1);
  EXPECT_EQ(a.parts1[1].state, ActorStateFree);
  EXPECT_EQ(a.parts1[3].state, ActorStateFree);
  Step();
  for (const ActorPart& p : a.parts1) EXPECT_EQ(p.state, ActorStateFree);
  EXPECT_EQ(a.state, ActorStateDying);
  Step();
  EXPECT_EQ(a.state, ActorStateDying);
  Step();
  EXPECT_EQ(a.state, ActorStateFree);
}

// Flying, aiming and firing draw nothing: a field of drones, turrets,
// cannons and blocks leaves the random sequence where it was.
TEST_F(Stage5ArmGunBlock, NoRandomDraws) {
  gPlayerX = 100;
  gPlayerY = 200;
  SpawnA(Stage5PoolATypeCirclingDrone, 200, 380, kAngleUp);
  SpawnA(Stage5PoolATypeCirclingDroneMirror, 400, 20, kAngleDown);
  SpawnA(Stage5PoolATypeHatchTurretBase, 200, 380, 0, 0);
  SpawnA(Stage5PoolATypeHatchTurretBase, 500, 20, 0, 1);
  SpawnA(Stage5PoolATypeFixedCannon, 560, 200);
  SpawnA(Stage5PoolATypeArmGunBlock, 400, 200);
  SeedRuntimeRandom(5);
  const int expected = RuntimeRandom();
  SeedRuntimeRandom(5);
  int bullets = 0;
  for (int frame = 0; frame < 600; ++frame) {
    ClearSoundEffectRequests();
    UpdateActors();
    ++gStageFrame;
    for (const EnemyBullet& b : gEnemyBullets) bullets += b.state != 0;
    ClearBullets();
  }
  EXPECT_GT(bullets, 0);
  for (const Actor& a : gActorPoolA) EXPECT_NE(a.state, ActorStateDestroyed);
  EXPECT_EQ(RuntimeRandom(), expected);
}

}  // namespace
