#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/fmf_map.h"
#include "engine/map_spawn.h"
#include "tests/support/engine_stage.h"
#include "tests/support/headless_game.h"
#include "tests/support/test_map_stage_fixture.h"

namespace {

using engine_test::ScopedHandler;

void StayPut(short) {}

double ViewTop() { return -gScreenOffsetY; }

class CameraTest : public StageMapTest {
 protected:
  // An object of each kind the loops shift, at (x, y); returns its slots.
  struct Objects {
    short a, b, c, d, effect;
  };
  Objects PlaceObjects(double x, double y) {
    Objects o;
    o.a = SpawnActorA(x, y, 0, 0, -1, 0);
    o.b = SpawnActorB(x, y, 0, 0, -1, 0);
    o.c = SpawnActorC(x, y, 0, 0);
    o.d = SpawnActorD(x, y, 0, 0, -1);
    o.effect = SpawnEffect(9, x, y, 0, 0, 0);
    // The spawners move y into the loop's view part; these stay where put.
    for (Actor* a : {&gActorPoolA[o.a], &gActorPoolB[o.b], &gActorPoolC[o.c], &gActorPoolD[o.d]}) {
      a->posY = y;
      a->partCount1 = 0;  // no part handlers run; the shift takes every live part
      a->partCount2 = 0;
      a->parts1[0].state = 2;
      a->parts1[0].posX = x;
      a->parts1[0].posY = y;
      a->parts2[5].state = 2;  // beyond the count, still moved
      a->parts2[5].posX = x;
      a->parts2[5].posY = y;
    }
    return o;
  }
  struct Point {
    double x, y;
  };
  // Where each kind of object now is: actors of pools A to D, a part of
  // each array of the pool-A actor, the effect.
  std::vector<Point> Where(const Objects& o) {
    return {{gActorPoolA[o.a].posX, gActorPoolA[o.a].posY},
            {gActorPoolA[o.a].parts1[0].posX, gActorPoolA[o.a].parts1[0].posY},
            {gActorPoolA[o.a].parts2[5].posX, gActorPoolA[o.a].parts2[5].posY},
            {gActorPoolB[o.b].posX, gActorPoolB[o.b].posY},
            {gActorPoolC[o.c].posX, gActorPoolC[o.c].posY},
            {gActorPoolD[o.d].posX, gActorPoolD[o.d].posY},
            {gEffects[o.effect].posX, gEffects[o.effect].posY}};
  }
  void KeepObjectsStill() {
    gPoolAHandlers[0] = StayPut;
  }
  ScopedHandler<ActorHandler> stillB_{gPoolBHandlers[0], StayPut};
  ScopedHandler<ActorHandler> stillC_{gPoolCHandlers[0], StayPut};
};

const char* const kObjectNames[] = {"pool A", "pool A part 1", "pool A part 2", "pool B",
                                    "pool C", "pool D", "effect"};

TEST_F(CameraTest, ScrollMovesTheCameraBySpeedAndTheWindowEasesToItsTargets) {
  LoadMap("runway.map");
  RunToAreaStart();
  // The map leaves the direction at -1, which scrolls right; the area start
  // takes the speed of the view's code at once.
  EXPECT_EQ(gScrollAngle, -1);
  EXPECT_EQ(gCameraLeft, 20);
  Frame();
  EXPECT_EQ(gScrollAngle, 0);
  EXPECT_EQ(gScrollSpeed, 1.0);
  EXPECT_EQ(gScrollStepX, 1.0);
  EXPECT_EQ(gScrollStepY, 0.0);
  EXPECT_EQ(gCameraLeft, 21);
  EXPECT_EQ(gPlayerX, 181);

  // The code in column 44 raises the target to 2: the camera moves by the
  // speed it had at the start of each frame, which then grows by 0.02.
  RunUntil([] { return gScrollSpeedTarget == 2.0; });
  std::vector<double> moved;
  std::vector<double> speed;
  moved.push_back(1.0);  // the frame that read the code still moved by 1
  speed.push_back(gScrollSpeed);
  for (int k = 1; k <= 60; ++k) {
    const double left = gCameraLeft;
    Frame();
    moved.push_back(gCameraLeft - left);
    speed.push_back(gScrollSpeed);
  }
  struct Row {
    int frame;
    double moved, speed;
  } rows[] = {{0, 1.00, 1.02}, {1, 1.02, 1.04}, {2, 1.04, 1.06}, {25, 1.50, 1.52},
              {48, 1.96, 1.98}, {52, 2.00, 2.00}, {60, 2.00, 2.00}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    EXPECT_NEAR(moved[r.frame], r.moved, 1e-9);
    EXPECT_NEAR(speed[r.frame], r.speed, 1e-9);
  }
  EXPECT_EQ(speed[52], 2.0);  // reached exactly, never passed

  // The window move in column 56 (row 2): the top follows a lower target
  // by 4 per frame, the bottom takes a lower-lying target at once.
  const double topBefore = gCameraTop;
  RunUntil([] { return gCameraTopTarget == 80; });
  EXPECT_EQ(topBefore, 60);
  std::vector<double> tops = {gCameraTop};
  std::vector<double> bottoms = {gCameraBottom};
  for (int k = 0; k < 6; ++k) {
    Frame();
    tops.push_back(gCameraTop);
    bottoms.push_back(gCameraBottom);
  }
  EXPECT_EQ(tops, (std::vector<double>{64, 68, 72, 76, 80, 80, 80}));
  EXPECT_EQ(bottoms, (std::vector<double>{480, 480, 480, 480, 480, 480, 480}));
}

TEST_F(CameraTest, CheckpointIsTakenAtItsBoundaryAndNotOnePixelLater) {
  struct Case {
    const char* map;
    const char* what;
    std::function<double()> edge;  // left going right, top going up
    double taken;                  // the edge's value in the frame it is taken
    double step;
  } cases[] = {
      // Scrolling right: x = left + 360 (40 px right of the screen's middle).
      {"runway.map", "left", [] { return gCameraLeft; }, 1220 - 360, 1},
      // Scrolling straight up: y = top + 160.
      {"climb.map", "top", [] { return gCameraTop; }, 220 - 160, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    LoadMap(c.map);
    StartArea();
    ASSERT_EQ(gCheckpointCount, 2);
    const double before = c.taken - 3 * c.step;
    RunUntil([&] { return c.edge() == before; });
    for (int k = -2; k <= 1; ++k) {
      Frame();
      SCOPED_TRACE(k);
      EXPECT_EQ(c.edge(), c.taken + k * c.step);
      EXPECT_EQ(gCheckpointIndex, k < 0 ? 0 : 1) << c.what << " " << c.edge();
    }
  }
}

TEST_F(CameraTest, ClimbingPastTheMapTopStopsTheScroll) {
  LoadMap("climb.map");
  StartArea();
  EXPECT_EQ(gScrollAngle, 768);  // from the cell below the checkpoint
  RunUntil([] { return gCameraTop == 1; });
  EXPECT_EQ(gScrollSpeed, 1.0);
  Frame();
  Frame();
  EXPECT_EQ(gCameraTop, 0);
  for (int k = 0; k < 30; ++k) Frame();
  EXPECT_EQ(gCameraTop, 0);
  EXPECT_EQ(gScrollSpeed, 0);
  EXPECT_EQ(gScrollSpeedTarget, 0);
  EXPECT_EQ(gScrollStepY, 0);
}

TEST_F(CameraTest, ShipMovesByTheHeldDirectionsAndBanks) {
  constexpr int kDown = 1, kLeft = 2, kRight = 4, kUp = 8;
  const double s = 2.5;
  struct Case {
    int pad;
    short speedLevel;
    double dx, dy;
    short bank;  // from 31
  } cases[] = {
      {0, 0, 0, 0, 31},
      {kLeft, 0, -s, 0, 31},
      {kRight, 0, s, 0, 31},
      {kLeft | kRight, 0, s, 0, 31},
      {kUp, 0, 0, -s, 28},
      {kDown, 0, 0, s, 34},
      {kUp | kDown, 0, 0, s, 34},
      {kUp | kDown | kLeft | kRight, 0, s / 1.4, s / 1.4, 34},
      {kUp | kLeft, 0, -s / 1.4, -s / 1.4, 28},
      {kRight, 3, 5.5, 0, 31},
  };
  LoadMap("runway.map");
  StartArea();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pad);
    gSpeedLevel = c.speedLevel;
    gPlayerBank = 31;
    gPlayerY = 260;
    gPlayerX = gCameraLeft + 160;
    const double x = gPlayerX;
    const double y = gPlayerY;
    HoldPad(c.pad);
    Frame();
    HoldPad(0);
    EXPECT_NEAR(gPlayerX - x - gScrollStepX, c.dx, 1e-12);
    EXPECT_NEAR(gPlayerY - y, c.dy, 1e-12);
    EXPECT_EQ(gPlayerBank, c.bank);
  }
  // Level flight brings the bank back to 31 by 1 per frame.
  gPlayerBank = 40;
  for (int k = 0; k < 3; ++k) Frame();
  EXPECT_EQ(gPlayerBank, 37);
}

