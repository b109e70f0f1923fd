// The generic pool-A actors: set-up, firing, the hatch's move to a high
// slot and its launches, the fighters' flight, the spawners, the item
// carrier's drop and the formation leader's escorts.
#include <gtest/gtest.h>

#include "engine/enemy_bullets.h"
#include "engine/items.h"
#include "engine/pool_a_actors.h"
#include "engine/pool_b_actors.h"
#include "tests/support/engine_stage.h"

using engine_test::ResetEngine;

namespace {

// Each test starts from a reset engine at hard difficulty with a scroll speed of 0, so firing and
// timing depend only on what the test sets.
class PoolAActors : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngine();
    gDifficulty = DifficultyHard;
    gScrollSpeed = 0;
  }

  // The param is written after the spawn, so a handler that reads it on its first call sees the
  // test's value; the slot is returned so the test can drive that actor directly.
  static short Spawn(int type, double x, double y, short angle = 0, short param = 0) {
    const short slot = SpawnActorA(x, y, type, angle, -1, 1);
    gActorPoolA[slot].param = param;
    return slot;
  }

  // A bullet with state 0 is a free slot and is not counted; each comparison adds 0 or 1.
  static int CountBullets(int type) {
    int n = 0;
    for (const EnemyBullet& b : gEnemyBullets) n += b.state != 0 && b.type == type;
    return n;
  }
};

// Each row is what one call of a type's handler on a fresh actor must produce; hit points go
// through ScaleHitPoints, so the table holds the unscaled base, and a base of -1 stays -1 for the
// two spawners, which also get no circle and hit kind 0.
TEST_F(PoolAActors, SetUpTable) {
  struct Case {
    int type;
    int baseHp;
    short radius0;
    int cullX, cullY, drawX, drawY;
    short hitKind;
  };
  const Case cases[] = {
      {PoolATypeFloorTurret, 12, 9, 40, 40, 20, 20, 1},
      {PoolATypeCeilingTurret, 12, 9, 40, 40, 20, 20, 1},
      {PoolATypeHatchFighterLeft, 8, 9, 120, 480, 25, 25, 1},
      {PoolATypeHatchFighterRight, 8, 9, 120, 480, 25, 25, 1},
      {PoolATypeSwooperSpawner, -1, 0, 40, 40, 0, 0, 0},
      {PoolATypeWaveFlyerSpawner, -1, 0, 40, 40, 0, 0, 0},
      {PoolATypeItemCarrier, 16, 12, 40, 40, 32, 32, 1},
      {PoolATypeFormationLeader, 16, 16, 120, 120, 32, 32, 1},
  };
  for (const Case& c : cases) {
    // Reset for each row, so no actor from an earlier row stays in the pool.
    ResetEngine();
    const short slot = Spawn(c.type, 320, 200);
    // Handler table 0 is pool A's; one call on a just-spawned actor runs its set-up step, which
    // the checks below inspect.
    GetActorHandler(0, c.type)(slot);
    const Actor& a = gActorPoolA[slot];
    // Every failure below is tagged with the type, since all rows share one set of checks.
    SCOPED_TRACE(c.type);
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(c.baseHp));
    EXPECT_EQ(a.hitRadius[0], c.radius0);
    EXPECT_EQ(a.hitKind, c.hitKind);
    EXPECT_EQ(a.cullMarginX, c.cullX);
    EXPECT_EQ(a.cullMarginY, c.cullY);
    EXPECT_EQ(a.drawMarginX, c.drawX);
    EXPECT_EQ(a.drawMarginY, c.drawY);
  }
}

