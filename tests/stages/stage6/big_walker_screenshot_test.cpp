// Stage 6's big walker with the game's own pictures on a small test map,
// standing on the floor with its rear legs drawn from the pool-D copy. The
// picture is left in the build tree's artifacts folder to be looked at,
// not compared.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/fmf_map.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

TEST(Stage6BigWalkerScreenshot, StandingInTheYard) {
  PlayFolderBoot boot("flat.map");
  ASSERT_TRUE(boot.booted());
  ASSERT_TRUE(StartStage({.stage = 6, .commonEnemyImages = true}));
  // Only the walker: the test map's own enemies stay away.
  KeepOnlyTestActors(10);

  const short slot = SpawnActorA(ScreenToWorldX(320) - 350, ScreenToWorldY(100),
                                 Stage6PoolATypeBigWalker, 0, -1, 0);
  ASSERT_GE(slot, 0);
  const Actor& walker = gActorPoolA[slot];
  for (int i = 0; i < 40; i++) {
    // The ship keeps out of harm, between the feet and below the guns.
    gPlayerX = walker.posX;
    gPlayerY = ScreenToWorldY(380);
    gDeathTimer = 0;
    ASSERT_TRUE(RunFrame());
  }
  ASSERT_EQ(walker.state, ActorStateActive);
  ASSERT_GE(gStageWorkA[kStage6WorkRearLegsSlot], kStage6RearLegsShown);
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage6_big_walker.png").c_str()), 0);
  // The hull stands in the middle of the picture.
  const int x = static_cast<int>(WorldToScreenX(walker.posX));
  const int y = static_cast<int>(WorldToScreenY(walker.posY));
  EXPECT_GT(LitPixels(x - 80, y - 40, x + 80, y + 40), 200);

  LeaveStage();
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
