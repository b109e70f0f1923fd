// Stage 4 played whole, headless, through the real frame loop with the
// real pictures, on normal and hard, with the ship made invulnerable by
// the test only (and kept clear of the walls and solid blocks): the mid-boss holds the
// scroll until the test shoots its core, its death restarts the scroll
// and releases the battering ram, the ram opens the boss's core on
// arrival, the test shoots that core once the boss has unfolded, and the
// stage-clear scene follows. Two runs of the same game are identical. On
// normal the mid-boss, the ram and the boss are drawn into the build
// tree's artifacts folder, to be looked at.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/enemy_bullets.h"
#include "engine/solid_actors.h"
#include "engine/angles.h"
#include "engine/stage_script.h"
#include "engine/stage_types.h"
#include "engine/terrain.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "stages/stage4/boss.h"
#include "stages/stage4/mid_boss.h"
#include "tests/play_folder.h"
#include "tests/test_support.h"

#ifdef KORVANEX_DATA_ROOT

namespace {

struct RunResult {
  bool cleared = false;
  int frames = 0;
  bool midBossStopped = false;  // the view held with its right edge at 11200
  bool rammed = false;          // the ram reached the boss's core
  bool unfolded = false;
  uint64_t digest = 1469598103934665603ull;  // every frame's score, ship and pools
};

void Mix(uint64_t& digest, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    digest ^= bytes[i];
    digest *= 1099511628211ull;
  }
}

void MixFrame(uint64_t& digest) {
  Mix(digest, &gScore, sizeof gScore);
  Mix(digest, &gPlayerX, sizeof gPlayerX);
  Mix(digest, &gPlayerY, sizeof gPlayerY);
  for (const Actor* pool : {gActorPoolA, gActorPoolB}) {
    for (int i = 0; i < (pool == gActorPoolA ? kPoolACount : kPoolBCount); ++i) {
      const Actor& a = pool[i];
      if (a.state == 0) continue;
      Mix(digest, &a.type, sizeof a.type);
      Mix(digest, &a.posX, sizeof a.posX);
      Mix(digest, &a.posY, sizeof a.posY);
    }
  }
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state == 0) continue;
    Mix(digest, &b.posX, sizeof b.posX);
    Mix(digest, &b.posY, sizeof b.posY);
  }
}

// True when no solid terrain and no solid block (piston, sliding block)
// lies around a world point and ahead of it.
bool IsClearAround(double x, double y) {
  for (double dx = -40; dx <= 240; dx += 20) {
    for (double dy = -20; dy <= 20; dy += 20) {
      short column = 0;
      short row = 0;
      if (IsSolidTerrainCode(GetTerrainCell(x + dx, y + dy, &column, &row))) return false;
      if (IsPointInSolidActor(x + dx, y + dy, 0, -1)) return false;
    }
  }
  return true;
}

// The test's pilot: the ship sits at screen x 160, at the screen height
// nearest the middle that is clear of the walls and blocks.
void KeepShipClear() {
  const double x = -gScreenOffsetX + 160;
  for (int step = 0; step <= 16; ++step) {
    const double screenY = 200 + (step % 2 == 0 ? 1 : -1) * 20 * ((step + 1) / 2);
    const double y = -gScreenOffsetY + screenY;
    if (IsClearAround(x, y)) {
      gPlayerX = x;
      gPlayerY = y;
      return;
    }
  }
}

Actor* Find(int type) {
  for (Actor& a : gActorPoolA) {
    if (a.state != 0 && a.type == type) return &a;
  }
  return nullptr;
}

const Actor* FindRam() {
  for (const Actor& a : gActorPoolB) {
    if (a.state != 0 && a.type == Stage4PoolBTypeBatteringRam) return &a;
  }
  return nullptr;
}

void Save(const char* name) {
  gFastForward = 0;  // a fast-forward frame may skip its drawing
  DrawStageFrame();
  EXPECT_EQ(HeadlessSavePng(ArtifactPath(name).c_str()), 0);
}

// Frames after the mid-boss's core has opened, and after the boss's first
// unfolding, at which the test shoots the core.
constexpr int kMidBossShotAfter = 300;
constexpr int kBossShotAfter = 120;