TEST_F(CameraTest, TerrainCrashKillsAndTheShipRespawnsAtTheCheckpoint) {
  LoadMap("runway.map");
  StartArea();
  double x = gPlayerX;
  RunUntil([&] {
    if (gDeathTimer != 0) return true;
    x = gPlayerX;
    return false;
  });
  // The ship flew level into the pillar of column 72: its centre entered
  // the pillar's cell in the death frame.
  EXPECT_LT(x, 72 * 40);
  EXPECT_GE(gPlayerX, 72 * 40);
  EXPECT_EQ(gDeathTimer, 2);  // started at 1, counted once at the frame's end
  EXPECT_EQ(gCheckpointIndex, 1);
  const double deadX = gPlayerX;
  const double deadY = gPlayerY;

  // 80 counts of the timer, the death frame's own among them.
  int frames = 1;
  while (gDeathTimer != 0 && frames < 200) {
    const double left = gCameraLeft;
    Frame();
    ++frames;
    if (gDeathTimer != 0) {
      EXPECT_EQ(gPlayerX, deadX);  // the wreck does not move
      EXPECT_EQ(gPlayerY, deadY);
      EXPECT_EQ(gCameraLeft, left + 2);  // the scroll goes on
    }
  }
  EXPECT_EQ(frames, 80);

  struct Value {
    const char* name;
    double actual, expected;
  } respawn[] = {
      {"player x", gPlayerX, 1220},
      {"player y", gPlayerY, 260},
      {"camera left", gCameraLeft, 1060},
      {"camera right", gCameraRight, 1700},
      {"camera top", gCameraTop, 60},
      {"camera bottom", gCameraBottom, 460},
      {"top target", gCameraTopTarget, 60},
      {"bottom target", gCameraBottomTarget, 460},
      {"view top", ViewTop(), 60},  // the ship at screen y 200
      {"view left", -gScreenOffsetX, 1060},
      {"snap", static_cast<double>(gCameraSnap), 1},
      {"bank", static_cast<double>(gPlayerBank), 31},
      {"stage frame", static_cast<double>(gStageFrame), -80},
      {"live pool-A actors", static_cast<double>(LiveActors(gActorPoolA, kPoolACount)), 0},
  };
  for (const Value& v : respawn) EXPECT_EQ(v.actual, v.expected) << v.name;

  // Frozen until stage frame 0; then the area start decodes the view: its
  // speed code applies, its turret (column 34) does not spawn.
  WatchTurrets();
  EXPECT_EQ(gScrollSpeedTarget, 2.0);
  RunToAreaStart();
  EXPECT_EQ(gCameraLeft, 1060);
  Frame();
  EXPECT_EQ(gScrollSpeed, 1.0);
  EXPECT_EQ(gScrollSpeedTarget, 1.0);
  EXPECT_EQ(gCameraSnap, 0);
  EXPECT_EQ(gCameraLeft, 1061);
  EXPECT_EQ(gPlayerX - gCameraLeft, 160);
  EXPECT_EQ(gPlayerY + gScreenOffsetY, 200);
  EXPECT_EQ(LiveActors(gActorPoolA, kPoolACount), 0);
  EXPECT_TRUE(TurretCalls().empty());
}

