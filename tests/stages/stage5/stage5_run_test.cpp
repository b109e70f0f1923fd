// Stage 5 played whole, headless, from the stage load to the stage-clear
// scene on normal and hard, through the real frame loop, the ship made
// invulnerable by the test only: the set pieces of the map come and go,
// and each boss form's core is shot down once the form has fought a
// while. Two runs of the same game are identical. On normal a bomber and
// a shutter gate are kept as pictures in the build tree's artifacts folder.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "shell/frame_loop.h"
#include "stages/stage5/boss_chain.h"
#include "stages/stage5/stage5_types.h"
#include "tests/stages/stage5/stage5_on_map.h"
#include "tests/support/headless_game.h"
#include "tests/support/stage_run.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

using stage_run::StageRunResult;

// The runs as they stand (see StageRunPin).
constexpr stage_run::StageRunPin kPins[] = {
    {DifficultyNormal, 11467, 55746, 9134, 0x24a004abd59489e3ull},
    {DifficultyHard, 11828, 99717, 13656, 0x5eab16ffe1ca7b4aull},
};

struct RunResult {
  StageRunResult run;
  std::vector<int> forms;  // the boss forms in the order they fought
  bool bomberFlew = false;
  bool gateSeen = false;
  bool ringSeen = false;
  bool podsRose = false;
  bool chargerCame = false;
  bool turretsCame = false, cannonsCame = false, armBlocksCame = false, dronesFlew = false;
  int pictures = 0;
};

// The live actor of a type whose centre lies inside the view.
const Actor* OnScreen(short type, const Actor* pool = gActorPoolB, int count = kPoolBCount) {
  for (int i = 0; i < count; ++i) {
    const Actor& a = pool[i];
    if (a.state != ActorStateActive || a.type != type) continue;
    const double x = WorldToScreenX(a.posX), y = WorldToScreenY(a.posY);
    if (x > 80 && x < 560 && y > 20 && y < 380) return &a;
  }
  return nullptr;
}

RunResult PlayStage5(short difficulty, bool pictures) {
  RunResult result;
  ResetGameForTest();
  BuiltDataFolder folder(KORVANEX_DATA_ROOT);
  EXPECT_TRUE(StartUp());
  EXPECT_TRUE(RunFrame());
  stage_run::StartNewGameOnStage(5, difficulty);
  // A run from stage 5 starts the generator from a fixed point.
  SeedRuntimeRandom(7);
  bool keptBomber = false, keptGate = false;
  stage_run::RunToStageClear(result.run, 60000, stage_run::FlySafely, [&] {
    if (const Actor* bomber = OnScreen(Stage5PoolBTypeBomber)) {
      result.bomberFlew = true;
      if (pictures && !keptBomber && bomber->frameCounter >= 90) {
        stage_run::KeepPicture("stage5_bomber");
        keptBomber = true;
        ++result.pictures;
      }
    }
    if (const Actor* gate = OnScreen(Stage5PoolBTypeShutterGate)) {
      result.gateSeen = true;
      if (pictures && !keptGate && WorldToScreenX(gate->posX) < 360) {
        stage_run::KeepPicture("stage5_shutter_gate");
        keptGate = true;
        ++result.pictures;
      }
    }
    if (OnScreen(Stage5PoolBTypeGunRing) != nullptr) result.ringSeen = true;
    if (OnScreen(Stage5PoolBTypeRisingPod) != nullptr) result.podsRose = true;
    if (OnScreen(Stage5PoolBTypeCharger) != nullptr) result.chargerCame = true;
    if (OnScreen(Stage5PoolATypeHatchTurretBase, gActorPoolA, kPoolACount)) result.turretsCame = true;
    if (OnScreen(Stage5PoolATypeFixedCannon, gActorPoolA, kPoolACount)) result.cannonsCame = true;
    if (OnScreen(Stage5PoolATypeArmGunBlock, gActorPoolA, kPoolACount)) result.armBlocksCame = true;
    if (OnScreen(Stage5PoolATypeCirclingDrone, gActorPoolA, kPoolACount) ||
        OnScreen(Stage5PoolATypeCirclingDroneMirror, gActorPoolA, kPoolACount)) {
      result.dronesFlew = true;
    }
    Actor* form = stage5_on_map::FindForm();
    if (form == nullptr || form->state != ActorStateActive) return;
    if (result.forms.empty() || result.forms.back() != form->type) result.forms.push_back(form->type);
    const bool fighting = form->phase != kFormPhaseEntering && form->phase != kFormPhaseBraking;
    if (fighting && form->frameCounter == 120) stage5_on_map::ShootCores(*form);
  });
  stage_run::CountDraws(result.run, 7);
  HeadlessReleaseAllInput();
  return result;
}

void RunTwice(short difficulty, const std::vector<int>& forms) {
  const bool pictures = difficulty == DifficultyNormal;
  const RunResult first = PlayStage5(difficulty, pictures);
  ::testing::Test::RecordProperty("frames", first.run.frames);
  ASSERT_TRUE(first.run.cleared) << "frames " << first.run.frames;
  EXPECT_EQ(first.run.deaths, 0);
  stage_run::ExpectPinned(first.run, difficulty, kPins);
  EXPECT_EQ(first.forms, forms);
  EXPECT_TRUE(first.bomberFlew);
  EXPECT_TRUE(first.gateSeen);
  EXPECT_TRUE(first.ringSeen);
  EXPECT_TRUE(first.podsRose);
  EXPECT_TRUE(first.chargerCame);
  EXPECT_TRUE(first.turretsCame);
  EXPECT_TRUE(first.cannonsCame);
  EXPECT_TRUE(first.armBlocksCame);
  EXPECT_TRUE(first.dronesFlew);
  EXPECT_EQ(first.pictures, pictures ? 2 : 0);
  const RunResult second = PlayStage5(difficulty, pictures);
  EXPECT_EQ(second.run, first.run);
  EXPECT_EQ(second.forms, first.forms);
}

TEST(Stage5Run, FromTheLoadToTheStageClearTwiceAlikeOnNormal) { RunTwice(DifficultyNormal, {10, 11, 12, 13}); }

TEST(Stage5Run, FromTheLoadToTheStageClearTwiceAlikeOnHard) { RunTwice(DifficultyHard, {10, 11, 12, 13, 14}); }

}  // namespace

#endif  // KORVANEX_DATA_ROOT
