// Stage 1's missile walker: it walks in from the nearer edge, keeps 240 px
// beside the ship, lobs salvos of shells from the side it faces, and
// leaves after 600 frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/missiles.h"
#include "stage1_field.h"
#include "stages/stage1/stage1_types.h"

using stage1_test::Frame;
using stage1_test::Stage1Floor;

namespace {

class MissileWalker : public Stage1Floor {};

// A spawn at the view's middle, x 720, or right of it is moved to x 1070, 30 px past the right
// edge; one at 719 goes to x 370, 30 px before the left edge. Either way it stands at y 328 after
// its set-up frame.
TEST_F(MissileWalker, EntersBeyondTheNearerEdgeStandingOnTheFloor) {
  struct Case {
    double x;
    double expectedX;
  };
  // The view on world x 400..1040.
  const Case cases[] = {{900, 1070}, {720, 1070}, {719, 370}};
  for (const Case& c : cases) {
    // Each case starts from a fresh field before the view is placed on world x 400 to 1040.
    SetUp();
    gScreenOffsetX = -400;
    gCameraLeft = 400;
    gCameraRight = 1040;
    const short slot = SpawnActorB(c.x, 300, Stage1PoolBTypeMissileWalker, 0, -1, 1);
    Frame();
    const Actor& a = gActorPoolB[slot];
    SCOPED_TRACE(c.x);
    EXPECT_EQ(a.posX, c.expectedX);
    EXPECT_EQ(a.posY, 360 - 32);
    EXPECT_EQ(a.parts1[0].kind, 5);
    EXPECT_EQ(a.parts2[0].kind, 5);
    EXPECT_EQ(a.parts2[0].frameSet, 1);
  }
}

// New shells of one frame, with where they start and their angle.
struct Shell {
  double x, y;
  int angle;
};

TEST_F(MissileWalker, SalvosLeaveTheLauncherOnTheSideItFaces) {
  struct Case {
    const char* what;
    short difficulty;
    double spawnX, playerX;
    int facing;
    int launcherAngle;
    int firstShellFrame;  // the walker's frame counter
    size_t shells;
  };
  // Facing 0 goes with the ship on its left and launcher angle 704, facing 2 with the ship on its
  // right and angle 832. A salvo holds 8, 10, 12 or 14 shells, from easy up to insane.
  const Case cases[] = {
      {"hard, facing left", DifficultyHard, 500, 100, 0, 704, 155, 12},
      {"hard, facing right", DifficultyHard, 100, 500, 2, 832, 155, 12},
      {"insane", DifficultyInsane, 500, 100, 0, 704, 110, 14},
      {"easy", DifficultyEasy, 500, 100, 0, 704, 407, 8},
      {"normal", DifficultyNormal, 500, 100, 0, 704, 256, 10},
  };
  for (const Case& c : cases) {
    SetUp();
    gDifficulty = c.difficulty;
    gPlayerX = c.playerX;
    gPlayerY = 200;
    SCOPED_TRACE(c.what);
    const short slot = SpawnActorB(c.spawnX, 300, Stage1PoolBTypeMissileWalker, 0, -1, 1);
    const Actor& a = gActorPoolB[slot];
    std::vector<Shell> shells;
    int firstShellFrame = -1;
    for (int f = 0; f < 520 && shells.size() < 30; ++f) {
      Frame();
      // A shell is counted only in its Spawned frame, so each one is recorded once.
      for (const Actor& m : gActorPoolC) {
        if (m.state != ActorStateSpawned || m.type != PoolCTypeArtilleryShell) continue;
        if (firstShellFrame < 0) firstShellFrame = a.frameCounter;
        shells.push_back({m.posX, m.posY, m.angle});
        EXPECT_EQ(a.facing, static_cast<uint32_t>(c.facing));
        EXPECT_EQ(a.speed, 0) << "it stands while it launches";
        // The shell starts 40 px along the walker's angle and 8 px across it, on the side its
        // facing gives.
        const double side = c.facing == 0 ? 8 : -8;
        EXPECT_EQ(m.posX, RotateOffsetX(a.posX, 40, side, a.angle));
        EXPECT_EQ(m.posY, RotateOffsetY(a.posY, 40, side, a.angle));
      }
      // Once shells have come, counter0 back at 0 ends the salvo, so only the first salvo is
      // counted.
      if (firstShellFrame >= 0 && a.counter0 == 0) break;
    }
    EXPECT_EQ(firstShellFrame, c.firstShellFrame);
    EXPECT_EQ(shells.size(), c.shells);
    for (const Shell& s : shells) EXPECT_EQ(s.angle, c.launcherAngle);
  }
}

TEST_F(MissileWalker, KeepsBesideTheShipAtTwoPixelsAFrameThenLeaves) {
  gDifficulty = DifficultyEasy;  // the first salvo comes late
  gPlayerX = 100;
  const short slot = SpawnActorB(500, 300, Stage1PoolBTypeMissileWalker, 0, -1, 1);
  const Actor& a = gActorPoolB[slot];
  // fastest holds the largest speed magnitude after the entry frames, so leftward and rightward
  // speeds both count.
  double fastest = 0;
  for (int f = 0; f < 300; ++f) {
    Frame();
    // It enters at 2.4 and settles to 2 within a frame.
    if (f > 2) fastest = std::max(fastest, std::fabs(a.speed));
  }
  EXPECT_EQ(fastest, 2.0);
  EXPECT_NEAR(a.posX, 340, 45) << "240 px right of the ship";
  while (a.frameCounter <= 601) Frame();
  EXPECT_EQ(a.counter1, 1) << "right of the screen's middle: it leaves leftward";
  // Up to ten more frames, stopping if the walker leaves the active state, let it take its exit
  // speed.
  for (int f = 0; f < 10 && a.state == ActorStateActive; ++f) Frame();
  EXPECT_EQ(a.speed, -2.0);
}

}  // namespace
