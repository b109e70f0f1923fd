// Stage 2's rock wall and its ion orbs: the wall's pieces, the blocks'
// motion for each parameter and difficulty and their wrap through the
// band, the cannons' bursts of orbs, a core coming back after its block
// wraps, and the orbs' fade-in, harm and fade-out. Actors run through the
// real pool walk on an empty stage-2 fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "draw/stage_draw.h"
#include "engine/effects.h"
#include "stages/stage2/stage2_types.h"
#include "tests/stages/stage2/stage2_test_support.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

using engine_test::DrawsSinceSeed;
using engine_test::NextDraw;

namespace {

constexpr int kWallType = Stage2PoolBTypeScrollingRockWall;
constexpr int kOrbType = Stage2PoolBTypeIonOrb;
constexpr short kWallSlot = 100;  // orbs land below it and run from the next frame
constexpr double kWallX = 300, kWallY = 200;  // the cell; the wall sits at +60, +20
constexpr short kStill = -1;      // a plain map code: no parameter

class Stage2RockWall : public ::testing::Test {
 protected:
  void SetUp() override { Reset(DifficultyNormal); }
  void TearDown() override { saved_.Restore(); }

  static void Reset(short difficulty) { stage2_test::ResetStage2(difficulty); }
  static void Frame() { stage2_test::ActorFrame(); }

  // The wall, set up by its first frame.
  static Actor& Wall(short param) {
    SpawnActorB(kWallX, kWallY, kWallType, 0, kWallSlot, 1);
    gActorPoolB[kWallSlot].param = param;
    Frame();
    return gActorPoolB[kWallSlot];
  }

  // Orbs spawned in the last frame (they wait in state 1 below the wall).
  static std::vector<short> NewOrbs() {
    std::vector<short> orbs;
    for (short s = 0; s < kWallSlot; ++s) {
      const Actor& a = gActorPoolB[s];
      if (a.state == ActorStateSpawned && a.type == kOrbType) orbs.push_back(s);
    }
    return orbs;
  }

 private:
  engine_test::SavedStageGlobals saved_;
};

TEST_F(Stage2RockWall, WallCarriesTwoBlocksFourCoresAndFourCannons) {
  gPowerRank = 100;
  const Actor& w = Wall(kStill);
  EXPECT_EQ(w.state, ActorStateActive);
  EXPECT_EQ(w.posX, kWallX + 60);
  EXPECT_EQ(w.posY, kWallY + 20);
  EXPECT_EQ(w.hitPoints, -1);
  EXPECT_EQ(w.frame, -1);
  EXPECT_EQ(w.hitKind, HitKindNone);
  EXPECT_EQ(w.solid, 1);
  EXPECT_EQ(w.cullMarginX, 160);
  EXPECT_EQ(w.cullMarginY, 160);
  ASSERT_EQ(w.partCount2, 10);

  const int core = ScaleHitPoints(160);
  constexpr int kBlock = Stage2PartKindRockWallBlock;
  constexpr int kPiece = Stage2PartKindWallCannon;
  struct Piece {
    int kind;
    double along;
    short angle, variant, link;
    int frame, hitPoints;
    short hitKind;
    double x, y;  // after the first frame
    short radius, offsetY;  // first circle (a box keeps its right edge and bottom)
  };
  const double top = kWallY + 20 - 150;
  const double bottom = kWallY + 20 + 150;
  const double right = kWallX + 60 + 40;
  const double left = kWallX + 60 - 40;
  const Piece pieces[10] = {
      {kBlock, 0, 0, 0, -1, 0, -1, HitKindSolidBox, kWallX + 60, top, 0, -60},
      {kBlock, 0, 0, 0, -1, 0, -1, HitKindSolidBox, kWallX + 60, bottom, 0, -60},
      {kPiece, 40, 0, 0, 0, 0, core, HitKindShootableHarmful, right, top, 20, 0},
      {kPiece, -40, 512, 2, 0, 0, core, HitKindShootableHarmful, left, top, 20, 0},
      {kPiece, 40, 0, 0, 1, 0, core, HitKindShootableHarmful, right, bottom, 20, 0},
      {kPiece, -40, 512, 2, 1, 0, core, HitKindShootableHarmful, left, bottom, 20, 0},
      {kPiece, 0, 0, 1, 2, 1, -1, HitKindShootableHarmful, right, top, 14, -40},
      {kPiece, 0, 512, 3, 3, 1, -1, HitKindShootableHarmful, left, top, 14, -40},
      {kPiece, 0, 0, 1, 4, 1, -1, HitKindShootableHarmful, right, bottom, 14, -40},
      {kPiece, 0, 512, 3, 5, 1, -1, HitKindShootableHarmful, left, bottom, 14, -40},
  };
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const ActorPart& p = w.parts2[i];
    const Piece& e = pieces[i];
    EXPECT_EQ(p.state, ActorStateActive);
    EXPECT_EQ(p.kind, e.kind);
    EXPECT_EQ(p.offsetAlong, e.along);
    EXPECT_EQ(p.angle, e.angle);
    EXPECT_EQ(p.variant, e.variant);
    EXPECT_EQ(p.linkedPart, e.link);
    EXPECT_EQ(p.frame, e.frame);
    EXPECT_EQ(p.hitPoints, e.hitPoints);
    EXPECT_EQ(p.hitKind, e.hitKind);
    EXPECT_NEAR(p.posX, e.x, 1e-9);
    EXPECT_NEAR(p.posY, e.y, 1e-9);
    EXPECT_EQ(p.hitRadius[0], e.radius);
    EXPECT_EQ(p.hitOffsetY[0], e.offsetY);
  }
  // The blocks: boxes 80 x 120. The cannons: a second circle below.
  EXPECT_EQ(w.parts2[0].hitOffsetX[1], 40);
  EXPECT_EQ(w.parts2[0].hitOffsetY[1], 60);
  EXPECT_EQ(w.parts2[6].hitRadius[1], 14);
  EXPECT_EQ(w.parts2[6].hitOffsetY[1], 40);
  EXPECT_EQ(w.parts2[2].hitRadius[1], 0);
  EXPECT_GT(gSolidPartTimer, 0);
}

