// Stage 5's circling drones: launched by the floor and ceiling hatches,
// they fly out, brake after 120 px of vertical travel and spiral onto an
// ellipse of 40 by 20 px, turning one way or the other; a level drone never
// brakes; they fire small rounds on their beat once 32 frames in view.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/angles.h"
#include "engine/part_kinds.h"
#include "engine/pool_a_actors.h"
#include "engine/rank_score.h"
#include "stages/stage5/stage5_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage5Drones : public StageActorsTest {
 protected:
  void SetUp() override { Reset(5); }
};

struct DroneCase {
  int type;
  short launch;  // the spawn angle its hatch gives
  short bodyAngle;
  short rotorVariant;
  int circlingStep;
};

constexpr DroneCase kDrones[] = {
    {Stage5PoolATypeCirclingDrone, kAngleUp, kAngleLeft, 100, 8},
    {Stage5PoolATypeCirclingDroneMirror, kAngleDown, kAngleRight, 101, -8},
};

// The floor hatch launches drones upward, the ceiling hatch mirrors
// downward, both from the hatch's own place.
TEST_F(Stage5Drones, HatchesLaunchThem) {
  struct Case {
    int hatch;
    const DroneCase& drone;
  };
  for (const Case& c : {Case{PoolATypeFloorHatch, kDrones[0]}, Case{PoolATypeCeilingHatch, kDrones[1]}}) {
    SCOPED_TRACE(c.hatch);
    Reset(5);
    SpawnA(c.hatch, 300, 200);
    const Actor* hatch = nullptr;
    const Actor* drone = nullptr;
    for (int frame = 0; frame < 400 && drone == nullptr; ++frame) {
      Step();
      for (const Actor& a : gActorPoolA) {
        if (a.state != ActorStateActive) continue;
        if (a.type == c.hatch) {
          hatch = &a;
        } else {
          drone = &a;
        }
      }
    }
    ASSERT_NE(drone, nullptr);
    EXPECT_EQ(drone->type, c.drone.type);
    EXPECT_EQ(drone->heading, c.drone.launch);
    ASSERT_NE(hatch, nullptr);
    EXPECT_EQ(drone->posX, hatch->posX);
  }
}

// Out along the launch angle at 3.2 px a frame; braking by 0.2 a frame once
// past 120 px; then from the stop point a spiral onto the ellipse (40 px
// across, 20 up and down), the drone's way round, once every 128 frames.
TEST_F(Stage5Drones, FlyOutBrakeAndCircle) {
  for (const DroneCase& c : kDrones) {
    SCOPED_TRACE(c.type);
    Reset(5);
    gPowerRank = 110;
    const short slot = SpawnA(c.type, 300, 200, c.launch);
    Step();
    const Actor& a = gActorPoolA[slot];
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(8));
    EXPECT_EQ(a.scoreValue, a.hitPoints);
    EXPECT_EQ(Circles(a), (CircleList{{9, 0, 0}}));
    EXPECT_EQ(a.angle, c.bodyAngle);
    EXPECT_EQ(a.heading, c.launch);
    EXPECT_EQ(a.parts1[0].kind, PartKindFloorLegOrRotor);
    EXPECT_EQ(a.parts1[0].variant, c.rotorVariant);

    const double sign = c.launch == kAngleUp ? -1 : 1;
    int outFrames = 0;
    while (a.counter1 == 0) {
      const double y = a.posY;
      Step();
      ++outFrames;
      ASSERT_LT(outFrames, 100);
      ASSERT_EQ(a.posX, 300);
      ASSERT_NEAR(a.posY - y, 3.2 * sign, 1e-9);
    }
    EXPECT_EQ(outFrames, 38);  // 38 x 3.2 is the first past 120

    int brakingFrames = 0;
    while (a.counter1 == 1) {
      const double speed = a.speed;
      Step();
      ++brakingFrames;
      ASSERT_LT(brakingFrames, 40);
      ASSERT_NEAR(speed - a.speed, 0.2, 1e-9);
    }
    EXPECT_EQ(brakingFrames, 15);  // and one more in the frame that passed 120 px
    ASSERT_EQ(a.counter1, 2);
    EXPECT_EQ(a.speed, 0);
    EXPECT_EQ(a.heading, 0);
    EXPECT_EQ(a.velX, 0);
    const double stopX = a.posX;
    const double stopY = a.posY;
    EXPECT_EQ(a.aux1, stopX);
    EXPECT_EQ(a.aux2, stopY);

    std::vector<std::array<double, 2>> path;
    for (int frame = 1; frame <= 400; ++frame) {
      const int heading = a.heading;
      Step();
      ASSERT_EQ(a.counter1, 2);
      ASSERT_EQ(a.heading, WrapAngle(heading + c.circlingStep)) << frame;
      path.push_back({a.posX, a.posY});
    }
    // The first circling frame leaves it on its stop point; the spiral
    // widens by 0.4 px a frame.
    EXPECT_EQ(path[0][0], stopX);
    EXPECT_EQ(path[0][1], stopY);
    EXPECT_NEAR(path[50][0] - stopX, 20 * gCosineTable[WrapAngle(50 * c.circlingStep)], 1e-9);
    for (size_t k = 101; k < path.size(); ++k) {
      const double dx = (path[k][0] - stopX) / 40;
      const double dy = (path[k][1] - stopY) / 20;
      ASSERT_NEAR(dx * dx + dy * dy, 1, 1e-9) << k;
      if (k + 128 < path.size()) {
        ASSERT_NEAR(path[k + 128][0], path[k][0], 1e-9);
        ASSERT_NEAR(path[k + 128][1], path[k][1], 1e-9);
      }
    }
    // The drone goes down from the right-hand point, the mirror up.
    EXPECT_EQ(path[102][1] > path[101][1], c.circlingStep > 0);
  }
}

