// Stage 3's hunter drone: the perch and the jump out, the dash, brake and
// aim cycle with its ring gun, the one draw per aiming frame off the view,
// and the bounce off the terrain.
#include <gtest/gtest.h>

#include "engine/angles.h"
#include "stages/stage3/stage3_types.h"
#include "tests/stages/stage3/cave_fixture.h"
#include "tests/support/engine_stage.h"

namespace {

using stage3_test::CaveTest;

enum Phase { kDashing = 0, kBraking = 1, kAiming = 2 };

class Stage3HunterDrone : public CaveTest {
 protected:
  short Place(double x, double y, short param) {
    const short slot = SpawnB(Stage3PoolBTypeHunterDrone, x, y, param);
    Step();
    return slot;
  }
};

// A perched drone sits until the ship has passed it, then jumps toward the
// ship's height when the ship is beyond it, else 60 px off its surface; a
// drone shot down to a quarter jumps at once.
TEST_F(Stage3HunterDrone, PerchAndLaunch) {
  struct Case {
    short param;
    double playerX, playerY;
    bool badlyHit;
    bool launches;
    double targetY;
  };
  const double floorY = stage3_test::kFloorY;
  const double ceilingY = stage3_test::kCeilingY;
  const Case cases[] = {
      {1, 200, 200, false, false, 0},
      {1, 400, 200, false, true, 200},            // ship above the floor drone
      {1, 400, floorY + 10, false, true, floorY - 60},
      {2, 400, 200, false, true, 200},            // ship below the ceiling drone
      {2, 400, ceilingY - 10, false, true, ceilingY + 60},
      {1, 200, 200, true, true, floorY - 60},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "param " << c.param << " ship " << c.playerX << "," << c.playerY
                                    << (c.badlyHit ? " badly hit" : ""));
    MakeCave();
    gPlayerX = 200;
    gPlayerY = 200;
    const short slot = Place(300, 200, c.param);
    Actor& a = gActorPoolB[slot];
    EXPECT_EQ(a.counter2, 1);
    EXPECT_NEAR(a.posY, c.param == 1 ? floorY : ceilingY, 1);
    EXPECT_EQ(a.angle, c.param == 1 ? 0 : 512);
    Step();
    EXPECT_EQ(a.counter2, 1);
    EXPECT_EQ(a.aux4, 0);
    gPlayerX = c.playerX;
    gPlayerY = c.playerY;
    if (c.badlyHit) a.hitPoints = a.maxHitPoints / 4;
    const double y = a.posY;
    Step();
    EXPECT_EQ(a.counter2, c.launches ? 0 : 1);
    if (!c.launches) continue;
    EXPECT_EQ(a.aux1, 300);
    EXPECT_EQ(a.aux2, c.targetY);
    EXPECT_EQ(a.heading, AngleToPoint(300, y, 300, c.targetY));
    EXPECT_DOUBLE_EQ(a.speed, ApproachValue(4.8 + 0.6 * gDifficulty, 0.06, 2.7));
  }
}

