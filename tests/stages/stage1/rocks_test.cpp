// Stage 1's rocks: the solid boulder and its burst into ten fragments, the
// fragments' throw, and the loose rocks that a shake brings down at once or
// after 19 or 39 still frames.
#include <gtest/gtest.h>

#include <vector>

#include "engine/solid_actors.h"
#include "stage1_field.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage1/stage1_types.h"

using engine_test::DrawsSinceSeed;
using stage1_test::Frame;
using stage1_test::Stage1Field;

namespace {

class Rocks : public Stage1Field {};

TEST_F(Rocks, BoulderIsSolidUntilItBurstsIntoTenFragments) {
  const short slot = SpawnActorB(300, 200, Stage1PoolBTypeBoulder, 0, -1, 1);
  gActorPoolB[slot].param = 1;
  Frame();
  Frame();
  const Actor& b = gActorPoolB[slot];
  EXPECT_EQ(b.posX, 322);
  EXPECT_EQ(b.angle, 0) << "param 1";
  EXPECT_EQ(b.solid, 1);
  EXPECT_EQ(b.hitPoints, -1);
  EXPECT_EQ(gSolidActorTimer, 16);
  // Enemy bullets stop on it like on terrain.
  const short bullet = SpawnEnemyBullet(BulletTypePointed, 0, 2, 300, 200, 1);
  Frame();
  EXPECT_EQ(gEnemyBullets[bullet].state, 3);

  gActorPoolB[slot].state = ActorStateDestroyed;
  SeedRuntimeRandom(55);
  UpdateActors();
  EXPECT_EQ(gScreenShake.active, 1);
  EXPECT_EQ(gScreenShake.duration, 64);
  struct Throw {
    int type;
    short heading;
    double x, y;
  };
  const Throw expected[10] = {
      {13, 832, 306, 200}, {13, 896, 322, 184}, {14, 840, 338, 200}, {14, 780, 322, 216},
      {14, 856, 338, 200}, {13, 816, 322, 184}, {13, 880, 306, 200}, {14, 824, 322, 216},
      {14, 764, 306, 200}, {14, 840, 322, 184},
  };
  // The burst frees the boulder first: the first fragment takes its slot
  // (and runs from the next frame); the others, in higher slots, are set
  // up in the same walk.
  for (short i = 0; i < 10; ++i) {
    const Actor& f = gActorPoolB[i];
    SCOPED_TRACE(i);
    ASSERT_NE(f.state, ActorStateFree);
    EXPECT_EQ(f.type, expected[i].type);
    EXPECT_EQ(f.posX, expected[i].x);
    EXPECT_EQ(f.posY, expected[i].y);
  }
  EXPECT_EQ(gActorPoolB[0].state, ActorStateSpawned);
  EXPECT_EQ(gActorPoolB[10].state, ActorStateFree);
  // Flashes draw nothing at random.
  EXPECT_EQ(DrawsSinceSeed(55), 0);

  // Thrown half again as fast sideways as up: 4.8 or 6.4 along the heading.
  UpdateActors();
  for (short i = 0; i < 10; ++i) {
    const Actor& f = gActorPoolB[i];
    const double speed = f.type == Stage1PoolBTypeRockFragment ? 4.8 : 6.4;
    SCOPED_TRACE(i);
    EXPECT_EQ(f.heading, expected[i].heading);
    EXPECT_EQ(f.velX, gCosineTable[expected[i].heading] * speed * 1.5);
    EXPECT_EQ(f.hitPoints, 9);
  }
  // Then they fall in world space, 0.15 (single precision) a frame.
  const double y0 = gActorPoolB[0].posY;
  const double v0 = gActorPoolB[0].velY;
  EXPECT_EQ(v0, gSineTable[832] * 4.8);
  UpdateActors();
  EXPECT_DOUBLE_EQ(gActorPoolB[0].posY, y0 + v0 + static_cast<double>(0.15f));
}

TEST_F(Rocks, BurstIntoAFullPoolThrowsOnlyTheFragmentsThatFindASlot) {
  for (short s = 0; s < kPoolBCount; ++s) gActorPoolB[s].state = ActorStateActive;
  for (short s : {40, 41, 42}) gActorPoolB[s].state = ActorStateFree;
  const short slot = 20;
  ResetActor(gActorPoolB, slot, Stage1PoolBTypeBoulder, 0);
  gActorPoolB[slot].posX = 300;
  gActorPoolB[slot].posY = 200;
  Stage1Boulder(slot);
  gActorPoolB[slot].state = ActorStateDestroyed;
  Stage1Boulder(slot);
  // Its own slot and the three free ones: the first four of the ten.
  const short slots[4] = {20, 40, 41, 42};
  const int types[4] = {Stage1PoolBTypeRockFragment, Stage1PoolBTypeRockFragment, Stage1PoolBTypeQuickRockFragment,
                        Stage1PoolBTypeQuickRockFragment};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(gActorPoolB[slots[i]].state, ActorStateSpawned) << i;
    EXPECT_EQ(gActorPoolB[slots[i]].type, types[i]) << i;
  }
  EXPECT_EQ(gScreenShake.duration, 64);
}

