// The sphere and its square drones: the sphere's move up the pool, its
// release of four drones below it, the drones' ring by difficulty, their
// dash along a diagonal and their leaving to the left, and terrain.
#include <gtest/gtest.h>

#include <vector>

#include "stages/stage2/stage2_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage2SphereDrones : public StageActorsTest {
 protected:
  // Slots that hold something else, freed by the walk after the sphere ran.
  static void Occupy(short first, short last) {
    for (short s = first; s <= last; ++s) {
      ResetActor(gActorPoolA, s, -1, 0);
    }
  }

  static short FindType(int type) {
    for (short s = 0; s < kPoolACount; ++s) {
      if (gActorPoolA[s].state != 0 && gActorPoolA[s].type == type) return s;
    }
    return -1;
  }
};

// On its first call the sphere moves to the highest free slot of pool A;
// with none above its own it is simply gone, without score or explosion.
TEST_F(Stage2SphereDrones, SphereMovesUpThePool) {
  struct Case {
    short own;
    short busyFirst, busyLast;  // slots taken above it
    short expected;             // -1: gone
  };
  const Case cases[] = {{0, 1, 0, 63}, {5, 41, 63, 40}, {5, 6, 63, -1}, {0, 1, 63, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.own * 100 + c.busyFirst);
    Reset();
    Occupy(c.busyFirst, c.busyLast);
    ASSERT_EQ(SpawnActorA(300, 200, Stage2PoolATypeSphereSpawner, 0, c.own, 1), c.own);
    gActorPoolA[c.own].spawnEdge = 1;
    const int score = gScore;
    UpdateActors();
    EXPECT_EQ(FindType(Stage2PoolATypeSphereSpawner), c.expected);
    EXPECT_EQ(gScore, score);
    if (c.expected < 0) {
      EXPECT_EQ(CountNewEffects(), 0);
      continue;
    }
    const Actor& a = gActorPoolA[c.expected];
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.posX, 344);
    EXPECT_EQ(a.posY, 200);
    EXPECT_EQ(a.spawnEdge, 1);
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(380));
    EXPECT_EQ(Circles(a), (CircleList{{54, 0, 0}}));
    EXPECT_EQ(a.cullMarginX, 80);
    EXPECT_EQ(a.cullMarginY, 80);
    EXPECT_EQ(a.drawMarginX, 64);
    EXPECT_EQ(a.drawMarginY, 64);
    EXPECT_EQ(a.parts1[0].kind, Stage2PartKindSphereShell);
    EXPECT_EQ(a.parts1[0].state, ActorStateActive) << "the walk reached it in the same frame";
  }
}

