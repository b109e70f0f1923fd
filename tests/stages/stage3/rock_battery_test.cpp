// Stage 3's sliding rock battery: which way a slab slides, the slide
// until terrain with its thud, the guns that start only once it stopped,
// and the core whose destruction takes the guns with it.
#include <gtest/gtest.h>

#include "core/sound.h"
#include "engine/effects.h"
#include "stages/stage3/stage3_types.h"
#include "tests/stages/stage3/cave_fixture.h"

namespace {

using stage3_test::CaveTest;

constexpr short kCore = 3;

class Stage3RockBattery : public CaveTest {
 protected:
  // The holder on row y; the view's left edge at viewLeft.
  short Place(double x, double y, short param, double viewLeft) {
    SetView(viewLeft, 0);
    const short slot = SpawnB(Stage3PoolBTypeSlidingRockBattery, x, y, param);
    Step();
    return slot;
  }
};

// Left of world x 9200 the slab moves 60 px left and slides right, at or
// right of it 60 px right and slides left; it slides at 6.4 px per frame
// from the frame its screen y is at most param x 40, until the terrain
// stops it with a short shake and the thud.
TEST_F(Stage3RockBattery, SlidesUntilTerrainWithAThud) {
  struct Case {
    double x;
    double startX;
    short heading;
    int wallColumn;
  };
  const Case cases[] = {
      {8900, 8840, 0, 227},    // wall at x 9080..9120
      {9200, 9260, 512, 225},  // wall at x 9000..9040
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    MakeCave();
    AddWall(c.wallColumn);
    const short slot = Place(c.x, 180, 5, 8760);
    const Actor& a = gActorPoolB[slot];
    EXPECT_EQ(a.posX, c.startX);
    EXPECT_EQ(a.posY, 200);
    EXPECT_EQ(a.heading, c.heading);
    EXPECT_EQ(a.solid, 1);
    int frames = 0;
    double lastX = a.posX;
    while (a.counter1 != 2 && frames < 100) {
      ClearSoundEffectRequests();
      Step();
      ++frames;
      if (a.counter1 == 1) {
        EXPECT_DOUBLE_EQ(std::abs(a.velX), 6.4);
      }
      lastX = a.posX;
    }
    ASSERT_EQ(a.counter1, 2);
    EXPECT_EQ(a.velX, 0);
    EXPECT_EQ(gSoundEffectRequests[SoundEffectStageSlot5], 1);
    EXPECT_EQ(gScreenShake.duration, 8);
    const double wallEdge = c.heading == 0 ? c.wallColumn * 40 : c.wallColumn * 40 + 40;
    EXPECT_NEAR(lastX, wallEdge, 6.4);
    Step();
    EXPECT_EQ(a.posX, lastX);
  }
}

// A slab whose screen y never comes up to param x 40 waits, and its guns
// stay silent; once stopped, each gun's first shot leaves 10 frames after
// its first beat, the middle one at the face angle.
TEST_F(Stage3RockBattery, GunsFireOnlyOnceStopped) {
  AddWall(14);
  const short slot = Place(400, 300, 2, 0);  // screen y 320 > 80
  const Actor& a = gActorPoolB[slot];
  for (int i = 0; i < 300; ++i) Step();
  EXPECT_EQ(a.counter1, 0);
  EXPECT_EQ(CountBullets(Stage3BulletTypeTwinShot), 0);

  gActorPoolB[slot].param = 8;
  int stopped = -1;
  int firstShot = -1;
  for (int frame = 0; frame < 400 && firstShot < 0; ++frame) {
    Step();
    if (stopped < 0 && a.counter1 == 2) stopped = frame;
    if (CountBullets(Stage3BulletTypeTwinShot) > 0) firstShot = frame;
  }
  ASSERT_GE(stopped, 0);
  // The beat comes at the gun's count ScaleIntervalByRank(4) = 10 (rank 0,
  // normal); the guns run after the holder, so the count starts at 1 in
  // the frame of the stop, and the shot leaves 10 frames after the beat.
  EXPECT_EQ(firstShot - stopped, 9 + 10);
  EXPECT_EQ(CountBullets(Stage3BulletTypeTwinShot), 3);
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state != 0 && b.type == Stage3BulletTypeTwinShot && b.posY == a.parts2[1].posY) {
      EXPECT_EQ(b.heading, 512);
    }
  }
}

// Shot down, the core goes with a small explosion and the three guns
// with it, without explosions of their own; the slab stays.
TEST_F(Stage3RockBattery, CoreKillRemovesTheGuns) {
  AddWall(14);
  const short slot = Place(400, 180, 8, 0);
  Actor& a = gActorPoolB[slot];
  while (a.counter1 != 2) Step();
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_EQ(a.parts2[kCore].hitPoints, ScaleHitPoints(64));
  EXPECT_EQ(Circles(a.parts2[kCore]), (CircleList{{20, 20, 0}}));
  a.parts2[kCore].state = ActorStateDestroyed;
  Step();
  for (short i = 0; i <= kCore; ++i) EXPECT_EQ(a.parts2[i].state, ActorStateFree) << i;
  EXPECT_GT(CountNewEffects(), 0);
  EXPECT_EQ(a.parts2[4].state, ActorStateActive);
  for (int i = 0; i < 400; ++i) Step();
  EXPECT_EQ(CountBullets(Stage3BulletTypeTwinShot), 0);
}

// The twin shot keeps its vertical course through the world while the
// view scrolls down, and its horizontal one on the screen.
TEST_F(Stage3RockBattery, TwinShotKeepsItsWorldHeight) {
  SetView(0, 0);
  const short b = SpawnEnemyBullet(Stage3BulletTypeTwinShot, 0, 2, 300, 200, 1);
  Step();
  const double y = gEnemyBullets[b].posY;
  const double x = gEnemyBullets[b].posX;
  gScrollStepY = 3;
  UpdateEnemyBullets();
  gScrollStepY = 0;
  EXPECT_DOUBLE_EQ(gEnemyBullets[b].posY, y);
  EXPECT_DOUBLE_EQ(gEnemyBullets[b].posX, x + 2);
}

}  // namespace
