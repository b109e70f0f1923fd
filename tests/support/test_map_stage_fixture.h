// A stage played headless through the real frame loop on one of the small
// test maps in content/maps, compiled into the test's own working folder.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/handler_tables.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "shell/title_menu.h"
#include "tests/support/headless_game.h"
#include "tests/support/stage_load.h"
#include "tools/mapc/map_compile.h"

class StageMapTest : public ::testing::Test {
 protected:
  void TearDown() override {
    gPoolAHandlers[0] = savedTurretHandler_;
    HeadlessReleaseAllInput();
  }

  // Boots, compiles the map into data/ and loads stage 3 on normal with the
  // given checkpoint; the stage then waits its 80 frames before frame 0
  // (none after a restart at a later checkpoint).
  void LoadMap(const char* name, short checkpoint = 0, int scene = ScenePlaying) {
    ResetGameForTest();
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(RunFrame());  // boot: tables and defaults
    ASSERT_NO_FATAL_FAILURE(InstallContentMap(name));

    gMenuCursor[MenuPageTop] = GameModeNormal;
    gSpeedLevel = 0;
    gShieldState = 0;
    gBackLayerSpeed = 0;
    EnterStageLoad({.stage = 3, .checkpoint = checkpoint});
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gSceneState, scene);
  }

  void Frame() { ASSERT_TRUE(RunFrame()); }

  // Runs the frames of a negative stage frame; the next frame is frame 0.
  void RunToAreaStart() {
    for (int i = 0; i < 200 && gStageFrame < 0; ++i) Frame();
    ASSERT_EQ(gStageFrame, 0);
  }

  // Runs frame 0, the area start.
  void StartArea() {
    RunToAreaStart();
    Frame();
  }

  // Runs frames until the condition holds after one (at most limit frames).
  template <typename Condition>
  void RunUntil(Condition done, int limit = 5000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return;
      Frame();
      if (HasFatalFailure()) return;
    }
    FAIL() << "condition not reached in " << limit << " frames";
  }

  // The pad as the next frames read it: bit 0 down, 1 left, 2 right, 3 up.
  static void HoldPad(int bits) { HeadlessSetPad(bits); }

  // Pool-A type 0 (the floor turret) replaced by a handler that only
  // records its calls; the records stay where the spawner put them.
  struct TurretCall {
    short slot;
    short spawnEdge;
    double x, y;
    short param;
    int stageFrame;
  };
  static std::vector<TurretCall>& TurretCalls() {
    static std::vector<TurretCall> calls;
    return calls;
  }
  static void RecordTurret(short slot) {
    const Actor& a = gActorPoolA[slot];
    TurretCalls().push_back({slot, a.spawnEdge, a.posX, a.posY, a.param, gStageFrame});
  }
  void WatchTurrets() {
    TurretCalls().clear();
    gPoolAHandlers[0] = RecordTurret;
  }
  static int LiveActors(const Actor* pool, int count) {
    int live = 0;
    for (int i = 0; i < count; ++i) live += pool[i].state != 0 ? 1 : 0;
    return live;
  }

 private:
  ActorHandler savedTurretHandler_ = gPoolAHandlers[0];
};
