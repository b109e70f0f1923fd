// Stage 1 flown whole, headless, through the real frame loop: from the
// stage load over the opening, the plains, the canyon and the caverns to
// the boss and the stage-clear scene, on normal and on hard, holding the
// shot. The test keeps the ship alive: it holds the shield in its breaking
// state (bullets and bodies pass) and steers the ship through open space,
// clear of terrain and of the gun walls' slabs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/fmf_map.h"
#include "engine/stage_types.h"
#include "engine/weapons.h"
#include "platform/headless/headless.h"
#include "engine_test_support.h"
#include "play_folder.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/title_menu.h"
#include "test_support.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

constexpr int kBossType = Stage1PoolATypeBoss;
constexpr int kRobotWalkerType = Stage1PoolATypeRobotWalker;
constexpr int kGunWallType = Stage1PoolBTypeGunWall;
constexpr int kFrameLimit = 30000;

// A vertical stretch of world y.
struct Span {
  double top, bottom;
};

// Cuts [top, bottom] out of the free spans.
void Block(std::vector<Span>& free, double top, double bottom) {
  std::vector<Span> out;
  for (const Span& s : free) {
    if (bottom <= s.top || top >= s.bottom) {
      out.push_back(s);
      continue;
    }
    if (top > s.top) out.push_back({s.top, top});
    if (bottom < s.bottom) out.push_back({bottom, s.bottom});
  }
  free = out;
}

// The height to fly at this frame, at world x: inside the camera window,
// clear of terrain and solid boxes from a little behind the ship to well
// ahead of it, staying where it is while that is safe.
double SafeShipY(double x, double y) {
  // The ship meets terrain and boxes at its centre line only.
  constexpr double kMargin = 10;
  const double ahead = x + 120;
  const double behind = x - 24;
  std::vector<Span> free = {{gCameraTop + 20, gCameraBottom - 20}};
  const int firstColumn = std::max(0, static_cast<int>(behind / 40));
  const int lastColumn = std::min<int>(gMapWidth - 1, static_cast<int>(ahead / 40));
  for (int c = firstColumn; c <= lastColumn; ++c) {
    for (int r = 0; r < gMapHeight && r < kMapMaxRows; ++r) {
      if (gTerrainLayer[r][c] >= 0) Block(free, r * 40 - kMargin, r * 40 + 40 + kMargin);
    }
  }
  for (const Actor& a : gActorPoolB) {
    if (a.state != ActorStateActive || a.solid == 0) continue;
    for (int arrayIndex = 0; arrayIndex < 2; ++arrayIndex) {
      const ActorPart* parts = arrayIndex == 0 ? a.parts1 : a.parts2;
      const int count = arrayIndex == 0 ? std::min<int>(a.partCount1, kParts1Count)
                                        : std::min<int>(a.partCount2, kParts2Count);
      for (int i = 0; i < count; ++i) {
        const ActorPart& p = parts[i];
        if (p.state != ActorStateActive || p.hitKind != 4) continue;
        const double left = p.posX + p.hitOffsetX[0];
        const double right = p.posX + p.hitOffsetX[1];
        if (right < behind || left > ahead) continue;
        Block(free, p.posY + p.hitOffsetY[0] - kMargin, p.posY + p.hitOffsetY[1] + kMargin);
      }
    }
  }
  const Span* best = nullptr;
  double bestDistance = 1e9;
  for (const Span& s : free) {
    if (s.bottom - s.top < 8) continue;
    if (y >= s.top && y <= s.bottom) return y;
    const double distance = std::min(std::fabs(y - s.top), std::fabs(y - s.bottom));
    if (distance < bestDistance) {
      bestDistance = distance;
      best = &s;
    }
  }
  return best == nullptr ? y : (best->top + best->bottom) / 2;
}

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
  int frames = 0;
  int score = 0;
  int draws = -1;
  int bossSpawns = 0;
  int deaths = 0;
  int walkersSeen = 0;
  int gunWallsSeen = 0;
  bool clearReached = false;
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
  // The loop clears the picture after presenting it: draw it again to keep it.
  gFastForward = 0;
  DrawStageFrame();
  HeadlessSavePng(ArtifactPath((std::string(shot.name) + "_" + suffix + ".png").c_str()).c_str());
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
  ResetWeaponUnlocks();
  ResetScoreAndLives();
  gMenuCursor[MenuPageTop] = GameModeNormal;
  gStageNumber = 1;
  gCheckpointIndex = 0;
  gDifficulty = difficulty;
  gCredits = 9;
  gLives = 3;
  gSceneState = SceneStageLoad;
  HeadlessSetPad(1 << gPadButtonOfAction[ActionShot]);

  Snapshot walker{"stage1_walker", false};
  Snapshot gunWall{"stage1_gun_wall", false};
  Snapshot patrol{"stage1_boss_patrol", false};
  Snapshot fight{"stage1_boss_fight", false};
  int walkerFrames = 0, wallFrames = 0, patrolFrames = 0, fightFrames = 0;
  bool bossLive = false;
  bool walkerLive = false;
  bool wallLive = false;
  for (; r.frames < kFrameLimit; ++r.frames) {
    const bool flying = gSceneState == ScenePlaying && gStageFrame >= 0 && gPlayerControllable == 1 &&
                        gDeathTimer == 0;
    if (flying) {
      gPlayerX = ScreenToWorldX(160);
      gPlayerY = SafeShipY(gPlayerX, gPlayerY);
      gShieldState = ShieldStateBroken;
    }
    // Nothing is drawn but the pictures kept: fast forward skips seven
    // frames in eight, and the skip counter is held on a skipped frame.
    gFastForward = 1;
    gFrameSkipCounter = 0;
    const short deathTimerBefore = gDeathTimer;
    if (!RunFrame()) break;
    if (deathTimerBefore == 0 && gDeathTimer > 0) ++r.deaths;
    if (gSceneState == SceneStageClear) {
      r.clearReached = true;
      break;
    }
    if (gSceneState != ScenePlaying) continue;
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
  }
  r.score = gScore;
  HeadlessSetPad(0);
  // The stage start seeds the generator with 1; the count is the last
  // thing a run does, as it takes a few draws of its own.
  r.draws = engine_test::DrawsSinceSeed(1);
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
              suffix.c_str(), first.frames, first.score, first.draws, first.lastCheckpoint,
              first.walkersSeen, first.gunWallsSeen);
  EXPECT_TRUE(first.clearReached);
  EXPECT_EQ(first.bossSpawns, 1);
  EXPECT_EQ(first.deaths, 0);
  EXPECT_EQ(first.lastCheckpoint, 4);
  EXPECT_GT(first.score, 0);
  EXPECT_GT(first.draws, 0);
  EXPECT_GE(first.walkersSeen, 1);
  EXPECT_GE(first.gunWallsSeen, 2);
  const RunResult second = FlyStage1(difficulty, suffix);
  EXPECT_EQ(second.frames, first.frames);
  EXPECT_EQ(second.score, first.score);
  EXPECT_EQ(second.draws, first.draws);
  EXPECT_TRUE(second == first);
}

INSTANTIATE_TEST_SUITE_P(NormalAndHard, Stage1Run,
                         ::testing::Values(static_cast<short>(DifficultyNormal),
                                           static_cast<short>(DifficultyHard)));

}  // namespace

#endif  // KORVANEX_DATA_ROOT