// On its timing the shell turns open by 4 a frame; at 128 four drones fly
// out on the diagonals into slots below the sphere, from the next frame on.
TEST_F(Stage2SphereDrones, ShellOpensAndReleasesFourDrones) {
  SpawnActorA(300, 200, Stage2PoolATypeSphereSpawner, 0, -1, 0);
  UpdateActors();
  const short slot = FindType(Stage2PoolATypeSphereSpawner);
  ASSERT_EQ(slot, 63);
  const Actor& sphere = gActorPoolA[slot];
  const int period = ScaleIntervalByRank(160, 0);
  const int at = ScaleIntervalByRank(20, 0);
  int opening = -1;
  for (int i = 0; i < period + at && FindType(Stage2PoolATypeSquareDrone) < 0; ++i) {
    UpdateActors();
    if (opening < 0 && sphere.counter0 == 1) {
      opening = sphere.frameCounter;
      EXPECT_EQ(opening % period, at);
      EXPECT_EQ(sphere.parts1[0].angle, 4);
    }
  }
  ASSERT_GE(opening, 0);
  EXPECT_EQ(sphere.frameCounter, opening + 31);
  EXPECT_EQ(sphere.parts1[0].angle, 128);
  EXPECT_EQ(sphere.counter0, 0);

  struct Drone {
    short slot;
    double x, y;
    short angle;
  };
  const Drone drones[] = {{61, 324, 180, 640}, {60, 324, 220, 384}, {59, 364, 180, 896},
                          {58, 364, 220, 128}};
  for (const Drone& d : drones) {
    const Actor& a = gActorPoolA[d.slot];
    SCOPED_TRACE(d.slot);
    EXPECT_EQ(a.type, Stage2PoolATypeSquareDrone);
    EXPECT_EQ(a.state, ActorStateSpawned);
    EXPECT_EQ(a.posX, d.x);
    EXPECT_EQ(a.posY, d.y);
    EXPECT_EQ(a.angle, d.angle);
  }
  UpdateActors();
  for (const Drone& d : drones) {
    const Actor& a = gActorPoolA[d.slot];
    SCOPED_TRACE(d.slot);
    EXPECT_EQ(a.heading, d.angle);
    EXPECT_EQ(a.angle, 0);
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(8));
    EXPECT_EQ(a.speed, 3.2);
    EXPECT_EQ(Circles(a), (CircleList{{16, 0, 0}}));
    EXPECT_EQ(a.cullMarginX, 40);
    EXPECT_EQ(a.drawMarginY, 32);
    // The jet burns behind it, dark until the drone first stops.
    const ActorPart& jet = a.parts1[0];
    EXPECT_EQ(jet.kind, Stage2PartKindDroneJet);
    EXPECT_EQ(jet.angle, WrapAngle(d.angle + 512));
    EXPECT_EQ(jet.blend, 511);
    EXPECT_EQ(jet.hitPoints, -1);
    EXPECT_EQ(jet.command, 0);
  }
  // The shell closes again.
  for (int i = 0; i < 40; ++i) UpdateActors();
  EXPECT_EQ(sphere.parts1[0].angle, 0);
}

// Opened and on screen for more than 32 frames, a drone fires a ring: eight
// between the diagonals on hard and insane, four on them otherwise, none on
// easy until the time rank passes 133.
TEST_F(Stage2SphereDrones, DroneRingByDifficulty) {
  struct Case {
    short difficulty;
    short timeRank;
    std::vector<int> angles;
  };
  const Case cases[] = {
      {DifficultyInsane, 0, {64, 192, 320, 448, 576, 704, 832, 960}},
      {DifficultyHard, 0, {64, 192, 320, 448, 576, 704, 832, 960}},
      {DifficultyNormal, 0, {128, 384, 640, 896}},
      {DifficultyEasy, 134, {128, 384, 640, 896}},
      {DifficultyEasy, 133, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty * 1000 + c.timeRank);
    Reset();
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    const short slot = SpawnA(Stage2PoolATypeSquareDrone, 200, 100, 128);
    const Actor& a = gActorPoolA[slot];
    std::vector<int> ring;
    bool closing = false;
    for (int i = 0; i < 120 && !closing; ++i) {
      ClearBullets();
      Step();
      closing = a.counter0 == 3;
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state == 0) continue;
        EXPECT_EQ(b.type, BulletTypeWorldFixed);
        EXPECT_EQ(b.aux1, ScaleBulletSpeed(2.1));
        ring.push_back(b.heading);
      }
    }
    ASSERT_TRUE(closing);
    EXPECT_EQ(a.frame, 3);
    EXPECT_GT(a.phase, 32);
    EXPECT_EQ(ring, c.angles);
  }
}

