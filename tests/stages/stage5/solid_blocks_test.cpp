// Stage 5's push-down block: its circles and hidden part, the push box
// that presses the player's ship down instead of killing it, and the
// animation it places, paced by the difficulty.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_state.h"
#include "engine/camera.h"
#include "engine/hit_geometry.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage5Block : public StageActorsTest {
 protected:
  void SetUp() override {
    Reset(5);
    gPushDownFlag = 0;
  }

  // As the map places it, unturned.
  static short SpawnBlock(double x, double y) {
    return SpawnActorB(x, y, Stage5PoolBTypeSolidBlock, 0, -1, 0);
  }

  static const Actor* FindAnimation() {
    for (const Actor& d : gActorPoolD) {
      if (d.state != ActorStateFree && d.type == Stage5PoolDTypeBlockAnimation) return &d;
    }
    return nullptr;
  }
};

TEST_F(Stage5Block, SetUp) {
  const short slot = SpawnBlock(300, 200);
  Step();
  Step();
  const Actor& a = gActorPoolB[slot];
  EXPECT_EQ(a.state, ActorStateActive);
  EXPECT_EQ(a.solid, 1);
  EXPECT_EQ(a.frame, 0);
  EXPECT_EQ(a.hitKind, HitKindNone);
  EXPECT_EQ(a.hitPoints, -1);
  EXPECT_EQ(a.cullMarginX, 120);
  EXPECT_EQ(Circles(a), (CircleList{{20, 0, -20}, {20, 0, 0}, {20, 0, 20}}));
  ASSERT_EQ(a.partCount1, 1);
  const ActorPart& p = a.parts1[0];
  EXPECT_EQ(p.kind, Stage5PartKindSolidBlock);
  EXPECT_EQ(p.frame, -1);
  EXPECT_EQ(p.hitKind, HitKindPushBox);
  EXPECT_EQ(p.posX, 320);
  EXPECT_EQ(p.posY, 220);
  const Actor* anim = FindAnimation();
  ASSERT_NE(anim, nullptr);
  EXPECT_EQ(anim->posX, 320);
  EXPECT_EQ(anim->posY, 220);
  // The block renews no solid timer of its own.
  EXPECT_EQ(gSolidActorTimer, 0);
}

// The box covers 80 x 80 px from the block's cell down and right; the ship
// inside it is pushed down, not killed.
TEST_F(Stage5Block, PushBoxPressesTheShipDown) {
  struct Case {
    double dx, dy;
    bool pushed;
  };
  const Case cases[] = {
      {0, 0, true},   {50, 50, true},  {-30, 20, false},
      {80, 20, false}, {20, 70, false}, {20, -30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy);
    Reset(5);
    gPushDownFlag = 0;
    SpawnBlock(300, 200);
    Step();
    Step();
    gPlayerX = 300 + c.dx;
    gPlayerY = 200 + c.dy;
    gPushDownFlag = 0;
    Step();
    EXPECT_EQ(gPushDownFlag, c.pushed ? 1 : 0);
    EXPECT_EQ(gDeathTimer, 0);
  }
}

// A part of any other variant carries no box.
TEST_F(Stage5Block, OnlyVariantZeroHasABox) {
  const short slot = SpawnBlock(300, 200);
  Step();
  ActorPart& p = gActorPoolB[slot].parts1[0];
  p.state = ActorStateSpawned;
  p.variant = 1;
  Step();
  EXPECT_EQ(p.state, ActorStateActive);
  EXPECT_EQ(p.hitKind, HitKindNone);
}

// Frames 0..9 and round again: every second frame on easy and normal,
// every frame on hard and insane.
TEST_F(Stage5Block, AnimationPace) {
  struct Case {
    short difficulty;
    int step;
  };
  for (const Case& c : {Case{DifficultyEasy, 2}, Case{DifficultyNormal, 2},
                        Case{DifficultyHard, 1}, Case{DifficultyInsane, 1}}) {
    SCOPED_TRACE(c.difficulty);
    Reset(5);
    gDifficulty = c.difficulty;
    SpawnBlock(300, 200);
    Step();
    const Actor* anim = FindAnimation();
    ASSERT_NE(anim, nullptr);
    std::vector<int> frames;
    for (int i = 0; i < 24; ++i) {
      Step();
      frames.push_back(anim->frame);
    }
    // Call i runs with frame counter i (0 at set-up).
    for (int i = 0; i < 24; ++i) EXPECT_EQ(frames[i], i / c.step % 10) << i;
  }
}

}  // namespace
