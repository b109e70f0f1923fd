// Contact with real terrain in the running stage: the ship crashing into
// blocks and slopes, enemy bullets and player shots meeting a wall, and a
// laser beam cut where it reaches one. The map is compiled into the test's
// working folder and played through the real frame loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/actors.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/handler_tables.h"
#include "engine/shot_types.h"
#include "engine/weapons.h"
#include "tests/support/engine_stage.h"
#include "tests/support/stage_load.h"
#include "tests/support/test_laser_emitter.h"
#include "tests/support/test_map_stage_fixture.h"

namespace {

using engine_test::gTestLaserCycle;
using engine_test::PlaceTestEmitter;
using engine_test::ScopedHandler;
using engine_test::StillLaserOwner;
using engine_test::TestLaserEmitter;

// A still run (scroll speed 0) between ceiling and floor. The ship starts
// at (180, 260). A wall hangs in column 12 (x 480..520, y 40..200); a block
// sits in the ship's row at column 8 (x 320); column 4 holds a ceiling
// slope in row 2 and a floor slope in row 9, both rising to the right, so
// at the ship's x of 180 their surfaces lie 20 px into their cells
// (y 100 and y 380).
const char kContactMap[] =
    "stages 3\n"
    "[background]\n"
    "chip a 0\n"
    "layer 0\n"
    "|aaaa\n"
    "layer 1\n"
    "|....\n"
    "[terrain]\n"
    "legend # 1\n"
    "legend / 2\n"
    "legend A 18\n"
    "|################################\n"
    "|............#...................\n"
    "|....A.......#...................\n"
    "|............#...................\n"
    "|............#...................\n"
    "|................................\n"
    "|........#.......................\n"
    "|................................\n"
    "|................................\n"
    "|..../...........................\n"
    "|....#...........................\n"
    "|################################\n"
    "[markers]\n"
    "4 6 checkpoint 0\n"
    "4 7 speed 0.0\n";

constexpr double kWallLeft = 480;
constexpr double kWallRight = 520;

constexpr int kPadDown = 1, kPadRight = 4, kPadUp = 8;

class TerrainContactTest : public StageMapTest {
 protected:
  // Compiles the map into data/ and enters its first area, still.
  void EnterContactMap() {
    ResetGameForTest();
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(RunFrame());  // boot: tables and defaults
    ASSERT_NO_FATAL_FAILURE(InstallStageMaps(kContactMap, "contact.map"));
    gMenuCursor[MenuPageTop] = GameModeNormal;
    gSpeedLevel = 0;
    gShieldState = 0;
    gBackLayerSpeed = 0;
    ASSERT_TRUE(StartStage({.stage = 3}));
    StartArea();
    ASSERT_EQ(gPlayerX, 180);
    ASSERT_EQ(gPlayerY, 260);
    ASSERT_EQ(gScrollStepX, 0);
    ASSERT_EQ(gScrollStepY, 0);
  }

  // Where a flying record was last seen before it stopped flying (left
  // state 2 or turned into another type), and how far it got meanwhile.
  struct Flight {
    bool ended = false;
    double lastX = 0, lastY = 0;
    double farthestX = -1e9;
  };
  template <typename Record>
  Flight Follow(const Record& r, int frames) {
    const int type = r.type;
    Flight f;
    for (int k = 0; k < frames; ++k) {
      Frame();
      if (HasFatalFailure()) break;
      if (r.state != 2 || r.type != type) {
        f.ended = true;
        break;
      }
      f.lastX = r.posX;
      f.lastY = r.posY;
      f.farthestX = std::max(f.farthestX, r.posX);
    }
    return f;
  }

