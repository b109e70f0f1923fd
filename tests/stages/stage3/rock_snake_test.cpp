// The rock snake: it holds the scroll in its arena and waits for screen x
// 240, records its path only while it moves and its parts sit on that
// path, draws its route choices only in states 0, 4 and 8, and its front
// segment's end (shot or timed out) ends it, restores the scroll and
// clears the path.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/collisions.h"
#include "tests/stages/stage3/hazard_field.h"
#include "stages/stage3/stage3_types.h"

using engine_test::NextDraw;
using stage3_test::ActorFrame;
using stage3_test::ResetStage3;

namespace {

constexpr double kArenaLeft = 8560;  // the view's left edge at the stop
constexpr short kFront = 15;

class Stage3RockSnake : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetStage3(DifficultyNormal);
    engine_test::PlaceView(kArenaLeft, 0);
    SeedRuntimeRandom(1);
  }
  void TearDown() override {
    saved_.Restore();
    gScrollSpeedTarget = 0;
  }

  // The snake placed at (x, y), set up by one frame.
  static Actor& Snake(double x, double y) {
    const short slot = SpawnActorA(x, y, Stage3PoolATypeSnake, 0, -1, 0);
    EXPECT_GE(slot, 0);
    ActorFrame();
    return gActorPoolA[slot];
  }

 private:
  engine_test::SavedStageGlobals saved_;
};

TEST_F(Stage3RockSnake, HoldsTheScrollInItsArenaAndWaitsForScreenX240) {
  struct Case {
    double viewLeft;
    double screenX;  // the snake's, after its set-up
    double target;   // the scroll target after a frame, from 2
    bool setsOff;
  } cases[] = {
      {kArenaLeft - 1, 600, 2, false},  // right edge at 9199
      {kArenaLeft, 600, 0, false},
      {kArenaLeft + 40, 241, 0, false},
      {kArenaLeft, 240, 0, true},
      {kArenaLeft - 400, 240, 2, true},  // it may set off before the stop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "view left " << c.viewLeft << ", screen x " << c.screenX);
    ResetStage3(DifficultyNormal);
    engine_test::PlaceView(c.viewLeft, 0);
    Actor& snake = Snake(ScreenToWorldX(c.screenX), 180);
    EXPECT_EQ(snake.posY, 100);  // 80 above its cell
    gScrollSpeedTarget = 2;
    ActorFrame();
    EXPECT_EQ(gScrollSpeedTarget, c.target);
    EXPECT_EQ(snake.phase, c.setsOff ? 1 : 0);
    EXPECT_EQ(snake.speed > 0, c.setsOff);
    EXPECT_EQ(gStageWorkA[kStage3WorkSnakeNewest] != 0, c.setsOff);
  }
}

TEST_F(Stage3RockSnake, RecordsItsPathOnlyWhileMovingAndItsPartsSitOnIt) {
  Actor& snake = Snake(ScreenToWorldX(200), 100);
  int standing = 0, moving = 0, opened = 0;
  int beforeA[256], beforeB[256];
  for (int i = 0; i < 800; ++i) {
    std::memcpy(beforeA, gStageWorkA, sizeof(beforeA));
    std::memcpy(beforeB, gStageWorkB, sizeof(beforeB));
    ActorFrame();
    ASSERT_EQ(snake.state, ActorStateActive);
    if (snake.speed > 0) {
      ++moving;
      ASSERT_EQ(gStageWorkA[0], static_cast<int>(snake.aux1)) << "frame " << i;
      ASSERT_EQ(gStageWorkB[0], static_cast<int>(snake.aux2));
      ASSERT_TRUE(std::equal(beforeA, beforeA + 255, gStageWorkA + 1));
      ASSERT_TRUE(std::equal(beforeB, beforeB + 255, gStageWorkB + 1));
    } else {
      ++standing;
      ASSERT_TRUE(std::equal(beforeA, beforeA + 256, gStageWorkA)) << "frame " << i;
      ASSERT_TRUE(std::equal(beforeB, beforeB + 256, gStageWorkB));
    }
    // Segment row r on entry 255 - 16r, joint row r on 247 - 16r.
    for (int r : {0, 7, 15}) {
      ASSERT_EQ(snake.parts2[r].posX, gStageWorkA[255 - 16 * r]);
      ASSERT_EQ(snake.parts2[r].posY, gStageWorkB[255 - 16 * r]);
    }
    for (int r : {0, 14}) {
      ASSERT_EQ(snake.parts1[r].posX, gStageWorkA[247 - 16 * r]);
      ASSERT_EQ(snake.parts1[r].posY, gStageWorkB[247 - 16 * r]);
    }
    // A middle segment opens while the head pauses, and its side circles
    // stand out only when it is fully open.
    const ActorPart& middle = snake.parts2[7];
    opened += middle.frame == 11;
    ASSERT_EQ(middle.hitOffsetY[3], middle.frame == 11 ? 42 : 0);
    ASSERT_EQ(middle.hitOffsetY[2], -middle.hitOffsetY[3]);
  }
  // The walk covered both kinds of frame and at least one full opening.
  EXPECT_GT(standing, 0);
  EXPECT_GT(moving, 0);
  EXPECT_GT(opened, 0);
}

