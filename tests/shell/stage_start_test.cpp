#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/fmf_map.h"
#include "engine/stage_script.h"
#include "shell/lifetimes.h"

namespace {

// What a stage start leaves in the values that differ between stages,
// whatever the stage before left there. A stage outside 1..7 gets the
// plain defaults.
TEST(StageStart, EachStageStartsFromItsOwnValues) {
  struct Case {
    short stage;
    int stageFrame;
    double divisors[4];  // x0, y0, x1, y1
    short loopStart, loopEnd;
    short mapLoopRows;
    int countdown;
    short musicPhase;
    short controllable;
    int firstDraw;  // 41 after a reseed to 1; 54 when the seed 5 set before goes on
  };
  const Case cases[] = {
      {0, -80, {8, 8, 4, 4}, 0, 24, 0, 0, 0, 1, 54},
      {1, -80, {4, 9999, 2, 2}, 0, 12, 0, 0, -1, 0, 41},
      {2, -80, {8, 9999, 4, 4}, 12, 24, 1, 0, 0, 1, 54},
      {3, -80, {20, 20, 4, 4}, 0, 12, 0, 0, 0, 1, 54},
      {4, -80, {0.3, 9999, 0.15, 9999}, 0, 12, 0, 0, 0, 1, 54},
      {5, -80, {8, 9999, 4, 4}, 12, 24, 1, 10, 0, 1, 54},
      {6, -80, {5.9, 5.9, 8.5, 8.5}, 0, 12, 0, 0, 0, 1, 54},
      {7, 0, {24, 24, 12, 12}, 0, 12, 0, 0, 0, 0, 41},
      {8, -80, {8, 8, 4, 4}, 0, 24, 0, 0, 0, 1, 54},
      {-1, -80, {8, 8, 4, 4}, 0, 24, 0, 0, 0, 1, 54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage);
    // Leftovers of a stage before.
    gStageFrame = 1234;
    gBackDivisorX0 = gBackDivisorY0 = gBackDivisorX1 = gBackDivisorY1 = 77;
    gBackLoopStart0 = gBackLoopStart1 = 5;
    gBackLoopEnd0 = gBackLoopEnd1 = 6;
    gMapLoopRows = 3;
    gStageCountdown = 99;
    gMusicPhase = 2;
    gPlayerControllable = 0;
    SeedRuntimeRandom(5);

    InitStage(c.stage);

    EXPECT_EQ(gStageFrame, c.stageFrame);
    EXPECT_EQ(gBackDivisorX0, c.divisors[0]);
    EXPECT_EQ(gBackDivisorY0, c.divisors[1]);
    EXPECT_EQ(gBackDivisorX1, c.divisors[2]);
    EXPECT_EQ(gBackDivisorY1, c.divisors[3]);
    EXPECT_EQ(gBackLoopStart0, c.loopStart);
    EXPECT_EQ(gBackLoopStart1, c.loopStart);
    EXPECT_EQ(gBackLoopEnd0, c.loopEnd);
    EXPECT_EQ(gBackLoopEnd1, c.loopEnd);
    EXPECT_EQ(gMapLoopRows, c.mapLoopRows);
    EXPECT_EQ(gStageCountdown, c.countdown);
    EXPECT_EQ(gMusicPhase, c.musicPhase);
    EXPECT_EQ(gPlayerControllable, c.controllable);
    EXPECT_EQ(RuntimeRandom(), c.firstDraw);
  }
}

}  // namespace
