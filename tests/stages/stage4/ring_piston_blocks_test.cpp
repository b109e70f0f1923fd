// Stage 4's rotating ring, piston crusher and sliding blocks: the ring's
// firing range and order and the burst when its core goes; the piston's
// strike at screen x 560 and its run; the blocks' two layouts and motion.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "engine/handler_tables.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage4Terrain : public StageActorsTest {
 protected:
  void SetUp() override { Reset(4); }

  static std::vector<short>& Commanded() {
    static std::vector<short> order;
    return order;
  }
  static std::array<bool, kParts2Count>& WasCommanded() {
    static std::array<bool, kParts2Count> seen{};
    return seen;
  }
  // The segment handler, noting each segment newly found commanded on its
  // call (the middle segment and the core never use theirs up).
  static void RecordCommands(Actor* pool, short slot, ActorPart* parts, short index) {
    const bool commanded = parts[index].command > 0;
    if (commanded && !WasCommanded()[index]) Commanded().push_back(index);
    WasCommanded()[index] = commanded;
    Stage4RingSegmentPart(pool, slot, parts, index);
  }
};

// The holder and its arc: 11 segments on easy and normal, 13 on hard and
// insane, 64 units apart at 100 px, the middle one marked, and the core
// over it.
TEST_F(Stage4Terrain, RingSetUp) {
  struct Case {
    short difficulty;
    short segments;
    short middle;
  };
  for (const Case& c : {Case{DifficultyEasy, 11, 5}, Case{DifficultyNormal, 11, 5},
                        Case{DifficultyHard, 13, 6}, Case{DifficultyInsane, 13, 6}}) {
    SCOPED_TRACE(c.difficulty);
    Reset(4);
    gDifficulty = c.difficulty;
    const short slot = SpawnB(Stage4PoolBTypeRotatingRing, 300, 200);
    Step();
    const Actor& a = gActorPoolB[slot];
    EXPECT_EQ(a.frame, -1);
    EXPECT_EQ(a.hitPoints, -1);
    EXPECT_EQ(a.hitKind, HitKindNone);
    EXPECT_EQ(a.solid, 1);
    EXPECT_EQ(a.cullMarginX, 160);
    EXPECT_EQ(a.posX, 440);
    EXPECT_EQ(a.posY, 180);
    ASSERT_EQ(a.partCount2, c.segments + 1);
    for (short i = 0; i < c.segments; ++i) {
      const ActorPart& p = a.parts2[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(p.kind, Stage4PartKindRingSegment);
      EXPECT_EQ(p.variant, i == c.middle ? 2 : 0);
      EXPECT_DOUBLE_EQ(p.offsetAlong, 100 * gCosineTable[64 * i]);
      EXPECT_DOUBLE_EQ(p.offsetAcross, 100 * gSineTable[64 * i]);
      EXPECT_EQ(p.hitPoints, -1);
      EXPECT_EQ(Circles(p), (CircleList{{16, 0, 0}}));
    }
    const ActorPart& core = a.parts2[c.segments];
    EXPECT_EQ(core.variant, 4);
    EXPECT_EQ(core.frame, 4);
    EXPECT_EQ(core.hitPoints, ScaleHitPoints(120));
    EXPECT_EQ(Circles(core), (CircleList{{12, 9, 0}}));
    EXPECT_EQ(core.offsetAlong, a.parts2[c.middle].offsetAlong);
    EXPECT_EQ(core.offsetAcross, a.parts2[c.middle].offsetAcross);
  }
}

// Commands go to entries 0, 7, 1, 8, ... 5, 12 and again, only while the
// player is within 100 px of the centre. On normal the middle segment (5)
// and the core (11) take their turn without firing.
TEST_F(Stage4Terrain, RingFiresInOrderOnlyWithPlayerInside) {
  engine_test::ScopedHandler<PartHandler> recorder{gPartHandlers[Stage4PartKindRingSegment],
                                                   RecordCommands};
  struct Case {
    short difficulty;
    double playerDistance;
    std::vector<short> order;
    int shotsPerRound;
  };
  const Case cases[] = {
      {DifficultyHard, 99, {0, 7, 1, 8, 2, 9, 3, 10, 4, 11, 5, 12, 0, 7}, 12},
      {DifficultyNormal, 99, {0, 7, 1, 8, 2, 9, 3, 10, 4, 11, 5, 0, 7}, 9},
      {DifficultyHard, 101, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.difficulty << " " << c.playerDistance);
    Reset(4);
    gDifficulty = c.difficulty;
    Commanded().clear();
    WasCommanded().fill(false);
    const short slot = SpawnB(Stage4PoolBTypeRotatingRing, 300, 200);
    const Actor& a = gActorPoolB[slot];
    Step();
    gPlayerX = a.posX - c.playerDistance;
    gPlayerY = a.posY;
    // Twelve beats, one round of commands, then two more beats.
    const int interval = ScaleIntervalByRank(60, 0);
    int shots = 0;
    for (int frame = 0; frame < interval * 12; ++frame) {
      Step();
      for (const EnemyBullet& b : gEnemyBullets) {
        shots += b.state != 0 && b.age == 1 && b.type == Stage4BulletTypeWorldShot;
      }
    }
    for (int frame = 0; frame < interval * 2; ++frame) Step();
    std::vector<short> order(Commanded().begin(),
                             Commanded().begin() + std::min<size_t>(Commanded().size(),
                                                                   c.order.size()));
    EXPECT_EQ(order, c.order);
    EXPECT_EQ(shots, c.shotsPerRound);
  }
}

// With the core shot down every other segment bursts in the next frame, in
// index order, each at its own random angle; burst segments never fire.
TEST_F(Stage4Terrain, RingCoreDeathBurstsTheRest) {
  const short slot = SpawnB(Stage4PoolBTypeRotatingRing, 300, 200);
  Actor& a = gActorPoolB[slot];
  Step();
  Step();
  const short core = static_cast<short>(a.partCount2 - 1);
  a.parts2[core].state = ActorStateDestroyed;
  gPlayerX = a.posX;
  gPlayerY = a.posY;
  for (EnemyBullet& b : gEnemyBullets) b.state = 0;
  for (Effect& e : gEffects) e.state = 0;
  SeedRuntimeRandom(7);
  Step();
  SeedRuntimeRandom(7);
  std::vector<int> expected;
  for (short i = 0; i < core; ++i) expected.push_back(RuntimeRandom() % 1024);
  std::vector<int> angles;
  for (const Effect& e : gEffects) {
    if (e.state != 0 && e.type == EffectTypeExplosionSmall) angles.push_back(e.angle);
  }
  EXPECT_EQ(angles, expected);
  for (short i = 0; i < core; ++i) {
    EXPECT_EQ(a.parts2[i].frame, a.parts2[i].variant + 1) << i;
    EXPECT_EQ(a.parts2[i].counter1, 1) << i;
  }
  EXPECT_EQ(a.parts2[core].state, ActorStateDying);
  EXPECT_EQ(a.parts2[core].frame, -1);
  for (int i = 0; i < 400; ++i) Step();
  EXPECT_EQ(CountBullets(Stage4BulletTypeWorldShot), 0);
}

// The head strikes once the shaft is left of screen x 560; then the two
// run 240 px together and stop, the head 40 px ahead of the shaft.
TEST_F(Stage4Terrain, PistonStrikesLeftOfScreen560) {
  struct Case {
    double shaftScreenX;
    bool strikes;
  };
  for (const Case& c : {Case{559, true}, Case{560, false}, Case{600, false}}) {
    SCOPED_TRACE(c.shaftScreenX);
    Reset(4);
    SetView(1000, 0);
    const short slot = SpawnB(Stage4PoolBTypePistonCrusher, 1000 + c.shaftScreenX - 20, 200);
    const Actor& a = gActorPoolB[slot];
    for (int i = 0; i < 3; ++i) Step();
    const ActorPart& shaft = a.parts2[0];
    const ActorPart& head = a.parts2[1];
    EXPECT_EQ(shaft.posX, 1000 + c.shaftScreenX);
    EXPECT_EQ(shaft.posY, 220);
    EXPECT_EQ(head.command, c.strikes ? 1 : 0);
    for (int i = 0; i < 400; ++i) Step();
    EXPECT_EQ(shaft.offsetAlong, c.strikes ? -240 : 0);
    EXPECT_EQ(head.offsetAlong, c.strikes ? -200 : 160);
    EXPECT_EQ(head.command, c.strikes ? 3 : 0);
    EXPECT_EQ(head.frame, c.strikes ? 3 : 0);
    EXPECT_EQ(shaft.hitKind, HitKindSolidBox);
  }
}

// A head shot down during its strike leaves the shaft where it is; shot
// while travelling, the shaft brakes by 0.5 a frame and stops.
TEST_F(Stage4Terrain, PistonHeadShotDown) {
  struct Case {
    int framesBeforeShot;
    bool shaftMoved;
  };
  for (const Case& c : {Case{10, false}, Case{80, true}}) {
    SCOPED_TRACE(c.framesBeforeShot);
    Reset(4);
    const short slot = SpawnB(Stage4PoolBTypePistonCrusher, 300, 200);
    Actor& a = gActorPoolB[slot];
    ActorPart& head = a.parts2[1];
    const ActorPart& shaft = a.parts2[0];
    for (int i = 0; i < c.framesBeforeShot; ++i) Step();
    head.state = ActorStateDestroyed;
    Step();
    EXPECT_EQ(head.state, ActorStateDying);
    EXPECT_EQ(head.frame, -1);
    const double speed = shaft.aux1;
    Step();
    EXPECT_EQ(shaft.aux1, ApproachValue(speed, 0.5, 0));
    for (int i = 0; i < 20; ++i) Step();
    const double stopped = shaft.offsetAlong;
    Step();
    EXPECT_EQ(shaft.aux1, 0);
    EXPECT_EQ(shaft.offsetAlong, stopped);
    EXPECT_EQ(stopped < 0, c.shaftMoved);
  }
}

// param 1: a pair of blocks mirroring each other 20 to 100 px either side
// of the holder's line; param 2 and others: one tall block at -1.6 or +2.4
// px per frame between -80 and 80.
TEST_F(Stage4Terrain, SlidingBlockLayouts) {
  struct Block {
    short variant;
    int frame;
    double along, across;
    short halfWidth, halfHeight;
    double lower, upper, speed;
  };
  struct Case {
    short param;
    std::vector<Block> blocks;
  };
  const Case cases[] = {
      {1, {{10, 0, 20, -20, 40, 20, -100, -20, -2}, {11, 0, 20, 20, 40, 20, 20, 100, 2}}},
      {2, {{20, 1, 0, 0, 20, 40, -80, 80, -1.6}}},
      {3, {{21, 1, 0, 0, 20, 40, -80, 80, 2.4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.param);
    Reset(4);
    const short slot = SpawnB(Stage4PoolBTypeSlidingBlockMount, 300, 200, c.param);
    Step();
    const Actor& a = gActorPoolB[slot];
    EXPECT_EQ(a.posY, 220);
    EXPECT_EQ(a.solid, 1);
    ASSERT_EQ(a.partCount2, static_cast<int>(c.blocks.size()));
    for (size_t i = 0; i < c.blocks.size(); ++i) {
      const Block& b = c.blocks[i];
      const ActorPart& p = a.parts2[i];
      SCOPED_TRACE(b.variant);
      EXPECT_EQ(p.variant, b.variant);
      EXPECT_EQ(p.offsetAlong, b.along);
      EXPECT_EQ(p.frame, b.frame);
      EXPECT_EQ(p.hitKind, HitKindSolidBox);
      EXPECT_EQ(p.hitOffsetX[1], b.halfWidth);
      EXPECT_EQ(p.hitOffsetY[1], b.halfHeight);
      EXPECT_EQ(p.aux1, b.lower);
      EXPECT_EQ(p.aux2, b.upper);
      EXPECT_EQ(p.aux3, b.speed);
      EXPECT_EQ(p.drawMarginX, b.halfWidth);
      EXPECT_EQ(p.offsetAcross, b.across + b.speed);
    }
  }
}

// The pair slides at 2 px a frame in opposite directions, turning at its
// bounds, for ever.
TEST_F(Stage4Terrain, SlidingPairMirrors) {
  const short slot = SpawnB(Stage4PoolBTypeSlidingBlockMount, 300, 200, 1);
  const Actor& a = gActorPoolB[slot];
  double lowest = 0, highest = -1000;
  for (int i = 0; i < 200; ++i) {
    Step();
    if (i < 2) continue;
    const ActorPart& upper = a.parts2[0];
    const ActorPart& lower = a.parts2[1];
    ASSERT_EQ(upper.offsetAcross, -lower.offsetAcross) << i;
    ASSERT_EQ(upper.aux3, -lower.aux3) << i;
    lowest = std::min(lowest, upper.offsetAcross);
    highest = std::max(highest, upper.offsetAcross);
  }
  EXPECT_EQ(lowest, -100);
  EXPECT_EQ(highest, -20);
}

}  // namespace
