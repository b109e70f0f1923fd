// Stage 6 played whole, headless, from the stage load to the stage-clear
// scene on normal and hard, through the real frame loop, the ship made
// invulnerable by the test only. The test shoots nothing: the walker
// robot blows itself up, and the big walker's and the boss's cores time
// out, so each holds the scroll for its whole fight and hands it on; the
// map's set pieces come into view on the way. Two runs of the same game
// are identical.
#include <gtest/gtest.h>

#include <set>

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "shell/frame_loop.h"
#include "stages/stage6/stage6_types.h"
#include "tests/support/headless_game.h"
#include "tests/support/stage_run.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

using stage_run::StageRunResult;

// The runs as they stand (see StageRunPin).
constexpr stage_run::StageRunPin kPins[] = {
    {DifficultyNormal, 27420, 0, 12191, 0xb0370dad43691a68ull},
    {DifficultyHard, 28420, 0, 13776, 0x4ec87a54c904c88bull},
};

struct RunResult {
  StageRunResult run;
  bool robotFought = false;
  bool bigWalkerFought = false;
  bool bossFought = false;
  std::set<int> setPieces;  // the pool-B types seen alive in the view
  bool entranceCame = false;
};

bool InView(const Actor& a) {
  const double x = WorldToScreenX(a.posX), y = WorldToScreenY(a.posY);
  return x > 0 && x < 640 && y > 0 && y < 400;
}

bool Alive(int type) {
  for (const Actor& a : gActorPoolA) {
    if (a.state == ActorStateActive && a.type == type) return true;
  }
  return false;
}

RunResult PlayStage6(short difficulty) {
  RunResult result;
  ResetGameForTest();
  BuiltDataFolder folder(KORVANEX_DATA_ROOT);
  EXPECT_TRUE(StartUp());
  EXPECT_TRUE(RunFrame());
  stage_run::StartNewGameOnStage(6, difficulty);
  // A run from stage 6 starts the generator from a fixed point.
  SeedRuntimeRandom(7);
  stage_run::RunToStageClear(result.run, 80000, stage_run::FlySafely, [&] {
    const bool held = gScrollSpeedTarget == 0;
    if (held && Alive(Stage6PoolATypeWalkerRobot)) result.robotFought = true;
    if (held && Alive(Stage6PoolATypeBigWalker)) result.bigWalkerFought = true;
    if (held && Alive(Stage6PoolATypeBoss)) result.bossFought = true;
    for (const Actor& a : gActorPoolB) {
      if (a.state == ActorStateActive && InView(a)) result.setPieces.insert(a.type);
    }
    for (const Actor& a : gActorPoolA) {
      if (a.state == ActorStateActive && a.type == Stage6PoolATypeArmouredEntrance && InView(a)) {
        result.entranceCame = true;
      }
    }
  });
  stage_run::CountDraws(result.run, 7);
  HeadlessReleaseAllInput();
  return result;
}

void RunTwice(short difficulty) {
  const RunResult first = PlayStage6(difficulty);
  ::testing::Test::RecordProperty("frames", first.run.frames);
  ASSERT_TRUE(first.run.cleared) << "frames " << first.run.frames;
  EXPECT_EQ(first.run.deaths, 0);
  stage_run::ExpectPinned(first.run, difficulty, kPins);
  EXPECT_TRUE(first.robotFought);
  EXPECT_TRUE(first.bigWalkerFought);
  EXPECT_TRUE(first.bossFought);
  EXPECT_TRUE(first.entranceCame);
  for (int type : {Stage6PoolBTypeCrusher, Stage6PoolBTypeDoorBlock, Stage6PoolBTypeTurretBlock,
                   Stage6PoolBTypeConveyorTower, Stage6PoolBTypeWarpGate, Stage6PoolBTypeWindmill,
                   Stage6PoolBTypeShutterBlock}) {
    EXPECT_EQ(first.setPieces.count(type), 1u) << "pool-B type " << type;
  }
  const RunResult second = PlayStage6(difficulty);
  EXPECT_EQ(second.run, first.run);
}

TEST(Stage6Run, FromTheLoadToTheStageClearTwiceAlikeOnNormal) { RunTwice(DifficultyNormal); }

TEST(Stage6Run, FromTheLoadToTheStageClearTwiceAlikeOnHard) { RunTwice(DifficultyHard); }

}  // namespace

#endif  // KORVANEX_DATA_ROOT
