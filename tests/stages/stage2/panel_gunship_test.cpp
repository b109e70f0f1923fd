// The panel gunship: kept out early in the stage, its three stop lines and
// weave directions, its at most four volleys, its leaving lines in the
// world, and its death with its panels.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "stages/stage2/stage2_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage2PanelGunship : public StageActorsTest {};

TEST_F(Stage2PanelGunship, KeptOutBeforeStageFrame200) {
  for (int frame : {-80, 199, 200}) {
    Reset();
    gStageFrame = frame;
    const short slot = SpawnB(Stage2PoolBTypePanelGunship, 500, 200);
    Step();
    EXPECT_EQ(gActorPoolB[slot].state, frame < 200 ? ActorStateFree : ActorStateActive) << frame;
  }
}

// The gunship and its two panels as set up, the panels closed against the
// hull and mirroring each other's circles.
TEST_F(Stage2PanelGunship, SetUpTable) {
  const short slot = SpawnB(Stage2PoolBTypePanelGunship, 300, 200, 30);
  Step();
  const Actor& a = gActorPoolB[slot];
  EXPECT_EQ(a.hitPoints, ScaleHitPoints(40));
  EXPECT_EQ(Circles(a), (CircleList{{32, 0, 0}}));
  EXPECT_EQ(a.cullMarginX, 180);
  EXPECT_EQ(a.cullMarginY, 120);
  EXPECT_EQ(a.drawMarginX, 64);
  EXPECT_EQ(a.drawMarginY, 48);
  EXPECT_EQ(a.airFrames, -1);
  EXPECT_EQ(a.speed, 4);
  EXPECT_EQ(a.angle, 512);
  EXPECT_EQ(a.heading, 512);
  EXPECT_EQ(a.posX, 392);
  EXPECT_EQ(a.posY, 180);
  EXPECT_EQ(a.aux2, -64);
  EXPECT_EQ(a.partCount2, 2);
  const CircleList upper = {{16, 0, 10}, {8, 24, 10}, {6, 38, 9}, {10, -26, 8}, {8, -41, -2}};
  const CircleList lower = {{16, 0, -10}, {8, 24, -10}, {6, 38, -9}, {10, -26, -8}, {8, -41, 2}};
  for (short i = 0; i < 2; ++i) {
    const ActorPart& p = a.parts2[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(p.kind, Stage2PartKindHingedPanel);
    EXPECT_EQ(p.hitPoints, -1);
    EXPECT_EQ(p.hitKind, HitKindShootableHarmful);
    EXPECT_EQ(p.frame, i);
    EXPECT_EQ(Circles(p), i == 0 ? upper : lower);
    EXPECT_EQ(p.drawMarginX, 80);
    EXPECT_EQ(p.drawMarginY, 32);
    EXPECT_EQ(p.offsetAlong, 31);
    EXPECT_EQ(p.offsetAcross, i == 0 ? -22 : 22);
  }
}

// Parameters 0-9, 10-19 and 20 and above stop at screen x 430, 580 and 730
// (braking from the first frame past the line), set up 92 px to the right
// of their cell on a multiple of 10 and 122 otherwise, and weave up, down
// and up first.
TEST_F(Stage2PanelGunship, StopsAtItsParametersLineAndWeaves) {
  struct Case {
    short param;
    double shift;
    double line;
    int firstWeave;  // -1 up, +1 down
  };
  const Case cases[] = {
      {9, 122, 430, -1}, {10, 92, 580, 1}, {19, 122, 580, 1}, {20, 92, 730, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Reset();
    // It comes in at 4 px a frame and lands exactly on its line once.
    const double start = c.line + 80;
    const short slot = SpawnB(Stage2PoolBTypePanelGunship, start - c.shift, 220, c.param);
    const Actor& a = gActorPoolB[slot];
    Step();
    ASSERT_EQ(a.posX, start);
    ASSERT_EQ(a.posY, 200);
    std::vector<double> xs = {a.posX};
    while (a.counter0 == 0 && xs.size() < 400) {
      Step();
      xs.push_back(a.posX);
    }
    ASSERT_EQ(a.counter0, 1);
    // The first frame that braked started left of the line; the one before
    // it still at or right of it.
    size_t brake = 0;
    while (xs[brake] >= c.line) ++brake;
    ASSERT_GE(brake, 1u);
    EXPECT_EQ(xs[brake - 1], c.line);
    EXPECT_DOUBLE_EQ(xs[brake + 1], xs[brake] - 3.9);
    EXPECT_DOUBLE_EQ(xs[brake], xs[brake - 1] - 4);
    EXPECT_GT(a.posX, c.line - 83);
    EXPECT_LT(a.posX, c.line - 77);

    const double y0 = a.posY;
    int firstWeave = 0;
    double top = y0;
    double bottom = y0;
    for (int i = 0; i < 300; ++i) {
      Step();
      if (firstWeave == 0 && a.velY != 0) firstWeave = a.velY < 0 ? -1 : 1;
      top = a.posY < top ? a.posY : top;
      bottom = a.posY > bottom ? a.posY : bottom;
    }
    EXPECT_EQ(firstWeave, c.firstWeave);
    EXPECT_LT(top, y0 - 64);
    EXPECT_GT(top, y0 - 72);
    EXPECT_GT(bottom, y0 + 64);
    EXPECT_LT(bottom, y0 + 72);
  }
}

// Four volleys, only while a panel is fully open: three twin bullets, and
// on every second volley four pointed ones besides. A panel lost takes its
// twin bullet with it.
TEST_F(Stage2PanelGunship, FiresAtMostFourVolleys) {
  struct Case {
    bool upperPanelGone;
    std::vector<std::pair<int, int>> volleys;  // (pointed, twin) per volley
  };
  const Case cases[] = {
      {false, {{0, 3}, {4, 3}, {0, 3}, {4, 3}}},
      {true, {{0, 2}, {4, 2}, {0, 2}, {4, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.upperPanelGone);
    Reset();
    gPlayerX = 60;
    const short slot = SpawnB(Stage2PoolBTypePanelGunship, 500 - 122, 220, 5);
    Actor& a = gActorPoolB[slot];
    std::vector<std::pair<int, int>> volleys;
    bool firedClosed = false;
    for (int i = 0; i < 1500; ++i) {
      // The panels take no damage: stand in for a part lost another way.
      if (c.upperPanelGone && a.parts2[0].state == ActorStateActive) {
        a.parts2[0].state = ActorStateDying;
      }
      ClearBullets();
      const bool open = a.parts2[0].offsetAcross == -56 || a.parts2[1].offsetAcross == 56;
      Step();
      const int pointed = CountBullets(BulletTypePointed);
      const int twin = CountBullets(BulletTypeTwin);
      if (pointed + twin > 0) {
        volleys.push_back({pointed, twin});
        firedClosed = firedClosed || !open;
      }
    }
    EXPECT_EQ(volleys, c.volleys);
    EXPECT_FALSE(firedClosed);
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_LT(a.counter0, 1000) << "left without the view passing its line";
  }
}

// It leaves once the view's right edge is beyond its parameter's world
// line, whatever it was doing; at the line itself it stays.
TEST_F(Stage2PanelGunship, LeavesOncePastItsWorldLine) {
  struct Case {
    short param;
    double line;
    double beyond;
    bool leaves;
  };
  const Case cases[] = {
      {9, 5180, 0.5, true},  {9, 5180, 0, false},  {10, 5220, 0.5, true},
      {19, 5220, 0, false},  {20, 5260, 0.5, true}, {20, 5260, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param * 10 + c.leaves);
    Reset();
    SetView(c.line + c.beyond - 640, 0);
    const short slot = SpawnB(Stage2PoolBTypePanelGunship, gCameraLeft + 300, 220, c.param);
    const Actor& a = gActorPoolB[slot];
    Step();
    Step();
    EXPECT_EQ(a.counter0 == 1000, c.leaves);
    if (!c.leaves) continue;
    for (int i = 0; i < 40; ++i) Step();
    EXPECT_EQ(a.speed, 3.2);
    EXPECT_EQ(a.velY, 0);
    EXPECT_EQ(a.parts2[0].offsetAcross, -22);
    EXPECT_EQ(a.parts2[1].offsetAcross, 22);
  }
}

// Shot down, it bursts with both panels and is gone two frames later.
TEST_F(Stage2PanelGunship, DiesWithItsPanels) {
  const short slot = SpawnB(Stage2PoolBTypePanelGunship, 400, 220, 5);
  Actor& a = gActorPoolB[slot];
  Step();
  Step();
  ASSERT_GE(DamageActor(gActorPoolB, slot, a.hitPoints + 1), 1);
  Step();
  EXPECT_EQ(a.state, ActorStateDying);
  EXPECT_EQ(a.parts2[0].state, ActorStateFree);
  EXPECT_EQ(a.parts2[1].state, ActorStateFree);
  Step();
  EXPECT_EQ(a.state, ActorStateDying);
  Step();
  EXPECT_EQ(a.state, ActorStateFree);
}

}  // namespace
