// Stage 6's conveyor tower with the game's own pictures on a small test
// map: its plates on their loop, the spike pistons out and the turrets on
// the plates. The picture is left in the build tree's artifacts folder to
// be looked at, not compared.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/rank_score.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

TEST(Stage6ConveyorScreenshot, PistonsOutOnTheirPlates) {
  PlayFolderBoot boot("flat.map");
  ASSERT_TRUE(boot.booted());
  ASSERT_TRUE(StartStage({.stage = 6, .commonEnemyImages = true}));
  KeepOnlyTestActors(10);

  const short slot =
      SpawnActorB(ScreenToWorldX(440), ScreenToWorldY(60), Stage6PoolBTypeConveyorTower, 0, -1, 0);
  ASSERT_GE(slot, 0);
  gActorPoolB[slot].param = 1;
  const Actor& tower = gActorPoolB[slot];
  // A few frames before the pistons' beat.
  const int period = ScaleIntervalFlat(120, 50);
  gStageFrame = 2 * period + ScaleIntervalFlat(30, 50) - 5;
  for (int i = 0; i < 40 && tower.parts2[5].frame < 5; i++) {
    gPlayerX = ScreenToWorldX(80);
    gPlayerY = ScreenToWorldY(380);
    gDeathTimer = 0;
    ASSERT_TRUE(RunFrame());
  }
  ASSERT_EQ(tower.state, ActorStateActive);
  ASSERT_GE(tower.parts2[5].frame, 5);
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage6_conveyor_tower.png").c_str()), 0);
  // A plate on screen is drawn across the tower's column.
  const ActorPart& plate = tower.parts2[1];
  const int x = static_cast<int>(WorldToScreenX(plate.posX));
  const int y = static_cast<int>(WorldToScreenY(plate.posY));
  EXPECT_GT(LitPixels(x - 60, y - 10, x + 60, y + 10), 50);

  LeaveStage();
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
