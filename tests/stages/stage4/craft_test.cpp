// Stage 4's dart fighter (also stage 5's) and swooping craft: when the
// fighter is let in, where it brakes, whom it aims at and how wide its one
// spread is; when the craft starts and how it flies.
#include <gtest/gtest.h>

#include <vector>

#include "engine/handler_tables.h"
#include "engine/stage_script.h"
#include "stages/stage4/stage4_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage4Craft : public StageActorsTest {
 protected:
  void SetUp() override {
    Reset(4);
    gStageSection = 0;
  }
};

// Kept out early in the stage and when spawned far off the view; the
// fighter moves 20 px right of its cell centre first.
TEST_F(Stage4Craft, DartFighterDropRules) {
  struct Case {
    int stageFrame;
    double x;
    bool kept;
  };
  const Case cases[] = {
      {199, 400, false},
      {200, 400, true},
      {1000, 640 + 239 - 20, true},
      {1000, 640 + 241 - 20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stageFrame << " " << c.x);
    Reset(4);
    gStageFrame = c.stageFrame;
    const short slot = SpawnB(Stage4PoolBTypeDartFighter, c.x, 200);
    Step();
    EXPECT_EQ(gActorPoolB[slot].state, c.kept ? ActorStateActive : ActorStateFree);
  }
}

TEST_F(Stage4Craft, DartFighterSetUp) {
  const short slot = SpawnB(Stage4PoolBTypeDartFighter, 400, 200);
  Step();
  const Actor& a = gActorPoolB[slot];
  EXPECT_EQ(a.hitPoints, ScaleHitPoints(24));
  EXPECT_EQ(a.scoreValue, ScaleHitPoints(24));
  EXPECT_EQ(Circles(a), (CircleList{{9, 0, 0}}));
  EXPECT_EQ(a.hitKind, HitKindShootableHarmful);
  EXPECT_EQ(a.cullMarginX, 120);
  EXPECT_EQ(a.drawMarginX, 16);
  EXPECT_EQ(a.posX, 420);
  EXPECT_EQ(a.angle, 512);
  EXPECT_EQ(a.speed, 7.2);
  EXPECT_DOUBLE_EQ(a.velX, -7.2);
  EXPECT_EQ(a.counter0, 0);
}

// The brake line is screen x 600, 630 once the section flag is set.
TEST_F(Stage4Craft, DartFighterBrakeLine) {
  struct Case {
    short section;
    double screenX;
    bool brakes;
  };
  const Case cases[] = {
      {0, 599, true}, {0, 601, false}, {0, 629, false}, {1, 629, true}, {1, 631, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.section << " " << c.screenX);
    Reset(4);
    gStageSection = c.section;
    SetView(1000, 0);
    const short slot = SpawnB(Stage4PoolBTypeDartFighter, 1400, 200);
    Step();
    Actor& a = gActorPoolB[slot];
    a.posX = 1000 + c.screenX;
    Step();
    EXPECT_DOUBLE_EQ(a.speed, c.brakes ? 7.2 - 0.15 : 7.2);
  }
}

