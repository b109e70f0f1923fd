// The stage-2 map's rock walls, flown past with the game's own pictures
// and the whole-stage runs' pilot: both come into view, their blocks
// circulate inside their 600 px band, and a picture of the first is left
// in the build tree's artifacts folder to be looked at.
#include <gtest/gtest.h>

#include <cmath>

#include "core/game_state.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/weapons.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage2/stage2_types.h"
#include "tests/stages/stage2/stage2_test_support.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

const Actor* WallInPlay() {
  for (const Actor& a : gActorPoolB) {
    if (a.state == ActorStateActive && a.type == Stage2PoolBTypeScrollingRockWall) return &a;
  }
  return nullptr;
}

TEST(Stage2RockWallsOnMap, BothComeIntoViewWithTheirBlocksInTheirBand) {
  PlayFolderBoot boot("stage2.map");
  ASSERT_TRUE(boot.booted());
  ASSERT_TRUE(StartStage({.stage = 2, .commonEnemyImages = true}));
  int walls = 0;
  bool pictured = false;
  bool wallBefore = false;
  for (int frame = 0; frame < 12000 && gSceneState == ScenePlaying && !(walls == 2 && !wallBefore); ++frame) {
    gShieldState = ShieldStateBroken;  // bullets and bodies pass: only the blocks matter here
    if (gStageFrame >= 0) stage2_test::KeepShipClear();
    // Nothing is drawn but the picture kept: fast forward skips seven
    // frames in eight, and the skip counter is held on a skipped frame.
    gFastForward = 1;
    gFrameSkipCounter = 0;
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gDeathTimer, 0) << "frame " << frame;
    const Actor* wall = WallInPlay();
    if (wall != nullptr && !wallBefore) ++walls;
    wallBefore = wall != nullptr;
    if (wall == nullptr) continue;
    for (int block = 0; block < 2; ++block) {
      EXPECT_LE(std::fabs(wall->parts2[block].posY - wall->posY), 300.0) << "frame " << frame;
    }
    const double screenX = WorldToScreenX(wall->posX);
    if (!pictured && screenX > 260 && screenX < 420) {
      pictured = true;
      gFastForward = 0;
      DrawStageFrame();
      EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage2_rock_wall_on_map.png").c_str()), 0);
    }
  }
  gFastForward = 0;
  EXPECT_EQ(walls, 2);
  EXPECT_TRUE(pictured);
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