RunResult PlayStage4(short difficulty, short checkpoint, bool pictures) {
  RunResult result;
  ResetGameForTest();
  WorkingFolder folder(KORVANEX_DATA_ROOT);
  EXPECT_TRUE(StartUp());
  EXPECT_TRUE(RunFrame());
  // A new game's score, ranks and weapons.
  ResetScoreAndLives();
  ClearWeaponPowerAndExperience();
  gDifficulty = difficulty;
  gStageNumber = 4;
  gCheckpointIndex = checkpoint;
  gCredits = 9;
  gLives = 3;
  gShieldState = 0;
  // A run from stage 4 starts the generator from a fixed point.
  SeedRuntimeRandom(7);
  gSceneState = SceneStageLoad;
  EXPECT_TRUE(RunFrame());
  EXPECT_EQ(gSceneState, ScenePlaying);
  int midBossOpen = -1, unfolded = -1, ramSeen = -1;
  bool midBossPicture = false, ramPicture = false, bossPicture = false;
  for (; result.frames < 40000 && gSceneState == ScenePlaying; ++result.frames) {
    gShieldState = 7;
    gFastForward = 1;  // seven frames in eight undrawn keep the run quick
    if (gStageFrame >= 0) KeepShipClear();
    if (!RunFrame()) break;
    EXPECT_EQ(gDeathTimer, 0) << result.frames << " at " << gPlayerX << "," << gPlayerY << " view " << gCameraLeft << "," << -gScreenOffsetY;
    if (gDeathTimer != 0) break;
    MixFrame(result.digest);
    if (Actor* mid = Find(Stage4PoolATypeMidBoss); mid != nullptr && mid->state == ActorStateActive) {
      ActorPart& core = mid->parts2[kStage4MidBossCore];
      if (gScrollSpeedTarget == 0 && ScreenToWorldX(640) >= kStage4MidBossStopX) {
        result.midBossStopped = true;
      }
      if (core.hitPoints > 0 && midBossOpen < 0) midBossOpen = result.frames;
      if (midBossOpen >= 0 && result.frames == midBossOpen + kMidBossShotAfter / 2 && pictures &&
          !midBossPicture) {
        midBossPicture = true;
        Save("stage4_mid_boss.png");
      }
      if (midBossOpen >= 0 && result.frames == midBossOpen + kMidBossShotAfter) {
        EXPECT_GT(DamagePart(mid->parts2, kStage4MidBossCore, core.hitPoints + 1), 0);
      }
    }
    if (const Actor* ram = FindRam(); ram != nullptr && ram->velX > 0) {
      if (ramSeen < 0) ramSeen = result.frames;
      if (pictures && !ramPicture && result.frames == ramSeen + 90) {
        ramPicture = true;
        Save("stage4_battering_ram.png");
      }
    }
    if (gStageWorkA[kStage4WorkRamArrived] == 1) result.rammed = true;
    if (Actor* boss = Find(Stage4PoolATypeBoss); boss != nullptr && boss->state == ActorStateActive) {
      if (boss->phase == Stage4BossUnfolded && unfolded < 0) {
        unfolded = result.frames;
        result.unfolded = true;
      }
      if (unfolded >= 0 && result.frames == unfolded + kBossShotAfter) {
        if (pictures && !bossPicture) {
          bossPicture = true;
          Save("stage4_boss.png");
        }
        ActorPart& core = boss->parts2[kStage4BossCore];
        EXPECT_GT(DamagePart(boss->parts2, kStage4BossCore, core.hitPoints + 1), 0);
      }
    }
  }
  result.cleared = gSceneState == SceneStageClear;
  if (pictures) {
    EXPECT_TRUE(midBossPicture);
    EXPECT_TRUE(ramPicture);
    EXPECT_TRUE(bossPicture);
  }
  HeadlessReleaseAllInput();
  return result;
}

void RunTwice(short difficulty, short checkpoint) {
  const RunResult first = PlayStage4(difficulty, checkpoint, difficulty == DifficultyNormal);
  ASSERT_TRUE(first.cleared) << "frames " << first.frames;
  EXPECT_TRUE(first.midBossStopped);
  EXPECT_TRUE(first.rammed);
  EXPECT_TRUE(first.unfolded);
  const RunResult second = PlayStage4(difficulty, checkpoint, false);
  EXPECT_TRUE(second.cleared);
  EXPECT_EQ(second.frames, first.frames);
  EXPECT_EQ(second.digest, first.digest);
}

// From the checkpoint after the fortress gate.
constexpr short kStartCheckpoint = 1;

TEST(Stage4Run, FromTheCheckpointToTheStageClearTwiceAlikeOnNormal) {
  RunTwice(DifficultyNormal, kStartCheckpoint);
}

TEST(Stage4Run, FromTheCheckpointToTheStageClearTwiceAlikeOnHard) {
  RunTwice(DifficultyHard, kStartCheckpoint);
}

}  // namespace

#endif  // KORVANEX_DATA_ROOT
