#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/items.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "shell/lifetimes.h"
#include "shell/stage_resources.h"
#include "tests/support/headless_game.h"
#include "tests/support/stage_load.h"
#include "tools/mapc/map_compile.h"

namespace {

namespace fs = std::filesystem;

StageMapSet CompileStage(int stage, std::vector<std::string>* errors) {
  const fs::path path = fs::path(KORVANEX_SOURCE_DIR) / "content/maps" / ("stage" + std::to_string(stage) + ".map");
  std::ifstream in(path, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  StageMapSet maps;
  CompileMapSource(text, path.filename().string(), &maps, errors);
  return maps;
}

bool IsActorCode(int code) { return (code >= 1 && code <= 63) || (code >= 65 && code <= 127); }

// The stage maps: each compiles for its own stage, checkpoints in order,
// the easy map gentler than the hard one, and stage 7 with no actors.
TEST(StageMaps, EveryStageCompilesWithItsShape) {
  for (int stage = 1; stage <= 7; ++stage) {
    SCOPED_TRACE("stage " + std::to_string(stage));
    std::vector<std::string> errors;
    const StageMapSet maps = CompileStage(stage, &errors);
    ASSERT_TRUE(errors.empty()) << errors[0];
    ASSERT_EQ(maps.stages, std::vector<int>{stage});
    if (stage == 2 || stage == 5) {
      EXPECT_LE(maps.height, 70);  // room for the ten loop rows
    }
    int actors[kVariantCount] = {};
    int checkpoints = 0;
    for (int v = 0; v < kVariantCount; ++v) {
      for (const MapObject& o : maps.object[v]) actors[v] += IsActorCode(o.code) ? 1 : 0;
    }
    for (int cp : maps.checkpoint[0]) checkpoints = std::max(checkpoints, cp + 1);
    if (stage == 7) {
      EXPECT_EQ(actors[0] + actors[1], 0);
      continue;
    }
    EXPECT_GE(checkpoints, stage == 1 ? 5 : 4);
    EXPECT_GT(actors[kVariantEasy], 20);
    EXPECT_LT(actors[kVariantEasy], actors[kVariantHard]);
  }
}

#ifdef KORVANEX_DATA_ROOT

TEST(StageMaps, EveryStageLoadsOnEveryDifficulty) {
  BuiltDataFolder folder(KORVANEX_DATA_ROOT);
  for (int stage = 1; stage <= 7; ++stage) {
    for (short d = DifficultyEasy; d <= DifficultyInsane; ++d) {
      SCOPED_TRACE("stage " + std::to_string(stage) + " difficulty " + std::to_string(d));
      gDifficulty = d;
      InitStage(static_cast<short>(stage));
      ASSERT_EQ(LoadStage(static_cast<short>(stage)), 1);
      EXPECT_GE(gCheckpointCount, 1);
      FreeStageResources();
    }
  }
  gDifficulty = DifficultyNormal;
}

struct RunStats {
  int frames = 0;
  int longestStall = 0;
  bool reachedEnd = false;
  double travelled = 0;
  int mostActors = 0, bulletsSeen = 0, itemsSeen = 0, deaths = 0, scoreGained = 0;
  short lastCheckpoint = 0;
};

// Flies a stage from checkpoint 0 on hard through the real frame loop with
// a ship that holds the shot button, is put back to the middle of the view
// and is revived every frame.
RunStats FlyStage(int stage, int maxFrames) {
  ResetGameForTest();
  BuiltDataFolder folder(KORVANEX_DATA_ROOT);
  RunStats s;
  if (!StartUp()) return s;
  RunFrame();  // boot
  gCredits = 9;
  // The load is the run's first frame.
  EnterStageLoad({.stage = static_cast<short>(stage), .difficulty = DifficultyHard, .lives = std::nullopt});
  double lastLeft = -1, lastTop = -1;
  int still = 0;
  const std::vector<int> shots = {maxFrames / 4, maxFrames / 2, maxFrames * 3 / 4};
  fs::create_directories(fs::path(KORVANEX_DATA_ROOT) / "artifacts");
  HeadlessSetPad(1 << gPadButtonOfAction[ActionShot]);
  for (; s.frames < maxFrames; ++s.frames) {
    if (gSceneState == ScenePlaying && gStageFrame >= 0 && stage != 7) {
      gPlayerX = -gScreenOffsetX + 160;
      gPlayerY = -gScreenOffsetY + 200;
    }
    // Fast forward with its skip count held draws no frame: the run needs
    // only the logic, and the pictures kept are drawn on their own.
    if (gSceneState == ScenePlaying) {
      gFastForward = 1;
      gFrameSkipCounter = 0;
    }
    if (!RunFrame()) break;
    if (gDeathTimer > 0) ++s.deaths;
    gDeathTimer = 0;
    gLives = 3;
    if (gSceneState != ScenePlaying) {
      if (stage == 7 && s.frames > 100) break;  // the game-clear scene
      continue;
    }
    int actors = 0;
    for (const Actor& a : gActorPoolA) actors += a.state > 0 ? 1 : 0;
    for (const Actor& a : gActorPoolB) actors += a.state > 0 ? 1 : 0;
    s.mostActors = std::max(s.mostActors, actors);
    for (const EnemyBullet& b : gEnemyBullets) s.bulletsSeen += b.state > 0 ? 1 : 0;
    for (const Item& i : gItems) s.itemsSeen += i.state > 0 ? 1 : 0;
    s.lastCheckpoint = std::max(s.lastCheckpoint, gCheckpointIndex);
    if (lastLeft >= 0) s.travelled += std::fabs(gCameraLeft - lastLeft) + std::fabs(gCameraTop - lastTop);
    // A stage object that holds the scroll (target 0) stops it on purpose.
    const bool held = gScrollSpeedTarget == 0;
    if (gStageFrame > 200 && !held && gCameraLeft == lastLeft && gCameraTop == lastTop) {
      s.longestStall = std::max(s.longestStall, ++still);
    } else {
      still = 0;
    }
    lastLeft = gCameraLeft;
    lastTop = gCameraTop;
    if (gCameraRight >= gMapWidth * 40.0 && stage != 7) {
      s.reachedEnd = true;
      break;
    }
    for (size_t k = 0; k < shots.size(); ++k) {
      if (s.frames == shots[k]) {
        const std::string png = std::string(KORVANEX_DATA_ROOT) + "/artifacts/stage" + std::to_string(stage) + "_" +
                                std::to_string(k + 1) + ".png";
        // The loop clears the picture after presenting it: draw it again to keep it.
        gFastForward = 0;
        DrawStageFrame();
        HeadlessSavePng(png.c_str());
      }
    }
  }
  s.scoreGained = gScore;
  HeadlessSetPad(0);
  ShutDown();
  return s;
}

// One stage per test, so each runs (and times out) on its own.
class StageRun : public ::testing::TestWithParam<int> {};

TEST_P(StageRun, ScrollsToItsEndWithoutAStall) {
  const int stage = GetParam();
  // Stage 6 waits out its walkers' holds of the scroll: more frames.
  const RunStats s = FlyStage(stage, stage == 7 ? 2600 : stage == 6 ? 40000 : 20000);
  std::printf("stage %d: %d frames, travelled %.0f px, stall %d, checkpoint %d, actors up to %d, "
              "bullets %d, items %d, ship hits %d, score %d\n",
              stage, s.frames, s.travelled, s.longestStall, s.lastCheckpoint, s.mostActors, s.bulletsSeen,
              s.itemsSeen, s.deaths, s.scoreGained);
  EXPECT_LT(s.longestStall, 60);
  if (stage == 7) {
    EXPECT_GT(s.travelled, 20000);  // many times round the 1920-pixel loop
    return;
  }
  EXPECT_TRUE(s.reachedEnd);
  EXPECT_GE(s.lastCheckpoint, 3);
  EXPECT_GT(s.mostActors, 3);
  EXPECT_GT(s.bulletsSeen, 0);
  EXPECT_GT(s.scoreGained, 0);  // the held shot kills enemies
  // Stage 5's fortress has no item carriers; every other stage drops items.
  if (stage != 5) {
    EXPECT_GT(s.itemsSeen, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryStage, StageRun, ::testing::Range(1, 8));

#endif  // KORVANEX_DATA_ROOT

}  // namespace
