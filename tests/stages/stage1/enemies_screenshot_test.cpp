// Stage 1's walker, gun wall, pods and rocks on screen with the game's own
// pictures, run by their handlers for a while; the pictures are left in the
// build tree's artifacts folder to be looked at, not compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/game_state.h"
#include "core/resources.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage1/stage1_types.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

class Stage1EnemiesScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = MakePlayFolder("flat.map");
    ASSERT_FALSE(folder_.empty());
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_);
    HeadlessReset();
    gSceneState = SceneBoot;
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(RunFrame());
    gShieldState = 0;
    // Checkpoint 1: past the opening.
    ASSERT_TRUE(StartStage({.stage = 1, .checkpoint = 1, .commonEnemyImages = true}));
    for (int i = 0; i < 200 && gStageFrame < 20; i++) ASSERT_TRUE(RunFrame());
    gStageCountdown = 0;
  }

  void TearDown() override {
    HeadlessReleaseAllInput();
    std::filesystem::current_path(saved_);
  }

  // Holds the view still, the floor at screen y 360, and the ship out of
  // the way.
  static bool Run(int frames) {
    for (int i = 0; i < frames; i++) {
      gScrollSpeed = gScrollSpeedTarget = 0;
      gPlayerX = ScreenToWorldX(60);
      gPlayerY = ScreenToWorldY(200);
      if (!RunFrame()) return false;
    }
    return gDeathTimer == 0;
  }

  static short AtScreenA(int type, double sx, double sy) {
    return SpawnActorA(ScreenToWorldX(sx), ScreenToWorldY(sy), type, 0, -1, 0);
  }
  static short AtScreenB(int type, double sx, double sy) {
    return SpawnActorB(ScreenToWorldX(sx), ScreenToWorldY(sy), type, 0, -1, 0);
  }

  static void Save(const char* name) {
    DrawStageFrame();
    EXPECT_EQ(HeadlessSavePng(ArtifactPath(name).c_str()), 0);
  }

  std::string folder_;
  std::filesystem::path saved_;
};

TEST_F(Stage1EnemiesScreenshot, WalkerRocksAndMissileWalker) {
  const short walker = AtScreenA(Stage1PoolATypeRobotWalker, 300, 200);
  AtScreenB(Stage1PoolBTypeLooseRock, 520, 120);
  AtScreenB(Stage1PoolBTypeBoulder, 160, 300);
  AtScreenB(Stage1PoolBTypeMissileWalker, 500, 300);
  ASSERT_TRUE(Run(50));
  ASSERT_EQ(gActorPoolA[walker].state, ActorStateActive);
  Save("stage1_walker.png");
  // The laser, a while into its cycle.
  gActorPoolA[walker].parts1[3].command = 120;
  ASSERT_TRUE(Run(60));
  Save("stage1_walker_laser.png");
}

TEST_F(Stage1EnemiesScreenshot, GunWallPodsAndCrossShooter) {
  const short wall = AtScreenB(Stage1PoolBTypeGunWall, 420, 300);
  const short hatch = AtScreenA(Stage1PoolATypeShooterHatch, 200, 380);
  ASSERT_GE(hatch, 0);
  gActorPoolA[hatch].param = 0;
  AtScreenB(Stage1PoolBTypeCrossShooter, 700, 140);
  ASSERT_TRUE(Run(90));
  ASSERT_EQ(gActorPoolB[wall].state, ActorStateActive);
  Save("stage1_gun_wall.png");
  // Core shot: the base bursts, the upper slabs sink.
  gActorPoolB[wall].parts2[5].state = ActorStateDestroyed;
  ASSERT_TRUE(Run(300));
  Save("stage1_gun_wall_fallen.png");
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
