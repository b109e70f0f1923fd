// Stage 5's bullets: the curving flame's drift from its spawn angle, the
// dash missile's three turns, the turning missile and its smoke, the smoke
// puff's ages (on stage 6 too) and the double shot's fixed course.
#include <gtest/gtest.h>

#include <vector>

#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "stages/stage5/stage5_types.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/stage_bullets_fixture.h"

namespace {

class Stage5Bullets : public StageBulletsTest {
 protected:
  void SetUp() override { StartBullets(5); }

  static bool IsSoundEffectRequested(int id) { return gSoundEffectRequests[id] != 0; }

  // Bullets of the type spawned in the last frame.
  static int CountNew(int type) {
    int n = 0;
    for (const EnemyBullet& b : gEnemyBullets) n += b.state != 0 && b.type == type && b.age == 1;
    return n;
  }
};

// The spawn angle is the sideways drift: 769..1023 stand for -255..-1,
// 768 and below for themselves. The flame brakes to a stop at the spawn
// speed over 45ths, then speeds off left, bending by the drift.
TEST_F(Stage5Bullets, CurvingFlameDriftsByItsSpawnAngle) {
  struct Case {
    int angle;
    int drift;
  };
  for (const Case c : {Case{0, 0}, Case{100, 100}, Case{768, 768}, Case{769, -255}, Case{1000, -24}}) {
    SCOPED_TRACE(c.angle);
    SetUp();
    EnemyBullet& b = Spawn(Stage5BulletTypeCurvingFlame, c.angle, 4, 500, 200);
    Frame();
    EXPECT_TRUE(IsSoundEffectRequested(SoundEffectEnemyShot2));
    EXPECT_EQ(b.work0, c.drift);
    EXPECT_EQ(b.angle, 0);
    EXPECT_DOUBLE_EQ(b.aux1, 4.0 / 600 * c.drift);
    // Straight left while braking.
    EXPECT_DOUBLE_EQ(b.posX, 500 - (4 - 4.0 / 45));
    int stopFrame = 0;
    for (int frame = 2; frame <= 60 && b.state == 2 && stopFrame == 0; ++frame) {
      Frame();
      EXPECT_EQ(b.angle, 0);
      if (b.work1 == 0) {
        EXPECT_DOUBLE_EQ(b.posY, 200);
      }
      if (stopFrame == 0 && b.work1 == 1) stopFrame = frame;
    }
    EXPECT_GE(stopFrame, 45);
    EXPECT_LE(stopFrame, 46);
    const double stopX = b.posX;
    Frames(3);
    ASSERT_EQ(b.state, 2);
    EXPECT_LT(b.posX, stopX);
    if (c.drift == 0) {
      EXPECT_DOUBLE_EQ(b.posY, 200);
    }
    if (c.drift > 0) {
      EXPECT_GT(b.posY, 200);
    }
    if (c.drift < 0) {
      EXPECT_LT(b.posY, 200);
    }
  }
}

// A flame that touches terrain still moves in that frame, then vanishes
// where it is.
TEST_F(Stage5Bullets, CurvingFlameStopsAtAWall) {
  ClearMapLayers();
  gMapWidth = 20;
  gMapHeight = 10;
  gTerrainLayer[5][10] = 1;  // a block at world 400..440 x 200..240
  EnemyBullet& b = Spawn(Stage5BulletTypeCurvingFlame, 0, 4, 444, 220);
  Frame();
  EXPECT_EQ(b.state, 2);
  Frame();
  ASSERT_EQ(b.state, 3);
  const double x = b.posX;
  EXPECT_LT(x, 444 - 4);
  for (int i = 0; i < 20 && b.state != 0; ++i) {
    Frame();
    if (b.state != 0) {
      EXPECT_DOUBLE_EQ(b.posX, x);
    }
  }
  EXPECT_EQ(b.state, 0);
}

// Flying its spawn course at its speed, the missile stops on its 19th,
// 64th and 111th frames and turns by where the player is; the third turn
// is always straight left, and there is no fourth.
TEST_F(Stage5Bullets, DashMissileTurnsThreeTimes) {
  struct Case {
    double playerDy;  // player y - missile y at the first turn
    int firstHeading;
  };
  const Case cases[] = {
      {150, 288}, {91, 288}, {90, 352}, {20, 352}, {19, 416}, {0, 608},
      {-19, 608}, {-20, 672}, {-90, 672}, {-91, 736},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerDy);
    SetUp();
    EnemyBullet& b = Spawn(Stage5BulletTypeDashMissile, kAngleLeft, 2, 600, 200);
    gPlayerY = 200 + c.playerDy;
    std::vector<int> turns;
    std::vector<int> headings;
    for (int frame = 1; frame <= 300 && b.state != 0; ++frame) {
      const int before = b.work0;
      Frame();
      if (frame <= 18) {
        EXPECT_DOUBLE_EQ(b.speed, 2);
      }
      if (b.work0 != before) {
        turns.push_back(frame);
        headings.push_back(b.heading);
        EXPECT_EQ(b.speed, 0);
        EXPECT_EQ(b.angle, 0);
        EXPECT_LE(b.animFrame, 5);
      }
    }
    EXPECT_EQ(turns, (std::vector<int>{19, 64, 111}));
    ASSERT_EQ(headings.size(), 3u);
    EXPECT_EQ(headings[0], c.firstHeading);
    EXPECT_EQ(headings[2], kAngleLeft);
  }
}

