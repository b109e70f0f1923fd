// Stage 2's rocks: the spawners' drop, each size's set-up, the splits when
// shot, the bounce off terrain and the bounce between rocks. Actors run
// through the real pool walk on an empty stage-2 fixture.
#include <gtest/gtest.h>

#include <cstdint>

#include "engine/effects.h"
#include "stages/stage2/stage2_types.h"
#include "tests/stages/stage2/stage2_test_support.h"

using engine_test::NextDraw;
using stage2_test::ResetStage2;

namespace {

constexpr int kLargeSpawner = Stage2PoolATypeLargeRockSpawner;
constexpr int kMediumSpawner = Stage2PoolATypeMediumRockSpawner;
constexpr int kSmallSpawner = Stage2PoolATypeSmallRockSpawner;
constexpr int kLarge = Stage2PoolBTypeDriftingRock, kMedium = Stage2PoolBTypeMediumRock;
constexpr int kSmallA = Stage2PoolBTypeSmallRockA, kSmallB = Stage2PoolBTypeSmallRockB;
constexpr int kSmallC = Stage2PoolBTypeSmallRockC, kSmallD = Stage2PoolBTypeSmallRockD;
constexpr uint32_t kSeed = 4242;

class Stage2Rocks : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStage2(DifficultyNormal);
    SeedRuntimeRandom(kSeed);
  }
  void TearDown() override { saved_.Restore(); }

  static void Frame() { stage2_test::ActorFrame(); }

  // A rock put in a slot of its own and set up by one frame.
  static Actor& Rock(short slot, int type, double x, double y, short heading) {
    SpawnActorB(x, y, type, heading, slot, 1);
    Frame();
    return gActorPoolB[slot];
  }

 private:
  engine_test::SavedStageGlobals saved_;
};

TEST_F(Stage2Rocks, SpawnersDropOneRockLeftwardThenGo) {
  struct Case {
    int spawner;
    short param;
    double yOffset;
  };
  const Case cases[] = {
      {kLargeSpawner, 0, 0}, {kMediumSpawner, 31, -20}, {kSmallSpawner, 32, 20},
      {kSmallSpawner, 5, 0},
  };
  for (const Case& c : cases) {
    for (const uint32_t seed : {1u, 77u, 90210u}) {
      SCOPED_TRACE(testing::Message() << "spawner " << c.spawner << " seed " << seed);
      ResetStage2(DifficultyNormal);
      SeedRuntimeRandom(seed);
      const short slot = SpawnActorA(200, 200, c.spawner, 0, -1, 1);
      gActorPoolA[slot].param = c.param;
      Frame();
      const Actor& s = gActorPoolA[slot];
      EXPECT_EQ(s.state, ActorStateActive);
      EXPECT_EQ(s.posX, 220);
      EXPECT_EQ(s.posY, 200 + c.yOffset);
      EXPECT_EQ(s.frame, -1);
      EXPECT_EQ(s.hitPoints, -1);
      Frame();
      EXPECT_EQ(s.state, ActorStateFree);

      uint32_t state = seed;
      const int angle = 352 + NextDraw(state) % 321;
      int type = c.spawner - kLargeSpawner + kLarge;
      if (c.spawner == kSmallSpawner) type = kSmallA + NextDraw(state) % 3;
      const Actor& rock = gActorPoolB[0];
      EXPECT_EQ(rock.state, ActorStateSpawned);
      EXPECT_EQ(rock.type, type);
      EXPECT_EQ(rock.angle, angle);
      EXPECT_EQ(rock.posX, 220);
      EXPECT_EQ(rock.posY, 200 + c.yOffset);
      EXPECT_EQ(gActorPoolB[1].state, ActorStateFree);
    }
  }
}

