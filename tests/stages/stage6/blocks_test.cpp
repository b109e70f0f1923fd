// Stage 6's solid blocks: the crusher's slam cycle and its trigger, the
// cage's break and the bars' return, the doors' beat, the wall turret's
// fire, retreat and return, the shutter's slow close, and the turret
// block's unknown layouts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "core/sound.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage6Blocks : public StageActorsTest {
 protected:
  void SetUp() override { Reset(6); }

  // Placed by the map, the blocks keep angle 0.
  static short SpawnBlock(int type, double x, double y, short param = 0) {
    const short slot = SpawnB(type, x, y, param);
    gActorPoolB[slot].angle = 0;
    return slot;
  }
};

// The crusher slams 160 px (up for parameter 0) on its first active frame
// with the player within 60 px in x, holds 30 counts, returns, and rests
// 24 frames before the next slam. Frames counted from the first active one.
TEST_F(Stage6Blocks, CrusherSlamCycle) {
  struct Case {
    short param;
    short difficulty;
    double restY, slamY;
    int arrive, leave, back, again;
  };
  const Case cases[] = {
      {0, DifficultyNormal, 300, 140, 54, 83, 242, 266},
      {1, DifficultyEasy, 100, 260, 54, 83, 242, 266},
      {0, DifficultyHard, 300, 140, 27, 56, 135, 159},
      {1, DifficultyInsane, 100, 260, 27, 56, 135, 159},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "param " << c.param << " difficulty " << c.difficulty);
    Reset(6);
    gDifficulty = c.difficulty;
    const short slot = SpawnBlock(Stage6PoolBTypeCrusher, 300, 200, c.param);
    const Actor& a = gActorPoolB[slot];
    Step();
    ASSERT_EQ(a.posX, 360);
    ASSERT_EQ(a.posY, c.restY);
    EXPECT_EQ(a.frame, -1);
    EXPECT_EQ(a.solid, 1);
    const ActorPart& block = a.parts2[0];
    EXPECT_EQ(block.hitKind, HitKindSolidBox);
    gPlayerX = a.posX + 59;
    gPlayerY = 20;  // any height
    int arrive = 0, leave = 0, back = 0, again = 0;
    for (int frame = 1; frame <= c.again + 2; ++frame) {
      Step();
      const bool thud = gSoundEffectRequests[SoundEffectStageSlot5] != 0;
      if (a.posY == c.slamY && arrive == 0) {
        arrive = frame;
        EXPECT_TRUE(thud);
      } else {
        EXPECT_FALSE(thud) << frame;
      }
      if (arrive != 0 && leave == 0 && a.posY != c.slamY) leave = frame;
      if (leave != 0 && back == 0 && a.posY == c.restY) back = frame;
      if (back != 0 && again == 0 && a.posY != c.restY) again = frame;
      if (frame == 1) {
        EXPECT_NE(a.posY, c.restY);
      }
      ASSERT_EQ(block.posY, a.posY) << frame;
    }
    EXPECT_EQ(arrive, c.arrive);
    EXPECT_EQ(leave, c.leave);
    EXPECT_EQ(back, c.back);
    EXPECT_EQ(again, c.again);
  }
}

// Only the player's x counts: strictly within 60 px, at any height.
TEST_F(Stage6Blocks, CrusherWatchesOnlyX) {
  struct Case {
    double dx, playerY;
    bool slams;
  };
  for (const Case& c : {Case{59.9, 390, true}, Case{-59.9, 5, true}, Case{60, 300, false},
                        Case{-60, 300, false}, Case{200, 300, false}}) {
    SCOPED_TRACE(c.dx);
    Reset(6);
    const short slot = SpawnBlock(Stage6PoolBTypeCrusher, 300, 200, 1);
    const Actor& a = gActorPoolB[slot];
    Step();
    gPlayerX = a.posX + c.dx;
    gPlayerY = c.playerY;
    for (int frame = 0; frame < 30; ++frame) Step();
    EXPECT_EQ(a.counter0 != 0, c.slams);
  }
}

