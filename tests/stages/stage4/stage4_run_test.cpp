// Stage 4 played whole, headless, from the stage load to the stage-clear
// scene on normal and hard, through the real frame loop with the real
// pictures, the ship made invulnerable by the test only: the gate holds
// the scroll until the test shoots its core; the mid-boss holds it at
// 11200 until the test shoots its core, and its death restarts the scroll
// and releases the battering ram; the ram opens the boss's core on
// arrival, and the test shoots that core once the boss has unfolded. Two
// runs of the same game are identical. On normal the mid-boss, the ram
// and the boss are kept as pictures in the build tree's artifacts folder.
#include <gtest/gtest.h>

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/stage_script.h"
#include "shell/frame_loop.h"
#include "stages/stage4/boss.h"
#include "stages/stage4/mid_boss.h"
#include "stages/stage4/stage4_types.h"
#include "tests/support/headless_game.h"
#include "tests/support/stage_run.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

using stage_run::StageRunResult;

// The runs as they stand (see StageRunPin).
constexpr stage_run::StageRunPin kPins[] = {
    {DifficultyNormal, 8229, 24386, 15094, 0x70679a98338c880eull},
    {DifficultyHard, 8240, 36579, 15526, 0xad9aa6b32650f278ull},
};

struct RunResult {
  StageRunResult run;
  bool gateStopped = false;
  bool midBossStopped = false;  // the view held with its right edge at 11200
  bool rammed = false;          // the ram reached the boss's core
  bool unfolded = false;
  int pictures = 0;
};

Actor* Find(Actor* pool, int count, int type) {
  for (int i = 0; i < count; ++i) {
    if (pool[i].state != 0 && pool[i].type == type) return &pool[i];
  }
  return nullptr;
}

// Frames after the gate has stopped the scroll, after the mid-boss's core
// has opened and after the boss's first unfolding at which the test shoots
// the core.
constexpr int kGateShotAfter = 400;
constexpr int kMidBossShotAfter = 300;
constexpr int kBossShotAfter = 120;
// The gate's laser core: the first of its parts behind it.
constexpr short kGateCore = 0;

void Shoot(ActorPart* parts, short index) {
  EXPECT_GT(DamagePart(parts, index, parts[index].hitPoints + 1), 0);
}

RunResult PlayStage4(short difficulty, bool pictures) {
  RunResult result;
  ResetGameForTest();
  BuiltDataFolder folder(KORVANEX_DATA_ROOT);
  EXPECT_TRUE(StartUp());
  EXPECT_TRUE(RunFrame());
  stage_run::StartNewGameOnStage(4, difficulty);
  // A run from stage 4 starts the generator from a fixed point.
  SeedRuntimeRandom(7);
  int gateStop = -1, midBossOpen = -1, ramLeft = -1, unfolded = -1;
  int frame = 0;
  stage_run::RunToStageClear(result.run, 60000, stage_run::FlySafely, [&] {
    ++frame;
    if (Actor* gate = Find(gActorPoolB, kPoolBCount, Stage4PoolBTypeFortressGate)) {
      if (gateStop < 0 && gScrollSpeedTarget == 0) {
        gateStop = frame;
        result.gateStopped = true;
      }
      if (gateStop >= 0 && frame == gateStop + kGateShotAfter) Shoot(gate->parts1, kGateCore);
    }
    Actor* mid = Find(gActorPoolA, kPoolACount, Stage4PoolATypeMidBoss);
    if (mid != nullptr && mid->state == ActorStateActive) {
      ActorPart& core = mid->parts2[kStage4MidBossCore];
      if (gScrollSpeedTarget == 0 && ScreenToWorldX(640) >= kStage4MidBossStopX) {
        result.midBossStopped = true;
      }
      if (core.hitPoints > 0 && midBossOpen < 0) midBossOpen = frame;
      if (pictures && midBossOpen >= 0 && frame == midBossOpen + kMidBossShotAfter / 2) {
        stage_run::KeepPicture("stage4_mid_boss");
        ++result.pictures;
      }
      if (midBossOpen >= 0 && frame == midBossOpen + kMidBossShotAfter) {
        Shoot(mid->parts2, kStage4MidBossCore);
      }
    }
    const Actor* ram = Find(gActorPoolB, kPoolBCount, Stage4PoolBTypeBatteringRam);
    if (ram != nullptr && ram->velX > 0 && ramLeft < 0) ramLeft = frame;
    if (pictures && ramLeft >= 0 && frame == ramLeft + 90) {
      stage_run::KeepPicture("stage4_battering_ram");
      ++result.pictures;
    }
    if (gStageWorkA[kStage4WorkRamArrived] == 1) result.rammed = true;
    Actor* boss = Find(gActorPoolA, kPoolACount, Stage4PoolATypeBoss);
    if (boss != nullptr && boss->state == ActorStateActive) {
      if (boss->phase == Stage4BossUnfolded && unfolded < 0) {
        unfolded = frame;
        result.unfolded = true;
      }
      if (unfolded >= 0 && frame == unfolded + kBossShotAfter) {
        if (pictures) {
          stage_run::KeepPicture("stage4_boss");
          ++result.pictures;
        }
        Shoot(boss->parts2, kStage4BossCore);
      }
    }
  });
  stage_run::CountDraws(result.run, 7);
  HeadlessReleaseAllInput();
  return result;
}

void RunTwice(short difficulty) {
  const bool pictures = difficulty == DifficultyNormal;
  const RunResult first = PlayStage4(difficulty, pictures);
  ::testing::Test::RecordProperty("frames", first.run.frames);
  ASSERT_TRUE(first.run.cleared) << "frames " << first.run.frames;
  EXPECT_EQ(first.run.deaths, 0);
  stage_run::ExpectPinned(first.run, difficulty, kPins);
  EXPECT_TRUE(first.gateStopped);
  EXPECT_TRUE(first.midBossStopped);
  EXPECT_TRUE(first.rammed);
  EXPECT_TRUE(first.unfolded);
  EXPECT_EQ(first.pictures, pictures ? 3 : 0);
  const RunResult second = PlayStage4(difficulty, pictures);
  EXPECT_EQ(second.run, first.run);
}

TEST(Stage4Run, FromTheLoadToTheStageClearTwiceAlikeOnNormal) { RunTwice(DifficultyNormal); }

TEST(Stage4Run, FromTheLoadToTheStageClearTwiceAlikeOnHard) { RunTwice(DifficultyHard); }

}  // namespace

#endif  // KORVANEX_DATA_ROOT
