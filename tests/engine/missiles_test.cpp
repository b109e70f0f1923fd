// Pool C: each projectile's set-up, flight and burst.
#include <gtest/gtest.h>

#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/missiles.h"
#include "tests/support/engine_stage.h"

using engine_test::ResetEngine;

namespace {

class Missiles : public ::testing::Test {
 protected:
  // Starts each test from a fresh engine with no screen shake.
  void SetUp() override {
    ResetEngine();
    gDifficulty = DifficultyInsane;  // bullet speeds unscaled at rank 0
    gScreenShake = {};
  }

  // Stands in for one frame of a pool-C actor. It advances the frame counter through
  // NextFrameCount and then calls the type's handler from table 2. The first Step after a spawn
  // runs the type's set-up.
  static void Step(short slot) {
    Actor& a = gActorPoolC[slot];
    a.frameCounter = NextFrameCount(a.frameCounter);
    GetActorHandler(2, a.type)(slot);
  }
};

// After its first step, every type is active with hit points scaled from its base, no score value,
// no wrap-aware culling and hit kind 1. Once a shake is active, the homing missile, target
// missile, timed bomb and torpedo burst on their next step; the others carry on.
TEST_F(Missiles, SetUpAndShakeTable) {
  struct Case {
    int type;
    int baseHp;
    bool burstsInShake;
  };
  const Case cases[] = {
      {PoolCTypeHomingMissile, 20, true}, {PoolCTypeLevellingMissile, 5, false},
      {PoolCTypeArtilleryShell, 5, false}, {PoolCTypeTargetMissile, 20, true},
      {PoolCTypeTimedBomb, 20, true},     {PoolCTypeTorpedo, 240, true},
      {PoolCTypeGrenade, 8000, false},
  };
  for (const Case& c : cases) {
    ResetEngine();
    gScreenShake = {};
    const short slot = SpawnActorC(320, 200, c.type, 0);
    Step(slot);
    const Actor& a = gActorPoolC[slot];
    SCOPED_TRACE(c.type);
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(c.baseHp));
    EXPECT_EQ(a.scoreValue, 0);
    EXPECT_EQ(a.cullWrapAware, 0);
    EXPECT_EQ(a.hitKind, 1);
    gScreenShake.active = 1;
    Step(slot);
    EXPECT_EQ(a.state == 0, c.burstsInShake);
  }
}

// The homing missile starts at speed 6.4 and loses 4.0 over the next 40 steps. With its frame
// counter set to 480 in the upper half, a heading of 894 turns to 896 in one step.
TEST_F(Missiles, HomingMissileSlowsAndTurnsAwayAfter480Frames) {
  const short slot = SpawnActorC(500, 100, PoolCTypeHomingMissile, 512);
  Step(slot);
  Actor& m = gActorPoolC[slot];
  EXPECT_EQ(m.speed, 6.4);
  for (int i = 0; i < 40; ++i) Step(slot);
  EXPECT_NEAR(m.speed, 2.4, 1e-9);
  m.frameCounter = 480;
  m.posX = 320;
  m.posY = 100;  // upper half: it turns toward 896
  m.heading = 896 - 2;
  Step(slot);
  EXPECT_EQ(m.heading, 896);
}

// With the ship behind and above it, the missile starts at a velX of 8. Once counter0 reads 1, its
// negative velY stays fixed, while velX settles at 5.6.
TEST_F(Missiles, LevellingMissileKeepsItsClimbOncePastThePlayer) {
  gPlayerX = 100;  // behind it
  gPlayerY = 50;
  const short slot = SpawnActorC(300, 300, PoolCTypeLevellingMissile, 512);
  Step(slot);
  Actor& m = gActorPoolC[slot];
  EXPECT_EQ(m.velX, 8.0);
  for (int i = 0; i < 40; ++i) Step(slot);
  ASSERT_EQ(m.counter0, 1);
  const double climb = m.velY;
  EXPECT_LT(climb, 0);
  for (int i = 0; i < 200; ++i) Step(slot);
  EXPECT_EQ(m.velY, climb);
  EXPECT_NEAR(m.velX, 5.6, 1e-9);
}

