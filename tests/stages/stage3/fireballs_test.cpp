// Stage 3's fireballs: the two spawners' volleys (the second large volley
// differs on easy and normal and by the stage frame's parity), the
// spawner that has no direction, the emitter's beat, the type-19 slot's
// choice, the fireball's set-up and flight, its splits when shot down and
// its silent burst on terrain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stages/stage3/hazard_field.h"
#include "stages/stage3/stage3_types.h"

using engine_test::NextDraw;
using stage3_test::ActorFrame;
using stage3_test::CountBullets;
using stage3_test::ResetStage3;

namespace {

constexpr int kLargeSpawner = Stage3PoolATypeFireballSpawner;
constexpr int kSmallSpawner = Stage3PoolATypeSmallFireballSpawner;
// The type-19 slot picks its behaviour from param: with param 0 it is the fireball emitter, and
// the tests show that any other param leaves it in the spawned state without running anything.
constexpr int kType19 = Stage3PoolATypeSelectType19Variant;
constexpr int kLarge = Stage3PoolBTypeFireball;
constexpr int kSmall = Stage3PoolBTypeSmallFireball;

// Each test starts on normal difficulty, with the view at the world origin and the runtime random
// sequence seeded with 1; several tests reset again for each case, and TearDown calls
// saved_.Restore().
class Stage3Fireballs : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStage3(DifficultyNormal);
    engine_test::PlaceView(0, 0);
    SeedRuntimeRandom(1);
  }
  void TearDown() override { saved_.Restore(); }

  // The param is written before the one actor frame because the handler's set-up on that frame
  // reads it: a bad launch direction already frees the spawner there. The reference is to a pool
  // slot, so a test can still read a freed actor's state through it.
  static Actor& SpawnA(int type, double x, double y, short param) {
    const short slot = SpawnActorA(x, y, type, 0, -1, 0);
    EXPECT_GE(slot, 0);
    gActorPoolA[slot].param = param;
    ActorFrame();
    return gActorPoolA[slot];
  }

  // The fireballs placed this frame, in slot order: type, y and angle.
  static std::string Placed() {
    std::string s;
    for (const Actor& a : gActorPoolB) {
      // Only actors still in the spawned state count, so a fireball is listed only on the frame it
      // was placed. The next frame sets it up and it drops out, so one call per frame shows each
      // volley once.
      if (a.state != ActorStateSpawned) continue;
      s += std::string(a.type == kLarge ? "L" : "S") + "(" + std::to_string(static_cast<int>(a.posY)) + "," +
           std::to_string(a.angle) + ") ";
    }
    return s;
  }

 private:
  engine_test::SavedStageGlobals saved_;
};

TEST_F(Stage3Fireballs, SpawnersThrowTwoVolleysThenGo) {
  struct Case {
    int spawner;
    short difficulty;
    int stageFrameParity;  // at the second volley
    std::string first, second;
  } cases[] = {
      {kLargeSpawner, DifficultyNormal, 0, "L(200,512) ", "S(140,496) S(260,528) L(140,496) S(260,528) "},
      {kLargeSpawner, DifficultyEasy, 1, "L(200,512) ", "S(140,496) S(260,528) S(140,496) L(260,528) "},
      {kLargeSpawner, DifficultyHard, 0, "L(200,512) ", "L(140,496) S(260,528) "},
      {kLargeSpawner, DifficultyInsane, 1, "L(200,512) ", "S(140,496) L(260,528) "},
      {kSmallSpawner, DifficultyNormal, 0, "S(200,512) ", "S(160,496) S(240,528) "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "spawner " << c.spawner << ", difficulty " << c.difficulty);
    ResetStage3(c.difficulty);
    engine_test::PlaceView(0, 0);
    // Param 58 is a launch direction that works. Set-up moves the spawner from x 300 to 320, sets
    // its frame to -1 and its hit kind to none.
    const Actor& spawner = SpawnA(c.spawner, 300, 200, 58);
    EXPECT_EQ(spawner.posX, 320);
    EXPECT_EQ(spawner.frame, -1);
    EXPECT_EQ(spawner.hitKind, HitKindNone);
    for (int f = 1; f <= 40; ++f) {
      // On easy and normal the second volley depends on the stage frame's parity, so the parity is
      // forced to the case's value before frame 40 runs.
      if (f == 40 && gStageFrame % 2 != c.stageFrameParity) ++gStageFrame;
      ActorFrame();
      const std::string expected = f == 20 ? c.first : f == 40 ? c.second : "";
      EXPECT_EQ(Placed(), expected) << "frame " << f;
      // The spawner frees itself on the same frame as its second volley.
      EXPECT_EQ(spawner.state, f < 40 ? ActorStateActive : ActorStateFree);
    }
    EXPECT_EQ(spawner.state, ActorStateFree);
  }
}