// After a turn it stands 16 frames, then regains its cruise speed in 16,
// and is drawn along its heading while it moves.
TEST_F(Stage5Bullets, DashMissileWaitsThenSpeedsUp) {
  EnemyBullet& b = Spawn(Stage5BulletTypeDashMissile, kAngleLeft, 3.2, 600, 200);
  gPlayerY = 400;
  for (int frame = 1; frame <= 19; ++frame) Frame();
  ASSERT_EQ(b.work0, 1);
  const double x = b.posX;
  for (int frame = 20; frame <= 34; ++frame) Frame();
  EXPECT_DOUBLE_EQ(b.posX, x);
  for (int frame = 35; frame <= 50; ++frame) {
    Frame();
    EXPECT_EQ(b.angle, b.heading);
    EXPECT_GE(b.animFrame, 6);
    EXPECT_LE(b.animFrame, 7);
  }
  EXPECT_DOUBLE_EQ(b.speed, 3.2);
}

// It turns once its column reaches the player's, toward the player's
// height (up when level), lays no smoke on the turn frame and smoke on
// every even age while moving; it is cruising again 64 frames later.
TEST_F(Stage5Bullets, TurningMissileTurnsTowardThePlayer) {
  struct Case {
    double playerX, playerY;
    int turnFrame;
    int heading;
  };
  const Case cases[] = {
      {600, 260, 21, kAngleDown},  // already in the player's column
      {600, 200, 21, kAngleUp},    // level: up
      {600, 120, 21, kAngleUp},
      {460, 300, 0, kAngleDown},   // found by flying there
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.playerY);
    SetUp();
    EnemyBullet& b = Spawn(Stage5BulletTypeTurningMissile, kAngleLeft, 3.2, 600, 200);
    gPlayerX = c.playerX;
    gPlayerY = c.playerY;
    int turnFrame = 0;
    for (int frame = 1; frame <= 200 && turnFrame == 0; ++frame) {
      Frame();
      if (b.work0 == 1) turnFrame = frame;
    }
    ASSERT_GT(turnFrame, 0);
    if (c.turnFrame > 0) {
      EXPECT_EQ(turnFrame, c.turnFrame);
    }
    EXPECT_GE(turnFrame, 21);
    EXPECT_LE(b.posX, c.playerX);
    EXPECT_EQ(b.heading, c.heading);
    EXPECT_EQ(b.speed, 0);
    EXPECT_EQ(CountNew(Stage5BulletTypeMissileSmokePuff), 0);
    Frame();
    EXPECT_DOUBLE_EQ(b.speed, 3.2 / 64);
    EXPECT_EQ(CountNew(Stage5BulletTypeMissileSmokePuff), b.age % 2 == 0 ? 1 : 0);
    // 64 steps of a 64th, as far as the sum of the steps reaches.
    for (int i = 0; i < 63; ++i) Frame();
    EXPECT_NEAR(b.speed, 3.2, 1e-9);
    EXPECT_EQ(b.angle, 0);
    EXPECT_EQ(b.blend, 1);
  }
}