// The frame a loose rock of each type starts to fall, counted from the
// last frame on which it saw the screen shaking.
TEST_F(Rocks, LooseRocksFallAtOnceOrNineteenOrThirtyNineStillFramesAfterAShake) {
  struct Case {
    int type;
    int wait;
  };
  const Case cases[] = {{Stage1PoolBTypeLooseRock, 0}, {Stage1PoolBTypeLooseRockLate, 19}, {Stage1PoolBTypeLooseRockLast, 39}};
  struct Shake {
    const char* what;
    std::vector<int> startFrames;  // StartScreenShake(duration) at these frames
    int duration;
  };
  const Shake shakes[] = {
      {"a short shake", {5}, 0},
      {"a long shake", {5}, 120},
      {"a second shake restarts the wait", {5, 30}, 3},
  };
  for (const Shake& shake : shakes) {
    SetUp();
    SCOPED_TRACE(shake.what);
    short slots[3];
    for (int i = 0; i < 3; ++i) slots[i] = SpawnActorB(100 + 60 * i, 60, cases[i].type, 0, -1, 1);
    std::vector<int> amplitude;
    int firstFall[3] = {-1, -1, -1};
    for (int f = 0; f < 260; ++f) {
      for (int start : shake.startFrames) {
        if (f == start) StartScreenShake(shake.duration);
      }
      Frame();
      amplitude.push_back(gScreenShake.amplitude);
      for (int i = 0; i < 3; ++i) {
        if (firstFall[i] < 0 && gActorPoolB[slots[i]].velY > 0) firstFall[i] = f;
      }
    }
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(cases[i].type);
      ASSERT_GT(firstFall[i], 0);
      int lastShakeSeen = -1;
      for (int f = 1; f <= firstFall[i]; ++f) {
        if (amplitude[f - 1] > 0) lastShakeSeen = f;
      }
      EXPECT_EQ(firstFall[i] - lastShakeSeen, cases[i].wait);
    }
  }
}

TEST_F(Rocks, ShotRocksVanishInASmallFlash) {
  for (int type : {Stage1PoolBTypeRockFragment, Stage1PoolBTypeQuickRockFragment, Stage1PoolBTypeLooseRock, Stage1PoolBTypeLooseRockLate,
                   Stage1PoolBTypeLooseRockLast}) {
    SetUp();
    const short slot = SpawnActorB(200, 100, type, 768, -1, 1);
    Frame();
    const double x = gActorPoolB[slot].posX;
    const double y = gActorPoolB[slot].posY;
    gActorPoolB[slot].state = ActorStateDestroyed;
    UpdateActors();
    EXPECT_EQ(gActorPoolB[slot].state, ActorStateFree) << type;
    EXPECT_EQ(gEffects[0].state, 1) << type;
    EXPECT_EQ(gEffects[0].type, EffectTypeFlashSmall2) << type;
    EXPECT_EQ(gEffects[0].posX, x);
    EXPECT_EQ(gEffects[0].posY, y);
    EXPECT_EQ(gEffects[1].state, 0);
  }
}

}  // namespace
