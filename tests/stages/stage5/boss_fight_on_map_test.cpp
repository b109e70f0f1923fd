// The stage-5 boss on the stage's own map, through the real frame loop:
// from the last checkpoint form 1 comes into the arena, and each form's
// core is shot down once it has fought a while; the forms follow each
// other (four on normal, five on hard) and the last one's death ends in the
// stage-clear scene. The ship is made invulnerable by the test.
#include <gtest/gtest.h>

#include <vector>

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/stage_script.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage5/boss_chain.h"
#include "tests/stages/stage5/stage5_on_map.h"
#include "tests/support/headless_game.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

std::vector<int> RunFromTheLastCheckpoint(short difficulty) {
  std::vector<int> forms;
  ResetGameForTest();
  BuiltDataFolder folder(KORVANEX_DATA_ROOT);
  stage5_on_map::StartAtTheLastCheckpoint(difficulty);
  for (int frame = 0; frame < 20000 && gSceneState == ScenePlaying; ++frame) {
    gShieldState = 7;  // the test's own invulnerability
    // Fast-forward with its skip count held: no frame is drawn, the run
    // needs only the logic (the shockwaves' huge sprites are slow to draw).
    gFastForward = 1;
    gFrameSkipCounter = 1;
    EXPECT_TRUE(RunFrame());
    EXPECT_EQ(gDeathTimer, 0);
    Actor* form = stage5_on_map::FindForm();
    if (form == nullptr || form->state != ActorStateActive) continue;
    if (forms.empty() || forms.back() != form->type) forms.push_back(form->type);
    const bool fighting = form->phase != kFormPhaseEntering && form->phase != kFormPhaseBraking;
    if (fighting && form->frameCounter == 120) stage5_on_map::ShootCores(*form);
  }
  EXPECT_EQ(gSceneState, SceneStageClear);
  HeadlessReleaseAllInput();
  return forms;
}

TEST(Stage5BossOnTheMap, FourFormsToTheStageClearOnNormal) {
  const std::vector<int> expected = {10, 11, 12, 13};
  EXPECT_EQ(RunFromTheLastCheckpoint(DifficultyNormal), expected);
}

TEST(Stage5BossOnTheMap, FiveFormsToTheStageClearOnHard) {
  const std::vector<int> expected = {10, 11, 12, 13, 14};
  EXPECT_EQ(RunFromTheLastCheckpoint(DifficultyHard), expected);
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
