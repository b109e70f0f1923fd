// Stage 5's pod generator with the game's own pictures on a small test
// map: its hatch in the floor and a column of pods rising from it with
// their guns open toward the ship. The picture is left in the build tree's
// artifacts folder to be looked at, not compared.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/fmf_map.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage5/stage5_types.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

// The ship keeps to the lower left, out of harm.
void RunFrames(int n) {
  for (int i = 0; i < n; i++) {
    gPlayerX = ScreenToWorldX(80);
    gPlayerY = ScreenToWorldY(360);
    gShieldState = 7;
    gDeathTimer = 0;
    ASSERT_TRUE(RunFrame());
  }
}

// Pods whose left gun stands open.
int OpenPods() {
  int n = 0;
  for (const Actor& a : gActorPoolB) {
    n += a.state == ActorStateActive && a.type == Stage5PoolBTypeRisingPod && a.parts2[0].frame == 3;
  }
  return n;
}

TEST(Stage5PodGeneratorScreenshot, PodsRisingWithTheirGunsOpen) {
  PlayFolderBoot boot("flat.map");
  ASSERT_TRUE(boot.booted());
  ASSERT_TRUE(StartStage({.stage = 5, .commonEnemyImages = true}));
  ASSERT_NO_FATAL_FAILURE(KeepOnlyTestActors(10));

  // In the floor (row 11 of the map), three pods at once.
  const short slot = SpawnActorB(ScreenToWorldX(400), 460, Stage5PoolBTypePodGenerator, 0, -1, 0);
  ASSERT_GE(slot, 0);
  gActorPoolB[slot].param = 3;
  RunFrames(1);
  const Actor& generator = gActorPoolB[slot];
  ASSERT_EQ(generator.state, ActorStateActive);
  for (int i = 0; i < 200 && OpenPods() < 3; i++) RunFrames(1);
  ASSERT_EQ(OpenPods(), 3);
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage5_pod_generator.png").c_str()), 0);
  // The column stands over the hatch.
  const int x = static_cast<int>(WorldToScreenX(generator.posX));
  const int y = static_cast<int>(WorldToScreenY(generator.posY));
  EXPECT_GT(LitPixels(x - 30, y - 220, x + 30, y - 40), 100);

  LeaveStage();
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