// The cage: bars at ±40 with the core between them; a broken core is whole
// again at once but throws the bars to ±120 in two small blasts each, at
// their old places; the core cannot be hit while the left bar is 119 px or
// more out, even with the right one home; the bars rest 60 frames and
// slide home in 40.
TEST_F(Stage6Blocks, CageBreaksAndCloses) {
  gPowerRank = 220;
  const short slot = SpawnBlock(Stage6PoolBTypeBarCage, 300, 200);
  Actor& a = gActorPoolB[slot];
  Step();
  EXPECT_EQ(a.posX, 360);
  EXPECT_EQ(a.posY, 220);
  EXPECT_EQ(a.frame, 0);
  ActorPart& left = a.parts1[0];
  ActorPart& right = a.parts1[1];
  ActorPart& core = a.parts1[2];
  EXPECT_EQ(left.offsetAlong, -40);
  EXPECT_EQ(right.offsetAlong, 40);
  EXPECT_EQ(left.hitKind, HitKindSolidBox);
  EXPECT_EQ(core.hitPoints, ScaleHitPoints(120));
  EXPECT_EQ(core.hitKind, HitKindShootableOnly);
  EXPECT_EQ(Circles(core),
            (CircleList{{17, -68, 0}, {17, -40, 0}, {17, -12, 0}, {17, 12, 0}, {17, 40, 0},
                        {17, 68, 0}}));
  for (int frame = 0; frame < 5; ++frame) Step();

  core.hitPoints = -1;
  core.state = ActorStateDestroyed;  // as a shot leaves it
  Step();
  EXPECT_EQ(core.state, ActorStateActive);
  EXPECT_EQ(core.hitPoints, ScaleHitPoints(120));
  EXPECT_EQ(core.hitKind, HitKindNone);
  EXPECT_EQ(left.state, ActorStateDestroyed);
  EXPECT_EQ(right.state, ActorStateDestroyed);

  // The bars' blasts, left bar first, each at x - 20 then x + 20.
  // The actor walk alone: moving the smoke draws too.
  for (Effect& e : gEffects) e.state = 0;
  SeedRuntimeRandom(5);
  UpdateActors();
  ++gStageFrame;
  const int after = RuntimeRandom();
  EXPECT_EQ(left.offsetAlong, -120);
  EXPECT_EQ(right.offsetAlong, 120);
  for (Effect& e : gEffects) e.state = 0;
  SeedRuntimeRandom(5);
  for (double x : {320.0, 400.0}) {
    SpawnTinyExplosion(x - 20, 220, 1);
    SpawnTinyExplosion(x + 20, 220, 1);
  }
  EXPECT_EQ(RuntimeRandom(), after);

  right.offsetAlong = 40;  // the right bar home does not open the core
  int hittableAt = 0, homeAt = 0;
  for (int frame = 2; frame <= 120; ++frame) {
    Step();
    right.offsetAlong = 40;
    if (hittableAt == 0 && core.hitKind == HitKindShootableOnly) hittableAt = frame;
    if (homeAt == 0 && left.offsetAlong == -40) homeAt = frame;
    if (hittableAt == 0) {
      ASSERT_GE(std::abs(static_cast<int>(left.offsetAlong)), 119) << frame;
    }
  }
  // Counted from the frame of the break: 61 frames thrown, then 40 of sliding.
  EXPECT_EQ(hittableAt, 62);
  EXPECT_EQ(homeAt, 101);
  EXPECT_EQ(Circles(core)[1], (std::array<int, 3>{17, -40, 0}));
}

