// The stage scripts: the fade, background speeds, sections and parallax,
// the stage-4 red flash, the spawns outside the map, and the ending flight
// of stage 7 from its first frame to the game-clear scene.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <ostream>
#include <vector>

#include "core/input.h"
#include "core/resources.h"
#include "draw/stage_draw.h"
#include "engine/handler_tables.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage1/stage1_types.h"
#include "stages/stage7/stage7_types.h"
#include "tests/support/engine_stage.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

using engine_test::ResetEngine;
using engine_test::ScopedHandler;

namespace {

class StageScript : public ::testing::Test {
 protected:
  void SetUp() override {
    HeadlessReset();
    ResetEngine();
    gStageFrame = 10;
    gCheckpointIndex = 0;
    gStageCountdown = 0;
    gStageSection = 0;
    gScreenFade = 0;
    gScreenFadeStep = -4;
    gRedFlash = gRedFlashStep = 0;
    gStage4BackOriginX = 0;
    gSceneState = ScenePlaying;
    ClearSoundEffectRequests();
  }
  // The view's left edge (and top) at world x (y).
  static void ViewAt(double left, double top = 0) {
    gScreenOffsetX = -left;
    gScreenOffsetY = -top;
  }
  static int LiveActorsA(int type) {
    int n = 0;
    for (const Actor& a : gActorPoolA) n += (a.state != 0 && a.type == type) ? 1 : 0;
    return n;
  }
};

TEST_F(StageScript, FadeStaysInsideItsRangeWhateverTheStep) {
  struct Case {
    short fade, step, expected;
  };
  const Case cases[] = {{255, -4, 251}, {2, -4, 0}, {250, 30, 255}, {0, 0, 0}, {100, -300, 0}, {0, 300, 255}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.fade << " + " << c.step);
    gScreenFade = c.fade;
    gScreenFadeStep = c.step;
    RunStageScript(1);
    EXPECT_EQ(gScreenFade, c.expected);
  }
}

TEST_F(StageScript, StageOutsideOneToSevenOnlyMovesTheFade) {
  for (short stage : {0, 8, -1, 100}) {
    gScreenFade = 40;
    gBackLayerSpeed = 3;
    gScrollStepX = 5;
    gStageSection = 1;
    gStageCountdown = 7;
    gStageFrame = 0;
    ViewAt(30000);
    RunStageScript(stage);
    EXPECT_EQ(gScreenFade, 36);
    EXPECT_EQ(gBackLayerSpeed, 3);
    EXPECT_EQ(gStageSection, 1);
    EXPECT_EQ(gStageCountdown, 7);
    for (const Actor& a : gActorPoolA) EXPECT_EQ(a.state, 0);
  }
}

TEST_F(StageScript, StageOneSpawnsTheMothershipOnlyAtFrameZeroOfTheFirstCheckpoint) {
  ViewAt(100, 50);
  gStageFrame = 0;
  gActorPoolA[0].state = 2;  // the lowest free slot is taken
  RunStageScript(1);
  ASSERT_EQ(LiveActorsA(Stage1PoolATypeMothership), 1);
  const Actor& ship = gActorPoolA[1];
  EXPECT_EQ(ship.type, Stage1PoolATypeMothership);
  EXPECT_EQ(ship.posX, 496);
  EXPECT_EQ(ship.posY, -12);
  EXPECT_EQ(ship.angle, 0);

  ClearAllPools();
  gStageFrame = 1;
  RunStageScript(1);
  EXPECT_EQ(LiveActorsA(Stage1PoolATypeMothership), 0);

  // A respawn at a later checkpoint starts at frame 0 too.
  gCheckpointIndex = 1;
  gStageFrame = 0;
  RunStageScript(1);
  EXPECT_EQ(LiveActorsA(Stage1PoolATypeMothership), 0);
}

