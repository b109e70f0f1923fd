// The stage-2 boss drawn with the game's own pictures: its entry, a hop
// with its fire, the ram with the claws out and the homing bullets, and its
// death. The pictures are left in the build tree's artifacts folder to be
// looked at, not compared.
#include <gtest/gtest.h>

#include <string>

#include "core/game_state.h"
#include "core/resources.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "stages/stage2/boss.h"
#include "stages/stage2/stage2_types.h"
#include "tests/support/headless_game.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

Actor* FindBoss() {
  for (Actor& a : gActorPoolA) {
    if (a.state != 0 && a.type == Stage2PoolATypeBoss) return &a;
  }
  return nullptr;
}

void RunFrames(int frames) {
  for (int i = 0; i < frames; ++i) {
    gShieldState = 7;  // nothing hurts the ship while the pictures are taken
    gPlayerX = ScreenToWorldX(120);
    ASSERT_TRUE(RunFrame());
    ASSERT_EQ(gSceneState, ScenePlaying);
  }
}

void Save(const char* name) {
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath(name).c_str()), 0);
}

template <typename Done>
void RunUntil(Done done, int limit = 3000) {
  for (int i = 0; i < limit && !done(); ++i) ASSERT_NO_FATAL_FAILURE(RunFrames(1));
  ASSERT_TRUE(done());
}

TEST(Stage2BossScreenshots, EntryHopRamAndDeath) {
  const std::string folder = MakePlayFolder("stage2.map");
  ASSERT_FALSE(folder.empty());
  WorkingFolder inFolder(folder);
  HeadlessReset();
  gSceneState = SceneBoot;
  ASSERT_TRUE(StartUp());
  ASSERT_TRUE(RunFrame());
  ASSERT_TRUE(StartStage({.stage = 2, .checkpoint = 3, .commonEnemyImages = true}));
  ASSERT_NO_FATAL_FAILURE(RunFrames(20));

  ASSERT_GE(SpawnActorA(ScreenToWorldX(560), ScreenToWorldY(180), Stage2PoolATypeBoss, 0, -1, 0), 0);
  ASSERT_NO_FATAL_FAILURE(RunFrames(30));
  Actor* boss = FindBoss();
  ASSERT_NE(boss, nullptr);
  Save("stage2_boss_entry.png");
  RunUntil([&] { return boss->phase == Stage2BossFighting && boss->counter2 > 0 && boss->counter1 == 6; });
  Save("stage2_boss_hop_fire.png");
  RunUntil([&] { return boss->phase == Stage2BossRamming && boss->counter1 == 0 && boss->counter0 == 100; });
  Save("stage2_boss_ram_start.png");
  RunUntil([&] { return boss->phase == Stage2BossRamming && boss->counter1 == 1 && boss->counter0 > 110 &&
                        WorldToScreenX(boss->posX) > 250; });
  Save("stage2_boss_ram_back.png");
  RunUntil([&] { return boss->phase == Stage2BossFighting; });
  ASSERT_NO_FATAL_FAILURE(RunFrames(60));
  Save("stage2_boss_returned.png");
  boss->parts2[kStage2BossCore].state = ActorStateDestroyed;
  ASSERT_NO_FATAL_FAILURE(RunFrames(30));
  Save("stage2_boss_death.png");
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
