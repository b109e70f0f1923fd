// The stage-6 boss's own bullets: the arm guns' braking aimed shot, the
// flame cannon's growing flame and the jointed arms' double shot.
#include <gtest/gtest.h>

#include "core/sound.h"
#include "engine/angles.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/stage_bullets_fixture.h"

namespace {

class Stage6BossBullets : public StageBulletsTest {
 protected:
  void SetUp() override {
    StartBullets(6);
    ClearMapLayers();
    gMapWidth = 20;
    gMapHeight = 10;
    gPlayerX = 300;
    gPlayerY = 380;
  }
};

// Harmless while it fades in (16 a frame, harmful at full alpha); it brakes
// to a halt, stands for 79 more frames, then turns on the player and
// speeds up by 0.2 a frame to 2.4. Walls do not stop it. Its four hit
// points lie along x whatever its heading.
TEST_F(Stage6BossBullets, BrakingAimFadesInStopsThenAims) {
  gTerrainLayer[3][7] = 1;  // world 280..320 x 120..160: it halts inside
  gPlayerX = 100;
  EnemyBullet& b = Spawn(Stage6BulletTypeBrakingAim, kAngleDown, 2.4, 300, 150);
  int stopped = -1, aimed = -1;
  for (int frame = 1; frame <= 120; ++frame) {
    SCOPED_TRACE(frame);
    const double x = b.posX;
    const double y = b.posY;
    const short work0 = b.work0;
    Frame();
    ASSERT_EQ(b.state, 2);
    EXPECT_EQ(b.angle, 0);
    EXPECT_EQ(b.harmful, frame >= 16 ? 1 : 0);
    EXPECT_EQ(b.alpha, frame >= 16 ? 255 : 16 * frame);
    if (stopped < 0 && b.speed == 0) stopped = frame;
    if (work0 != 2 && b.work0 == 2) {
      aimed = frame;
      EXPECT_EQ(b.heading, AngleToPoint(x, y, gPlayerX, gPlayerY));
    }
    if (stopped > 0 && aimed < 0) {
      EXPECT_EQ(b.posX, x);
      EXPECT_EQ(b.posY, y);
    }
    if (aimed > 0) {
      EXPECT_NEAR(b.speed, std::min(2.4, 0.2 * (frame - aimed + 1)), 1e-9);
    }
  }
  EXPECT_NE(gSoundEffectRequests[SoundEffectStageSlot3], 0);
  EXPECT_GE(b.flashFrame, 99);  // no muzzle flash
  EXPECT_EQ(b.blend, 1);
  const short radii[4] = {7, 8, 8, 7};
  const double along[4] = {-21, -7, 7, 21};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(b.hitRadius[i], radii[i]);
    EXPECT_EQ(b.pointOffsetX[i], along[i]);
  }
  ASSERT_GT(stopped, 0);
  EXPECT_LE(stopped, 7);
  EXPECT_EQ(aimed - stopped, 79);
  // Cancelled, it runs frames 4 to 7 and is gone.
  b.state = 3;
  for (int i = 0; i < 12 && b.state != 0; ++i) {
    Frame();
    if (b.state != 0) {
      EXPECT_GE(b.animFrame, 4);
      EXPECT_LE(b.animFrame, 7);
    }
  }
  EXPECT_EQ(b.state, 0);
}

// The flame stands while it grows from scale 10 by 15 a frame (hit radius
// a fifth of it), flies at its spawn speed once past 150, and at a wall
// stops, shrinking by 5 a frame until it is gone.
TEST_F(Stage6BossBullets, GrowingFlameGrowsFliesAndShrinksAtAWall) {
  gTerrainLayer[5][2] = 1;  // world 80..120 x 200..240
  EnemyBullet& b = Spawn(Stage6BulletTypeGrowingFlame, kAngleLeft, 6, 400, 220);
  for (int f = 1; f <= 10; ++f) {
    Frame();
    SCOPED_TRACE(f);
    EXPECT_EQ(b.posX, 400);
    const int scale = f < 10 ? 10 + 15 * f : 150;
    EXPECT_EQ(b.scale, scale);
    EXPECT_EQ(b.hitRadius[0], scale * 20 / 100);
  }
  EXPECT_NE(gSoundEffectRequests[SoundEffectEnemyShot9], 0);
  EXPECT_GE(b.flashFrame, 99);  // no muzzle flash
  double x = 400;
  while (b.state == 2) {
    Frame();
    x -= 6;
    EXPECT_DOUBLE_EQ(b.posX, x);
  }
  // The frame of the hit still moved it, and it shrinks from there.
  EXPECT_LT(x, 120 + 6);
  EXPECT_GT(x, 120 - 6);
  EXPECT_EQ(b.scale, 145);
  int frames = 0;
  while (b.state == 3) {
    Frame();
    ++frames;
    if (b.state == 3) {
      EXPECT_EQ(b.posX, x);
    }
  }
  EXPECT_EQ(frames, 29);
  EXPECT_EQ(b.state, 0);
}

// The cannon fires whether or not it is on screen; a flame born more than
// 64 px outside it is dropped at once (after its sound).
TEST_F(Stage6BossBullets, GrowingFlameOffTheScreenIsDropped) {
  struct Case {
    double x;
    bool kept;
  };
  const Case cases[] = {{640 + 62, true}, {640 + 66, false}, {-62, true}, {-66, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SetUp();
    EnemyBullet& b = Spawn(Stage6BulletTypeGrowingFlame, kAngleLeft, 6, c.x, 200);
    Frame();
    EXPECT_EQ(b.state != 0, c.kept);
    EXPECT_NE(gSoundEffectRequests[SoundEffectEnemyShot9], 0);
  }
}

// Straight on with the screen at its spawn speed, silently, with hit points
// 6 px before and behind its centre; a wall stops it.
TEST_F(Stage6BossBullets, DoubleShotFliesStraightUntilAWall) {
  gTerrainLayer[5][10] = 1;  // world 400..440 x 200..240
  EnemyBullet& b = Spawn(Stage6BulletTypeDoubleShot, 0, 4, 300, 220);
  double x = 300;
  for (int f = 1; f <= 10; ++f) {
    Frame(1);
    x += 4 + 1;
    EXPECT_DOUBLE_EQ(b.posX, x);
    EXPECT_DOUBLE_EQ(b.posY, 220);
  }
  for (int id = 0; id < kSoundEffectCount; ++id) EXPECT_EQ(gSoundEffectRequests[id], 0) << id;
  EXPECT_EQ(b.hitRadius[0], 3);
  EXPECT_EQ(b.hitRadius[1], 3);
  EXPECT_EQ(b.hitRadius[2], 3);
  EXPECT_DOUBLE_EQ(b.pointX[1], b.posX + 6);
  EXPECT_DOUBLE_EQ(b.pointX[2], b.posX - 6);
  for (int f = 0; f < 30 && b.state == 2; ++f) Frame(1);
  EXPECT_EQ(b.state, 3);
  EXPECT_LT(b.posX, 440);
}

}  // namespace
