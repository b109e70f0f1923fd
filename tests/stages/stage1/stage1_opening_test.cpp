// Stage 1's opening played headless through the real frame loop: the
// carrier lowers the ship under bombardment and two lasers, hands it to the
// player and sinks.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/handler_tables.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "shell/title_menu.h"
#include "stages/stage1/stage1_types.h"
#include "tests/support/headless_game.h"
#include "tests/support/stage_load.h"
#include "tools/mapc/map_compile.h"

namespace {

short FindCarrier() {
  for (short s = 0; s < kPoolACount; ++s) {
    if (gActorPoolA[s].state != 0 && gActorPoolA[s].type == Stage1PoolATypeMothership) return s;
  }
  return -1;
}

// What one frame of the opening looked like after it ran.
struct OpeningFrame {
  int stageFrame;
  short controllable;
  short musicPhase;
  double scrollSpeed;
  int carrierFrame;
  double carrierScreenY;
  int laserBeams;
  int laserEmitters;
  int burningPoints;
  uint8_t shellSoundRequested;
};

class Stage1Opening : public ::testing::Test {
 protected:
  void TearDown() override { HeadlessReleaseAllInput(); }

  // Stage 1 on normal from checkpoint 0, on a small map that fits every
  // stage; the opening owns the view until the ship is released.
  void LoadStage1() {
    ResetGameForTest();
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(RunFrame());
    ASSERT_NO_FATAL_FAILURE(InstallContentMap("flat.map"));
    gMenuCursor[MenuPageTop] = GameModeNormal;
    gSpeedLevel = 0;
    gShieldState = 0;
    ASSERT_TRUE(StartStage({.stage = 1}));
    for (int i = 0; i < 200 && gStageFrame < 0; ++i) ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gStageFrame, 0);
    ASSERT_TRUE(RunFrame());  // frame 0
    // The stage script places the carrier at the end of frame 0; do it
    // here where the script has not.
    if (FindCarrier() < 0) {
      ASSERT_GE(SpawnActorA(ScreenToWorldX(396), ScreenToWorldY(-62), Stage1PoolATypeMothership, 0,
                            -1, 1),
                0);
    }
  }

  OpeningFrame Frame() {
    EXPECT_TRUE(RunFrame());
    OpeningFrame f{};
    f.stageFrame = gStageFrame - 1;
    f.controllable = gPlayerControllable;
    f.musicPhase = gMusicPhase;
    f.scrollSpeed = gScrollSpeed;
    const short carrier = FindCarrier();
    f.carrierFrame = carrier >= 0 ? gActorPoolA[carrier].frame : -1;
    f.carrierScreenY = carrier >= 0 ? WorldToScreenY(gActorPoolA[carrier].posY) : -9999;
    for (const EnemyBullet& b : gEnemyBullets) {
      if (b.state != 0 && b.type == BulletTypeLaserBeam) ++f.laserBeams;
    }
    for (const Actor& a : gActorPoolA) {
      const bool emitter =
          a.type == Stage1PoolATypeOffscreenLaserHigh || a.type == Stage1PoolATypeOffscreenLaserLow;
      if (a.state != 0 && emitter) ++f.laserEmitters;
    }
    if (carrier >= 0) {
      for (int k = 0; k < 4; ++k) f.burningPoints += gActorPoolA[carrier].parts2[k].frame == 1;
    }
    return f;
  }
};

TEST_F(Stage1Opening, CarrierLaunchesTheShipUnderFireAndHandsItOver) {
  LoadStage1();
  ASSERT_EQ(gPlayerControllable, 0);
  ASSERT_EQ(gMusicPhase, -1);
  std::vector<OpeningFrame> frames;
  for (int i = 0; i < 400 && gPlayerControllable == 0; ++i) {
    frames.push_back(Frame());
    if (HasFailure()) return;
  }
  ASSERT_EQ(gPlayerControllable, 1) << "the ship was never released";
  EXPECT_EQ(gMusicPhase, MusicTrackMain);
  EXPECT_GE(gCheckpointIndex, 1);
  EXPECT_EQ(gSpeedChangeFlash, 3);
  // The ship comes down to screen y 192 and eases 50 frames below it.
  EXPECT_GT(WorldToScreenY(gPlayerY), 192);
  EXPECT_LT(WorldToScreenY(gPlayerY), 192 + 60);

  int firstBeamFrame = -1;
  int maxEmitters = 0;
  bool pointsBurned = false;
  for (const OpeningFrame& f : frames) {
    if (f.stageFrame < 170) {
      EXPECT_EQ(f.scrollSpeed, 0.5) << "frame " << f.stageFrame;
      EXPECT_EQ(f.carrierFrame, 0) << "frame " << f.stageFrame;
    }
    if (firstBeamFrame < 0 && f.laserBeams > 0) firstBeamFrame = f.stageFrame;
    maxEmitters = f.laserEmitters > maxEmitters ? f.laserEmitters : maxEmitters;
    pointsBurned = pointsBurned || f.burningPoints > 0;
  }
  // The high laser comes at frame 2, set up that frame, started at 3,
  // silent for 50 frames: beams from frame 53 on.
  EXPECT_EQ(firstBeamFrame, 53);
  EXPECT_EQ(maxEmitters, 2);
  EXPECT_TRUE(pointsBurned);
  // The first volley, at frame 10, lands 50 frames later.
  ASSERT_GT(frames.size(), 61u);
  for (const OpeningFrame& f : frames) {
    if (f.stageFrame == 59) {
      EXPECT_EQ(f.burningPoints, 0);
    }
    if (f.stageFrame == 60) {
      EXPECT_EQ(f.burningPoints, 1);
    }
  }
}

TEST_F(Stage1Opening, CarrierSinksAndBlowsUpAfterFrame170) {
  LoadStage1();
  int sinkingFrame = -1;
  int blastFrame = -1;
  for (int i = 0; i < 900 && blastFrame < 0; ++i) {
    const OpeningFrame f = Frame();
    if (HasFailure()) return;
    if (sinkingFrame < 0 && f.carrierFrame == 1) sinkingFrame = f.stageFrame;
    if (f.carrierFrame == 2) {
      blastFrame = f.stageFrame;
      EXPECT_GE(f.carrierScreenY, 270);
      EXPECT_EQ(gScreenShake.active > 0, true);
    }
  }
  EXPECT_EQ(sinkingFrame, 170);
  ASSERT_GT(blastFrame, 170);
  const short carrier = FindCarrier();
  ASSERT_GE(carrier, 0);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(gActorPoolA[carrier].parts2[k].state, 0) << k;
  for (int k = 2; k <= 6; ++k) EXPECT_EQ(gActorPoolA[carrier].parts1[k].state, 0) << k;
  EXPECT_EQ(gPlayerControllable, 1);
}

// Replays hold only inputs: the opening must come out the same each time.
TEST_F(Stage1Opening, RunsTheSameTwice) {
  std::vector<double> runs[2];
  for (auto& run : runs) {
    LoadStage1();
    for (int i = 0; i < 300; ++i) {
      Frame();
      if (HasFailure()) return;
      const short carrier = FindCarrier();
      run.push_back(carrier >= 0 ? gActorPoolA[carrier].posY : 0);
      run.push_back(gPlayerY);
    }
    run.push_back(RuntimeRandom());
  }
  EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