// The middle segments fire their side pairs only at pause count 28, the
// tail its fan of three on its own beat (normal, rank 0: every 43rd call,
// at 9).
TEST_F(Stage3RockSnake, FiresItsSideGunsAtPauseCount28AndItsTailOnItsBeat) {
  Actor& snake = Snake(ScreenToWorldX(200), 100);
  bool sideVolley = false, tailFan = false;
  for (int i = 0; i < 800; ++i) {
    const int pointed = stage3_test::CountBullets(BulletTypePointed);
    const int round = stage3_test::CountBullets(BulletTypeSmallRound);
    ActorFrame();
    const int newPointed = stage3_test::CountBullets(BulletTypePointed) - pointed;
    const int newRound = stage3_test::CountBullets(BulletTypeSmallRound) - round;
    if (snake.counter3 == 28) {
      sideVolley = sideVolley || newPointed > 0;
    } else {
      ASSERT_EQ(newPointed, 0) << "frame " << i;
    }
    if (snake.parts2[0].frameCounter % 43 == 9) {
      ASSERT_TRUE(newRound == 0 || newRound == 3) << "frame " << i;  // on the screen or not at all
      tailFan = tailFan || newRound == 3;
    } else {
      ASSERT_EQ(newRound, 0) << "frame " << i;
    }
    for (EnemyBullet& b : gEnemyBullets) b.state = 0;
  }
  EXPECT_TRUE(sideVolley);
  EXPECT_TRUE(tailFan);
}

TEST_F(Stage3RockSnake, DrawsItsRouteChoicesOnlyInStates048) {
  Actor& snake = Snake(ScreenToWorldX(200), 100);
  bool chose[9] = {};
  for (uint32_t frame = 0; frame < 3000; ++frame) {
    const uint32_t seed = 7 * frame + 1;
    SeedRuntimeRandom(seed);
    const int before = snake.counter0;
    ActorFrame();
    const int after = snake.counter0;
    const int draws = engine_test::DrawsSinceSeed(seed);
    const bool random = before == 0 || before == 4 || before == 8;
    SCOPED_TRACE(testing::Message() << "frame " << frame << ": state " << before << " to " << after);
    ASSERT_EQ(draws, random && after != before ? 1 : 0);
    if (draws == 1) {
      uint32_t state = seed;
      const bool odd = NextDraw(state) % 2 != 0;
      const int first = before == 8 ? 5 : 1;
      const int second = before == 8 ? 11 : 9;
      ASSERT_EQ(after, odd ? first : second);
      chose[before] = true;
    }
  }
  EXPECT_TRUE(chose[0] && chose[4] && chose[8]);
}