TEST_F(Stage3Fireballs, SpawnerParamIsItsLaunchDirection) {
  struct Case {
    int spawner;
    short param;
    int angle;  // -1: it frees itself at once
  } cases[] = {
      {kLargeSpawner, 54, 256}, {kSmallSpawner, 62, 768}, {kLargeSpawner, 60, 640},
      {kLargeSpawner, 53, -1},  {kSmallSpawner, 0, -1},   {kSmallSpawner, -1, -1},
  };
  // In these cases 54 gives 256, 60 gives 640 and 62 gives 768, which is 64 for each step of param
  // above 50. With 53, 0 or -1 the spawner frees itself during SpawnA's set-up frame and never
  // throws.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "spawner " << c.spawner << ", param " << c.param);
    ResetStage3(DifficultyNormal);
    engine_test::PlaceView(0, 0);
    const Actor& spawner = SpawnA(c.spawner, 300, 200, c.param);
    EXPECT_EQ(spawner.state, c.angle < 0 ? ActorStateFree : ActorStateActive);
    for (int f = 1; f <= 20; ++f) ActorFrame();
    if (c.angle < 0) {
      EXPECT_EQ(Placed(), "");
    } else {
      // The pools start empty after the reset, so the first fireball takes slot 0.
      EXPECT_EQ(gActorPoolB[0].angle, c.angle);
    }
  }
}

TEST_F(Stage3Fireballs, SpawnerRidesTheScroll) {
  const Actor& spawner = SpawnA(kLargeSpawner, 300, 200, 58);
  gScrollStepX = -2;
  gScrollStepY = 1;
  ActorFrame();
  // Both scroll steps are added as they stand: 320 minus 2 gives 318, and 200 plus 1 gives 201.
  EXPECT_EQ(spawner.posX, 318);
  EXPECT_EQ(spawner.posY, 201);
  gScrollStepX = gScrollStepY = 0;
}

TEST_F(Stage3Fireballs, EmitterThrowsRightOnItsBeatAndGoesAboveTheScreen) {
  const Actor& emitter = SpawnA(kType19, 300, 220, 0);
  // Set-up lifts the emitter from y 220 to 200, the y at which its fireballs are placed, 30 to its
  // left.
  EXPECT_EQ(emitter.posY, 200);
  std::vector<int> throws;
  for (int f = 1; f <= 200; ++f) {
    ActorFrame();
    if (Placed() == "") continue;
    throws.push_back(emitter.frameCounter);
    EXPECT_EQ(Placed(), "L(200,0) ");
    EXPECT_EQ(gActorPoolB[0].posX, 270);
    // Pool B is cleared after each throw, so the next check sees only new fireballs.
    for (Actor& a : gActorPoolB) a.state = ActorStateFree;
  }
  // Normal, rank 0: every 102 frames, at 54.
  EXPECT_EQ(throws, (std::vector<int>{54, 156}));
  // With the view's top at 201, the emitter at y 200 is above the screen and frees itself on the
  // next frame.
  engine_test::PlaceView(0, 201);
  ActorFrame();
  EXPECT_EQ(emitter.state, ActorStateFree);
}

TEST_F(Stage3Fireballs, Type19SlotRunsNothingForOtherParams) {
  const Actor& other = SpawnA(kType19, 300, 220, 3);
  for (int f = 0; f < 60; ++f) ActorFrame();
  EXPECT_EQ(other.state, ActorStateSpawned);
  EXPECT_EQ(Placed(), "");
}

TEST_F(Stage3Fireballs, SetUpDrawsTheSpriteAngleAndScalesHitPointsTwice) {
  struct Case {
    int type;
    double speed;
    short radius;
    int drawMargin;
  } cases[] = {{kLarge, 3.2, 16, 32}, {kSmall, 2.8, 10, 24}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ResetStage3(DifficultyNormal);
    // Power rank 200 makes the hit-point scaling show. Seed 99 lets the test replay the expected
    // angle below.
    gPowerRank = 200;
    SeedRuntimeRandom(99);
    const short slot = SpawnActorB(300, 200, c.type, 384, -1, 0);
    ActorFrame();
    const Actor& f = gActorPoolB[slot];
    // The test's own generator, started at 99, gives the first draw, and DrawsSinceSeed then
    // proves that set-up took exactly one draw.
    uint32_t state = 99;
    EXPECT_EQ(f.angle, NextDraw(state) % 1024);
    EXPECT_EQ(engine_test::DrawsSinceSeed(99), 1);
    EXPECT_EQ(f.heading, 384);
    EXPECT_EQ(f.speed, c.speed);
    EXPECT_EQ(f.hitPoints, 30);  // 15, then 21, then 30
    EXPECT_EQ(f.scoreValue, 30);
    EXPECT_EQ(f.hitRadius[0], c.radius);
    EXPECT_EQ(f.drawMarginX, c.drawMargin);
    EXPECT_EQ(f.cullMarginX, 40);
    EXPECT_EQ(f.hitKind, HitKindShootableHarmful);
    // It flies in the world, whatever the scroll does, and turns its
    // sprite to its heading.
    gScrollStepX = -2;
    // The scroll step is -2 on this frame, yet the expected move is only the speed times the table
    // entries at heading 384.
    const double x = f.posX, y = f.posY;
    ActorFrame();
    gScrollStepX = 0;
    EXPECT_DOUBLE_EQ(f.posX, x + c.speed * gCosineTable[384]);
    EXPECT_DOUBLE_EQ(f.posY, y + c.speed * gSineTable[384]);
    EXPECT_EQ(f.angle, 384);
  }
}