// The blocks move across the band by the wall's parameter from its first
// frame: 0 up, 1 down, 2 and 3 faster; harder difficulties move faster;
// any other parameter stands still.
TEST_F(Stage2RockWall, BlocksMoveByParameterAndDifficulty) {
  struct Case {
    short param;
    short difficulty;
    double step;
  };
  const Case cases[] = {
      {0, DifficultyEasy, -0.8},  {0, DifficultyHard, -1.2},   {1, DifficultyNormal, 0.8},
      {1, DifficultyInsane, 1.2}, {2, DifficultyNormal, -1.6}, {2, DifficultyHard, -1.8},
      {3, DifficultyEasy, 1.6},   {3, DifficultyInsane, 1.8},  {kStill, DifficultyHard, 0},
      {4, DifficultyNormal, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "param " << c.param << " difficulty " << c.difficulty);
    Reset(c.difficulty);
    const Actor& w = Wall(c.param);
    EXPECT_NEAR(w.parts2[0].offsetAcross, -150 + c.step, 1e-9);
    EXPECT_NEAR(w.parts2[1].offsetAcross, 150 + c.step, 1e-9);
    for (int k = 0; k < 20; ++k) Frame();
    EXPECT_NEAR(w.parts2[0].offsetAcross, -150 + 21 * c.step, 1e-9);
    EXPECT_NEAR(w.parts2[1].offsetAcross, 150 + 21 * c.step, 1e-9);
    // The block stands a frame behind its offset, the cores on its sides.
    EXPECT_NEAR(w.parts2[1].posY, w.posY + 150 + 20 * c.step, 1e-9);
    EXPECT_NEAR(w.parts2[4].posY, w.parts2[1].posY, 1e-9);
  }
}

// A block that passes 300 px from the wall's centre comes back in at the
// other end of the 600 px band and marks its wrap with 8, counting down.
TEST_F(Stage2RockWall, BlocksWrapThroughTheBandAndMarkIt) {
  for (const short param : {short{2}, short{3}}) {
    SCOPED_TRACE(param);
    Reset(DifficultyNormal);
    const Actor& w = Wall(param);
    const double step = param == 2 ? -1.6 : 1.6;
    int wraps = 0;
    for (int k = 0; k < 800; ++k) {
      double before[2];
      for (int b = 0; b < 2; ++b) before[b] = w.parts2[b].offsetAcross;
      const short markBefore = w.parts2[0].command;
      Frame();
      for (int b = 0; b < 2; ++b) {
        const ActorPart& block = w.parts2[b];
        ASSERT_GE(block.offsetAcross, -300);
        ASSERT_LE(block.offsetAcross, 300);
        if (std::fabs(block.offsetAcross - before[b] - step) > 1e-9) {
          ++wraps;
          EXPECT_NEAR(block.offsetAcross, before[b] + step - (step > 0 ? 600 : -600), 1e-9);
          EXPECT_EQ(block.command, 8);
        }
      }
      // Between wraps the marker of block 0 only counts down.
      if (markBefore > 0 && w.parts2[0].command != 8) {
        EXPECT_EQ(w.parts2[0].command, markBefore - 1);
      }
      // The blocks keep 300 px apart around the band.
      const double gap = std::fabs(w.parts2[1].offsetAcross - w.parts2[0].offsetAcross);
      EXPECT_NEAR(gap, 300, 1e-6);
    }
    // 800 frames at 1.6 px carry each block round the band twice.
    EXPECT_EQ(wraps, 4);
  }
}