// In flight: dash until within 40 px of the target, brake to a stop, hang
// still aiming for 48 - 4 x difficulty frames with the ring gun triggered
// halfway (never on easy), then dash again along the last heading.
TEST_F(Stage3HunterDrone, DashBrakeAimCycle) {
  for (const short difficulty : {DifficultyEasy, DifficultyNormal, DifficultyHard}) {
    SCOPED_TRACE(difficulty);
    MakeCave();
    gDifficulty = difficulty;
    gTimeRank = 200;  // easy above rank 133: only the gun keeps it quiet
    gPlayerX = 500;
    gPlayerY = 200;
    const short slot = Place(200, 200, 0);
    Actor& a = gActorPoolB[slot];
    gPlayerY = 120;  // out of its way: the target stays where the ship was
    const int hang = 48 - 4 * difficulty;
    int braking = -1, aiming = -1, dashing = -1, triggered = -1, ring = -1, ringShots = 0;
    for (int frame = 0; frame < 400 && (dashing < 0 || (ring < 0 && frame < dashing + 40)); ++frame) {
      Step();
      if (braking < 0 && a.counter0 == kBraking) {
        braking = frame;
        EXPECT_LT(DistanceSquared(a.posX, a.posY, 500, 200), 1600);
      }
      if (aiming < 0 && a.counter0 >= kAiming) {
        aiming = frame;
        EXPECT_EQ(a.speed, 0);
      }
      if (triggered < 0 && a.parts1[0].command > 0) triggered = frame;
      if (ring < 0 && CountBullets(Stage3BulletTypeRingShot) > 0) {
        ring = frame;
        ringShots = CountBullets(Stage3BulletTypeRingShot);
      }
      if (dashing < 0 && aiming >= 0 && a.counter0 == kDashing) dashing = frame;
    }
    ASSERT_GE(braking, 0);
    ASSERT_GT(aiming, braking);
    // Aiming counts up from 3 in its first frame and ends past the limit.
    EXPECT_EQ(dashing - aiming, hang - 2);
    if (difficulty == DifficultyEasy) {
      EXPECT_EQ(ring, -1);
      EXPECT_EQ(a.parts1[0].frame, 0);
      continue;
    }
    EXPECT_EQ(triggered - aiming, hang / 2 - 3);
    ASSERT_GE(ring, 0);
    EXPECT_EQ(ringShots, difficulty == DifficultyHard ? 16 : 8);
  }
}

// Aiming off the view takes one draw per frame for the side of the ship it
// makes for; in view it takes none.
TEST_F(Stage3HunterDrone, OneDrawPerAimingFrameOffTheView) {
  struct Case {
    double y;
    int draws;
  };
  for (const Case& c : {Case{200, 0}, Case{-100, 1}}) {
    SCOPED_TRACE(c.y);
    MakeCave();
    gMapHeight = 0;  // no terrain: the drone hangs where it is put
    gPlayerX = 320;
    gPlayerY = 200;
    const short slot = Place(300, 200, 0);
    Actor& a = gActorPoolB[slot];
    a.posY = c.y;
    a.speed = 0;
    a.counter0 = kAiming;
    SeedRuntimeRandom(11);
    Step();
    EXPECT_EQ(engine_test::DrawsSinceSeed(11), c.draws);
    if (c.draws == 0) {
      EXPECT_EQ(a.heading, AngleToPoint(300, c.y, 320, 200));
      continue;
    }
    uint32_t state = 11;
    const double aimX = engine_test::NextDraw(state) % 2 == 1 ? 320 - 80 : 320 + 80;
    // The ship is below the drone: it makes for 40 px above the ship.
    EXPECT_EQ(a.heading, AngleToPoint(300, c.y, aimX, 160));
  }
}

// A bounce off the terrain turns the heading about the surface, puts the
// drone back and brakes it; a slow drone, or one 600 frames in flight, is
// destroyed by it.
TEST_F(Stage3HunterDrone, BounceOffTerrain) {
  struct Case {
    double speed;
    int flightFrames;
    bool survives;
  };
  for (const Case& c : {Case{3, 10, true}, Case{0.1, 10, false}, Case{3, 600, false}}) {
    SCOPED_TRACE(testing::Message() << c.speed << " after " << c.flightFrames);
    MakeCave();
    AddWall(10);  // x 400..440
    gPlayerX = 600;
    gPlayerY = 200;
    gPlayerY = 210;
    const short slot = Place(380, 210, 0);
    Actor& a = gActorPoolB[slot];
    a.heading = 0;
    a.speed = c.speed;
    a.counter3 = c.flightFrames;
    a.aux1 = 600;
    a.aux2 = 200;
    a.aux4 = 41;  // clear of any perch: the terrain test runs
    a.posX = 400 - 16 - c.speed / 2;
    const double x = a.posX;
    Step();
    if (!c.survives) {
      EXPECT_EQ(a.state, ActorStateFree);
      continue;
    }
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.posX, x);
    EXPECT_NEAR(a.heading, 512, 16);  // about the wall's edge
    EXPECT_EQ(a.counter0, kBraking);
  }
}

}  // namespace