TEST_F(CameraTest, CheckpointIndexBeyondTheMapsCheckpointsUsesItsLastOne) {
  // A script may push the index past the map's checkpoints (the runway
  // has two): a respawn then uses the last one.
  for (short index : {2, 4, 5, 9, 32767}) {
    SCOPED_TRACE(index);
    LoadMap("runway.map");
    StartArea();
    gCheckpointIndex = index;
    Frame();
    EXPECT_EQ(gCheckpointIndex, index);  // no advance past the count
    gDeathTimer = 1;
    RunUntil([] { return gDeathTimer == 0; }, 100);
    EXPECT_EQ(gPlayerX, 1220);
    EXPECT_EQ(gPlayerY, 260);
    EXPECT_EQ(gCameraLeft, 1060);
    StartArea();
    EXPECT_EQ(gScrollSpeed, 1.0);
  }
  // Loading a stage at an index: restart there, or clear the stage when the
  // map has no such checkpoint.
  struct Load {
    short index;
    int scene;
    double playerX;
  } loads[] = {{1, ScenePlaying, 1220}, {2, SceneStageClear, -1}, {7, SceneStageClear, -1}};
  for (const Load& l : loads) {
    SCOPED_TRACE(l.index);
    LoadMap("runway.map", l.index, l.scene);
    if (l.scene != ScenePlaying) continue;
    EXPECT_EQ(gStageFrame, 0);
    EXPECT_EQ(gPlayerX, l.playerX);
  }
}