// Every cannon starts a burst every 220 at 80 of its own frame counter,
// scaled by the wall's rank at spawn, and throws five pairs ten frames
// apart: from 20 px out and 38 px above and below, outward within 64
// steps of level, one draw per orb.
TEST_F(Stage2RockWall, CannonsThrowFivePairsOfOrbsPerBurst) {
  gTimeRank = 100;
  const Actor& w = Wall(kStill);
  gTimeRank = 0;  // the wall keeps the rank it spawned with
  const int interval = ScaleIntervalByRank(220, 100);
  const int at = ScaleIntervalByRank(80, 100);
  // The cannon's counter reads 2 in the wall's first frame; the burst
  // starts when it reads `at` and throws eight frames later.
  const int firstThrow = at - 1 + 8;
  std::vector<int> expectedFrames;
  for (int k = 0; k < 5; ++k) expectedFrames.push_back(firstThrow + 10 * k);
  expectedFrames.push_back(firstThrow + interval);

  std::vector<int> throwFrames;
  for (int frame = 2; frame <= firstThrow + interval; ++frame) {
    const uint32_t seed = 1000u + static_cast<uint32_t>(frame);
    SeedRuntimeRandom(seed);
    Frame();
    const std::vector<short> orbs = NewOrbs();
    if (orbs.empty()) continue;
    throwFrames.push_back(frame);
    ASSERT_EQ(orbs.size(), 8u) << frame;
    uint32_t state = seed;
    for (int k = 0; k < 8; ++k) {
      const ActorPart& cannon = w.parts2[6 + k / 2];
      const bool toRight = cannon.angle == 0;
      const int draw = NextDraw(state);
      const int angle = toRight ? (draw % 129 - 64 + 1024) % 1024 : 448 + draw % 129;
      const Actor& orb = gActorPoolB[orbs[k]];
      SCOPED_TRACE(testing::Message() << "frame " << frame << " orb " << k);
      EXPECT_EQ(orb.angle, angle);
      EXPECT_EQ(orb.posX, cannon.posX + (toRight ? 20 : -20));
      EXPECT_EQ(orb.posY, cannon.posY + (k % 2 == 0 ? -38 : 38));
    }
  }
  EXPECT_EQ(throwFrames, expectedFrames);
}