TEST_F(StageScript, StageOneBackSpeedCountdownAndSections) {
  gScrollStepX = 2.5;
  RunStageScript(1);
  EXPECT_EQ(gBackLayerSpeed, -2.5);
  // A stopped or reversed scroll keeps the last speed.
  for (double step : {0.0, -1.0}) {
    gScrollStepX = step;
    RunStageScript(1);
    EXPECT_EQ(gBackLayerSpeed, -2.5);
  }

  gStageCountdown = 2;
  RunStageScript(1);
  EXPECT_EQ(gStageCountdown, 1);
  RunStageScript(1);
  RunStageScript(1);
  EXPECT_EQ(gStageCountdown, 0);

  struct Case {
    double left;
    short section;
  };
  for (const Case& c : {Case{0, 0}, Case{5600, 0}, Case{5600.5, 1}, Case{24000, 1}, Case{12000, 1}}) {
    SCOPED_TRACE(c.left);
    ViewAt(c.left);
    RunStageScript(1);
    EXPECT_EQ(gStageSection, c.section);
  }
  EXPECT_EQ(LiveActorsA(Stage1PoolATypeSkyStripSpawner), 0);
}

TEST_F(StageScript, StageOneStartsTheSkyStripsOnceBeyondTheLastSection) {
  ViewAt(24000.5);
  gStageSection = 1;
  RunStageScript(1);
  EXPECT_EQ(gStageSection, 2);
  ASSERT_EQ(LiveActorsA(Stage1PoolATypeSkyStripSpawner), 1);
  EXPECT_EQ(gActorPoolA[0].posX, 0);
  EXPECT_EQ(gActorPoolA[0].posY, 0);
  RunStageScript(1);
  EXPECT_EQ(LiveActorsA(Stage1PoolATypeSkyStripSpawner), 1);

  // A death clears the pools but keeps the section: the strips stay gone.
  ClearAllPools();
  RunStageScript(1);
  EXPECT_EQ(LiveActorsA(Stage1PoolATypeSkyStripSpawner), 0);
  EXPECT_EQ(gStageSection, 2);

  // Back behind 24000 and over it again starts them once more.
  ViewAt(23000);
  RunStageScript(1);
  ViewAt(25000);
  RunStageScript(1);
  EXPECT_EQ(LiveActorsA(Stage1PoolATypeSkyStripSpawner), 1);
}