TEST_F(CameraTest, HorizontalLoopMovesTheCameraAndEveryObjectBack3360) {
  LoadMap("hloop.map");
  StartArea();
  KeepObjectsStill();
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    RunUntil([] { return gCameraLeft == 7356; });
    EXPECT_EQ(gWrapXStart, 4000);
    EXPECT_EQ(gWrapXEnd, 8000);
    EXPECT_EQ(gWrapXState, 1);
    // The turret of column 190 came in at the leading edge.
    short turret = -1;
    for (short i = 0; i < kPoolACount; ++i) {
      if (gActorPoolA[i].state != 0 && gActorPoolA[i].posX == 7620) turret = i;
    }
    ASSERT_GE(turret, 0);
    const Objects o = PlaceObjects(7000, 200);
    const std::vector<Point> before = Where(o);
    const double playerX = gPlayerX;
    const double drift = gScrollStepX + gBackLayerSpeed;  // effects drift with the background
    Frame();
    // The frame the right edge reaches 8000 the camera is back at 4000.
    EXPECT_EQ(gCameraLeft, 4000);
    EXPECT_EQ(gCameraRight, 4640);
    EXPECT_EQ(gWrapXState, 0);  // off again until column 199 arms it
    EXPECT_EQ(gPlayerX, playerX - 3360 + 4);
    EXPECT_EQ(gActorPoolA[turret].posX, 7620 - 3360);
    const std::vector<Point> after = Where(o);
    for (size_t i = 0; i < after.size(); ++i) {
      SCOPED_TRACE(kObjectNames[i]);
      double dx = -3360;
      if (i == 5) dx = 0;  // pool D moves with the loops only on stages 1 and 5
      if (i == 6) dx += drift;
      EXPECT_EQ(after[i].x - before[i].x, dx);
      EXPECT_EQ(after[i].y, before[i].y);
    }
    for (short i = 0; i < kPoolACount; ++i) gActorPoolA[i].state = 0;
    gActorPoolB[o.b].state = gActorPoolC[o.c].state = gActorPoolD[o.d].state = 0;
    gEffects[o.effect].state = 0;
  }
}

