// Stage 5's fixed cannon: its place and circles, and its double shots to
// the left on the stage-frame beat of rank 0: every 110, 65, 35 or 21
// frames by difficulty whatever the rank, all cannons together, once 32
// frames in view.
#include <gtest/gtest.h>

#include <vector>

#include "engine/angles.h"
#include "engine/rank_score.h"
#include "stages/stage5/stage5_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage5FixedCannon : public StageActorsTest {
 protected:
  void SetUp() override { Reset(5); }

  // The actor walk alone, so that new bullets stay where they were fired.
  static void Walk() {
    ClearBullets();
    UpdateActors();
    ++gStageFrame;
  }
};

TEST_F(Stage5FixedCannon, SetUp) {
  gPowerRank = 220;
  const short slot = SpawnA(Stage5PoolATypeFixedCannon, 300, 200, 0, 2);
  Step();
  const Actor& a = gActorPoolA[slot];
  EXPECT_EQ(a.state, ActorStateActive);
  EXPECT_EQ(a.frame, 2);
  EXPECT_EQ(a.posX, 330);
  EXPECT_EQ(a.posY, 200);
  EXPECT_EQ(a.angle, 0);
  EXPECT_EQ(a.hitPoints, ScaleHitPoints(9));
  EXPECT_EQ(a.hitPoints, 13);
  EXPECT_EQ(Circles(a), (CircleList{{12, 0, 0}, {10, -16, 0}}));
}

TEST_F(Stage5FixedCannon, FiresOnTheStageFrameBeat) {
  struct Case {
    short difficulty;
    short timeRank;
    int period;
    int remainder;
  };
  const Case cases[] = {
      {DifficultyEasy, 0, 110, 55},   {DifficultyNormal, 200, 65, 32},
      {DifficultyHard, 90, 35, 17},   {DifficultyInsane, 0, 21, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    Reset(5);
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    gStageFrame = 1003;
    const short first = SpawnA(Stage5PoolATypeFixedCannon, 300, 100);
    for (int i = 0; i < 7; ++i) Walk();
    // A second cannon placed later fires with the first.
    const short second = SpawnA(Stage5PoolATypeFixedCannon, 300, 300);
    const int secondFrom = gStageFrame + 33;
    std::vector<int> shotFrames;
    for (int i = 0; i < 4 * c.period + 60; ++i) {
      const int frame = gStageFrame;
      Walk();
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state == 0) continue;
        ASSERT_EQ(b.type, Stage5BulletTypeDoubleShot);
        ASSERT_EQ(b.heading, kAngleLeft);
        ASSERT_DOUBLE_EQ(b.speed, ScaleBulletSpeed(4));
        ASSERT_EQ(b.posX, 290);
        const bool fromFirst = b.posY == gActorPoolA[first].posY;
        ASSERT_TRUE(fromFirst || b.posY == gActorPoolA[second].posY);
        if (fromFirst) shotFrames.push_back(frame);
        if (!fromFirst) {
          ASSERT_GE(frame, secondFrom);
        }
      }
      if (frame >= secondFrom && frame % c.period == c.remainder) {
        ASSERT_EQ(CountBullets(Stage5BulletTypeDoubleShot), 2) << frame;
      }
    }
    // Not before the cannon's 33rd frame in view (its set-up frame counts
    // none), then on every beat.
    ASSERT_FALSE(shotFrames.empty());
    EXPECT_GE(shotFrames.front(), 1003 + 33);
    EXPECT_LT(shotFrames.front(), 1003 + 33 + c.period);
    for (size_t i = 0; i < shotFrames.size(); ++i) {
      EXPECT_EQ(shotFrames[i] % c.period, c.remainder);
      if (i > 0) {
        EXPECT_EQ(shotFrames[i] - shotFrames[i - 1], c.period);
      }
    }
  }
}

}  // namespace