TEST_F(StageScript, StagesTwoThreeFiveAndSixFollowTheScroll) {
  struct Case {
    short stage;
    double left, top;
    short section;
    double divisors[4];  // 0: left as they were
  };
  const Case cases[] = {
      {2, 9000, 0, 0, {0, 0, 0, 0}},
      {5, 9000, 0, 0, {0, 0, 0, 0}},
      {3, 7440, 0, 0, {0, 0, 0, 0}},
      {3, 7441, 1080, 1, {0, 0, 0, 0}},
      {3, 7441, 1081, 0, {0, 0, 0, 0}},
      {3, 100, 2000, 0, {0, 0, 0, 0}},
      {6, 2720, 0, 0, {5.9, 5.9, 8.5, 8.5}},
      {6, 2721, 0, 1, {2, 2, 1.5, 1.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " at " << c.left << "," << c.top);
    gBackDivisorX0 = gBackDivisorY0 = gBackDivisorX1 = gBackDivisorY1 = 0;
    gStageSection = 0;
    gScrollStepX = 3;
    ViewAt(c.left, c.top);
    RunStageScript(c.stage);
    EXPECT_EQ(gBackLayerSpeed, -3);
    EXPECT_EQ(gStageSection, c.section);
    EXPECT_EQ(gBackDivisorX0, c.divisors[0]);
    EXPECT_EQ(gBackDivisorY0, c.divisors[1]);
    EXPECT_EQ(gBackDivisorX1, c.divisors[2]);
    EXPECT_EQ(gBackDivisorY1, c.divisors[3]);
  }
}

TEST_F(StageScript, StageFourBackgroundFollowsTheSectionOfThePreviousFrame) {
  gScrollStepX = 3;
  ViewAt(3599);  // view right 4239
  RunStageScript(4);
  EXPECT_EQ(gBackLayerSpeed, -8);
  EXPECT_EQ(gStage4BackOriginX, -2);
  EXPECT_EQ(gStageSection, 0);
  EXPECT_EQ(gBackDivisorX0, 0.3);
  EXPECT_EQ(gBackDivisorY0, 9999);
  EXPECT_EQ(gBackDivisorX1, 0.15);
  EXPECT_EQ(gBackDivisorY1, 9999);

  ViewAt(3600);
  RunStageScript(4);
  EXPECT_EQ(gBackLayerSpeed, -3);
  EXPECT_EQ(gStage4BackOriginX, -4);

  // The first frame in section 1 still moves the origin; the next does not.
  ViewAt(4201);
  RunStageScript(4);
  EXPECT_EQ(gStageSection, 1);
  EXPECT_EQ(gStage4BackOriginX, -6);
  EXPECT_EQ(gBackDivisorX0, 2);
  EXPECT_EQ(gBackDivisorY0, 2);
  EXPECT_EQ(gBackDivisorX1, 1.5);
  EXPECT_EQ(gBackDivisorY1, 1.5);
  RunStageScript(4);
  EXPECT_EQ(gStage4BackOriginX, -6);
}

TEST_F(StageScript, StageFourRedFlashBouncesWhileTheAlarmRuns) {
  gMusicPhase = 1;
  gRedFlashStep = 50;
  std::vector<short> flashes;
  std::vector<short> steps;
  for (int i = 0; i < 7; i++) {
    RunStageScript(4);
    flashes.push_back(gRedFlash);
    steps.push_back(gRedFlashStep);
  }
  EXPECT_EQ(flashes, (std::vector<short>{50, 100, 127, 77, 27, 0, 50}));
  EXPECT_EQ(steps, (std::vector<short>{50, 50, -50, -50, -50, 50, 50}));

  // The stage's theme puts it out and keeps it out.
  gMusicPhase = 0;
  RunStageScript(4);
  EXPECT_EQ(gRedFlash, 0);
  EXPECT_EQ(gRedFlashStep, 0);
}

// ---- the ending flight ----

struct Spawn {
  int frame;
  short slot;
  int type;
  double y;
  bool operator==(const Spawn&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Spawn& s) {
    return out << "{frame " << s.frame << ", slot " << s.slot << ", type " << s.type << ", y " << s.y << "}";
  }
};

// Stays, harmless and never culled.
void QuietActor(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state != 1) return;
  a.state = 2;
  a.frame = -1;
  a.cullMarginX = a.cullMarginY = -1;
}

// The ending's actors the script spawned in this frame (the test map's own
// actors aside): the carriers by screen y, the explosion chain by world y.
void NoteSpawns(int frame, std::vector<Spawn>& spawns) {
  for (short slot = 0; slot < kPoolACount; slot++) {
    const Actor& a = gActorPoolA[slot];
    if (a.state != 1 || a.type < Stage7PoolATypeExplosionChain) continue;
    const double y = a.type == Stage7PoolATypeExplosionChain ? a.posY : a.posY + gScreenOffsetY;
    spawns.push_back({frame, slot, a.type, y});
  }
}

class EndingFlight : public StageScript {
 protected:
  void SetUp() override {
    StageScript::SetUp();
    saved_ = std::filesystem::current_path();
    std::memset(gPadButtonOfAction, 0, sizeof gPadButtonOfAction);
    gPadButtonOfAction[ActionShot] = 4;
    gPadButtonOfAction[ActionChargeWeapon] = 5;
    gStageNumber = 7;
    InitStage(7);
    gSceneState = ScenePlaying;
    gSceneFrame = 0;
    gLives = 3;
  }
  void TearDown() override {
    HeadlessReleaseAllInput();
    std::filesystem::current_path(saved_);
  }
  std::filesystem::path saved_;
  ScopedHandler<ActorHandler> chain_{gPoolAHandlers[Stage7PoolATypeExplosionChain], QuietActor};
  ScopedHandler<ActorHandler> large_{gPoolAHandlers[Stage7PoolATypeLargeCarrier], QuietActor};
  ScopedHandler<ActorHandler> small_{gPoolAHandlers[Stage7PoolATypeSmallCarrier], QuietActor};
};