TEST_F(CameraTest, VerticalLoopJumpsTheViewAndShiftsObjectsBy840) {
  LoadMap("vloop.map");
  StartArea();
  KeepObjectsStill();
  struct Value {
    const char* name;
    double actual, expected;
  } start[] = {{"loop top", static_cast<double>(gWrapYTop), 400},
               {"loop bottom", static_cast<double>(gWrapYBottom), 1640},
               {"camera top", gCameraTop, 400},
               {"camera bottom", gCameraBottom, 1640},
               {"speed", gScrollSpeed, 0},
               {"full-height scan", static_cast<double>(gObjectScanFullHeight), 1}};
  for (const Value& v : start) EXPECT_EQ(v.actual, v.expected) << v.name;

  struct Jump {
    const char* name;
    int pad;
    double placeWhen;         // the view top reached, moving
    double ys[3];             // where the objects are put
    double shifted[3];        // where they are after the jump
    double viewLo, viewHi;    // the view top after the jump frame
  } jumps[] = {
      // Moving down, the view's bottom reaches 1640: everything at
      // y >= 1240 moves up by 840 with the view.
      {"down", 1, 1230, {1240, 1239, 1700}, {400, 1239, 860}, 400, 402.5},
      // Moving up, the view's top reaches 400: everything at y <= 800
      // moves down by 840.
      {"up", 8, 0, {800, 801, 400}, {1640, 801, 1240}, 1237.5, 1240},
  };
  for (const Jump& j : jumps) {
    SCOPED_TRACE(j.name);
    HoldPad(j.pad);
    if (j.placeWhen > 0) RunUntil([&] { return ViewTop() >= j.placeWhen; });
    Objects o[3];
    std::vector<Point> before[3];
    for (int i = 0; i < 3; ++i) {
      o[i] = PlaceObjects(300 + 20 * i, j.ys[i]);
      before[i] = Where(o[i]);
    }
    double view = ViewTop();
    double playerY = gPlayerY;
    RunUntil([&] {
      if (std::fabs(ViewTop() - view) > 100) return true;
      view = ViewTop();
      playerY = gPlayerY;
      return false;
    });
    EXPECT_GE(ViewTop(), j.viewLo);
    EXPECT_LE(ViewTop(), j.viewHi);
    // The ship jumped with the view, then flew on.
    const double ship = j.pad == 1 ? 2.5 : -2.5;
    EXPECT_EQ(gPlayerY, playerY + (j.pad == 1 ? -840 : 840) + ship);
    EXPECT_EQ(gPlayerY + gScreenOffsetY, (j.pad == 1 ? 260 : 160) + ship);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(j.ys[i]);
      const std::vector<Point> after = Where(o[i]);
      for (size_t k = 0; k < after.size(); ++k) {
        SCOPED_TRACE(kObjectNames[k]);
        const double y = k == 5 ? before[i][k].y : j.shifted[i];  // pool D stays on stage 3
        EXPECT_EQ(after[k].y, y);
        EXPECT_EQ(after[k].x, before[i][k].x);
      }
      for (Actor* a : {&gActorPoolA[o[i].a], &gActorPoolB[o[i].b], &gActorPoolC[o[i].c],
                       &gActorPoolD[o[i].d]}) {
        a->state = 0;
      }
      gEffects[o[i].effect].state = 0;
    }
  }
  HoldPad(0);
}