// Both doors start open and move together on the block's beat: 20 frames
// closing, 13 frames shut, 20 frames opening. A beat while the doors open
// starts the closing again from where they are.
TEST_F(Stage6Blocks, DoorsCloseOnTheBeat) {
  struct Case {
    short param;
    short difficulty, timeRank;
    short plateVariant, postVariant;
    double plateClosed, plateOpen, postOpen;
  };
  const Case cases[] = {
      {0, DifficultyNormal, 0, 0, 2, -34, 46, 80},
      {1, DifficultyHard, 120, 1, 3, 34, -46, -80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Reset(6);
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    const short slot = SpawnBlock(Stage6PoolBTypeDoorBlock, 300, 200, c.param);
    Actor& a = gActorPoolB[slot];
    Step();
    EXPECT_EQ(a.posX, 320);
    EXPECT_EQ(a.posY, 220);
    ActorPart& plate = a.parts2[1];
    ActorPart& post = a.parts2[0];
    EXPECT_EQ(plate.variant, c.plateVariant);
    EXPECT_EQ(post.variant, c.postVariant);
    EXPECT_EQ(plate.frame, c.plateVariant);
    EXPECT_EQ(post.frame, 2);
    EXPECT_EQ(plate.hitKind, HitKindSolidBox);
    EXPECT_EQ(post.hitKind, HitKindSolidBox);
    EXPECT_EQ(plate.hitOffsetX[1], 40);
    EXPECT_EQ(plate.hitOffsetY[1], 5);
    EXPECT_EQ(post.hitOffsetX[1], 8);
    EXPECT_EQ(post.hitOffsetY[1], 40);
    EXPECT_EQ(plate.offsetAcross, c.plateOpen);
    EXPECT_EQ(post.offsetAcross, c.postOpen);
    const int period = ScaleIntervalFlat(120, c.timeRank);
    const int phase = ScaleIntervalFlat(30, c.timeRank);

    int beat = 0;
    std::vector<double> across;
    for (int frame = 1; frame <= phase + 60; ++frame) {
      const double before = plate.offsetAcross;
      Step();
      if (beat == 0 && plate.offsetAcross != before) {
        beat = frame;
        EXPECT_EQ(plate.frameCounter % period, phase);
      }
      if (beat != 0) across.push_back(plate.offsetAcross);
      ASSERT_EQ(post.offsetAcross - c.postOpen, plate.offsetAcross - c.plateOpen) << frame;
    }
    ASSERT_NE(beat, 0);
    ASSERT_GE(across.size(), 52u);
    const double toward = c.plateClosed < c.plateOpen ? -1 : 1;
    for (int i = 0; i < 52; ++i) {
      double expected;
      if (i < 20) {
        expected = c.plateOpen + toward * 4 * (i + 1);
      } else if (i < 32) {
        expected = c.plateClosed;
      } else {
        expected = c.plateClosed - toward * 4 * (i - 31);
      }
      EXPECT_EQ(across[i], expected) << i;
    }

    // Opening again: a beat now closes from here.
    for (int frame = 0; frame < 40; ++frame) Step();
    ASSERT_EQ(plate.counter0, 0);
    while (plate.counter0 == 0) Step();
    for (int frame = 0; frame < 40; ++frame) Step();
    ASSERT_EQ(plate.counter0, 16);
    const double midway = plate.offsetAcross;
    plate.frameCounter = period + phase - 1;
    post.frameCounter = period + phase - 1;
    Step();
    EXPECT_EQ(plate.counter0, 1);
    EXPECT_EQ(plate.offsetAcross, midway + toward * 4);
  }
}

// Each layout faces its quadrant; out at once, it aims into its quadrant
// only and fires on the rank's interval. Shot down, it retreats whole,
// slides out after 64 frames, can be hit within 20 px and fires again
// from count 129 on.
TEST_F(Stage6Blocks, WallTurretFiresRetreatsAndReturns) {
  struct Case {
    short param;
    short restAngle;
    double playerX, playerY;  // the player's offset from the turret
    int aim;                  // where it settles
    double retreatAlong, retreatAcross;
  };
  const Case cases[] = {
      {0, 384, -100, 0, 512, 40, -40},  // down-left, player left: inside
      {1, 128, -100, 0, 256, -40, -40},   // down-right, player left: clamped down
      {2, 640, 100, 0, 768, 40, 40},      // up-left, player right: clamped up
      {3, 896, 0, 100, 0, -40, 40},       // up-right, player below: clamped right
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Reset(6);
    gTimeRank = 30;
    const short slot = SpawnBlock(Stage6PoolBTypeTurretBlock, 300, 200, c.param);
    Actor& a = gActorPoolB[slot];
    Step();
    ActorPart& t = a.parts2[0];
    ASSERT_EQ(a.partCount2, 1);
    EXPECT_EQ(t.variant, c.param);
    EXPECT_EQ(t.baseAngle, c.restAngle);
    EXPECT_EQ(t.hitPoints, ScaleHitPoints(45));
    EXPECT_EQ(t.hitKind, HitKindShootableHarmful);
    EXPECT_EQ(Circles(t), (CircleList{{13, 0, 0}, {6, 16, 0}}));
    gPlayerX = 300 + c.playerX;
    gPlayerY = 200 + c.playerY;
    const int interval = ScaleIntervalByRank(64, 30);
    for (int frame = 0; frame < 3 * interval; ++frame) {
      ClearBullets();
      Step();
      const int shots = CountBullets(BulletTypeSmallRound);
      ASSERT_EQ(shots, t.counter0 > 128 && t.counter0 % interval == 0 ? 1 : 0) << frame;
    }
    EXPECT_EQ(t.angle, c.aim);

    t.state = ActorStateDestroyed;
    t.hitPoints = -1;
    Step();
    EXPECT_EQ(CountNewEffects() > 0, true);
    EXPECT_EQ(t.hitPoints, ScaleHitPoints(45));
    EXPECT_EQ(t.hitKind, HitKindNone);
    EXPECT_EQ(t.offsetAlong, c.retreatAlong);
    EXPECT_EQ(t.offsetAcross, c.retreatAcross);
    EXPECT_EQ(t.angle, c.restAngle);
    int hittable = 0, out = 0, firstShot = 0;
    for (int frame = 1; frame <= 200; ++frame) {
      ClearBullets();
      Step();
      if (hittable == 0 && t.hitKind != HitKindNone) hittable = t.counter0;
      if (out == 0 && t.offsetAlong == 0) out = t.counter0;
      if (firstShot == 0 && CountBullets(BulletTypeSmallRound) > 0) firstShot = t.counter0;
    }
    EXPECT_EQ(hittable, 76);
    EXPECT_EQ(out, 84);
    EXPECT_EQ(firstShot, (128 / interval + 1) * interval);
  }
}

// A layout outside 0-3 builds no turret and counts none, so whatever the
// slot's last actor left in its part entries is never run.
TEST_F(Stage6Blocks, TurretBlockOutsideItsLayoutsIsEmpty) {
  for (short param : {4, -1, 62}) {
    SCOPED_TRACE(param);
    Reset(6);
    const short slot = SpawnBlock(Stage6PoolBTypeTurretBlock, 300, 200, param);
    Actor& a = gActorPoolB[slot];
    ActorPart& stale = a.parts2[0];
    stale.state = ActorStateActive;
    stale.kind = Stage6PartKindWallTurret;
    stale.variant = 0;
    stale.frameCounter = 77;
    for (int frame = 0; frame < 10; ++frame) Step();
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.partCount2, 0);
    EXPECT_EQ(stale.frameCounter, 77);
    EXPECT_EQ(CountBullets(BulletTypeSmallRound), 0);
  }
}

