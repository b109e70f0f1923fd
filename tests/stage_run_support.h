// A stage played whole, headless, through the real frame loop: a new game
// started on one stage, the test's own invulnerable pilot, the run driven
// to the stage-clear scene, and a digest of every frame so that two runs of
// the same game can be compared. Replays hold only inputs, so two runs
// alike must end alike.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/stage_types.h"
#include "engine/weapons.h"
#include "engine_test_support.h"
#include "platform/headless/headless.h"
#include "play_folder.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"
#include "shell/input.h"
#include "shell/title_menu.h"
#include "test_support.h"

namespace stage_run {

struct StageRunResult {
  bool cleared = false;
  int frames = 0;
  int score = 0;
  int deaths = 0;
  int draws = -1;                             // since the seed the run names
  uint64_t digest = 1469598103934665603ull;  // every frame's score, ship, pools and bullets
  bool operator==(const StageRunResult&) const = default;
};

inline void Mix(uint64_t& digest, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    digest ^= bytes[i];
    digest *= 1099511628211ull;
  }
}

inline void MixActors(uint64_t& digest, const Actor* pool, int count) {
  for (int i = 0; i < count; ++i) {
    const Actor& a = pool[i];
    if (a.state == 0) continue;
    Mix(digest, &a.type, sizeof a.type);
    Mix(digest, &a.state, sizeof a.state);
    Mix(digest, &a.posX, sizeof a.posX);
    Mix(digest, &a.posY, sizeof a.posY);
  }
}

inline void MixFrame(uint64_t& digest) {
  Mix(digest, &gScore, sizeof gScore);
  Mix(digest, &gPlayerX, sizeof gPlayerX);
  Mix(digest, &gPlayerY, sizeof gPlayerY);
  Mix(digest, &gScreenOffsetX, sizeof gScreenOffsetX);
  Mix(digest, &gScreenOffsetY, sizeof gScreenOffsetY);
  MixActors(digest, gActorPoolA, kPoolACount);
  MixActors(digest, gActorPoolB, kPoolBCount);
  for (const EnemyBullet& b : gEnemyBullets) {
    if (b.state == 0) continue;
    Mix(digest, &b.posX, sizeof b.posX);
    Mix(digest, &b.posY, sizeof b.posY);
  }
}

// A vertical stretch of world y.
struct Span {
  double top, bottom;
};

// Cuts [top, bottom] out of the free spans.
inline void Block(std::vector<Span>& free, double top, double bottom) {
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
inline double SafeShipY(double x, double y) {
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

// The test's pilot: the ship flies at screen x 160 through open space with
// its shield held broken, so bullets and bodies pass. It is a test's
// invulnerability only.
inline void FlySafely() {
  gPlayerX = ScreenToWorldX(160);
  gPlayerY = SafeShipY(gPlayerX, gPlayerY);
  gShieldState = ShieldStateBroken;
}

// A new game on one stage, as the title starts one: score, lives and
// weapons fresh, the stage load scene next. The game must be booted.
inline void StartNewGameOnStage(short stage, short difficulty) {
  ResetWeaponUnlocks();
  ResetScoreAndLives();
  ClearWeaponPowerAndExperience();
  gMenuCursor[MenuPageTop] = GameModeNormal;
  gStageNumber = stage;
  gCheckpointIndex = 0;
  gDifficulty = difficulty;
  gCredits = kCreditsOfNewGame;
  gLives = 3;
  gSpeedLevel = 0;
  gShieldState = 0;
  gSceneState = SceneStageLoad;
}

inline bool Flying() {
  return gSceneState == ScenePlaying && gStageFrame >= 0 && gPlayerControllable == 1 && gDeathTimer == 0;
}

#ifdef KORVANEX_DATA_ROOT
// Draws the stage again and keeps the picture in the artifacts folder (the
// loop clears the picture after presenting it).
inline void KeepPicture(const std::string& name) {
  gFastForward = 0;
  DrawStageFrame();
  HeadlessSavePng(ArtifactPath((name + ".png").c_str()).c_str());
}
#endif

// Runs frames from the stage load until the stage-clear scene or the frame
// limit, with the pilot at the stick while the ship flies; `observe` sees
// every frame played. Only the pictures kept are drawn: fast forward skips
// seven frames in eight, and the skip counter is held on a skipped frame.
template <typename Observe>
void RunToStageClear(StageRunResult& r, int frameLimit, void (*pilot)(), Observe observe) {
  for (; r.frames < frameLimit; ++r.frames) {
    if (Flying()) pilot();
    gFastForward = 1;
    gFrameSkipCounter = 0;
    const short deathTimerBefore = gDeathTimer;
    if (!RunFrame()) break;
    if (deathTimerBefore == 0 && gDeathTimer > 0) ++r.deaths;
    if (gSceneState == SceneStageClear) {
      r.cleared = true;
      break;
    }
    if (gSceneState != ScenePlaying) continue;
    MixFrame(r.digest);
    observe();
  }
  r.score = gScore;
}

// The draws made since `seed`, as the last thing a run does: the count
// takes a few draws of its own.
inline void CountDraws(StageRunResult& r, uint32_t seed) { r.draws = engine_test::DrawsSinceSeed(seed); }

}  // namespace stage_run