// The gun swings through the upper half only and fires while the player is
// above it, the scroll slow and the rank high enough.
TEST_F(PoolAActors, FloorTurretAimsUpwardAndFiresOnItsTiming) {
  // Turret at (320,300); with the player at (600,380), down and to the right, the wanted aim is
  // below the horizon and is held at heading 0.
  const short slot = Spawn(PoolATypeFloorTurret, 320, 300);
  gPlayerX = 600;
  gPlayerY = 380;  // below the horizon, to the right: aim 0
  // On every one of 120 frames the heading must be 0 or 512 to 1023, the upper half; 1 to 511
  // would point into the floor.
  for (int i = 0; i < 120; ++i) {
    UpdateActors();
    const int h = gActorPoolA[slot].heading;
    ASSERT_TRUE(h == 0 || h >= 512) << h;
  }
  EXPECT_EQ(gActorPoolA[slot].heading, 0);
  EXPECT_EQ(gActorPoolA[slot].frame, 14);
  // The target heading becomes 512, and because the gun stays in the upper half, it must pass 768
  // (straight up) on the way from 0.
  gPlayerX = 100;  // now left and below: aim 512, swinging through 768
  bool passedUp = false;
  for (int i = 0; i < 80; ++i) {
    UpdateActors();
    passedUp = passedUp || gActorPoolA[slot].heading == 768;
  }
  EXPECT_TRUE(passedUp);
  EXPECT_EQ(gActorPoolA[slot].heading, 512);
  EXPECT_EQ(gActorPoolA[slot].frame, 0);
  EXPECT_EQ(CountBullets(BulletTypePointed), 0) << "the player is more than 40 px below";

  // Firing needs the scroll slow and a rank check: hard fires at rank 0, but a scroll of 4.4 stops
  // it; easy needs time rank 134, where IsAboveEasyOrHighRank turns true.
  struct Case {
    short difficulty;
    short timeRank;
    double scroll;
    bool fires;
  };
  const Case cases[] = {
      {DifficultyHard, 0, 0, true},
      {DifficultyHard, 0, 4.4, false},
      {DifficultyEasy, 133, 0, false},
      {DifficultyEasy, 134, 0, true},
  };
  for (const Case& c : cases) {
    ResetEngine();
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    gScrollSpeed = c.scroll;
    // The player at y 100 is well above the turret at 300, so only difficulty, rank and scroll
    // decide.
    gPlayerY = 100;
    Spawn(PoolATypeFloorTurret, 320, 300);
    // Bullets are updated alongside the actors; 300 frames give the turret time to reach a firing
    // frame.
    for (int i = 0; i < 300; ++i) {
      UpdateActors();
      UpdateEnemyBullets();
    }
    EXPECT_EQ(CountBullets(BulletTypePointed) > 0, c.fires)
        << c.difficulty << " " << c.timeRank << " " << c.scroll;
  }
}

// Every slot from 6 up is taken by a destroyed swooper spawner, so no slot above the hatch is free
// and none of them acts.
TEST_F(PoolAActors, HatchMovesToTheHighestFreeSlotOrVanishes) {
  for (short s = 6; s < kPoolACount; ++s) {
    InitActorAt(gActorPoolA, s, PoolATypeSwooperSpawner, 320, 200);
    gActorPoolA[s].state = ActorStateDestroyed;  // a spawner that does nothing
  }
  InitActorAt(gActorPoolA, 5, PoolATypeFloorHatch, 400, 300);
  UpdateActors();
  EXPECT_EQ(gActorPoolA[5].state, 0) << "no free slot above: the hatch is gone";

  // Freeing slot 63, the highest slot these tests use, leaves the hatch exactly one place above
  // it.
  gActorPoolA[63].state = 0;
  InitActorAt(gActorPoolA, 5, PoolATypeFloorHatch, 400, 300);
  UpdateActors();
  EXPECT_EQ(gActorPoolA[5].state, 0);
  const Actor& h = gActorPoolA[63];
  ASSERT_EQ(h.type, PoolATypeFloorHatch);
  EXPECT_EQ(h.state, ActorStateActive);
  EXPECT_EQ(h.frameCounter, 1) << "its first active step ran in the same frame";
  // The moved hatch sits 20 px right of and 10 px above where it was placed: (400,300) becomes
  // (420,290).
  EXPECT_EQ(h.posX, 420);
  EXPECT_EQ(h.posY, 290);
}