// The slabs start 120 px apart and close by 0.14 a frame to ±20 (286
// steps) only while they are left of screen x 560; the block renews both
// solid timers. Put in state 3 the block goes at once, without a blast.
TEST_F(Stage6Blocks, ShutterClosesOnlyLeftOfScreen560) {
  struct Case {
    double x;
    bool closes;
  };
  for (const Case& c : {Case{300, true}, Case{559, true}, Case{560, false}, Case{600, false}}) {
    SCOPED_TRACE(c.x);
    Reset(6);
    const short slot = SpawnBlock(Stage6PoolBTypeShutterBlock, c.x, 200);
    Actor& a = gActorPoolB[slot];
    Step();
    EXPECT_EQ(a.posY, 220);
    EXPECT_EQ(a.frame, 0);
    const ActorPart& upper = a.parts1[0];
    const ActorPart& lower = a.parts1[1];
    EXPECT_EQ(upper.frame, 0);
    EXPECT_EQ(lower.frame, 1);
    EXPECT_EQ(upper.hitKind, HitKindSolidBox);
    gSolidActorTimer = gSolidPartTimer = 0;
    int shutAt = 0;
    for (int frame = 1; frame <= 300; ++frame) {
      Step();
      if (shutAt == 0 && upper.offsetAcross == -20) shutAt = frame;
      ASSERT_DOUBLE_EQ(lower.offsetAcross, -upper.offsetAcross);
    }
    EXPECT_GT(gSolidActorTimer, 0);
    EXPECT_GT(gSolidPartTimer, 0);
    if (c.closes) {
      EXPECT_EQ(shutAt, 285);  // 286 steps: the first came with the set-up
    } else {
      EXPECT_EQ(upper.offsetAcross, -60);
    }
    a.state = ActorStateDestroyed;
    Step();
    EXPECT_EQ(a.state, ActorStateFree);
    EXPECT_EQ(CountNewEffects(), 0);
  }
}

// A boss's shockwave destroys every block: in that frame the parts see it
// (doors, turrets and bars go in blasts, plain boxes silently), and the
// block frees itself on its next call.
TEST_F(Stage6Blocks, ShockwaveTakesEveryBlock) {
  struct Case {
    int type;
    bool blasts;
  };
  const Case cases[] = {
      {Stage6PoolBTypeCrusher, false},    {Stage6PoolBTypeBarCage, true},
      {Stage6PoolBTypeDoorBlock, true},   {Stage6PoolBTypeTurretBlock, true},
      {Stage6PoolBTypeShutterBlock, false}, {Stage6PoolBTypeConveyorTower, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Reset(6);
    const short slot = SpawnBlock(c.type, 300, 200);
    const Actor& a = gActorPoolB[slot];
    Step();
    Step();
    gClearBulletsFlag = 1;
    Step();
    gClearBulletsFlag = 0;
    EXPECT_EQ(a.state, ActorStateDestroyed);
    EXPECT_EQ(CountNewEffects() > 0, c.blasts);
    Step();
    EXPECT_EQ(a.state, ActorStateFree);
  }
}

}  // namespace
