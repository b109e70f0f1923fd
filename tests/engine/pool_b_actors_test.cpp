// The generic pool-B actors: set-up, the walkers' entry, the swoop, the
// weave, the interceptor's twin shots, the hidden flyer's reveal and the
// ambusher's dash.
#include <gtest/gtest.h>

#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/pool_b_actors.h"
#include "tests/support/engine_stage.h"

using engine_test::ResetEngine;

namespace {

// Each test starts from a reset engine at hard difficulty.
class PoolBActors : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    gDifficulty = DifficultyHard;
  }

  // The param is written after the spawn, so a handler that reads it on its first call sees the
  // test's value.
  static short Spawn(int type, double x, double y, short angle = 0, short param = 0) {
    const short slot = SpawnActorB(x, y, type, angle, -1, 1);
    gActorPoolB[slot].param = param;
    return slot;
  }

  // One frame of the handler alone, as the walk counts it.
  static void Step(short slot) {
    Actor& a = gActorPoolB[slot];
    // Advances the counter with NextFrameCount, as the engine does, then runs only this actor's
    // handler, with no other actor or bullet update.
    a.frameCounter = NextFrameCount(a.frameCounter);
    GetActorHandler(1, a.type)(slot);
  }

  // Counts live bullets of any type.
  static int CountBullets() {
    int n = 0;
    for (const EnemyBullet& b : gEnemyBullets) n += b.state != 0;
    return n;
  }
};

// Hit points are compared after ScaleHitPoints, so rows keep the base; the homing flyer and ambush
// dasher start at hit kind 0 until they reveal or open.
TEST_F(PoolBActors, SetUpTable) {
  struct Case {
    int type;
    int baseHp;
    short radius0;
    int cull, draw;
    short hitKind;
  };
  const Case cases[] = {
      {PoolBTypeSwooper, 8, 10, 80, 16, 1},        {PoolBTypeWaveFlyer, 8, 9, 80, 16, 1},
      {PoolBTypeFormationEscort, 8, 9, 240, 16, 1}, {PoolBTypeInterceptor, 25, 18, 240, 32, 1},
      {PoolBTypeHomingFlyer, 5, 9, 240, 32, 0},    {PoolBTypeAmbushDasher, 8, 11, 80, 16, 0},
  };
  for (const Case& c : cases) {
    ResetEngine();
    const short slot = Spawn(c.type, 320, 200);
    GetActorHandler(1, c.type)(slot);
    const Actor& a = gActorPoolB[slot];
    SCOPED_TRACE(c.type);
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(c.baseHp));
    EXPECT_EQ(a.hitRadius[0], c.radius0);
    EXPECT_EQ(a.cullMarginX, c.cull);
    EXPECT_EQ(a.drawMarginX, c.draw);
    EXPECT_EQ(a.hitKind, c.hitKind);
  }
}

// A walker is moved past the nearer edge: x 500 and the middle x 320 go to 670, and x 100 goes to
// -30.
TEST_F(PoolBActors, WalkersEnterBeyondTheNearerEdgeWithTwoLegs) {
  struct Case {
    int type;
    double x;
    double expectedX;
  };
  const Case cases[] = {
      {PoolBTypeFloorWalker, 500, 670},
      {PoolBTypeFloorWalker, 100, -30},
      {PoolBTypeCeilingWalker, 320, 670},
      {PoolBTypeFloorWalkerFromBehind, 100, -30},
  };
  for (const Case& c : cases) {
    ResetEngine();
    const short slot = Spawn(c.type, c.x, 200);
    GetActorHandler(1, c.type)(slot);
    const Actor& a = gActorPoolB[slot];
    EXPECT_EQ(a.posX, c.expectedX) << c.type;
    // Each walker gets one part in each list; only the ceiling walker's first part has kind 1.
    EXPECT_EQ(a.partCount1, 1);
    EXPECT_EQ(a.partCount2, 1);
    EXPECT_EQ(a.parts2[0].frameSet, 1);
    EXPECT_EQ(a.parts1[0].kind, c.type == PoolBTypeCeilingWalker ? 1 : 0);
  }
  // The leading-edge copy of a from-behind walker lives for one call.
  ResetEngine();
  const short slot = Spawn(PoolBTypeFloorWalkerFromBehind, 600, 200);
  // spawnEdge 1 marks the leading-edge copy, which one UpdateActors call must free.
  gActorPoolB[slot].spawnEdge = 1;
  UpdateActors();
  EXPECT_EQ(gActorPoolB[slot].state, 0);
}

TEST_F(PoolBActors, SwooperSwervesTowardThePlayerAtScreenX440AndTurnsBack) {
  gPlayerY = 300;
  const short slot = Spawn(PoolBTypeSwooper, 600, 200);
  Step(slot);
  Actor& s = gActorPoolB[slot];
  int swerve = -1;
  int back = -1;
  for (int i = 1; i < 300 && back < 0; ++i) {
    Step(slot);
    // counter0 becomes 1 when the swerve starts, left of x 440; it reaches 3, turning back to
    // angle2 512, exactly 65 steps later.
    if (swerve < 0 && s.counter0 == 1) {
      swerve = i;
      EXPECT_LT(s.posX, 440);
      EXPECT_EQ(s.angle2, 128) << "the player is below";
    }
    if (s.counter0 == 3) back = i;
  }
  EXPECT_EQ(back - swerve, 65);
  EXPECT_EQ(s.angle2, 512);
}