// Hit points scale twice with the power rank; the rock heads where it was
// sent, spins from a drawn angle and drifts through the world.
TEST_F(Stage2Rocks, SetUpBySizeAndDriftInTheWorld) {
  struct Case {
    int type;
    int hitPoints;  // at power rank 200
    double speed;
    short radius;
    int drawMargin;
  };
  const Case cases[] = {
      {kLarge, 94, 0.8, 25, 32},
      {kMedium, 75, 1.0, 16, 24},
      {kSmallA, 56, 1.2, 8, 16},
      {kSmallD, 56, 1.2, 8, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ResetStage2(DifficultyNormal);
    gPowerRank = 200;
    gScrollStepX = -3;  // rocks ignore the scroll
    SeedRuntimeRandom(kSeed);
    Actor& a = Rock(10, c.type, 300, 200, 600);
    uint32_t state = kSeed;
    const int spin = NextDraw(state) % 1024;
    EXPECT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.hitPoints, c.hitPoints);
    EXPECT_EQ(a.maxHitPoints, c.hitPoints);
    EXPECT_EQ(a.scoreValue, c.hitPoints);
    EXPECT_EQ(a.speed, c.speed);
    EXPECT_EQ(a.hitRadius[0], c.radius);
    EXPECT_EQ(a.drawMarginX, c.drawMargin);
    EXPECT_EQ(a.drawMarginY, c.drawMargin);
    EXPECT_EQ(a.cullMarginX, 40);
    EXPECT_EQ(a.hitKind, HitKindShootableHarmful);
    EXPECT_EQ(a.solid, 1);
    EXPECT_EQ(a.heading, 600);
    EXPECT_EQ(a.angle, spin);
    for (int k = 0; k < 10; ++k) Frame();
    EXPECT_NEAR(a.posX, 300 + 10 * c.speed * gCosineTable[600], 1e-9);
    EXPECT_NEAR(a.posY, 200 + 10 * c.speed * gSineTable[600], 1e-9);
    EXPECT_EQ(a.angle, (spin + 10) % 1024);
    EXPECT_GT(gSolidActorTimer, 0);
  }
}

// Shot down, a large rock becomes a medium and two small ones, a medium
// one two small ones, each placed and turned from the rock's heading; a
// small one only flashes.
TEST_F(Stage2Rocks, SplitsWhenShotDown) {
  struct Piece {
    int type;
    double along, across;
    int turn;
  };
  struct Case {
    int type;
    int flash;
    int pieceCount;
    Piece pieces[3];
  };
  const Case cases[] = {
      {kLarge,
       EffectTypeFlash,
       3,
       {{kMedium, -8, -8, 640}, {kSmallA, 16, 0, 0}, {kSmallB, 0, 16, 256}}},
      {kMedium, EffectTypeFlashSmall, 2, {{kSmallC, 8, -8, 896}, {kSmallD, -8, 8, 384}}},
      {kSmallA, EffectTypeFlashSmall2, 0, {}},
      {kSmallC, EffectTypeFlashSmall2, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ResetStage2(DifficultyNormal);
    ClearSoundEffectRequests();
    for (short& cooldown : gSoundEffectCooldowns) cooldown = 0;
    // High slot: the pieces land below it and wait for the next frame.
    Actor& a = Rock(100, c.type, 300, 200, 100);
    const double x = a.posX;
    const double y = a.posY;
    const int scoreBefore = gScore;
    DamageActor(gActorPoolB, 100, a.hitPoints + 1);
    EXPECT_GT(gScore, scoreBefore);
    Frame();
    EXPECT_EQ(a.state, ActorStateFree);
    for (int k = 0; k < c.pieceCount; ++k) {
      const Piece& p = c.pieces[k];
      const Actor& piece = gActorPoolB[k];
      EXPECT_EQ(piece.state, ActorStateSpawned) << k;
      EXPECT_EQ(piece.type, p.type) << k;
      EXPECT_EQ(piece.angle, (100 + p.turn) % 1024) << k;
      EXPECT_DOUBLE_EQ(piece.posX, RotateOffsetX(x, p.along, p.across, 100)) << k;
      EXPECT_DOUBLE_EQ(piece.posY, RotateOffsetY(y, p.along, p.across, 100)) << k;
    }
    EXPECT_EQ(gActorPoolB[c.pieceCount].state, ActorStateFree);
    int flashes = 0;
    for (const Effect& e : gEffects) flashes += e.state != 0 && e.type == c.flash;
    EXPECT_EQ(flashes, 1);
    const bool smallRock = c.pieceCount == 0;
    EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath2], smallRock ? 1 : 0);
    EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath1], smallRock ? 0 : 1);
  }
}

