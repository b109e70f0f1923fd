// Stage 2's ships with the game's own pictures on a small test map: the
// battleship holding still under its wide laser, and the other ships and
// batteries at work. The pictures are left in the build tree's artifacts
// folder to be looked at, not compared.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/game_state.h"
#include "core/resources.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage2/stage2_types.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

int CountBullets(int type) {
  int n = 0;
  for (const EnemyBullet& b : gEnemyBullets) n += b.state != 0 && b.type == type;
  return n;
}

// A part of the picture is more than the background when many of its
// pixels are bright.
constexpr int kBright = 600;

class Stage2ShipScreenshots : public ::testing::Test {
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
    ASSERT_TRUE(StartStage({.stage = 2, .commonEnemyImages = true}));
    // Only the ships put here, past the frame before which the fighters
    // keep away.
    ASSERT_NO_FATAL_FAILURE(KeepOnlyTestActors(210));
  }

  // The stage's map stays loaded after a stage: leave none to the next test.
  void TearDown() override {
    HeadlessReleaseAllInput();
    LeaveStage();
    if (!saved_.empty()) std::filesystem::current_path(saved_);
  }

  // A flight that does not end the picture: the ship keeps out of harm.
  static void RunFrames(int n) {
    for (int i = 0; i < n; i++) {
      gPlayerX = ScreenToWorldX(120);
      gPlayerY = ScreenToWorldY(40);
      gDeathTimer = 0;
      ASSERT_TRUE(RunFrame());
    }
  }

  // The loop clears the picture after presenting it: draw the frame again,
  // with the beams not yet drawn as the walk leaves them.
  static void Redraw() {
    for (Actor& a : gActorPoolA) {
      for (ActorPart& p : a.parts1) p.beamDrawn = 0;
      for (ActorPart& p : a.parts2) p.beamDrawn = 0;
    }
    DrawStageFrame();
  }

  std::string folder_;
  std::filesystem::path saved_;
};

TEST_F(Stage2ShipScreenshots, BattleshipUnderItsWideLaser) {
  const short slot = SpawnActorA(ScreenToWorldX(700) - 128, ScreenToWorldY(230), Stage2PoolATypeBattleship, 0, -1, 0);
  ASSERT_GE(slot, 0);
  const Actor& ship = gActorPoolA[slot];
  // Late in the beam, once the muzzle ring has gone.
  const ActorPart& laser = ship.parts2[0];
  for (int i = 0; i < 300 && !(laser.command > 1 && laser.command <= 24); i++) RunFrames(1);
  ASSERT_EQ(ship.state, ActorStateActive);
  ASSERT_GE(CountBullets(BulletTypeWideLaserBeam), 30);
  Redraw();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage2_battleship.png").c_str()), 0);
  // The beam runs from the ship's bow to the left edge.
  const int beamY = static_cast<int>(WorldToScreenY(ship.posY));
  EXPECT_GT(LitPixels(20, beamY - 8, 300, beamY + 8, kBright), 100);
}

TEST_F(Stage2ShipScreenshots, TheOtherShipsAtWork) {
  SpawnActorA(ScreenToWorldX(560) - 108, ScreenToWorldY(330), Stage2PoolATypeLaserCruiser, 0, -1, 0);
  SpawnActorA(ScreenToWorldX(330), ScreenToWorldY(370), Stage2PoolATypeGunBattery, 0, -1, 0);
  SpawnActorA(ScreenToWorldX(250), ScreenToWorldY(370), Stage2PoolATypeGunBatteryRight, 0, -1, 0);
  SpawnActorA(ScreenToWorldX(300) - 44, ScreenToWorldY(150), Stage2PoolATypeSphereSpawner, 0, -1, 0);
  SpawnActorB(ScreenToWorldX(600) - 92, ScreenToWorldY(80), Stage2PoolBTypeTwinPodFighter, 512, -1, 0);
  SpawnActorB(ScreenToWorldX(640) - 122, ScreenToWorldY(220), Stage2PoolBTypePanelGunship, 512, -1, 0);
  RunFrames(110);
  int live = 0;
  for (const Actor& a : gActorPoolA) live += a.state == ActorStateActive;
  for (const Actor& a : gActorPoolB) live += a.state == ActorStateActive;
  EXPECT_GE(live, 6);
  Redraw();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath("stage2_ships.png").c_str()), 0);
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
