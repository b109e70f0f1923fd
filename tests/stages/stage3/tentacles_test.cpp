// Stage 3's tentacles: under fire the command falls to 0 in 16 frames and
// the segments are pulled in root first, one at a time, at the
// difficulty's pace; between 0 and 16 nothing moves; left alone they grow
// out again tip first at 1 px a frame. The root leans at most half the
// reach toward the ship, the tip within its half turn.
#include <gtest/gtest.h>

#include "tests/stages/stage3/hazard_field.h"
#include "stages/stage3/stage3_types.h"

using stage3_test::ActorFrame;
using stage3_test::ResetStage3;

namespace {

constexpr int kType19 = Stage3PoolATypeSelectType19Variant;
constexpr short kCeiling = 1;
constexpr short kFloor = 2;

class Stage3Tentacles : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStage3(DifficultyNormal);
    engine_test::PlaceView(0, 0);
  }
  void TearDown() override { saved_.Restore(); }

  // A grown tentacle of the side at (x, y), after its set-up frames.
  static Actor& Tentacle(double x, double y, short side) {
    const short slot = SpawnActorA(x, y, kType19, 0, -1, 0);
    EXPECT_GE(slot, 0);
    gActorPoolA[slot].param = side;
    for (int i = 0; i < 20; ++i) ActorFrame();
    return gActorPoolA[slot];
  }

 private:
  engine_test::SavedStageGlobals saved_;
};

TEST_F(Stage3Tentacles, SetsUpGrownWithItsChain) {
  struct Case {
    short side;
    int kind;
    double across;
    short rootAngle;
  } cases[] = {{kCeiling, Stage3PartKindCeilingTentacleSegment, 20, 256},
               {kFloor, Stage3PartKindFloorTentacleSegment, -20, 768}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    ResetStage3(DifficultyNormal);
    engine_test::PlaceView(0, 0);
    const Actor& t = Tentacle(300, 200, c.side);
    EXPECT_EQ(t.frame, c.side);
    EXPECT_EQ(t.hitPoints, 99999);
    EXPECT_EQ(t.hitKind, HitKindShootableHarmful);
    EXPECT_EQ(t.partCount1, 16);
    EXPECT_EQ(t.counter0, 16);
    EXPECT_EQ(t.counter2, 15);
    const ActorPart& root = t.parts1[0];
    EXPECT_EQ(root.kind, c.kind);
    EXPECT_EQ(root.offsetAcross, c.across);
    EXPECT_EQ(root.posY, 200 + c.across);
    EXPECT_EQ(root.baseAngle, c.rootAngle);
    for (int i = 1; i < 16; ++i) {
      EXPECT_EQ(t.parts1[i].state, ActorStateActive) << i;
      EXPECT_EQ(t.parts1[i].offsetAlong, 16) << i;
      EXPECT_EQ(t.parts1[i].linkedPart, i - 1);
      EXPECT_EQ(t.parts1[i].hitPoints, 99999);
      EXPECT_EQ(t.parts1[i].hitRadius[0], i == 15 ? 5 : 4);
      EXPECT_EQ(t.parts1[i].frame, i == 15 ? 1 : 0);
    }
  }
}

