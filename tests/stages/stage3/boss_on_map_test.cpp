// The stage-3 boss on the stage's own map, through the real frame loop:
// from the last checkpoint the scroll stops in the arena, the boss flies
// in, loops and attacks; its two cores shot down, the stage-clear scene
// follows. The ship is made invulnerable by the test. On normal the fight
// is drawn into the build tree's artifacts folder, to be looked at.
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/fmf_map.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage3/boss.h"
#include "stages/stage3/stage3_types.h"
#include "tests/support/headless_game.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

Actor* FindBoss() {
  for (Actor& a : gActorPoolA) {
    if (a.state != 0 && a.type == Stage3PoolATypeBoss) return &a;
  }
  return nullptr;
}

void Save(const std::string& name) {
  gFastForward = 0;  // a fast-forward frame may skip its drawing
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath(name.c_str()).c_str()), 0);
}

void RunFromTheLastCheckpoint(short difficulty) {
  {
    const bool pictures = difficulty == DifficultyNormal;
    ResetGameForTest();
    BuiltDataFolder folder(KORVANEX_DATA_ROOT);
    ASSERT_TRUE(StartUp());
    ASSERT_TRUE(RunFrame());
    gCredits = 9;
    ASSERT_TRUE(StartStage({.stage = 3, .difficulty = difficulty}));
    const short last = static_cast<short>(gCheckpointCount - 1);
    ASSERT_TRUE(StartStage({.stage = 3, .difficulty = difficulty, .checkpoint = last}));

    bool seen = false, looped = false, attacked = false, shot = false;
    double stoppedLeft = -1;
    int frame = 0;
    for (; frame < 8000 && gSceneState == ScenePlaying; ++frame) {
      gShieldState = 7;  // the test's own invulnerability
      // Nothing is drawn but the pictures kept: fast forward skips seven
      // frames in eight, and the skip counter is held on a skipped frame.
      gFastForward = 1;
      gFrameSkipCounter = 0;
      ASSERT_TRUE(RunFrame());
      ASSERT_EQ(gDeathTimer, 0);
      Actor* boss = FindBoss();
      if (boss == nullptr) continue;
      if (!seen) {
        seen = true;
        stoppedLeft = gCameraLeft;
      }
      if (boss->state == ActorStateDying && boss->frameCounter == 40 && pictures) {
        Save("stage3_boss_dying.png");
      }
      if (boss->state != ActorStateActive) continue;
      if (boss->phase == Stage3BossLooping && !looped && boss->frameCounter > 220) {
        looped = true;
        if (pictures) Save("stage3_boss_loop.png");
      }
      if (boss->phase == Stage3BossAttacking && !attacked && boss->counter3 == 90) {
        attacked = true;
        if (pictures) Save("stage3_boss_attack.png");
        // Both cores shot down through the engine's damage path.
        for (short core = 0; core < kStage3BossCores; ++core) {
          ActorPart& part = boss->parts2[core];
          ASSERT_GT(DamagePart(boss->parts2, core, part.hitPoints + 1), 0);
        }
        shot = true;
      }
    }
    ::testing::Test::RecordProperty("frames", frame);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(looped);
    EXPECT_TRUE(shot);
    EXPECT_EQ(gSceneState, SceneStageClear);
    // The view stopped at the map's end and the boss did not move it.
    EXPECT_DOUBLE_EQ(gCameraRight, gMapWidth * 40.0);
    EXPECT_GE(stoppedLeft, (gMapWidth - 40) * 40.0);
    HeadlessReleaseAllInput();
  }
}

// One run per difficulty: each is a whole stage start and fight.
TEST(Stage3BossOnTheMap, FromTheLastCheckpointToTheStageClearOnNormal) {
  RunFromTheLastCheckpoint(DifficultyNormal);
}

TEST(Stage3BossOnTheMap, FromTheLastCheckpointToTheStageClearOnHard) {
  RunFromTheLastCheckpoint(DifficultyHard);
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
