// The stage-5 boss's first two forms on the stage's own map, drawn with
// the game's own pictures: form 1 coming in at the map's end, hovering and
// sweeping, its short death handing on to form 2, and form 2 with its pods
// attached and swooping. The pictures are left in the build tree's
// artifacts folder to be looked at, not compared.
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "core/resources.h"
#include "core/sound.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/fmf_map.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage5/boss_chain.h"
#include "stages/stage5/stage5_types.h"
#include "tests/support/headless_game.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

Actor* FindForm(int type) {
  for (Actor& a : gActorPoolA) {
    if (a.state >= ActorStateActive && a.type == type) return &a;
  }
  return nullptr;
}

// Fast-forward skips drawing in seven frames of eight; Save draws.
void RunFrames(int frames) {
  gFastForward = 1;
  for (int i = 0; i < frames; ++i) {
    gShieldState = 7;  // nothing hurts the ship while the pictures are taken
    gPlayerX = ScreenToWorldX(120);
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gSceneState, ScenePlaying);
  }
}

void Save(const char* name) {
  gFastForward = 0;
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath(name).c_str()), 0);
}

template <typename Done>
void RunUntil(Done done, int limit = 3000) {
  for (int i = 0; i < limit && !done(); ++i) ASSERT_NO_FATAL_FAILURE(RunFrames(1));
  ASSERT_TRUE(done());
}

void ShootDown(ActorPart& core) { ASSERT_GT(DamagePart(&core, 0, core.hitPoints + 1), 0); }

// Stage 5 played from its last checkpoint on its own map.
class Stage5BossOnMap : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(boot_.booted());
    ASSERT_TRUE(StartStage({.stage = 5, .checkpoint = 4, .commonEnemyImages = true}));
  }
  void TearDown() override { gFastForward = 0; }

 private:
  PlayFolderBoot boot_{"stage5.map"};
};

TEST_F(Stage5BossOnMap, ScreenshotsOfFormOne) {
  ASSERT_EQ(gStageCountdown, Stage5PoolATypeBossForm1);
  // The map brings form 1 from the right as its end stops the scroll.
  Actor* form = nullptr;
  RunUntil([&] { return (form = FindForm(Stage5PoolATypeBossForm1)) != nullptr; });
  EXPECT_GT(WorldToScreenX(form->posX), 640);
  EXPECT_DOUBLE_EQ(WorldToScreenY(form->posY), 200);
  EXPECT_EQ(gActiveBossType, Stage5PoolATypeBossForm1);
  RunUntil([&] { return form->phase == kFormPhaseHover; });
  EXPECT_GE(gCameraRight, gMapWidth * 40.0);
  ASSERT_NO_FATAL_FAILURE(RunFrames(60));
  Save("stage5_boss_form1_hover.png");
  form->counter0 = 250;  // the sweep after this hop
  RunUntil([&] { return form->phase == 3 && form->counter0 == 100; });
  Save("stage5_boss_form1_sweep.png");
  // Its short death hands on to form 2 at dying frame 80.
  ShootDown(form->parts2[kForm1ArmSubCore]);
  ShootDown(form->parts2[kForm1RearSubCore]);
  RunUntil([&] { return FindForm(Stage5PoolATypeBossForm2) != nullptr; }, 200);
  EXPECT_EQ(gStageCountdown, Stage5PoolATypeBossForm2);
}

// Form 2 comes through form 1 from the map, as after a restart.
TEST_F(Stage5BossOnMap, ScreenshotsOfFormTwo) {
  gStageCountdown = Stage5PoolATypeBossForm2;
  Actor* form = nullptr;
  RunUntil([&] { return (form = FindForm(Stage5PoolATypeBossForm2)) != nullptr; });
  RunUntil([&] { return form->phase == kFormPhaseHover; });
  form->counter0 = 75;  // into a volley cycle
  RunUntil([&] { return form->counter0 == 80; });
  Save("stage5_boss_form2_attached.png");
  // Down to half: the pods leave and swoop, the flame guns fan.
  form->parts2[0].hitPoints = form->parts2[0].maxHitPoints / 2;
  RunUntil([&] { return form->phase == 3; });
  form->counter0 = 75;
  RunUntil([&] { return form->counter0 == 80; });
  Save("stage5_boss_form2_flames.png");
  form->parts2[3].counter1 = form->parts2[6].counter1 = 0;  // the next swoop soon
  RunUntil([&] { return form->parts2[3].command == 20; });
  Save("stage5_boss_form2_swoop.png");
}

// A restart at the last checkpoint with form 2 still to beat: the map's
// form 1 comes in once more, claims the boss slot and hands on at once;
// form 2 fights where it would have.
TEST_F(Stage5BossOnMap, ARestartComesBackThroughFormOne) {
  gStageCountdown = Stage5PoolATypeBossForm2;
  Actor* form = nullptr;
  RunUntil([&] {
    EXPECT_EQ(FindForm(Stage5PoolATypeBossForm1), nullptr);
    return (form = FindForm(Stage5PoolATypeBossForm2)) != nullptr;
  });
  EXPECT_EQ(gActiveBossType, Stage5PoolATypeBossForm1);
  EXPECT_EQ(gMusicPhase, MusicTrackWarning);
  EXPECT_DOUBLE_EQ(WorldToScreenY(form->posY), 200);
  RunUntil([&] { return form->phase == kFormPhaseHover; });
  EXPECT_EQ(gStageCountdown, Stage5PoolATypeBossForm2);
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