TEST_F(Stage3Tentacles, PullsInUnderFireRootFirstAndGrowsBackTipFirst) {
  struct Case {
    short difficulty;
    double pull;
    int pullFrames;  // 15 segments of 16 px
  } cases[] = {{DifficultyNormal, 1.5, 15 * 11}, {DifficultyHard, 1.45, 15 * 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    ResetStage3(c.difficulty);
    engine_test::PlaceView(0, 0);
    gPlayerX = 500;
    gPlayerY = 380;
    Actor& t = Tentacle(300, 20, kCeiling);
    double before[16];
    auto snapshot = [&] {
      for (int i = 0; i < 16; ++i) before[i] = t.parts1[i].offsetAlong;
    };
    // Under fire: the command falls by 1 a frame, nothing moves meanwhile.
    int frames = 0;
    while (t.counter0 > 0 && frames < 40) {
      snapshot();
      t.damageFlash = 128;
      ActorFrame();
      ++frames;
      for (int i = 1; i < 16; ++i) ASSERT_EQ(t.parts1[i].offsetAlong, before[i]);
      ASSERT_EQ(t.counter2, 15);
    }
    EXPECT_EQ(frames, 16);
    // Then one segment a frame, the innermost one still out.
    int pulling = 0;
    while (t.parts1[15].offsetAlong > 0 && pulling < 400) {
      snapshot();
      t.damageFlash = 128;
      ActorFrame();
      ++pulling;
      int moved = 0;
      for (int i = 1; i < 16; ++i) {
        if (t.parts1[i].offsetAlong == before[i]) continue;
        ++moved;
        for (int k = 1; k < i; ++k) ASSERT_EQ(before[k], 0) << "segment " << i << " before " << k;
        ASSERT_EQ(t.parts1[i].offsetAlong, before[i] > c.pull ? before[i] - c.pull : 0);
      }
      ASSERT_EQ(moved, 1) << "frame " << pulling;
    }
    EXPECT_EQ(pulling, c.pullFrames);
    EXPECT_EQ(t.hitPoints, 99999);
    // Pulled in, its reach is 0: root and tip point straight down.
    for (int i = 0; i < 60; ++i) {
      t.damageFlash = 128;
      ActorFrame();
    }
    EXPECT_EQ(t.counter2, 0);
    EXPECT_EQ(t.parts1[0].angle, 256);
    EXPECT_EQ(t.parts1[15].angle, 256);

    // Left alone: nothing moves until the command is back at 16.
    int waiting = 0;
    while (t.counter0 < 16 && waiting < 200) {
      snapshot();
      ActorFrame();
      ++waiting;
      for (int i = 1; i < 16; ++i) ASSERT_EQ(t.parts1[i].offsetAlong, before[i]);
    }
    ASSERT_EQ(t.counter0, 16);
    // Then the outermost segment not yet out grows by 1 a frame.
    int growing = 0;
    while (t.parts1[1].offsetAlong < 16 && growing < 400) {
      snapshot();
      ActorFrame();
      ++growing;
      int moved = 0;
      for (int i = 1; i < 16; ++i) {
        if (t.parts1[i].offsetAlong == before[i]) continue;
        ++moved;
        for (int k = i + 1; k < 16; ++k) ASSERT_EQ(before[k], 16);
        ASSERT_EQ(t.parts1[i].offsetAlong, before[i] + 1);
      }
      ASSERT_EQ(moved, 1);
    }
    EXPECT_EQ(growing, 15 * 16);
    ActorFrame();
    EXPECT_EQ(t.counter2, 15);
  }
}

TEST_F(Stage3Tentacles, RootLeansHalfTheReachAndTheTipStaysInItsHalfTurn) {
  struct Case {
    short side;
    double y;
    double shipX, shipY;
    short root, tip;  // where they come to rest
  } cases[] = {
      {kCeiling, 20, 900, 10, 249, 1},      // up and to the right
      {kCeiling, 20, -300, 10, 263, 511},   // up and to the left
      {kFloor, 380, 900, 390, 775, 1023},   // down and to the right
      {kFloor, 380, -300, 390, 761, 513},   // down and to the left
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "side " << c.side << ", ship x " << c.shipX);
    ResetStage3(DifficultyNormal);
    engine_test::PlaceView(0, 0);
    gPlayerX = c.shipX;
    gPlayerY = c.shipY;
    const Actor& t = Tentacle(300, c.y, c.side);
    for (int i = 0; i < 300; ++i) ActorFrame();
    EXPECT_EQ(t.counter2, 15);
    EXPECT_EQ(t.parts1[0].angle, c.root);
    EXPECT_EQ(t.parts1[15].angle, c.tip);
  }
}

}  // namespace
