// Stage 1 flown whole, headless, through the real frame loop: from the
// stage load over the opening, the plains, the canyon and the caverns to
// the boss and the stage-clear scene, on normal and on hard, holding the
// shot. The test keeps the ship alive: it holds the shield in its breaking
// state (bullets and bodies pass) and steers the ship through open space,
// clear of terrain and of the gun walls' slabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/actors.h"
#include "engine/camera.h"
#include "stages/stage1/stage1_types.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_run.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

using stage_run::StageRunResult;

constexpr int kBossType = Stage1PoolATypeBoss;
constexpr int kRobotWalkerType = Stage1PoolATypeRobotWalker;
constexpr int kGunWallType = Stage1PoolBTypeGunWall;
constexpr int kFrameLimit = 30000;

short FindActive(const Actor* pool, int count, int type) {
  for (short s = 0; s < count; ++s) {
    if (pool[s].state >= ActorStateActive && pool[s].type == type) return s;
  }
  return -1;
}

bool OnScreen(const Actor& a, double margin) {
  const double x = WorldToScreenX(a.posX);
  const double y = WorldToScreenY(a.posY);
  return x > margin && x < 640 - margin && y > 0 && y < 400;
}

struct RunResult {
  StageRunResult run;
  int bossSpawns = 0;
  int walkersSeen = 0;
  int gunWallsSeen = 0;
  short lastCheckpoint = 0;
  bool operator==(const RunResult&) const = default;
};

// A picture kept when its moment first comes.
struct Snapshot {
  const char* name;
  bool taken;
};

void KeepPicture(Snapshot& shot, const std::string& suffix) {
  if (shot.taken) return;
  shot.taken = true;
  stage_run::KeepPicture(std::string(shot.name) + "_" + suffix);
}

RunResult FlyStage1(short difficulty, const std::string& suffix) {
  RunResult r;
  const std::string folder = MakePlayFolder("stage1.map");
  if (folder.empty()) return r;
  ResetGameForTest();
  WorkingFolder in(folder);
  if (!StartUp()) return r;
  RunFrame();  // boot
  // A new game, as the title starts one.
  stage_run::StartNewGameOnStage(1, difficulty);
  HeadlessSetPad(1 << gPadButtonOfAction[ActionShot]);

  Snapshot walker{"stage1_walker", false};
  Snapshot gunWall{"stage1_gun_wall", false};
  Snapshot patrol{"stage1_boss_patrol", false};
  Snapshot fight{"stage1_boss_fight", false};
  int walkerFrames = 0, wallFrames = 0, patrolFrames = 0, fightFrames = 0;
  bool bossLive = false;
  bool walkerLive = false;
  bool wallLive = false;
  stage_run::RunToStageClear(r.run, kFrameLimit, stage_run::FlySafely, [&] {
    r.lastCheckpoint = std::max(r.lastCheckpoint, gCheckpointIndex);

    const short boss = FindActive(gActorPoolA, kPoolACount, kBossType);
    if (boss >= 0 && !bossLive) ++r.bossSpawns;
    bossLive = boss >= 0;
    const short robot = FindActive(gActorPoolA, kPoolACount, kRobotWalkerType);
    if (robot >= 0 && !walkerLive) ++r.walkersSeen;
    walkerLive = robot >= 0;
    const short wall = FindActive(gActorPoolB, kPoolBCount, kGunWallType);
    if (wall >= 0 && !wallLive) ++r.gunWallsSeen;
    wallLive = wall >= 0;

    if (robot >= 0 && OnScreen(gActorPoolA[robot], 80) && ++walkerFrames == 150) KeepPicture(walker, suffix);
    if (wall >= 0 && WorldToScreenX(gActorPoolB[wall].posX) < 480 && ++wallFrames == 1) {
      KeepPicture(gunWall, suffix);
    }
    if (boss >= 0 && gActorPoolA[boss].phase == 1 && ++patrolFrames == 600) KeepPicture(patrol, suffix);
    if (boss >= 0 && gActorPoolA[boss].phase == 3 && ++fightFrames == 300) KeepPicture(fight, suffix);
  });
  HeadlessSetPad(0);
  // The stage start seeds the generator with 1.
  stage_run::CountDraws(r.run, 1);
  ShutDown();
  return r;
}

class Stage1Run : public ::testing::TestWithParam<short> {};

// From the stage load to the stage-clear scene, the boss placed once, and
// the same run twice: replays hold only inputs.
TEST_P(Stage1Run, ReachesTheStageClearTheSameWayTwice) {
  const short difficulty = GetParam();
  const std::string suffix = difficulty == DifficultyHard ? "hard" : "normal";
  const RunResult first = FlyStage1(difficulty, suffix);
  std::printf("stage 1 %s: %d frames, score %d, %d draws, checkpoint %d, walkers %d, walls %d\n",
              suffix.c_str(), first.run.frames, first.run.score, first.run.draws, first.lastCheckpoint,
              first.walkersSeen, first.gunWallsSeen);
  EXPECT_TRUE(first.run.cleared);
  EXPECT_EQ(first.bossSpawns, 1);
  EXPECT_EQ(first.run.deaths, 0);
  EXPECT_EQ(first.lastCheckpoint, 4);
  EXPECT_GT(first.run.score, 0);
  EXPECT_GT(first.run.draws, 0);
  EXPECT_GE(first.walkersSeen, 1);
  EXPECT_GE(first.gunWallsSeen, 2);
  const RunResult second = FlyStage1(difficulty, suffix);
  EXPECT_EQ(second.run.frames, first.run.frames);
  EXPECT_EQ(second.run.score, first.run.score);
  EXPECT_EQ(second.run.draws, first.run.draws);
  EXPECT_EQ(second.run.digest, first.run.digest);
  EXPECT_TRUE(second == first);
}

INSTANTIATE_TEST_SUITE_P(NormalAndHard, Stage1Run,
                         ::testing::Values(static_cast<short>(DifficultyNormal),
                                           static_cast<short>(DifficultyHard)));

}  // namespace

#endif  // KORVANEX_DATA_ROOT
