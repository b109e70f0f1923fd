// The gun batteries: fixed in the world, one twin bullet on their timing
// once more than 32 frames on screen, to the left or to the right, and
// silent on easy until the time rank passes 133.
#include <gtest/gtest.h>

#include <vector>

#include "stages/stage2/stage2_types.h"
#include "tests/support/stage_actors_fixture.h"

namespace {

class Stage2Batteries : public StageActorsTest {};

TEST_F(Stage2Batteries, FireOnTheirTimingTowardTheirSide) {
  struct Case {
    int type;
    short difficulty;
    short timeRank;
    short param;
    int heading;  // -1: never fires
    double muzzleDx;
    double yShift;
  };
  const Case cases[] = {
      {Stage2PoolATypeGunBattery, DifficultyNormal, 0, 0, 512, -16, 0},
      {Stage2PoolATypeGunBatteryRight, DifficultyNormal, 0, 47, 0, 16, 20},
      {Stage2PoolATypeGunBattery, DifficultyEasy, 134, 40, 512, -16, -20},
      {Stage2PoolATypeGunBatteryRight, DifficultyEasy, 133, 0, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 10000 + c.difficulty * 1000 + c.timeRank);
    Reset();
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    const short slot = SpawnA(c.type, 320, 200, 0, c.param);
    const Actor& a = gActorPoolA[slot];
    Step();
    ASSERT_EQ(a.state, ActorStateActive);
    EXPECT_EQ(a.posY, 200 + c.yShift);
    EXPECT_EQ(a.hitPoints, ScaleHitPoints(9));
    EXPECT_EQ(Circles(a), (CircleList{{8, 0, 0}}));
    EXPECT_EQ(a.cullMarginX, 40);
    EXPECT_EQ(a.cullMarginY, 40);
    EXPECT_EQ(a.drawMarginX, 40);
    EXPECT_EQ(a.drawMarginY, 20);
    std::vector<int> fireFrames;
    const int period = ScaleIntervalByRank(32, c.timeRank);
    const int at = ScaleIntervalByRank(16, c.timeRank);
    for (int i = 0; i < 40 + 3 * period; ++i) {
      ClearBullets();
      Step();
      EXPECT_EQ(a.posX, 320) << "fixed in the world";
      for (const EnemyBullet& b : gEnemyBullets) {
        if (b.state == 0) continue;
        fireFrames.push_back(a.frameCounter);
        EXPECT_GE(a.phase, 33);
        EXPECT_EQ(b.type, BulletTypeTwin);
        EXPECT_EQ(b.heading, c.heading);
        EXPECT_EQ(b.flashX, 320 + c.muzzleDx);
        EXPECT_EQ(b.speed, ScaleBulletSpeed(4));
      }
    }
    if (c.heading < 0) {
      EXPECT_TRUE(fireFrames.empty());
      continue;
    }
    ASSERT_GE(fireFrames.size(), 2u);
    for (int f : fireFrames) EXPECT_EQ(f % period, at);
    // The first chance once more than 32 frames on screen is taken; the
    // frame counter runs on from the spawn (2 at the set-up call).
    int first = 2 + 33;
    while (first % period != at) ++first;
    EXPECT_EQ(fireFrames[0], first);
  }
}

}  // namespace