TEST_F(PoolBActors, SpawnerPairWeavesInMirrorImage) {
  // Angles -3 and 3 make a mirror pair: after one step the upper one has velY -3.6 and aux1 0.18.
  const short up = Spawn(PoolBTypeWaveFlyer, 500, 200, -3);
  const short down = Spawn(PoolBTypeWaveFlyer, 500, 200, 3);
  Step(up);
  Step(down);
  EXPECT_NEAR(gActorPoolB[up].velY, -3.6, 1e-12);
  EXPECT_NEAR(gActorPoolB[up].aux1, 0.18, 1e-12);
  for (int i = 0; i < 100; ++i) {
    Step(up);
    Step(down);
    // On each of 100 steps the two stay mirrored about y 200 and share one x.
    ASSERT_NEAR(gActorPoolB[up].posY - 200, 200 - gActorPoolB[down].posY, 1e-9);
    ASSERT_EQ(gActorPoolB[up].posX, gActorPoolB[down].posX);
  }
  // An escort from the map weaves with limit 3 and acceleration 0.2.
  const short escort = Spawn(PoolBTypeFormationEscort, 500, 100, 0);
  Step(escort);
  EXPECT_EQ(gActorPoolB[escort].aux2, 3);
  EXPECT_NEAR(gActorPoolB[escort].aux1, -0.2, 1e-12);
  EXPECT_EQ(gActorPoolB[escort].posX, 520);
}

TEST_F(PoolBActors, InterceptorStartsItsTwinShotsAfterHoverStepsByDifficulty) {
  struct Case {
    short difficulty;
    int counter1;
  };
  // The hover steps before firing are 32, 24, 16 and 8 from easy to insane.
  const Case cases[] = {{DifficultyEasy, 32}, {DifficultyNormal, 24}, {DifficultyHard, 16},
                        {DifficultyInsane, 8}};
  for (const Case& c : cases) {
    ResetEngine();
    gDifficulty = c.difficulty;
    gTimeRank = 200;  // easy fires only at a high rank
    gPlayerX = 100;
    gPlayerY = 200;
    const short slot = Spawn(PoolBTypeInterceptor, 400, 200);
    Step(slot);
    Actor& a = gActorPoolB[slot];
    EXPECT_EQ(a.counter1, c.counter1);
    // The interceptor is forced into hovering with speed 0, and phase is pinned at 40 after every
    // step.
    a.counter0 = 1;  // hovering on screen
    a.speed = 0;
    a.phase = 40;
    a.frameCounter = 0;
    int firstShotStep = -1;
    for (int i = 0; i < 56 && firstShotStep < 0; ++i) {
      a.frameCounter = 7;  // every step lands on a multiple of 8
      const int hover = a.counter0;
      Step(slot);
      a.phase = 40;
      if (CountBullets() > 0) {
        firstShotStep = hover;
        EXPECT_EQ(CountBullets(), 2);
      }
    }
    // The first pair comes on hover step counter1 / 2 + 1: 17, 13, 9 and 5.
    EXPECT_EQ(firstShotStep, c.counter1 / 2 + 1) << c.difficulty;
  }
}

TEST_F(PoolBActors, HomingFlyerRevealsAtItsParameterDistance) {
  gPlayerY = 300;
  // Param 2; the set-up moves it from x 600 to 620, and it stays hidden, frameCounter held at 0,
  // down to x 530.
  const short slot = Spawn(PoolBTypeHomingFlyer, 600, 100, 0, 2);
  Step(slot);
  Actor& a = gActorPoolB[slot];
  EXPECT_EQ(a.posX, 620);
  for (int x = 620; x > 520; x -= 10) {
    a.posX = x;
    Step(slot);
    ASSERT_EQ(a.hitKind, 0) << x;
    EXPECT_EQ(a.frameCounter, 0);
  }
  a.posX = 520;
  Step(slot);
  // At x 520 it reveals: hit kind 1, y from 100 to 60, heading 256 toward the player below.
  EXPECT_EQ(a.hitKind, 1);
  EXPECT_EQ(a.posY, 60) << "upper half: 40 px up";
  EXPECT_EQ(a.heading, 256);

  // With param 0 it is shown by its second step.
  const short visible = Spawn(PoolBTypeHomingFlyer, 600, 100, 0, 0);
  Step(visible);
  Step(visible);
  EXPECT_EQ(gActorPoolB[visible].hitKind, 1);
  EXPECT_GT(gActorPoolB[visible].frame, -1);
}

TEST_F(PoolBActors, AmbusherOpensAimsAndDashes) {
  gPlayerX = 100;
  gPlayerY = 200;
  const short slot = Spawn(PoolBTypeAmbushDasher, 600, 200);
  Step(slot);
  Actor& a = gActorPoolB[slot];
  int opened = -1;
  int aimed = -1;
  for (int i = 1; i <= 80 && aimed < 0; ++i) {
    Step(slot);
    // counter1 reaches 2 on step 65 and 3 on step 66, when it aims at the player to its left
    // (heading 512) and then moves 3.2 left per step.
    if (opened < 0 && a.counter1 == 2) opened = i;
    if (a.counter1 == 3) aimed = i;
  }
  EXPECT_EQ(opened, 65);
  EXPECT_EQ(aimed, 66);
  EXPECT_EQ(a.hitKind, 1);
  EXPECT_EQ(a.heading, 512);
  const double x = a.posX;
  Step(slot);
  EXPECT_NEAR(a.posX, x - 3.2, 1e-9);

  // Once gMusicPhase is 1, a new dasher is freed on its first step and a live one goes to
  // destroyed and is freed on the next step.
  gMusicPhase = 1;  // the boss's warning
  const short late = Spawn(PoolBTypeAmbushDasher, 600, 200);
  Step(late);
  EXPECT_EQ(gActorPoolB[late].state, 0);
  Step(slot);
  EXPECT_EQ(a.state, ActorStateDestroyed);
  Step(slot);
  EXPECT_EQ(a.state, 0);
}

}  // namespace