// A full block at x 400..440, y 200..240. The rim point that meets it
// turns the heading about its face; the rock steps back and tests terrain
// again only once its 16-frame cooldown has run down.
TEST_F(Stage2Rocks, BouncesOffTerrainAndWaitsSixteenFrames) {
  struct Case {
    const char* what;
    double x, y;
    short heading;
    short cooldown;
    short expectedHeading;
  };
  // Large rock: radius 25, speed 0.8; each rim point starts 0.4 px short
  // of the face and crosses it in the frame. The terrain gives a vertical
  // face the angle of its edge as the angle routine reads a zero width
  // (251 or 261), so a level rock leaves a wall 10 steps off level.
  const Case cases[] = {
      {"right point into the left face", 400 - 25.4, 220, 0, 0, 522},
      {"left point into the right face", 440 + 25.4, 220, 512, 0, 1014},
      {"bottom point onto the top", 420, 200 - 25.4, 256, 0, 768},
      {"top point into the bottom", 420, 240 + 25.4, 768, 0, 256},
      {"slanting onto the top", 420, 200 - 25.4, 128, 0, 896},
      {"cooldown ends in this frame", 420, 200 - 25.4, 256, 1, 768},
      {"cooldown still running", 420, 200 - 25.4, 256, 2, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetStage2(DifficultyNormal);
    gTerrainLayer[5][10] = 1;
    Actor& a = Rock(10, kLarge, c.x, c.y, c.heading);
    a.posX = c.x;
    a.posY = c.y;
    a.counter0 = c.cooldown;
    Frame();
    EXPECT_EQ(a.heading, c.expectedHeading);
    const bool bounced = c.expectedHeading != c.heading;
    EXPECT_EQ(a.counter0, bounced ? 16 : c.cooldown - 1);
    if (bounced) {
      EXPECT_EQ(a.posX, c.x);
      EXPECT_EQ(a.posY, c.y);
    }
  }
}

// Two medium rocks (radius 16, speed 1): the first lands on (300, 200) in
// the frame, the second waits at an offset and moves after it. Both
// headings turn about the line square to their centres, but only when the
// mover closes in, is past its first 32 frames, and the partner is solid
// and free of its own cooldown.
TEST_F(Stage2Rocks, RocksBounceOffEachOther) {
  struct Case {
    const char* what;
    double dx, dy;  // the second rock from the first
    short heading1, heading2;
    int age1;  // the first rock's frame counter
    short partnerCooldown;
    uint8_t partnerSolid;
    short expected1, expected2;
    bool firstStepsBack;  // it bounced and went back to where it was
  };
  const Case cases[] = {
      {"head on", 31, 0, 0, 512, 40, 0, 1, 512, 0, true},
      {"slanting in", 31, 0, 64, 512, 40, 0, 1, 448, 0, true},
      {"partner on the left", -31, 0, 512, 0, 40, 0, 1, 0, 512, true},
      {"partner up and left", -20, -24, 654, 0, 40, 0, 1, 142, 796, true},
      {"moving apart", 31, 0, 512, 0, 40, 0, 1, 512, 0, false},
      {"young mover", 31, 0, 0, 0, 20, 0, 1, 0, 0, false},
      {"young rock, older partner closing in", 31, 0, 512, 512, 20, 0, 1, 0, 0, false},
      {"partner in cooldown", 31, 0, 0, 512, 40, 5, 1, 0, 512, false},
      {"partner not solid", 31, 0, 0, 256, 40, 0, 0, 0, 256, false},
      {"solid partner moving across", 31, 0, 0, 256, 40, 0, 1, 512, 256, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetStage2(DifficultyNormal);
    Actor& first = Rock(0, kMedium, 300, 200, c.heading1);
    Actor& second = Rock(1, kMedium, 300 + c.dx, 200 + c.dy, c.heading2);
    first.posX = 300 - gCosineTable[c.heading1];
    first.posY = 200 - gSineTable[c.heading1];
    second.posX = 300 + c.dx;
    second.posY = 200 + c.dy;
    first.frameCounter = c.age1;
    second.frameCounter = 40;
    second.counter1 = c.partnerCooldown;
    second.solid = c.partnerSolid;
    const double startX = first.posX;
    const double startY = first.posY;
    Frame();
    EXPECT_EQ(first.heading, c.expected1);
    EXPECT_EQ(second.heading, c.expected2);
    EXPECT_NEAR(first.posX, c.firstStepsBack ? startX : 300, 1e-9);
    EXPECT_NEAR(first.posY, c.firstStepsBack ? startY : 200, 1e-9);
  }
}

}  // namespace