// A core shot down bursts in three explosions and hides with its cannon;
// both come back two frames after their block wraps, the core with full
// hit points at the rank of that moment, and score again when shot again.
TEST_F(Stage2RockWall, CoreComesBackTwoFramesAfterItsBlockWraps) {
  Reset(DifficultyInsane);
  Actor& w = Wall(3);  // down at 1.8: block 1 wraps in its 84th frame
  ActorPart& block = w.parts2[1];
  ActorPart& core = w.parts2[4];
  ActorPart& cannon = w.parts2[8];
  const int scoreValue = core.scoreValue;
  const int unit = 4;  // insane
  const int scoreBefore = gScore;
  DamagePart(w.parts2, 4, core.hitPoints + 1);
  EXPECT_EQ(gScore, scoreBefore + scoreValue * unit);
  Frame();
  EXPECT_EQ(core.state, ActorStateDying);
  EXPECT_EQ(core.frame, -1);
  EXPECT_EQ(cannon.state, ActorStateDying);
  EXPECT_EQ(cannon.frame, -1);
  EXPECT_EQ(w.parts2[5].state, ActorStateActive);
  EXPECT_EQ(w.parts2[9].state, ActorStateActive);
  for (const double dy : {-40.0, 0.0, 40.0}) {
    int near = 0;
    for (const Effect& e : gEffects) {
      near += e.state != 0 && std::fabs(e.posX - core.posX) < 9 &&
              std::fabs(e.posY - core.posY - dy) < 9;
    }
    EXPECT_GE(near, 6) << dy;
  }

  gPowerRank = 200;
  int wrapFrame = -1;
  bool upperCannonThrew = false;
  for (int frame = 3; frame < 200 && wrapFrame < 0; ++frame) {
    Frame();
    if (block.command == 8) wrapFrame = frame;
    // The hidden cannon throws nothing; the one on the other block does.
    for (const short s : NewOrbs()) {
      const Actor& orb = gActorPoolB[s];
      if (orb.posX != w.posX + 60) continue;
      EXPECT_GT(std::fabs(orb.posY - block.posY), 100) << frame;
      const double fromUpperBlock = std::fabs(orb.posY - w.parts2[0].posY);
      upperCannonThrew = upperCannonThrew || std::fabs(fromUpperBlock - 38) < 1e-9;
    }
    if (wrapFrame < 0) {
      ASSERT_EQ(core.state, ActorStateDying) << frame;
    }
  }
  ASSERT_EQ(wrapFrame, 84);
  EXPECT_TRUE(upperCannonThrew);
  Frame();
  EXPECT_EQ(core.state, ActorStateDying);
  EXPECT_EQ(cannon.state, ActorStateDying);
  Frame();
  EXPECT_EQ(core.state, ActorStateActive);
  EXPECT_EQ(core.frame, 0);
  EXPECT_EQ(core.hitPoints, ScaleHitPoints(160));
  EXPECT_EQ(core.maxHitPoints, ScaleHitPoints(160));
  EXPECT_NE(core.hitPoints, scoreValue);
  EXPECT_EQ(core.scoreValue, scoreValue);
  EXPECT_NEAR(core.posY, block.posY, 1e-9);
  EXPECT_EQ(cannon.state, ActorStateActive);
  EXPECT_EQ(cannon.frame, 1);
  EXPECT_EQ(cannon.hitPoints, -1);

  const int scoreAgain = gScore;
  DamagePart(w.parts2, 4, core.hitPoints + 1);
  EXPECT_EQ(gScore, scoreAgain + scoreValue * unit);
}

// An orb brightens a step every third frame and harms only at the last;
// it flies 2.5 px a frame through the world.
TEST_F(Stage2RockWall, OrbFadesInThenTurnsHarmful) {
  gPowerRank = 200;
  gScrollStepX = -3;
  SpawnActorB(300, 200, kOrbType, 128, 10, 1);
  Frame();
  const Actor& orb = gActorPoolB[10];
  ASSERT_EQ(orb.state, ActorStateActive);
  EXPECT_EQ(orb.hitPoints, 10);  // 5, scaled twice at power rank 200
  EXPECT_EQ(orb.scoreValue, 10);
  EXPECT_EQ(orb.heading, 128);
  EXPECT_EQ(orb.speed, 2.5);
  EXPECT_EQ(orb.hitRadius[0], 12);
  EXPECT_EQ(orb.blend, 511);
  EXPECT_EQ(orb.hitKind, HitKindNone);
  EXPECT_EQ(orb.frameCounter, 2);

  struct Step {
    int frameCounter;
    int brightness;
    short hitKind;
  };
  const Step steps[] = {{3, 4, 0}, {4, 4, 0}, {5, 4, 0}, {6, 8, 0},
                        {8, 8, 0}, {9, 12, 1}, {12, 12, 1}, {15, 12, 1}};
  int frames = 0;
  for (const Step& s : steps) {
    while (orb.frameCounter < s.frameCounter) {
      Frame();
      ++frames;
    }
    SCOPED_TRACE(s.frameCounter);
    EXPECT_EQ(orb.counter0, s.brightness);
    EXPECT_EQ(orb.hitKind, s.hitKind);
    EXPECT_EQ(orb.frame, ((gStageFrame - 1) / 2) % 4 + s.brightness);
  }
  EXPECT_NEAR(orb.posX, 300 + frames * 2.5 * gCosineTable[128], 1e-9);
  EXPECT_NEAR(orb.posY, 200 + frames * 2.5 * gSineTable[128], 1e-9);
}