TEST_F(Stage3RockSnake, FrontSegmentEndEndsTheSnakeRestoresTheScrollAndClearsThePath) {
  struct Case {
    const char* how;
    int32_t frontCalls;  // the front segment's frame counter set before the end
    bool shot;
    int framesToBurst;   // frames until the front segment bursts
  } cases[] = {
      {"shot down", 0, true, 1},
      {"timed out", 4119, false, 2},  // its 4120th call
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ResetStage3(DifficultyNormal);
    engine_test::PlaceView(kArenaLeft, 0);
    Actor& snake = Snake(ScreenToWorldX(200), 100);
    for (int i = 0; i < 300; ++i) ActorFrame();
    ASSERT_NE(gStageWorkA[0], 0);
    ASSERT_EQ(gScrollSpeedTarget, 0);
    ActorPart& front = snake.parts2[kFront];
    if (c.frontCalls > 0) front.frameCounter = c.frontCalls;
    if (c.shot) front.state = ActorStateDestroyed;  // as the shot's hit leaves it
    for (int i = 1; i < c.framesToBurst; ++i) {
      ActorFrame();
      ASSERT_EQ(front.state, ActorStateActive);
    }
    ActorFrame();
    EXPECT_EQ(front.state, ActorStateFree);
    EXPECT_EQ(snake.state, ActorStateDestroyed);
    EXPECT_EQ(snake.parts2[7].state, ActorStateActive);
    // The next frame the head bursts and every other part with it.
    ActorFrame();
    EXPECT_EQ(snake.state, ActorStateDying);
    EXPECT_EQ(gScrollSpeedTarget, 1);
    for (int r = 0; r < kFront; ++r) EXPECT_EQ(snake.parts2[r].state, ActorStateFree) << "segment " << r;
    for (int r = 0; r < 15; ++r) EXPECT_EQ(snake.parts1[r].state, ActorStateFree) << "joint " << r;
    EXPECT_NE(gStageWorkA[0], 0);
    // One frame later it is gone with its path.
    ActorFrame();
    EXPECT_EQ(snake.state, ActorStateFree);
    EXPECT_TRUE(std::all_of(gStageWorkA, gStageWorkA + 256, [](int v) { return v == 0; }));
    EXPECT_TRUE(std::all_of(gStageWorkB, gStageWorkB + 256, [](int v) { return v == 0; }));
  }
}

// Only the front segment can be worn down: 4000 hit points grown by the
// power rank at the snake's spawn (4000 + 4000 x rank / 440, truncated),
// its score the same; every other segment and every joint has -1 (hit
// points, maximum and score) and takes no damage.
TEST_F(Stage3RockSnake, OnlyTheFrontSegmentHasHitPoints) {
  struct Case {
    short powerRank;
    int front;
  } cases[] = {{0, 4000}, {1, 4009}, {100, 4909}, {200, 5818}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "power rank " << c.powerRank);
    ResetStage3(DifficultyNormal);
    engine_test::PlaceView(kArenaLeft, 0);
    gPowerRank = c.powerRank;
    Actor& snake = Snake(ScreenToWorldX(200), 100);
    const ActorPart& front = snake.parts2[kFront];
    EXPECT_EQ(front.hitPoints, c.front);
    EXPECT_EQ(front.maxHitPoints, c.front);
    EXPECT_EQ(front.scoreValue, c.front);
    for (short r = 0; r < kFront; ++r) {
      SCOPED_TRACE(testing::Message() << "segment " << r);
      EXPECT_EQ(snake.parts2[r].hitPoints, -1);
      EXPECT_EQ(snake.parts2[r].maxHitPoints, -1);
      EXPECT_EQ(snake.parts2[r].scoreValue, -1);
      EXPECT_EQ(DamagePart(snake.parts2, r, 50), 0);
      EXPECT_EQ(snake.parts2[r].hitPoints, -1);
    }
    for (short r = 0; r < 15; ++r) {
      SCOPED_TRACE(testing::Message() << "joint " << r);
      EXPECT_EQ(snake.parts1[r].hitPoints, -1);
      EXPECT_EQ(snake.parts1[r].maxHitPoints, -1);
      EXPECT_EQ(snake.parts1[r].scoreValue, -1);
    }
  }
}

TEST_F(Stage3RockSnake, FrontSegmentClosesAndTurnsInvulnerableLate) {
  Actor& snake = Snake(ScreenToWorldX(200), 100);
  ActorPart& front = snake.parts2[kFront];
  EXPECT_GT(front.hitPoints, 0);
  front.frameCounter = 3900;
  ActorFrame();
  EXPECT_EQ(front.frame, 0);
  for (int i = 0; i < 24; ++i) ActorFrame();
  EXPECT_EQ(front.frame, 5);
  EXPECT_EQ(front.hitPoints, -1);
  EXPECT_EQ(front.state, ActorStateActive);
}

}  // namespace
