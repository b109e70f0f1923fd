// Forms 3, 4 and 5 of the stage-5 boss drawn with the game's own pictures:
// form 3 firing dash missiles and sweeping with its jaws open, form 4 with
// its bays open and in its battery with the lasers, form 5 with a piston
// thrust out. The pictures are left in the build tree's artifacts folder to
// be looked at, not compared.
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage5/boss_forms.h"
#include "stages/stage5/stage5_types.h"
#include "tests/stages/stage5/stage5_on_map.h"
#include "tests/support/headless_game.h"
#include "tests/support/play_folder.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

void RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    gShieldState = 7;  // the test's own invulnerability
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gSceneState, ScenePlaying);
    ASSERT_EQ(gDeathTimer, 0);
  }
}

void Save(const char* name) {
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath(name).c_str()), 0);
}

template <typename Done>
void RunUntil(Done done, int limit = 4000) {
  for (int i = 0; i < limit && !done(); ++i) ASSERT_NO_FATAL_FAILURE(RunFrames(1));
  ASSERT_TRUE(done());
}

// Stage 5 from its last checkpoint with the progress set to the form: the
// map's form 1 hands on along the chain until that form fights.
class Stage5BossFormScreenshots : public ::testing::Test {
 protected:
  // The caller has reset the game and entered the data folder.
  static Actor* StartStageWithForm(short difficulty, int type) {
    stage5_on_map::StartAtTheLastCheckpoint(difficulty);
    gStageCountdown = type;
    Actor* form = nullptr;
    RunUntil([&] {
      form = stage5_on_map::FindForm();
      return form != nullptr && form->type == type && form->state == ActorStateActive;
    });
    return form;
  }

  void TearDown() override { HeadlessReleaseAllInput(); }
};

TEST_F(Stage5BossFormScreenshots, Form3MissilesAndSweep) {
  ResetGameForTest();
  BuiltDataFolder folder(KORVANEX_DATA_ROOT);
  Actor* form = StartStageWithForm(DifficultyNormal, Stage5PoolATypeBossForm3);
  ASSERT_NE(form, nullptr);
  RunUntil([&] { return form->phase == Stage5Form3PhaseMissiles && form->counter0 == 300; });
  Save("stage5_form3_missiles.png");
  RunUntil([&] { return form->phase == Stage5Form3PhaseSweeping && form->counter0 == 1 &&
                        form->parts1[kForm3UpperCannon].counter0 == 120; });
  Save("stage5_form3_sweep.png");
}

TEST_F(Stage5BossFormScreenshots, Form4BaysAndBattery) {
  ResetGameForTest();
  BuiltDataFolder folder(KORVANEX_DATA_ROOT);
  Actor* form = StartStageWithForm(DifficultyNormal, Stage5PoolATypeBossForm4);
  ASSERT_NE(form, nullptr);
  RunUntil([&] { return form->phase == Stage5Form4PhaseBays && form->parts1[kForm4FirstBay + 1].counter0 == 3; });
  Save("stage5_form4_bays.png");
  RunUntil([&] { return form->phase == Stage5Form4PhaseBattery &&
                        form->parts2[kForm4UpperEmitter].command > 0 &&
                        form->parts2[kForm4UpperEmitter].command < 50; });
  Save("stage5_form4_battery_laser.png");
}

TEST_F(Stage5BossFormScreenshots, Form5PistonsAndTurrets) {
  ResetGameForTest();
  BuiltDataFolder folder(KORVANEX_DATA_ROOT);
  Actor* form = StartStageWithForm(DifficultyHard, Stage5PoolATypeBossForm5);
  ASSERT_NE(form, nullptr);
  RunUntil([&] { return form->phase == Stage5Form5PhaseUpperStroke &&
                        form->parts1[kForm5UpperPiston].offsetAlong <= -400; });
  Save("stage5_form5_upper_stroke.png");
  RunUntil([&] { return form->phase == Stage5Form5PhaseLowerStroke &&
                        form->parts1[kForm5LowerPiston].offsetAlong <= -400; });
  Save("stage5_form5_lower_stroke.png");
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
