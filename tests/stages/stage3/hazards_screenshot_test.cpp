// Stage 3's cave hazards with the game's own pictures on a small test map:
// the rock snake winding over a standing view, and the firefall with its
// pillars beside vents, tentacles and fireballs. The pictures are left in
// the build tree's artifacts folder to be looked at, not compared.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/resources.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage3/stage3_types.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

bool IsOnView(double x, double y) {
  const double sx = WorldToScreenX(x);
  const double sy = WorldToScreenY(y);
  return sx >= 0 && sx < 640 && sy >= 0 && sy < 400;
}

class Stage3HazardScreenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(boot_.booted());
    ASSERT_TRUE(StartStage({.stage = 3, .commonEnemyImages = true}));
    ASSERT_NO_FATAL_FAILURE(KeepOnlyTestActors(20));
    // The view stands, as in the snake's arena.
    gScrollSpeedTarget = 0;
  }

  void TearDown() override {
    LeaveStage();
    gStageCountdown = 0;
  }

  // A flight that does not end the picture: the ship keeps to the top left.
  static void RunFrames(int n) {
    for (int i = 0; i < n; i++) {
      gPlayerX = ScreenToWorldX(40);
      gPlayerY = ScreenToWorldY(30);
      gDeathTimer = 0;
      ASSERT_TRUE(RunFrame());
    }
  }

  PlayFolderBoot boot_{"flat.map"};
};

TEST_F(Stage3HazardScreenshots, RockSnakeWindingOverTheStandingView) {
  const short slot = SpawnActorA(ScreenToWorldX(220), ScreenToWorldY(180), Stage3PoolATypeSnake, 0, -1, 0);
  ASSERT_GE(slot, 0);
  const Actor& snake = gActorPoolA[slot];
  RunFrames(420);
  ASSERT_EQ(snake.state, ActorStateActive);
  // Its body has filled in: front and tail both on the view.
  EXPECT_TRUE(IsOnView(snake.parts2[15].posX, snake.parts2[15].posY));
  EXPECT_TRUE(IsOnView(snake.parts2[0].posX, snake.parts2[0].posY));
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage3_rock_snake.png").c_str()), 0);
}

TEST_F(Stage3HazardScreenshots, FirefallBesideVentsTentaclesAndFireballs) {
  const short vent = SpawnActorA(ScreenToWorldX(20), ScreenToWorldY(340), Stage3PoolATypeFlameVent, 0, -1, 0);
  gActorPoolA[vent].param = 9;
  const short ceiling = SpawnActorA(ScreenToWorldX(280), ScreenToWorldY(0), Stage3PoolATypeSelectType19Variant, 0, -1, 0);
  gActorPoolA[ceiling].param = 1;
  const short floor = SpawnActorA(ScreenToWorldX(360), ScreenToWorldY(400), Stage3PoolATypeSelectType19Variant, 0, -1, 0);
  gActorPoolA[floor].param = 2;
  const short spawner = SpawnActorA(ScreenToWorldX(600), ScreenToWorldY(160), Stage3PoolATypeFireballSpawner, 0, -1, 0);
  gActorPoolA[spawner].param = 57;
  RunFrames(30);
  // One pillar falling: its first drop comes at the firefall's frame 8.
  const short fall = SpawnActorA(ScreenToWorldX(480), ScreenToWorldY(-20), Stage3PoolATypeFlameVent, 0, -1, 0);
  ASSERT_GE(fall, 0);
  gActorPoolA[fall].param = 30;
  RunFrames(14);
  int pillars = 0, fireballs = 0;
  for (const Actor& a : gActorPoolB) {
    pillars += a.state == ActorStateActive && a.type == Stage3PoolBTypeFallingFirePillar;
    fireballs += a.state == ActorStateActive &&
                 (a.type == Stage3PoolBTypeFireball || a.type == Stage3PoolBTypeSmallFireball);
  }
  EXPECT_GT(pillars, 0);
  EXPECT_GT(fireballs, 0);
  EXPECT_EQ(gStageCountdown, 255);
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage3_firefall.png").c_str()), 0);
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