// A drone spawned flying level (as the map places it) never brakes.
TEST_F(Stage5Drones, LevelDronesNeverBrake) {
  for (const DroneCase& c : kDrones) {
    SCOPED_TRACE(c.type);
    Reset(5);
    const short slot = SpawnA(c.type, 100, 200, kAngleRight);
    Step();
    const Actor& a = gActorPoolA[slot];
    for (int frame = 1; frame <= 150; ++frame) {
      Step();
      ASSERT_EQ(a.counter1, 0);
      ASSERT_NEAR(a.posX, 100 + 3.2 * frame, 1e-9);
      ASSERT_EQ(a.posY, 200);
    }
  }
}

// Small rounds along the body angle from 25 px ahead at ScaleBulletSpeed(4),
// on the beat (50, 20) of the drone's rank, never before it has been 32 frames
// in view.
TEST_F(Stage5Drones, FireOnTheirBeat) {
  struct Case {
    short difficulty;
    short timeRank;
  };
  for (const Case& c : {Case{DifficultyNormal, 0}, Case{DifficultyInsane, 150}}) {
    SCOPED_TRACE(c.difficulty);
    Reset(5);
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    gPlayerX = 100;
    gPlayerY = 350;
    const short slot = SpawnA(kDrones[0].type, 300, 300, kAngleUp);
    const Actor& a = gActorPoolA[slot];
    std::vector<int> shotCounts;
    for (int frame = 0; frame < 400; ++frame) {
      ClearBullets();
      Step();
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state == 0) continue;
        ASSERT_EQ(b.type, BulletTypeSmallRound);
        ASSERT_EQ(b.heading, a.angle);
        ASSERT_DOUBLE_EQ(b.speed, ScaleBulletSpeed(4));
        shotCounts.push_back(a.frameCounter);
      }
    }
    const int period = ScaleIntervalByRank(50, c.timeRank);
    ASSERT_GE(shotCounts.size(), 3u);
    EXPECT_GT(shotCounts.front(), 32);
    EXPECT_LE(shotCounts.front(), 32 + period);
    for (size_t i = 0; i < shotCounts.size(); ++i) {
      EXPECT_EQ(shotCounts[i] % period, ScaleIntervalByRank(20, c.timeRank));
      if (i > 0) {
        EXPECT_EQ(shotCounts[i] - shotCounts[i - 1], period);
      }
    }
  }
}

}  // namespace