// Terrain, a wall block, a boss phase of the music or a shot ends an orb:
// it stops where it is and dims a step every second frame until it goes.
TEST_F(Stage2RockWall, OrbStopsAndFadesOut) {
  enum Cause { kTerrain, kBlock, kMusic, kShot };
  struct Case {
    const char* what;
    Cause cause;
  };
  const Case cases[] = {
      {"terrain", kTerrain}, {"wall block", kBlock}, {"boss music", kMusic}, {"shot", kShot}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reset(DifficultyNormal);
    // Heading right at 2.5 px a frame; fully bright after 10 frames.
    SpawnActorB(100, 220, kOrbType, 0, 10, 1);
    for (int k = 0; k < 10; ++k) Frame();
    Actor& orb = gActorPoolB[10];
    ASSERT_EQ(orb.counter0, 12);
    switch (c.cause) {
      case kTerrain:
        gTerrainLayer[5][4] = 1;  // x 160..200
        break;
      case kBlock:
        Wall(kStill).parts2[0].offsetAcross = 0;  // a block at x 320..400, y 160..280
        orb.posX = 318;
        break;
      case kMusic:
        gMusicPhase = 2;
        break;
      case kShot:
        DamageActor(gActorPoolB, 10, orb.hitPoints + 1);
        break;
    }
    for (int k = 0; k < 40 && orb.state != ActorStateDying; ++k) Frame();
    ASSERT_EQ(orb.state, ActorStateDying);
    const double x = orb.posX;
    const double y = orb.posY;
    std::vector<int> brightness;
    while (orb.state == ActorStateDying && brightness.size() < 20) {
      brightness.push_back(orb.counter0);
      Frame();
      EXPECT_EQ(orb.posX, x);
      EXPECT_EQ(orb.posY, y);
    }
    EXPECT_EQ(orb.state, ActorStateFree);
    EXPECT_EQ(brightness, (std::vector<int>{12, 12, 8, 8, 4, 4, 0, 0}));
  }
}

// No orb exists while a boss warning or fight plays: one thrown then is
// gone at its first call, without a draw.
TEST_F(Stage2RockWall, NoOrbDuringABossPhase) {
  gMusicPhase = 1;
  SpawnActorB(300, 200, kOrbType, 0, 10, 1);
  SeedRuntimeRandom(99);
  Frame();
  EXPECT_EQ(gActorPoolB[10].state, ActorStateFree);
  EXPECT_EQ(DrawsSinceSeed(99), 0);
}

}  // namespace

#ifdef KORVANEX_DATA_ROOT

// Stage 2 on a small test map with the game's own pictures: the wall with
// its cannons throwing, and rocks of every size drifting past. The picture
// is left in the build tree's artifacts folder to be looked at.
TEST(Stage2RockWallPicture, WallCannonsOrbsAndRocks) {
  PlayFolderBoot boot("flat.map");
  ASSERT_TRUE(boot.booted());
  ASSERT_TRUE(StartStage({.stage = 2, .commonEnemyImages = true}));
  for (int i = 0; i < 200 && gStageFrame < 10; i++) ASSERT_TRUE(RunFrame());

  const short wall = SpawnActorB(ScreenToWorldX(420), ScreenToWorldY(180), kWallType, 0, -1, 1);
  ASSERT_GE(wall, 0);
  gActorPoolB[wall].param = 1;
  SpawnActorB(ScreenToWorldX(300), ScreenToWorldY(90), Stage2PoolBTypeDriftingRock, 560, -1, 1);
  SpawnActorB(ScreenToWorldX(250), ScreenToWorldY(300), Stage2PoolBTypeMediumRock, 480, -1, 1);
  SpawnActorB(ScreenToWorldX(260), ScreenToWorldY(350), Stage2PoolBTypeSmallRockA, 400, -1, 1);
  SpawnActorB(ScreenToWorldX(340), ScreenToWorldY(250), Stage2PoolBTypeSmallRockC, 600, -1, 1);
  ASSERT_TRUE(RunFrame());
  // Bring the cannons' first burst forward.
  const short rank = gActorPoolB[wall].rankAtSpawn;
  for (int i = 6; i < 10; ++i) {
    gActorPoolB[wall].parts2[i].frameCounter = ScaleIntervalByRank(80, rank) - 1;
  }
  for (int i = 0; i < 40; i++) ASSERT_TRUE(RunFrame());
  int orbs = 0;
  for (const Actor& a : gActorPoolB) orbs += a.state == ActorStateActive && a.type == kOrbType;
  EXPECT_GT(orbs, 0);

  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage2_rock_wall.png").c_str()), 0);
}

#endif  // KORVANEX_DATA_ROOT