// A solid actor's box counts as terrain: the fighter whose new place lies
// in one, or within 1 px of its edge, explodes and is gone in that frame,
// without score. From (420, y) it moves 7.05 left in its first frame.
TEST_F(Stage4Craft, DartFighterEndsInASolidBox) {
  engine_test::ScopedHandler<ActorHandler> stillBlock{gPoolBHandlers[8], EmptyTypeHandler};
  engine_test::ScopedHandler<PartHandler> stillBox{gPartHandlers[0], EmptyTypeHandler};
  struct Case {
    const char* where;
    double left, top;  // of the 40x40 box, relative to the new place
    bool ends;
  };
  const Case cases[] = {
      {"around it", -20, -20, true},
      {"its top 1 px below", -20, 1, true},
      {"its top 2 px below", -20, 2, false},
      {"its bottom 1 px above", -20, -41, true},
      {"its bottom 2 px above", -20, -42, false},
      {"only around where it came from", 5, -20, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    Reset(4);
    gStageSection = 0;
    const short slot = SpawnB(Stage4PoolBTypeDartFighter, 400, 200);
    Step();
    Actor& a = gActorPoolB[slot];
    ASSERT_EQ(a.posX, 420);
    const double newX = 420 - 7.05;
    const double y = a.posY;
    // A still solid holder with one box, in a slot the walk reaches later.
    constexpr short kBlock = 5;
    ResetActor(gActorPoolB, kBlock, 8, 0);
    Actor& block = gActorPoolB[kBlock];
    block.state = ActorStateActive;
    block.solid = 1;
    block.cullMarginX = block.cullMarginY = 1000;
    block.posX = newX + c.left + 20;
    block.posY = y + c.top + 20;
    InitPart(block.parts1, 0, 0, 0, 0, 0, 0);
    block.parts1[0].state = ActorStateActive;
    block.parts1[0].posX = block.posX;
    block.parts1[0].posY = block.posY;
    SetPartSolidBox(block.parts1, 0, 20, 20);
    block.partCount1 = 1;
    const int score = gScore;
    Step();
    EXPECT_EQ(a.state, c.ends ? ActorStateFree : ActorStateActive);
    EXPECT_EQ(CountNewEffects() > 0, c.ends);
    EXPECT_EQ(gScore, score);
    if (!c.ends) {
      EXPECT_DOUBLE_EQ(a.posX, newX);
      EXPECT_EQ(a.posY, y);
    }
  }
}

// Stopped, it turns toward where the player was in that frame, not where
// the player goes, backs away and fires once along that aim: none on easy
// at low rank, two on normal (and easy at high rank), three on hard and
// insane.
TEST_F(Stage4Craft, DartFighterAimAndSpread) {
  struct Case {
    short difficulty;
    short timeRank;
    std::vector<int> offsets;
  };
  const Case cases[] = {
      {DifficultyEasy, 133, {}},
      {DifficultyEasy, 134, {-16, 16}},
      {DifficultyNormal, 0, {-16, 16}},
      {DifficultyHard, 0, {-32, 0, 32}},
      {DifficultyInsane, 0, {-32, 0, 32}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.timeRank);
    Reset(4);
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    const short slot = SpawnB(Stage4PoolBTypeDartFighter, 500, 200);
    Actor& a = gActorPoolB[slot];
    Step();
    gPlayerX = 100;
    gPlayerY = 20;
    int frames = 0;
    while (a.counter0 == 0 && frames++ < 100) Step();
    ASSERT_EQ(a.counter0, 1);
    EXPECT_EQ(a.speed, 0);
    EXPECT_EQ(a.aux1, 100);
    EXPECT_EQ(a.aux2, 20);
    const int aim = AngleToPoint(a.posX, a.posY, 100, 20);
    // Where the player goes now does not matter.
    gPlayerX = 600;
    gPlayerY = 380;
    std::vector<int> angles;
    while (a.counter0 <= 80 && a.state == ActorStateActive) {
      Step();
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state != 0 && b.type == BulletTypePointed && b.age == 1) angles.push_back(b.angle);
      }
      if (a.counter0 == 25) {
        EXPECT_EQ(a.angle, aim);
      }
      if (a.counter0 == 33) {
        EXPECT_EQ(a.frame, 3);
      }
    }
    EXPECT_EQ(a.frame, 5);
    EXPECT_NEAR(a.speed, -4.8, 0.1);
    std::vector<int> expected;
    for (int offset : c.offsets) expected.push_back(WrapAngle(aim + offset));
    EXPECT_EQ(angles, expected);
  }
}

// The craft waits fixed to the terrain until the view carries it left of
// screen x 480, then flies its variant's line, accelerating, and spins once
// its opening animation is done.
TEST_F(Stage4Craft, SwoopingCraftVariants) {
  struct Case {
    short param;
    int firstFrame, lastFrame;
    int heading;
    double shiftY;
    int spin;
  };
  const Case cases[] = {{1, 0, 5, 288, 5, 8}, {2, 6, 11, 736, -5, -8}, {0, 6, 11, 736, -5, -8}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Reset(4);
    const short slot = SpawnB(Stage4PoolBTypeSwoopingCraft, 500, 200, c.param);
    const Actor& a = gActorPoolB[slot];
    Step();
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(80));
    EXPECT_EQ(Circles(a), (CircleList{{16, 0, 0}, {7, -22, 0}, {7, 22, 0}}));
    EXPECT_EQ(a.frame, c.firstFrame);
    EXPECT_EQ(a.heading, c.heading);
    EXPECT_EQ(a.posX, 520);
    EXPECT_EQ(a.posY, 200 + c.shiftY);
    // Screen x 480 is world 520 now: not yet past it.
    SetView(40, 0);
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_EQ(a.phase, 0);
    EXPECT_EQ(a.posX, 520);
    Step(1);
    EXPECT_EQ(a.phase, 1);
    EXPECT_DOUBLE_EQ(a.speed, 0.08);
    EXPECT_DOUBLE_EQ(a.posX, 520 + 0.08 * gCosineTable[c.heading]);
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(a.frame, c.lastFrame);
    const int angle = a.angle;
    Step();
    EXPECT_EQ(a.angle, WrapAngle(angle + c.spin));
    EXPECT_EQ(a.frame, c.lastFrame);
    EXPECT_NEAR(a.speed, 0.08 * 32, 1e-9);
  }
}

}  // namespace
