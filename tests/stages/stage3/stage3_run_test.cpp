// Stage 3 flown whole, headless, through the real frame loop: from the
// stage load through the upper cave, the rock snake's hall, the shaft and
// the lower cave to the boss and the stage-clear scene, on normal and on
// hard, holding the shot. The ship is made invulnerable by the test only.
// The snake holds the scroll in its hall until it is shot down; the run
// must get past it. The volcano and a walker are drawn into the artifacts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/actors.h"
#include "engine/camera.h"
#include "stages/stage3/stage3_types.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_run.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

using stage_run::StageRunResult;

// The runs as they stand (see StageRunPin).
constexpr stage_run::StageRunPin kPins[] = {
    {DifficultyNormal, 18370, 17320, 12356, 0xd5fffe97b08c7e7eull},
    {DifficultyHard, 18611, 30558, 15472, 0x7bd101c60b3b91f5ull},
};

constexpr int kFrameLimit = 40000;
constexpr uint32_t kSeed = 3;
// The snake holds the scroll from the view's right edge at this world x.
constexpr double kSnakeHoldsFrom = 9200;

struct RunResult {
  StageRunResult run;
  int bossSpawns = 0;
  int scrollStoppedFrames = 0;  // frames the snake held the scroll
  double viewLeftAfterSnake = 0;  // where the view stood while it held it
  bool snakeSeen = false;
  bool volcanoSeen = false;
  bool walkerSeen = false;
  bool slabSeen = false;
  bool droneSeen = false;
  short lastCheckpoint = 0;
  bool operator==(const RunResult&) const = default;
};

short FindActive(const Actor* pool, int count, int type) {
  for (short s = 0; s < count; ++s) {
    if (pool[s].state >= ActorStateActive && pool[s].type == type) return s;
  }
  return -1;
}

bool OnScreen(const Actor& a, double margin) {
  const double x = WorldToScreenX(a.posX);
  const double y = WorldToScreenY(a.posY);
  return x > margin && x < 640 - margin && y > margin && y < 400 - margin;
}

RunResult FlyStage3(short difficulty, const std::string& suffix) {
  RunResult r;
  const std::string folder = MakePlayFolder("stage3.map");
  if (folder.empty()) return r;
  ResetGameForTest();
  WorkingFolder in(folder);
  if (!StartUp()) return r;
  RunFrame();  // boot
  stage_run::StartNewGameOnStage(3, difficulty);
  // Stage 3 draws on from where stage 2 left the generator; a run from
  // stage 3 starts it from a fixed point.
  SeedRuntimeRandom(kSeed);
  HeadlessSetPad(1 << gPadButtonOfAction[ActionShot]);

  bool bossLive = false;
  bool volcanoPicture = false;
  bool walkerPicture = false;
  int walkerFrames = 0;
  stage_run::RunToStageClear(r.run, kFrameLimit, stage_run::FlySafely, [&] {
    r.lastCheckpoint = std::max(r.lastCheckpoint, gCheckpointIndex);
    const short boss = FindActive(gActorPoolA, kPoolACount, Stage3PoolATypeBoss);
    if (boss >= 0 && !bossLive) ++r.bossSpawns;
    bossLive = boss >= 0;
    if (FindActive(gActorPoolA, kPoolACount, Stage3PoolATypeSnake) >= 0) r.snakeSeen = true;
    if (gScrollSpeedTarget == 0 && gCameraRight >= kSnakeHoldsFrom) {
      ++r.scrollStoppedFrames;
      r.viewLeftAfterSnake = gCameraLeft;
    }
    if (FindActive(gActorPoolB, kPoolBCount, Stage3PoolBTypeSlidingRockBattery) >= 0) r.slabSeen = true;
    if (FindActive(gActorPoolB, kPoolBCount, Stage3PoolBTypeHunterDrone) >= 0) r.droneSeen = true;

    const short volcano = FindActive(gActorPoolA, kPoolACount, Stage3PoolATypeRockVolcano);
    if (volcano >= 0) {
      r.volcanoSeen = true;
      const short rock = FindActive(gActorPoolB, kPoolBCount, Stage3PoolBTypeVolcanoRock);
      if (!volcanoPicture && rock >= 0 && gActorPoolA[volcano].counter2 == 6 &&
          OnScreen(gActorPoolA[volcano], 40)) {
        volcanoPicture = true;
        stage_run::KeepPicture("stage3_volcano_" + suffix);
      }
    }
    short walker = FindActive(gActorPoolB, kPoolBCount, Stage3PoolBTypeFloorWalker);
    if (walker < 0) walker = FindActive(gActorPoolB, kPoolBCount, Stage3PoolBTypeCeilingWalker);
    if (walker >= 0) {
      r.walkerSeen = true;
      if (!walkerPicture && OnScreen(gActorPoolB[walker], 60) && ++walkerFrames == 8) {
        walkerPicture = true;
        stage_run::KeepPicture("stage3_walker_" + suffix);
      }
    }
  });
  HeadlessSetPad(0);
  stage_run::CountDraws(r.run, kSeed);
  ShutDown();
  return r;
}

class Stage3Run : public ::testing::TestWithParam<short> {};

// From the stage load to the stage-clear scene, past the snake's hall, the
// boss placed once, and the same run twice: replays hold only inputs.
TEST_P(Stage3Run, ReachesTheStageClearTheSameWayTwice) {
  const short difficulty = GetParam();
  const std::string suffix = difficulty == DifficultyHard ? "hard" : "normal";
  const RunResult first = FlyStage3(difficulty, suffix);
  std::printf("stage 3 %s: %d frames, score %d, %d draws, checkpoint %d, the snake held the scroll %d frames\n",
              suffix.c_str(), first.run.frames, first.run.score, first.run.draws, first.lastCheckpoint,
              first.scrollStoppedFrames);
  EXPECT_TRUE(first.run.cleared);
  EXPECT_EQ(first.run.deaths, 0);
  EXPECT_EQ(first.bossSpawns, 1);
  EXPECT_EQ(first.lastCheckpoint, 4);
  EXPECT_GT(first.run.score, 0);
  // The snake held the scroll in its hall, and the run went on past it.
  EXPECT_TRUE(first.snakeSeen);
  EXPECT_GT(first.scrollStoppedFrames, 0);
  EXPECT_GE(first.viewLeftAfterSnake + 640, kSnakeHoldsFrom);
  EXPECT_TRUE(first.volcanoSeen);
  EXPECT_TRUE(first.walkerSeen);
  EXPECT_TRUE(first.slabSeen);
  EXPECT_TRUE(first.droneSeen);
  stage_run::ExpectPinned(first.run, difficulty, kPins);
  const RunResult second = FlyStage3(difficulty, suffix);
  EXPECT_EQ(second.run.frames, first.run.frames);
  EXPECT_EQ(second.run.digest, first.run.digest);
  EXPECT_EQ(second.run.draws, first.run.draws);
  EXPECT_TRUE(second == first);
}

INSTANTIATE_TEST_SUITE_P(NormalAndHard, Stage3Run,
                         ::testing::Values(static_cast<short>(DifficultyNormal),
                                           static_cast<short>(DifficultyHard)));

}  // namespace

#endif  // KORVANEX_DATA_ROOT
