// Stage 4's hatch carrier and piston crusher with the game's own pictures
// on a small test map: the carrier overtaking the ship with its hatches open
// and its drones out, the crusher's head travelling left. The pictures are
// left in the build tree's artifacts folder to be looked at,
// not compared.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/fmf_map.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage4/stage4_types.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

// A flight that does not end the picture: the ship keeps out of harm.
void RunFrames(int n) {
  for (int i = 0; i < n; i++) {
    gPlayerX = ScreenToWorldX(80);
    gPlayerY = ScreenToWorldY(380);
    gDeathTimer = 0;
    ASSERT_TRUE(RunFrame());
  }
}

TEST(Stage4CarrierScreenshot, CarrierWithItsHatchesOpen) {
  PlayFolderBoot boot("flat.map");
  ASSERT_TRUE(boot.booted());
  ASSERT_TRUE(StartStage({.stage = 4, .commonEnemyImages = true}));
  // Only the carrier.
  ASSERT_NO_FATAL_FAILURE(KeepOnlyTestActors(10));

  const short slot = SpawnActorA(0, ScreenToWorldY(200), Stage4PoolATypeHatchCarrier, 0, -1, 0);
  ASSERT_GE(slot, 0);
  const Actor& carrier = gActorPoolA[slot];
  RunFrames(1);
  // Until the last hatch has dropped its pair.
  for (int i = 0; i < 400 && carrier.state == ActorStateActive && carrier.parts2[3].frame < 8; i++) {
    RunFrames(1);
  }
  ASSERT_EQ(carrier.state, ActorStateActive);
  int drones = 0;
  for (const Actor& a : gActorPoolB) {
    drones += a.state == ActorStateActive && a.type == Stage4PoolBTypeHatchDrone;
  }
  EXPECT_GE(drones, 2);
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage4_hatch_carrier.png").c_str()), 0);
  // The hull lies across the middle of the picture.
  const int x = static_cast<int>(WorldToScreenX(carrier.posX));
  const int y = static_cast<int>(WorldToScreenY(carrier.posY));
  EXPECT_GT(LitPixels(x - 150, y - 20, x + 150, y + 20), 200);

  LeaveStage();
}

TEST(Stage4PistonScreenshot, HeadTravellingLeft) {
  PlayFolderBoot boot("flat.map");
  ASSERT_TRUE(boot.booted());
  ASSERT_TRUE(StartStage({.stage = 4, .commonEnemyImages = true}));
  ASSERT_NO_FATAL_FAILURE(KeepOnlyTestActors(10));

  // Spawned right of the strike line, so the picture shows it moving.
  const short slot = SpawnActorB(ScreenToWorldX(600), ScreenToWorldY(220), Stage4PoolBTypePistonCrusher, 0, -1, 0);
  ASSERT_GE(slot, 0);
  const Actor& crusher = gActorPoolB[slot];
  RunFrames(1);
  ASSERT_EQ(crusher.partCount2, 2);
  for (int i = 0; i < 400 && crusher.state == ActorStateActive && crusher.parts2[1].offsetAlong > -60; i++) {
    RunFrames(1);
  }
  ASSERT_EQ(crusher.state, ActorStateActive);
  EXPECT_LE(crusher.parts2[1].offsetAlong, -60);
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage4_piston_crusher.png").c_str()), 0);
  const int x = static_cast<int>(WorldToScreenX(crusher.parts2[1].posX));
  const int y = static_cast<int>(WorldToScreenY(crusher.parts2[1].posY));
  EXPECT_GT(LitPixels(x - 40, y - 20, x + 40, y + 20), 50);

  LeaveStage();
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
