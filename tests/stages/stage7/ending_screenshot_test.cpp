// The good ending's flight with the game's own pictures on a small test
// map, the escort carriers drifting across the screen. The picture is left
// in the build tree's artifacts folder to be looked at, not compared.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/fmf_map.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

TEST(Stage7EndingScreenshot, GoodEndingWithItsEscort) {
  PlayFolderBoot boot("flat.map");
  ASSERT_TRUE(boot.booted());
  gCredits = 9;
  ASSERT_TRUE(StartStage({.stage = 7, .commonEnemyImages = true}));
  ASSERT_EQ(gStageFrame, 0);
  // The logic runs every frame; the drawing is skipped on the way (the
  // fast forward's skip count held short of its drawn frame).
  gFastForward = 1;
  while (gSceneState == ScenePlaying && gStageFrame < 1300) {
    gFrameSkipCounter = 1;
    ASSERT_TRUE(RunFrame());
  }
  gFastForward = 0;
  ASSERT_EQ(gSceneState, ScenePlaying);

  // Small carriers from frames 800 and 1000, a large one from 880.
  for (short slot : {8, 9, 12}) {
    const Actor& a = gActorPoolA[slot];
    ASSERT_EQ(a.state, ActorStateActive) << slot;
    const double x = WorldToScreenX(a.posX);
    EXPECT_GT(x, 0) << slot;
    EXPECT_LT(x, 640) << slot;
  }
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("ending_good_escort.png").c_str()), 0);
  // The first small carrier's hull across the middle of the picture.
  const Actor& small = gActorPoolA[8];
  const int x = static_cast<int>(WorldToScreenX(small.posX));
  const int y = static_cast<int>(WorldToScreenY(small.posY));
  EXPECT_GT(LitPixels(x - 100, y - 20, x + 100, y + 20), 200);

  LeaveStage();
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