#ifdef KORVANEX_DATA_ROOT
// Through the frame loop from the stage load, on a small map, with the
// real images and ending text.
TEST_F(EndingFlight, GoodEndingRunsFromItsFirstFrameToTheGameClearScene) {
  const std::string folder = MakePlayFolder("flat.map");
  ASSERT_FALSE(folder.empty());
  std::filesystem::current_path(folder);
  HeadlessReset();
  gSceneState = SceneBoot;
  ASSERT_TRUE(StartUp());
  ASSERT_TRUE(RunFrame());
  gCredits = 9;
  ASSERT_TRUE(StartStage({.stage = 7}));
  ASSERT_EQ(gStageFrame, 0);
  // Seven frames in eight skip drawing and waiting, as in a replay's fast
  // forward; the logic runs every frame all the same.
  gFastForward = 1;

  int whiteFrame = -1;
  int lastWhiteFrame = -1;
  int lastShakeStart = -1;
  bool sawTextLoaded = false;
  std::vector<Spawn> spawns;
  while (gSceneState == ScenePlaying && gStageFrame < 3000) {
    const int frame = gStageFrame;
    ASSERT_TRUE(RunFrame());
    NoteSpawns(frame, spawns);
    if (frame == 1) sawTextLoaded = gSceneScratch1 > 0;
    if (whiteFrame < 0 && gStageWorkA[0] == 1) whiteFrame = frame;
    if (gScreenFade == 255) lastWhiteFrame = frame;
    if (gScreenShake.active && gScreenShake.elapsed == 0) lastShakeStart = frame;
    if (frame == 0) {
      EXPECT_EQ(gEndingShipSpeed, 0.9);
    }
    if (frame == 100) {
      // Put back to -24 on frame 1, then gliding in at 0.9.
      EXPECT_NEAR(gEndingShipScreenX, -24 + 0.9 * 100, 1e-9);
      EXPECT_EQ(gPlayerX, ScreenToWorldX(gEndingShipScreenX));
    }
    if (frame == 1000) {
      // The text halfway up the screen, for a look at the picture.
      gFastForward = 0;
      DrawStageFrame();
      gFastForward = 1;
      EXPECT_EQ(HeadlessSavePng(ArtifactPath("ending_text.png").c_str()), 0);
    }
    if (frame == 700 || frame == 701) {
      EXPECT_EQ(gSceneScratch0, frame - 700);
    }
    if (frame == 2099) {
      EXPECT_EQ(gEndingShipSpeed, 0.9);
      EXPECT_EQ(gSpeedChangeFlash, 0);
    }
    if (frame == 2100) {
      EXPECT_NEAR(gEndingShipSpeed, 1.1, 1e-9);
      EXPECT_EQ(gSpeedChangeFlash, 3);
    }
    EXPECT_EQ(gScrollSpeed, 16);
    EXPECT_GE(gScreenFade, 0);
    EXPECT_LE(gScreenFade, 255);
  }
  ASSERT_EQ(gSceneState, SceneGameClear);
  // The script saw frame 2401; the frame counter then moved on once.
  EXPECT_EQ(gStageFrame, 2402);
  EXPECT_EQ(gSceneFrame, 1);
  EXPECT_TRUE(sawTextLoaded);
  EXPECT_EQ(gSceneScratch0, 2401 - 700);

  // Two explosion chains from the two set-up frames, then the escort.
  const std::vector<Spawn> expected = {
      {0, 0, Stage7PoolATypeExplosionChain, 0},   {1, 1, Stage7PoolATypeExplosionChain, 0},
      {800, 8, Stage7PoolATypeSmallCarrier, 200}, {880, 12, Stage7PoolATypeLargeCarrier, 40},
      {1000, 9, Stage7PoolATypeSmallCarrier, 40}, {1200, 10, Stage7PoolATypeSmallCarrier, 370},
      {1400, 11, Stage7PoolATypeSmallCarrier, 100}, {1580, 13, Stage7PoolATypeLargeCarrier, 360},
      {1880, 14, Stage7PoolATypeLargeCarrier, 40},
  };
  // The chains take the lowest free slots, after the test map's own actors.
  ASSERT_EQ(spawns.size(), expected.size());
  EXPECT_LT(spawns[0].slot, spawns[1].slot);
  for (size_t i = 0; i < spawns.size(); i++) {
    if (i < 2) spawns[i].slot = expected[i].slot;
    EXPECT_EQ(spawns[i], expected[i]);
  }

  // From 381 the white grows by a net 12 a frame: 16 + 12 x 20 reaches 255
  // at frame 401; it stays until 457.
  EXPECT_EQ(whiteFrame, 401);
  EXPECT_EQ(lastWhiteFrame, 457);
  EXPECT_EQ(lastShakeStart, 439);
}
#endif  // KORVANEX_DATA_ROOT

