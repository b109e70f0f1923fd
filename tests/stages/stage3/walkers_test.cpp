// Stage 3's floor and ceiling walkers: where they come in, the hatch and
// turret cycle on the beat, the fall once shot down and the late burst of
// the legs left behind.
#include <gtest/gtest.h>

#include "engine/effects.h"
#include "engine/rank_score.h"
#include "stages/stage3/stage3_types.h"
#include "tests/stages/stage3/cave_fixture.h"

namespace {

using stage3_test::CaveTest;

constexpr short kTurret = 6;

struct Kind {
  int type;
  double surfaceY;
  double standY;  // 45 px off the surface
  double startX;  // with the view's left edge at 400
  short allowedEdge;
};

constexpr Kind kFloor = {Stage3PoolBTypeFloorWalker, stage3_test::kFloorY, stage3_test::kFloorY - 45, 400 + 700, 1};
constexpr Kind kCeiling = {Stage3PoolBTypeCeilingWalker, stage3_test::kCeilingY, stage3_test::kCeilingY + 45,
                           400 - 60, -1};

class Stage3Walkers : public CaveTest {
 protected:
  short Place(const Kind& k) {
    SetView(400, 0);
    const short slot = SpawnB(k.type, 900, 200);
    gActorPoolB[slot].angle = 0;  // as the map places it
    Step();
    return slot;
  }
};

// Kept out of the stage's first 80 frames; otherwise it comes in from
// 60 px beyond the screen edge whatever its cell's x, 45 px off its surface.
TEST_F(Stage3Walkers, DropRulesAndStart) {
  for (const Kind& k : {kFloor, kCeiling}) {
    for (const int stageFrame : {79, 80}) {
      SCOPED_TRACE(testing::Message() << k.type << " at frame " << stageFrame);
      MakeCave();
      gStageFrame = stageFrame;
      const short slot = Place(k);
      const Actor& a = gActorPoolB[slot];
      if (stageFrame < 80) {
        EXPECT_EQ(a.state, ActorStateFree);
        continue;
      }
      ASSERT_EQ(a.state, ActorStateActive);
      EXPECT_EQ(a.posX, k.startX);
      EXPECT_NEAR(a.posY, k.standY, 1);
      EXPECT_EQ(a.allowedEdge, k.allowedEdge);
      EXPECT_EQ(a.hitPoints, ScaleHitPoints(48));
      const short across = k.type == Stage3PoolBTypeFloorWalker ? 1 : -1;
      EXPECT_EQ(Circles(a), (CircleList{{20, 0, 8 * across}, {12, 0, 32 * across}}));
      EXPECT_EQ(a.partCount1, 7);
      EXPECT_EQ(a.partCount2, 6);
      EXPECT_EQ(a.parts1[kTurret].kind, Stage3PartKindWalkerTurret);
    }
  }
}

// On the beat the hatch opens one picture per fourth frame, triggers the
// turret, which fires its twin shot 14 frames later, and shuts 30 frames
// after the trigger. A walker at or left of screen x 280, or any walker on
// easy at a low rank, never opens.
TEST_F(Stage3Walkers, HatchAndTurretCycle) {
  struct Case {
    const Kind* kind;
    short difficulty;
    double screenX;  // where the walker is moved after its set-up
    bool opens;
  };
  const Case cases[] = {
      {&kFloor, DifficultyNormal, 600, true},
      {&kCeiling, DifficultyHard, 600, true},
      {&kFloor, DifficultyEasy, 600, false},
      {&kFloor, DifficultyNormal, 200, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind->type << " difficulty " << c.difficulty << " x " << c.screenX);
    MakeCave();
    gDifficulty = c.difficulty;
    const short slot = Place(*c.kind);
    Actor& a = gActorPoolB[slot];
    a.posX = 400 + c.screenX;
    a.speed = 0;  // it stays where the case puts it
    gPlayerX = 400 + 320;
    gPlayerY = 200;
    int opened = -1, triggered = -1, fired = -1, shut = -1;
    for (int frame = 0; frame < 700 && shut < 0; ++frame) {
      Step();
      if (opened < 0 && a.counter0 == 1) opened = frame;
      if (triggered < 0 && a.counter0 == 2) {
        triggered = frame;
        EXPECT_EQ(a.frame, 3);
      }
      if (fired < 0 && CountBullets(BulletTypeTwin) > 0) fired = frame;
      if (triggered >= 0 && a.counter0 == 0) {
        shut = frame;
        EXPECT_EQ(a.parts1[kTurret].command, 0);
      }
    }
    if (!c.opens) {
      EXPECT_EQ(opened, -1);
      EXPECT_EQ(fired, -1);
      continue;
    }
    ASSERT_GE(opened, 0);
    EXPECT_GE(triggered - opened, 8);
    EXPECT_LE(triggered - opened, 11);
    EXPECT_EQ(fired - triggered, 14);
    EXPECT_EQ(shut - triggered, 30);
    // Then it closes again, one picture per fourth frame.
    for (int i = 0; i < 16; ++i) Step();
    EXPECT_EQ(a.frame, 0);
  }
}

// The turret aims into the walker's own half only: a ship below a floor
// walker leaves it at the edge of its arc.
TEST_F(Stage3Walkers, TurretKeepsToItsHalf) {
  const short slot = Place(kFloor);
  Actor& a = gActorPoolB[slot];
  a.speed = 0;
  gPlayerX = a.posX;
  gPlayerY = a.posY + 200;
  for (int i = 0; i < 120; ++i) Step();
  const int angle = a.parts1[kTurret].angle;
  EXPECT_TRUE(angle >= 608 && angle <= 928) << angle;
  gPlayerY = a.posY - 200;
  for (int i = 0; i < 120; ++i) Step();
  EXPECT_NEAR(a.parts1[kTurret].angle, 768, 2);
}

// Shot down: the turret bursts in the same frame, the body drops to the
// surface it walked on and bursts there, and its frozen legs vanish with
// it; over a gap the legs wait 81 frames and only the front feet burst.
TEST_F(Stage3Walkers, FallAndLegBurst) {
  struct Case {
    const Kind* kind;
    bool overGap;
  };
  for (const Case& c : {Case{&kFloor, false}, Case{&kCeiling, false}, Case{&kFloor, true}}) {
    SCOPED_TRACE(testing::Message() << c.kind->type << (c.overGap ? " over a gap" : ""));
    MakeCave();
    const short slot = Place(*c.kind);
    Actor& a = gActorPoolB[slot];
    for (int i = 0; i < 10; ++i) Step();
    if (c.overGap) {
      for (int col = 0; col < gMapWidth; ++col) gTerrainLayer[8][col] = gTerrainLayer[9][col] = -1;
      gMapHeight = 60;
    }
    a.state = ActorStateDestroyed;
    Step();
    const double legX = a.parts2[2].posX;
    const double legY = a.parts2[2].posY;
    EXPECT_EQ(a.state, ActorStateDying);
    EXPECT_EQ(a.parts1[kTurret].state, ActorStateFree);
    EXPECT_EQ(a.footHeight, 0);
    int frames = 1;
    while (a.state == ActorStateDying && frames < 200) {
      const double y = a.posY;
      Step();
      ++frames;
      if (a.state == ActorStateDying) {
        EXPECT_EQ(a.posY > y, c.kind == &kFloor) << frames;
        EXPECT_EQ(a.parts2[2].posX, legX);
        if (a.frameCounter <= 80) {
          EXPECT_NE(a.parts2[2].state, ActorStateFree);
        }
      }
      if (a.state == ActorStateDying && a.frameCounter == 81) {
        EXPECT_GT(CountNewEffects(), 0);  // the front feet
        for (const ActorPart& p : a.parts2) EXPECT_EQ(p.state, ActorStateFree);
        break;
      }
    }
    if (c.overGap) {
      EXPECT_EQ(a.state, ActorStateDying);
      EXPECT_EQ(a.parts2[2].posY, legY);
    } else {
      EXPECT_EQ(a.state, ActorStateFree);
      EXPECT_LT(frames, 81);
      EXPECT_NEAR(a.posY, c.kind->surfaceY, 2);
    }
  }
}

}  // namespace