// The missile aims at the ship's screen point (100, 300). Although the view scrolls 2 px a frame,
// its type-20 bullets appear within a squared distance of 1700 of that screen point.
TEST_F(Missiles, TargetMissileBurstsAtTheScreenPointDespiteTheScroll) {
  gPlayerX = 100;
  gPlayerY = 300;
  const short slot = SpawnActorC(600, 50, PoolCTypeTargetMissile, 512);
  Step(slot);
  int frames = 0;
  while (gActorPoolC[slot].state == ActorStateActive && frames < 400) {
    gScreenOffsetX -= 2;  // the view scrolls right
    gScrollStepX = 2;
    Step(slot);
    ++frames;
  }
  ASSERT_EQ(gActorPoolC[slot].state, 0);
  bool found = false;
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state == 0) continue;
    found = true;
    EXPECT_LT(DistanceSquared(WorldToScreenX(b.posX), WorldToScreenY(b.posY), 100, 300), 1700.0);
    EXPECT_EQ(b.type, 20);
  }
  EXPECT_TRUE(found);
}

// The bomb's world y stays at 150 despite a vertical scroll step of 3. It lives through 193 steps
// and bursts on the 194th into six small bullets, spaced about 1024/6 apart from heading 85.
TEST_F(Missiles, TimedBombKeepsItsWorldHeightAndBurstsIntoSix) {
  const short slot = SpawnActorC(400, 150, PoolCTypeTimedBomb, 0);
  Step(slot);
  gScrollStepY = 3;
  for (int i = 0; i < 192; ++i) Step(slot);
  EXPECT_EQ(gActorPoolC[slot].posY, 150);
  EXPECT_EQ(gActorPoolC[slot].state, ActorStateActive);
  Step(slot);
  EXPECT_EQ(gActorPoolC[slot].state, 0);
  const int angles[6] = {85, 256, 427, 597, 768, 939};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(gEnemyBullets[i].type, BulletTypeSmallRound);
    EXPECT_EQ(gEnemyBullets[i].heading, angles[i]);
  }
}

// Over seeds 1 to 39, parameter 42 gives heading 256, counter1 768 and a random counter0 from 270
// to 359. Parameter 13 gives heading 768.
TEST_F(Missiles, TorpedoLaunchCodeSetsDirectionAndRun) {
  for (int seed = 1; seed < 40; ++seed) {
    ResetEngine();
    SeedRuntimeRandom(seed);
    const short slot = SpawnActorC(400, 200, PoolCTypeTorpedo, 42);
    Step(slot);
    const Actor& t = gActorPoolC[slot];
    ASSERT_EQ(t.heading, 256);
    ASSERT_EQ(t.counter1, 768);
    ASSERT_GE(t.counter0, 270);
    ASSERT_LE(t.counter0, 359);
  }
  const short up = SpawnActorC(400, 200, PoolCTypeTorpedo, 13);
  Step(up);
  EXPECT_EQ(gActorPoolC[up].heading, 768);
}

// A strength of 0, 1 or 2 in counter0 gives velX 6.4, 4.8 or 3.2, and the set-up clears counter0.
// The destroyed grenade in slot 0 is the strength-2 one from the last loop. It releases seven
// type-17 fragments at heading 768 with speeds 5 to 11.
TEST_F(Missiles, GrenadeStrengthSetsItsSpeedAndItsFragmentsFlyUp) {
  const double speeds[3] = {6.4, 4.8, 3.2};
  for (int strength = 0; strength < 3; ++strength) {
    ResetEngine();
    const short slot = SpawnActorC(300, 200, PoolCTypeGrenade, 0);
    gActorPoolC[slot].counter0 = strength;
    Step(slot);
    EXPECT_NEAR(gActorPoolC[slot].velX, speeds[strength], 1e-9);
    EXPECT_EQ(gActorPoolC[slot].counter0, 0);
  }
  gActorPoolC[0].state = ActorStateDestroyed;
  Step(0);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(gEnemyBullets[i].type, 17);
    EXPECT_EQ(gEnemyBullets[i].heading, 768);
    EXPECT_EQ(gEnemyBullets[i].speed, 5 + i);
  }
}

}  // namespace