// A hatch placed in slot 0 of an otherwise empty pool moves to slot 63; the loop then watches
// slots 0 to 62 for its first fighter.
TEST_F(PoolAActors, HatchOpensAndLaunchesFightersBelowItself) {
  gPlayerX = 100;
  InitActorAt(gActorPoolA, 0, PoolATypeFloorHatch, 400, 300);
  int firstLaunch = -1;
  int maxFrame = 0;
  for (int i = 1; i <= 340 && firstLaunch < 0; ++i) {
    UpdateActors();
    // Tracks the highest sprite frame the hatch shows; 4 is its open frame.
    maxFrame = gActorPoolA[63].frame > maxFrame ? gActorPoolA[63].frame : maxFrame;
    for (short s = 0; s < 63; ++s) {
      if (gActorPoolA[s].state != 0) {
        firstLaunch = i;
        // Launched fighters go into slots below the hatch, 61 at most.
        EXPECT_LE(s, 61);
        EXPECT_EQ(gActorPoolA[s].type, PoolATypeHatchFighterLeft) << "the hatch is right of the player";
        EXPECT_EQ(gActorPoolA[s].angle, 768);
      }
    }
  }
  // Hard: opens every 256 frames at 32; open (frame 4) 16 frames later.
  ASSERT_GT(firstLaunch, 32 + 16);
  // The first launch must come after frame 48, the hatch being open, and no later than 12 frames
  // after that.
  EXPECT_LE(firstLaunch, 32 + 16 + 12);
  EXPECT_EQ(maxFrame, 4);
}

// The fighter is stepped by hand, advancing frameCounter and calling HatchFighterLeft directly, so
// no other actor moves.
TEST_F(PoolAActors, FighterLaunchedUpwardBrakesLevelWithThePlayerAndTurns) {
  gPlayerX = 100;
  gPlayerY = 200;
  const short slot = Spawn(PoolATypeHatchFighterLeft, 400, 300, 768);
  // The first call is the set-up; heading 768, straight up, comes from the spawn angle.
  HatchFighterLeft(slot);
  Actor& f = gActorPoolA[slot];
  EXPECT_EQ(f.heading, 768);
  EXPECT_EQ(f.parts1[0].variant, 100);
  int braking = -1;
  int stopped = -1;
  for (int i = 1; i <= 200 && stopped < 0; ++i) {
    ++f.frameCounter;
    HatchFighterLeft(slot);
    // counter1 goes to 1 when braking starts, which must happen at or above the player's y of 200,
    // and reaches 2 once the fighter has stopped and turned.
    if (braking < 0 && f.counter1 == 1) {
      braking = i;
      EXPECT_LE(f.posY, gPlayerY);
      EXPECT_GT(-f.aux1, 40);
    }
    if (f.counter1 >= 2) stopped = i;
  }
  ASSERT_GT(braking, 0);
  ASSERT_GT(stopped, braking);
  EXPECT_EQ(f.heading, 512);
  // 16 frames from 0 to 3.2, counting the frame it stopped in.
  EXPECT_NEAR(f.speed, 0.2, 1e-9);
  for (int i = 0; i < 15; ++i) {
    ++f.frameCounter;
    HatchFighterLeft(slot);
  }
  EXPECT_NEAR(f.speed, 3.2, 1e-9);
}

// The wave-flyer spawner is put in ActorStateSpawned by hand before both spawners run 120 frames
// through UpdateActors.
TEST_F(PoolAActors, SpawnersReleaseSixWaves) {
  const short swooper = Spawn(PoolATypeSwooperSpawner, 500, 200);
  const short flyer = Spawn(PoolATypeWaveFlyerSpawner, 500, 100);
  gActorPoolA[flyer].state = ActorStateSpawned;
  int swoopers = 0;
  int flyers = 0;
  for (int i = 0; i < 120; ++i) UpdateActors();
  for (const Actor& b : gActorPoolB) {
    swoopers += b.state != 0 && b.type == PoolBTypeSwooper;
    flyers += b.state != 0 && b.type == PoolBTypeWaveFlyer;
  }
  // 12 flyers are two for each of six waves; each spawner frees its own slot when done.
  EXPECT_EQ(swoopers, 6);
  EXPECT_EQ(flyers, 12);
  EXPECT_EQ(gActorPoolA[swooper].state, 0);
  EXPECT_EQ(gActorPoolA[flyer].state, 0);

  // Put in state 3 by a boss's death, the wave spawner goes on, the
  // swooper spawner stops.
  ResetEngine();
  const short s2 = Spawn(PoolATypeSwooperSpawner, 500, 200);
  const short f2 = Spawn(PoolATypeWaveFlyerSpawner, 500, 100);
  UpdateActors();
  // One update first sets both spawners up; setting gStageClearTimer after it is what moves them
  // into state 3 here.
  gStageClearTimer = 2;
  for (int i = 0; i < 80; ++i) UpdateActors();
  int after = 0;
  for (const Actor& b : gActorPoolB) after += b.state != 0 && b.type == PoolBTypeSwooper;
  EXPECT_EQ(after, 0);
  // The swooper spawner is left destroyed, not freed, and has released nothing.
  EXPECT_EQ(gActorPoolA[s2].state, ActorStateDestroyed);
  EXPECT_EQ(gActorPoolA[f2].state, 0) << "the wave spawner finished its six waves";
}