TEST_F(EndingFlight, BadEndingBlowsTheShipUp) {
  gCredits = 4;
  gStageFrame = 0;
  RunStageScript(7);
  EXPECT_EQ(gEndingShipSpeed, 0.7);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectEnemyDeath1], 1);

  // Frames 280-332 on multiples of three: a medium explosion at the ship,
  // heading then angle from two draws.
  for (int frame : {280, 281, 282}) {
    ClearAllPools();
    SeedRuntimeRandom(77);
    gStageFrame = frame;
    gPlayerX = 50;
    gPlayerY = 240;
    RunStageScript(7);
    int effects = 0;
    for (const Effect& e : gEffects) effects += e.state != 0 ? 1 : 0;
    if (frame % 3 != 0) {
      EXPECT_EQ(effects, 0) << frame;
      continue;
    }
    ASSERT_EQ(effects, 1);
    uint32_t state = 77;
    const int heading = 448 + engine_test::NextDraw(state) % 128;
    const int angle = engine_test::NextDraw(state) % 1024;
    EXPECT_EQ(gEffects[0].type, EffectTypeExplosionMedium);
    EXPECT_EQ(gEffects[0].heading, heading);
    EXPECT_EQ(gEffects[0].angle, angle);
    EXPECT_EQ(gEffects[0].posX, 50);
    EXPECT_EQ(gEffects[0].posY, 240);
  }

  ClearAllPools();
  ClearSoundEffectRequests();
  gStageFrame = 333;
  gPlayerX = 80;
  RunStageScript(7);
  EXPECT_EQ(gEffects[0].type, EffectTypePlayerExplosion);
  EXPECT_EQ(gEffects[0].posX, 80);
  EXPECT_EQ(gSoundEffectRequests[SoundEffectPlayerDeath], 1);
  EXPECT_EQ(gEndingShipSpeed, 0);
  EXPECT_EQ(gEndingShipScreenX, -120);
  EXPECT_EQ(gPlayerX, ScreenToWorldX(-120));

  // No escort in the bad ending.
  gStageFrame = 800;
  RunStageScript(7);
  EXPECT_EQ(gActorPoolA[8].state, 0);
}

TEST_F(EndingFlight, ShotOrChargeSkipsToTheEndOnlyFromFrame121AndOnlyOnce) {
  gCredits = 9;
  struct Case {
    int frame;
    int bit;
    int counter;
    bool skips;
  };
  const Case cases[] = {
      {120, 4, 1, false}, {121, 4, 1, true}, {121, 5, 1, true}, {500, 4, 2, false},
      {500, 6, 1, false}, {2400, 0, 0, false}, {2401, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " bit " << c.bit);
    gSceneState = ScenePlaying;
    gSceneFrame = 9;
    std::memset(gButtonCounters, 0, sizeof gButtonCounters);
    gButtonCounters[c.bit] = c.counter;
    gStageFrame = c.frame;
    RunStageScript(7);
    EXPECT_EQ(gSceneState, c.skips ? SceneGameClear : ScenePlaying);
    EXPECT_EQ(gSceneFrame, c.skips ? 0 : 9);
  }
  // Already switched: the scene frame is not reset again.
  gSceneState = SceneGameClear;
  gSceneFrame = 9;
  gButtonCounters[4] = 1;
  gStageFrame = 600;
  RunStageScript(7);
  EXPECT_EQ(gSceneFrame, 9);
}

}  // namespace