  ScopedHandler<ActorHandler> owner_{gPoolAHandlers[0], StillLaserOwner};
  ScopedHandler<PartHandler> emitter_{gPartHandlers[0], TestLaserEmitter};
};

// The ship dies in the frame its centre reaches the solid shape, not the
// cell: over the slopes it first flies on into the cell's open part. A
// full shield does not save it, and no shield burst is fired.
TEST_F(TerrainContactTest, ShipDiesOnTheShapeItFliesIntoEvenThroughAFullShield) {
  struct Case {
    const char* what;
    int pad;
    short shield;
    double lastX, lastY;   // the last position alive
    double deadX, deadY;   // the position in the death frame
  } cases[] = {
      {"level into a block", kPadRight, ShieldStateNone, 317.5, 260, 320, 260},
      {"level into a block, full shield", kPadRight, ShieldStateUp, 317.5, 260, 320, 260},
      {"down onto a floor slope, full shield", kPadDown, ShieldStateUp, 180, 377.5, 180, 380},
      {"up into a ceiling slope", kPadUp, ShieldStateNone, 180, 102.5, 180, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EnterContactMap();
    if (HasFatalFailure()) return;
    gShieldState = c.shield;
    HoldPad(c.pad);
    double lastX = gPlayerX, lastY = gPlayerY;
    RunUntil(
        [&] {
          if (gDeathTimer != 0) return true;
          lastX = gPlayerX;
          lastY = gPlayerY;
          return false;
        },
        200);
    HoldPad(0);
    if (HasFatalFailure()) return;
    EXPECT_EQ(lastX, c.lastX);
    EXPECT_EQ(lastY, c.lastY);
    EXPECT_EQ(gPlayerX, c.deadX);
    EXPECT_EQ(gPlayerY, c.deadY);
    EXPECT_EQ(gDeathTimer, 2);  // set to 1, counted once at the frame's end
    EXPECT_EQ(gLives, 2);
    EXPECT_EQ(gShieldState, ShieldStateNone);
    EXPECT_EQ(gPlayerShots[kShieldBurstSlot].state, 0) << "no shield burst";
  }
}

// Bullets that test walls end on the wall's face or the slope's line, at
// most one step short of it and never inside; one that passes walls flies
// through and beyond.
TEST_F(TerrainContactTest, EnemyBulletsStopOnWallsUnlessTheyPassThem) {
  struct Case {
    const char* what;
    int type;
    int angle;
    double x, y;
    unsigned char passesWalls;
    bool down;     // measured along y instead of x
    double face;   // the surface it flies into
    double slack;  // how far short of it it may stop
  } cases[] = {
      {"plain", BulletTypeSmallRound, 0, 360, 140, 0, false, kWallLeft, 4},
      {"round", BulletTypeRound, 0, 360, 140, 0, false, kWallLeft, 4},
      {"world-fixed", BulletTypeWorldFixed, 0, 360, 140, 0, false, kWallLeft, 4},
      // The shard looks one move ahead and is freed without a vanish.
      {"shard", BulletTypeShard, 0, 360, 140, 0, false, kWallLeft, 8},
      // Falls through the slope cell's open top (y 360) to its line at 380.
      {"plain onto a floor slope", BulletTypeSmallRound, 256, 180, 300, 0, true, 380, 4},
      {"round passing walls", BulletTypeRound, 0, 360, 140, 1, false, kWallLeft, -1},
  };
  EnterContactMap();
  if (HasFatalFailure()) return;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAllPools();
    const short slot = SpawnEnemyBullet(c.type, c.angle, 4, c.x, c.y, 0);
    ASSERT_GE(slot, 0);
    EnemyBullet& b = gEnemyBullets[slot];
    b.passesWalls = c.passesWalls;
    const Flight f = Follow(b, 90);
    if (HasFatalFailure()) return;
    if (c.passesWalls) {
      EXPECT_GT(f.farthestX, kWallRight) << "flies on through the wall";
      continue;
    }
    ASSERT_TRUE(f.ended);
    const double last = c.down ? f.lastY : f.lastX;
    EXPECT_LT(last, c.face);
    EXPECT_GE(last, c.face - c.slack);
    if (c.type != BulletTypeShard) {
      EXPECT_EQ(b.state, 3) << "vanishes where it hit";
    }
  }
  EXPECT_EQ(gDeathTimer, 0);
}

// Shots with a wall test end at the wall's face (the shell bursts there);
// the charge beam and the orbiter bullets have none and fly through.
TEST_F(TerrainContactTest, PlayerShotsStopOnWallsWhereTheyTestThem) {
  struct Case {
    const char* what;
    short slot;
    int type;
    double step;      // speed at the wall (tier 0); 0 for the passing ones
    int becomes;      // the type the slot turns into, or -1
  } cases[] = {
      {"straight", 0, ShotTypeStraight, 9, -1},
      {"spread", 0, ShotTypeSpread, 10, -1},
      {"shell", 0, ShotTypeShell, 14, ShotTypeShellBurst},
      {"homing", 64, ShotTypeHoming, 12, -1},
      {"charge beam", 128, ShotTypeChargeBeam, 0, -1},
      {"orbiter bullet", 64, ShotTypeOrbiterBullet, 0, -1},
  };
  EnterContactMap();
  if (HasFatalFailure()) return;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAllPools();
    SpawnPlayerShot(c.slot, c.type, 0, 0, 360, 140, 0);
    const PlayerShot& s = gPlayerShots[c.slot];
    const Flight f = Follow(s, 120);
    if (HasFatalFailure()) return;
    if (c.step == 0) {
      EXPECT_GT(f.farthestX, kWallRight) << "flies on through the wall";
      continue;
    }
    ASSERT_TRUE(f.ended);
    EXPECT_LT(f.lastX, kWallLeft);
    EXPECT_GE(f.lastX, kWallLeft - c.step);
    if (c.becomes >= 0) {
      EXPECT_EQ(s.type, c.becomes);
      EXPECT_EQ(s.posX, f.lastX) << "bursts where it stopped";
    } else {
      EXPECT_EQ(s.state, 3) << "vanishes where it hit";
    }
  }
}