// A puff is harmless from its first call, keeps its screen place, shows
// frame 4 until age 6 and 5 until age 12, and is gone at age 12. Stage 6
// runs the same puff under its types 20 and 25.
TEST_F(Stage5Bullets, SmokePuffAges) {
  struct Case {
    short stage;
    int type;
  };
  for (const Case c : {Case{5, Stage5BulletTypeMissileSmokePuff}, Case{5, Stage5BulletTypeSmokePuff},
                       Case{6, Stage6BulletTypeSmokePuff}, Case{6, Stage6BulletTypeMissileSmokePuff}}) {
    SCOPED_TRACE(c.type);
    engine_test::ResetEngine(c.stage);
    EnemyBullet& b = Spawn(c.type, 0, 5, 300, 100);
    for (int age = 1; age <= 12; ++age) {
      Frame(2);
      if (age == 12) {
        EXPECT_EQ(b.state, 0);
        break;
      }
      ASSERT_EQ(b.state, 2) << age;
      EXPECT_EQ(b.harmful, 0);
      EXPECT_EQ(b.animFrame, age < 6 ? 4 : 5) << age;
      EXPECT_DOUBLE_EQ(b.posX, 300 + 2 * age);
      EXPECT_EQ(b.flashFrame >= 99, true);
    }
    EXPECT_FALSE(IsSoundEffectRequested(SoundEffectEnemyShot10));
  }
}

// Any of them set up more than 60 px outside the view is freed at once,
// without a sound.
TEST_F(Stage5Bullets, FarOffViewIsFreedSilently) {
  for (int type = Stage5BulletTypeDoubleShot; type <= Stage5BulletTypeMissileSmokePuff; ++type) {
    SCOPED_TRACE(type);
    SetUp();
    EnemyBullet& b = Spawn(type, kAngleLeft, 3, 720, 200);
    Frame();
    EXPECT_EQ(b.state, 0);
    for (int sound : {SoundEffectEnemyShot2, SoundEffectEnemyShot3, SoundEffectEnemyShot10}) {
      EXPECT_FALSE(IsSoundEffectRequested(sound));
    }
  }
}

// The double shot keeps its course over the terrain while the screen
// scrolls, its three hit points on its axis 6 px apart.
TEST_F(Stage5Bullets, DoubleShotKeepsItsWorldCourse) {
  EnemyBullet& b = Spawn(Stage5BulletTypeDoubleShot, kAngleDown, 2, 300, 100);
  for (int frame = 1; frame <= 10; ++frame) Frame(-3);
  EXPECT_TRUE(IsSoundEffectRequested(SoundEffectEnemyShot3));
  EXPECT_NEAR(b.posX, 300, 1e-9);
  EXPECT_NEAR(b.posY, 120, 1e-9);
  EXPECT_EQ(b.drawMargin, 32);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(b.hitRadius[i], 3);
  EXPECT_NEAR(b.pointY[1], b.posY + 6, 1e-9);
  EXPECT_NEAR(b.pointY[2], b.posY - 6, 1e-9);
  EXPECT_NEAR(b.pointX[1], b.posX, 1e-9);
}

}  // namespace