// The ship is kept 20 px inside the camera window on every side, except
// vertically inside a vertical loop, where the loop brings it back.
TEST(CameraViewTest, ShipStaysInsideTheWindowButLeavesItVerticallyInALoop) {
  constexpr int kDown = 1, kLeft = 2, kRight = 4, kUp = 8;
  struct Case {
    const char* what;
    bool loop;
    int pad;
    double x, y;                  // before the frame
    double expectedX, expectedY;  // after it
  } cases[] = {
      {"top edge", false, kUp, 320, 21, 320, 20},
      {"bottom edge", false, kDown, 320, 379, 320, 380},
      {"left edge", false, kLeft, 21, 200, 20, 200},
      {"right edge", false, kRight, 619, 200, 620, 200},
      {"top edge in a loop", true, kUp, 320, 21, 320, 18.5},
      {"bottom edge in a loop", true, kDown, 320, 379, 320, 381.5},
      {"left edge in a loop", true, kLeft, 21, 200, 20, 200},
      {"right edge in a loop", true, kRight, 619, 200, 620, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine_test::ResetEngine();
    gMapWidth = 40;
    gMapHeight = 40;
    gCameraTopTarget = gCameraTop;
    gCameraBottomTarget = gCameraBottom;
    gPlayerControllable = 1;
    gSpeedLevel = 0;
    // A loop far larger than the window: no jump comes near.
    gWrapYTop = c.loop ? -4000 : 0;
    gWrapYBottom = c.loop ? 4000 : 0;
    gPlayerVelY = 0;
    gPlayerX = c.x;
    gPlayerY = c.y;
    UseTestPadButtons();
    for (int bit = 0; bit < 4; ++bit) gButtonCounters[bit] = (c.pad >> bit) & 1;
    UpdateCameraAndPlayer();
    EXPECT_EQ(gPlayerX, c.expectedX);
    EXPECT_EQ(gPlayerY, c.expectedY);
    EXPECT_EQ(gDeathTimer, 0);
  }
}

TEST(CameraViewTest, VisibilityTestsAndConversions) {
  gWrapYBottom = 1640;
  gScreenOffsetX = -1000;
  gScreenOffsetY = -500;
  gCameraLeft = 1000;
  gCameraRight = 1640;
  gCameraTop = 400;
  gCameraBottom = 1000;
  struct Case {
    double x, y;
    int margin;
    bool offScreen;
  } screen[] = {
      {1640, 700, 0, false}, {1640.5, 700, 0, true}, {1000, 500, 0, false}, {999.5, 500, 0, true},
      {1000, 900, 0, false}, {1000, 900.5, 0, true}, {980, 480, 20, false}, {979, 480, 20, true},
  };
  for (const Case& c : screen) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(IsOffScreen(c.x, c.y, c.margin), c.offScreen) << c.y;
    EXPECT_EQ(IsOffView(c.x, c.y, c.margin, 0), c.offScreen) << c.y;
  }
  EXPECT_FALSE(IsOffView(5000, 5000, -1, 0));
  EXPECT_FALSE(IsOffViewXY(5000, 5000, -1, 0, 0, 0));
  EXPECT_TRUE(IsOffViewXY(5000, 5000, -1, 0, 0, 1));
  // Inside the vertical loop the camera-window test never culls by y.
  EXPECT_FALSE(IsOutsideCameraWindow(1200, 99999, 0));
  EXPECT_TRUE(IsOutsideCameraWindow(1641, 700, 0));
  gWrapYBottom = 0;
  EXPECT_TRUE(IsOutsideCameraWindow(1200, 1001, 0));
  EXPECT_FALSE(IsOutsideCameraWindow(1200, 1001, 1));
  EXPECT_TRUE(IsOffView(1200, 1001, 0, 1));
  EXPECT_EQ(ScreenToWorldX(10), 1010);
  EXPECT_EQ(WorldToScreenY(510), 10);
  EXPECT_EQ(ClampToScreenX(900, 16), 1016);
  EXPECT_EQ(ClampToScreenX(1700, 16), 1624);
  EXPECT_EQ(ClampToScreenX(1300, 16), 1300);
  EXPECT_EQ(ClampToScreenY(0, 8), 508);
  EXPECT_EQ(ClampToScreenY(2000, 8), 892);
}

}  // namespace