// An emitter 180 px left of the wall fires along a row the wall crosses,
// and along an open row. The warning line ends at the wall; the beam's
// segments (16 px apart from the muzzle at x 320) are cut where one reaches
// the wall: its tenth, at x 480, so the beam never shows beyond it.
TEST_F(TerrainContactTest, LaserIsCutWhereItReachesAWall) {
  struct Case {
    const char* what;
    double y;
    bool walled;
  } cases[] = {
      {"row with the wall", 140, true},
      {"open row", 340, false},
  };
  EnterContactMap();
  if (HasFatalFailure()) return;
  gTestLaserCycle = CommonLaserCycle(20, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearAllPools();
    ActorPart& p = PlaceTestEmitter(300, c.y);
    p.command = 120;

    double farthestWarning = 0, farthestBeam = 0;
    int longest = 0, beamFrames = 0;
    for (int k = 0; k < 118; ++k) {
      Frame();
      if (HasFatalFailure()) return;
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state != 2) continue;
        if (b.type == BulletTypeLaserWarning) farthestWarning = std::max(farthestWarning, b.posX);
        if (b.type == BulletTypeLaserBeam) farthestBeam = std::max(farthestBeam, b.posX);
      }
      if (p.command < 70) {
        ++beamFrames;
        longest = std::max<int>(longest, p.beamLength);
      }
    }
    EXPECT_GT(beamFrames, 60);
    if (c.walled) {
      // The line is placed, then looks one step (15 px) ahead: it is last
      // seen flying at 455, since from 470 the next step enters the wall.
      EXPECT_EQ(farthestWarning, 320 + 15 * 9);
      // The segment of age 9 is the last one that lives.
      EXPECT_EQ(farthestBeam, 320 + 16 * 9);
      EXPECT_EQ(longest, 10) << "the drawn beam reaches the wall and stops there";
    } else {
      EXPECT_GT(farthestWarning, kWallRight + 40);
      EXPECT_GT(farthestBeam, kWallRight + 40);
      EXPECT_GT(longest, 16);
    }
  }
  EXPECT_EQ(gDeathTimer, 0);
}

}  // namespace
