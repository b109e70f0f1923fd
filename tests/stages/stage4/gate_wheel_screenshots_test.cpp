// Stage 4's laser wheel and fortress gate with the game's own pictures on
// a small test map: the wheel sweeping its long laser, and the gate with
// its walls in, its guns' balls bouncing and its core firing. The pictures
// are left in the build tree's artifacts folder to be looked at, not
// compared.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/resources.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage4/stage4_types.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

int CountBullets(int type) {
  int n = 0;
  for (const EnemyBullet& b : gEnemyBullets) n += b.state != 0 && b.type == type;
  return n;
}

class Stage4GateWheelScreenshots : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(boot_.booted());
    ASSERT_TRUE(StartStage({.stage = 4, .commonEnemyImages = true}));
    ASSERT_NO_FATAL_FAILURE(KeepOnlyTestActors(10));
  }

  void TearDown() override { LeaveStage(); }

  // A flight that does not end the picture: the ship keeps out of harm.
  static void RunFrames(int n) {
    for (int i = 0; i < n; i++) {
      gPlayerX = ScreenToWorldX(60);
      gPlayerY = ScreenToWorldY(130);
      gDeathTimer = 0;
      ASSERT_TRUE(RunFrame());
    }
  }

  // The loop clears the picture after presenting it: draw the frame again,
  // with the beams not yet drawn as the walk leaves them.
  static void Redraw() {
    for (Actor* pool : {gActorPoolA, gActorPoolB}) {
      for (short slot = 0; slot < (pool == gActorPoolA ? kPoolACount : kPoolBCount); ++slot) {
        for (ActorPart& p : pool[slot].parts1) p.beamDrawn = 0;
        for (ActorPart& p : pool[slot].parts2) p.beamDrawn = 0;
      }
    }
    DrawStageFrame();
  }

  PlayFolderBoot boot_{"flat.map"};
};

TEST_F(Stage4GateWheelScreenshots, LaserWheelSweeping) {
  // Its centre at screen (560, 200): past the firing line at once.
  const short slot = SpawnActorA(ScreenToWorldX(420), ScreenToWorldY(180),
                                 Stage4PoolATypeLaserWheel, 0, -1, 0);
  ASSERT_GE(slot, 0);
  RunFrames(110);
  const Actor& wheel = gActorPoolA[slot];
  ASSERT_EQ(wheel.state, ActorStateActive);
  EXPECT_EQ(wheel.parts2[0].beamFiring, 1);
  EXPECT_GE(CountBullets(BulletTypeLaserBeam), 30);
  Redraw();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage4_laser_wheel.png").c_str()), 0);
}

TEST_F(Stage4GateWheelScreenshots, FortressGateFiring) {
  // The view held still, the core at screen x 480 and the gate's centre
  // line at screen y 200.
  gScrollSpeed = gScrollSpeedTarget = 0;
  const short slot = SpawnActorB(ScreenToWorldX(480) - 880 + 79, ScreenToWorldY(220),
                                 Stage4PoolBTypeFortressGate, 0, -1, 0);
  ASSERT_GE(slot, 0);
  RunFrames(2);
  Actor& gate = gActorPoolB[slot];
  ASSERT_EQ(gate.state, ActorStateActive);
  // Walls in, as after a long wait.
  gate.parts2[15].offsetAcross = -200;
  gate.parts2[16].offsetAcross = 200;
  RunFrames(300);
  gate.parts1[0].command = 200;
  RunFrames(130);
  ASSERT_EQ(gate.state, ActorStateActive);
  EXPECT_GE(CountBullets(Stage4BulletTypeLaserBeam), 20);
  EXPECT_GE(CountBullets(Stage4BulletTypeBouncing), 1);
  Redraw();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage4_fortress_gate.png").c_str()), 0);
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