TEST_F(Stage3Fireballs, ShotDownALargeOneSplitsAndASmallOneScattersSparks) {
  struct Case {
    int type;
    short difficulty;
    std::string fireballs;  // what it leaves in pool B
    double sparkSpeed;      // 0: no sparks
  } cases[] = {
      {kLarge, DifficultyNormal, "S(200,928) S(200,0) S(200,96) ", 0},
      {kLarge, DifficultyEasy, "S(200,928) S(200,0) S(200,96) ", 0},
      {kSmall, DifficultyEasy, "", 0},
      {kSmall, DifficultyNormal, "", 2.1},
      {kSmall, DifficultyInsane, "", 2.3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", difficulty " << c.difficulty);
    ResetStage3(c.difficulty);
    engine_test::PlaceView(0, 0);
    // Above the slots its pieces take, so that they are not yet set up.
    const short slot = 100;
    // The fireball is spawned at heading 0, so a large one's three pieces come out at 928, 0 and
    // 96, which is 96 either side of 0 modulo 1024. The sparks use the same three headings.
    SpawnActorB(300, 200, c.type, 0, slot, 1);
    ActorFrame();
    gActorPoolB[slot].state = ActorStateDestroyed;  // as a shot's hit leaves it
    ActorFrame();
    EXPECT_EQ(gActorPoolB[slot].state, ActorStateFree);
    EXPECT_EQ(Placed(), c.fireballs);
    // A small fireball scatters three sparks only on normal and harder. Easy leaves nothing, and a
    // large one leaves no sparks in these cases.
    EXPECT_EQ(CountBullets(Stage3BulletTypeSpark), c.sparkSpeed > 0 ? 3 : 0);
    std::vector<int> angles;
    // Every live bullet must be a spark at the case's speed; the headings are collected in slot
    // order.
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state == 0) continue;
      angles.push_back(b.heading);
      EXPECT_DOUBLE_EQ(b.speed, c.sparkSpeed);
    }
    if (c.sparkSpeed > 0) {
      EXPECT_EQ(angles, (std::vector<int>{928, 0, 96}));
    }
  }
}

TEST_F(Stage3Fireballs, TerrainBurstsItAtItsEdgeAndReleasesNothing) {
  // A wall from x 400 on.
  for (int row = 0; row < 10; ++row) {
    for (int column = 10; column < 14; ++column) gTerrainLayer[row][column] = 1;
  }
  struct Case {
    int type;
    double edge;  // the hit-circle radius: it bursts when that edge enters
  } cases[] = {{kLarge, 16}, {kSmall, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Pool B is freed between cases, so the second fireball starts with an empty pool and Placed
    // sees nothing left over.
    for (Actor& a : gActorPoolB) a.state = ActorStateFree;
    const short slot = SpawnActorB(300, 200, c.type, 0, -1, 0);
    ActorFrame();
    Actor& f = gActorPoolB[slot];
    // lastX keeps the position from before the frame it burst, so the two checks below bracket the
    // edge at 400. At that position the hit circle's right edge is short of 400, and one step of
    // speed further it reaches 400.
    double lastX = f.posX;
    while (f.state == ActorStateActive) {
      lastX = f.posX;
      ActorFrame();
    }
    // Terrain puts the fireball in the dying state, not destroyed. The next frame frees it, with
    // no pieces and no sparks.
    EXPECT_EQ(f.state, ActorStateDying);
    ActorFrame();
    EXPECT_EQ(f.state, ActorStateFree);
    // The frame it burst, its right edge crossed x 400.
    EXPECT_LT(lastX + c.edge, 400);
    EXPECT_GE(lastX + f.speed + c.edge, 400);
    EXPECT_EQ(Placed(), "");
    EXPECT_EQ(CountBullets(Stage3BulletTypeSpark), 0);
  }
}

}  // namespace