TEST_F(PoolAActors, ItemCarrierDropsTheItemOfItsParameter) {
  struct Case {
    short param;
    short item;  // -1: none
    double yOffset;
  };
  // From the rows: 33 and 40 drop main power, 39 and 53 a shield, 45 a star; 40 and 45 move the
  // carrier 20 up at set-up and 53 moves it 20 down.
  const Case cases[] = {
      {33, ItemMainPower, 0}, {39, ItemShield, 0},  {40, ItemMainPower, -20},
      {53, ItemShield, 20},   {45, ItemStar, -20},  {10, -1, 0},
      {26, -1, 0},  // below 33 drops nothing, even where the remainder is 0
  };
  for (const Case& c : cases) {
    ResetEngine();
    // Items are cleared, so the only live one afterward is the carrier's drop.
    for (Item& it : gItems) it.state = 0;
    const short slot = Spawn(PoolATypeItemCarrier, 300, 200, 0, c.param);
    ItemCarrier(slot);
    EXPECT_EQ(gActorPoolA[slot].posY, 200 + c.yOffset) << c.param;
    // Calling again on a destroyed carrier runs its death step, which frees the slot and drops the
    // item.
    gActorPoolA[slot].state = ActorStateDestroyed;
    ItemCarrier(slot);
    EXPECT_EQ(gActorPoolA[slot].state, 0);
    int found = -1;
    // Ends with the type of the last live item, or -1 if there is none.
    for (const Item& it : gItems) {
      if (it.state != 0) found = it.type;
    }
    EXPECT_EQ(found, c.item) << c.param;
  }
}

// Spawned at x 580, the leader is moved to 660 at set-up; with the player below, it takes counter0
// 2, velY 2 and aux1 -2/15.
TEST_F(PoolAActors, FormationLeaderBringsSixEscortsOnlyFromTheRightEdge) {
  gPlayerY = 300;
  const short slot = Spawn(PoolATypeFormationLeader, 580, 200);
  FormationLeader(slot);
  const Actor& l = gActorPoolA[slot];
  EXPECT_EQ(l.posX, 660);
  EXPECT_EQ(l.counter0, 2) << "the player is below";
  EXPECT_EQ(l.velY, 2);
  EXPECT_NEAR(l.aux1, -2.0 / 15, 1e-12);
  // The escorts form around x 640, 20 left of the leader: pairs 20 above and below it at x 600 and
  // 680, and 60 above and below it at x 640.
  const double expected[6][2] = {{600, 180}, {600, 220}, {640, 140},
                                 {640, 260}, {680, 180}, {680, 220}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(gActorPoolB[i].type, PoolBTypeFormationEscort);
    EXPECT_EQ(gActorPoolB[i].posX, expected[i][0]);
    EXPECT_EQ(gActorPoolB[i].posY, expected[i][1]);
    // Each escort's angle is 2, the same as the leader's velY.
    EXPECT_EQ(gActorPoolB[i].angle, 2);
  }
  ResetEngine();
  // At x 400 the leader is well inside the screen and brings no escorts.
  const short inside = Spawn(PoolATypeFormationLeader, 400, 200);
  FormationLeader(inside);
  for (const Actor& b : gActorPoolB) EXPECT_EQ(b.state, 0);
}

}  // namespace