// After the ring it closes, dashes along the diagonal nearest the player,
// brakes, and leaves along a left-hand diagonal away from the player.
TEST_F(Stage2SphereDrones, DroneDashesAtThePlayerAndLeavesLeft) {
  struct Case {
    int toPlayer;  // angle from the drone to the player, kept every frame
    short dash;
    short leave;
    short flyOut;  // away from where it will dash, to stay in view
  };
  const Case cases[] = {{0, 128, 384, 896},   {128, 128, 640, 896},  {600, 640, 384, 128},
                        {900, 896, 384, 128}, {1023, 896, 384, 128}, {760, 640, 384, 128}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toPlayer);
    Reset();
    const short slot = SpawnA(Stage2PoolATypeSquareDrone, 320, 200, c.flyOut);
    const Actor& a = gActorPoolA[slot];
    int dash = -1;
    int leave = -1;
    for (int i = 0; i < 400 && leave < 0; ++i) {
      gPlayerX = a.posX + 200 * gCosineTable[c.toPlayer];
      gPlayerY = a.posY + 200 * gSineTable[c.toPlayer];
      Step();
      if (a.counter0 == 4 && dash < 0) {
        dash = a.heading;
        EXPECT_EQ(a.parts1[0].command, 2) << "the jet bursts";
      }
      if (a.counter0 == 7) leave = a.heading;
    }
    EXPECT_EQ(dash, c.dash);
    EXPECT_EQ(leave, c.leave);
  }
}

// The dash ends once the drone has flown more than 160 px vertically along
// its diagonal. From a stand it speeds up by 0.2 to 3: 21 speed units in
// 15 frames, then 3 a frame, each unit 0.7071 px vertically, so the 84th
// frame (228 units, 161.22 px) is the first past 160 and the 83rd (225
// units, 159.10 px) is not. Braking from 3 by 0.2 adds 24 units: it comes
// to rest 252 units (178.19 px each way) from where it set off.
TEST_F(Stage2SphereDrones, DroneDashEndsPast160PixelsUpOrDown) {
  struct Case {
    int toPlayer;
    short flyOut;
    double signX, signY;  // of the dash
  };
  const Case cases[] = {{0, 896, 1, 1}, {384, 896, -1, 1}, {600, 128, -1, -1}, {900, 128, 1, -1}};
  constexpr double kRoot2 = 1.4142135623730951;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toPlayer);
    Reset();
    const short slot = SpawnA(Stage2PoolATypeSquareDrone, 320, 200, c.flyOut);
    const Actor& a = gActorPoolA[slot];
    double startX = 0, startY = 0;
    int dashFrames = 0;
    double lastY = 0;
    for (int i = 0; i < 400 && a.counter0 < 6; ++i) {
      gPlayerX = a.posX + 200 * gCosineTable[c.toPlayer];
      gPlayerY = a.posY + 200 * gSineTable[c.toPlayer];
      const int step = a.counter0;
      lastY = a.posY;
      Step();
      ASSERT_EQ(a.state, ActorStateActive);
      if (step == 3 && a.counter0 == 4) {
        startX = a.posX;
        startY = a.posY;
      }
      if (step != 4) continue;
      ++dashFrames;
      if (a.counter0 != 5) continue;
      EXPECT_NEAR(lastY - startY, c.signY * 225 / kRoot2, 1e-6) << "still under 160 a frame before";
      EXPECT_NEAR(a.posY - startY, c.signY * 228 / kRoot2, 1e-6);
      EXPECT_NEAR(a.posX - startX, c.signX * 228 / kRoot2, 1e-6);
    }
    ASSERT_EQ(a.counter0, 6);
    EXPECT_EQ(dashFrames, 84);
    EXPECT_NEAR(a.posY - startY, c.signY * 252 / kRoot2, 1e-6);
    EXPECT_NEAR(a.posX - startX, c.signX * 252 / kRoot2, 1e-6);
  }
}

// Terrain destroys a drone at once, also while it is still flying out.
TEST_F(Stage2SphereDrones, DroneExplodesOnTerrain) {
  gMapWidth = 20;
  gMapHeight = 10;
  gTerrainLayer[3][3] = 1;
  const short slot = SpawnA(Stage2PoolATypeSquareDrone, 100, 100, 128);
  const Actor& a = gActorPoolA[slot];
  int frames = 0;
  while (a.state != ActorStateFree && frames < 40) {
    Step();
    ++frames;
    if (a.state == ActorStateFree) {
      EXPECT_GT(CountNewEffects(), 0);
    }
  }
  EXPECT_EQ(a.state, ActorStateFree);
  EXPECT_LT(frames, 20);
}

}  // namespace
