// Stage 6's walker robot with the game's own pictures on a small test map,
// striding on the floor with its hatches open. The picture is left in the
// build tree's artifacts folder to be looked at, not compared.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

TEST(Stage6RobotScreenshot, WalkerRobotStriding) {
  PlayFolderBoot boot("flat.map");
  ASSERT_TRUE(boot.booted());
  ASSERT_TRUE(StartStage({.stage = 6, .commonEnemyImages = true}));
  // Only the robot: the test map's own enemies stay away.
  KeepOnlyTestActors(10);

  const short slot =
      SpawnActorA(ScreenToWorldX(240), ScreenToWorldY(200), Stage6PoolATypeWalkerRobot, 0, -1, 0);
  ASSERT_GE(slot, 0);
  const Actor& robot = gActorPoolA[slot];
  // Until the first hatch stands open; the ship keeps out of harm.
  for (int i = 0; i < 400 && robot.state <= ActorStateActive && robot.parts2[4].frame < 4; i++) {
    gPlayerX = ScreenToWorldX(80);
    gPlayerY = ScreenToWorldY(60);
    gDeathTimer = 0;
    ASSERT_TRUE(RunFrame());
  }
  ASSERT_EQ(robot.state, ActorStateActive);
  EXPECT_EQ(robot.parts2[4].frame, 4);
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage6_walker_robot.png").c_str()), 0);
  // The body and its head across the middle of the picture.
  const int x = static_cast<int>(WorldToScreenX(robot.posX));
  const int y = static_cast<int>(WorldToScreenY(robot.posY));
  EXPECT_GT(LitPixels(x - 60, y - 40, x + 60, y + 40), 200);

  LeaveStage();
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
