// The test pilot of the headless stage runs and the per-frame digest, with
// no test framework in them, so that whole sessions outside the test
// program can fly the game the same way.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/game_state.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/weapons.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "tests/support/state_digest.h"

namespace stage_run {

// The per-frame digest of the stage runs and the whole games.
inline void MixFrame(uint64_t& digest) {
  StateDigest d{digest};
  MixScoreAndShip(d);
  d.Mix(gScreenOffsetX);
  d.Mix(gScreenOffsetY);
  MixLiveActorPlaces(d, gActorPoolA, kPoolACount);
  MixLiveActorPlaces(d, gActorPoolB, kPoolBCount);
  MixLiveBulletPlaces(d);
  digest = d.h;
}

// A vertical stretch of world y.
struct Span {
  double top, bottom;
};

// The free stretches of the camera window, in order, without the heap
// (the pilot runs every frame). Every stretch but the last is followed by
// at least 20 pixels blocked, so a 480-pixel window holds far fewer.
struct FreeSpans {
  static constexpr int kCapacity = 64;
  Span spans[kCapacity];
  int count = 0;
  void Add(const Span& s) {
    if (count < kCapacity) spans[count++] = s;
  }
  const Span* begin() const { return spans; }
  const Span* end() const { return spans + count; }
};

// Cuts [top, bottom] out of the free spans.
inline void Block(FreeSpans& free, double top, double bottom) {
  FreeSpans out;
  for (const Span& s : free) {
    if (bottom <= s.top || top >= s.bottom) {
      out.Add(s);
      continue;
    }
    if (top > s.top) out.Add({s.top, top});
    if (bottom < s.bottom) out.Add({bottom, s.bottom});
  }
  free.count = 0;
  for (const Span& s : out) free.Add(s);
}

// The height to fly at this frame, at world x: inside the camera window,
// clear of terrain and solid boxes from a little behind the ship to well
// ahead of it, staying where it is while that is safe.
inline double SafeShipY(double x, double y) {
  // The ship meets terrain and boxes at its centre line only.
  constexpr double kMargin = 10;
  const double ahead = x + 120;
  const double behind = x - 24;
  FreeSpans free;
  free.Add({gCameraTop + 20, gCameraBottom - 20});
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

inline bool Flying() {
  return gSceneState == ScenePlaying && gStageFrame >= 0 && gPlayerControllable == 1 && gDeathTimer == 0;
}

// Draws the stage again on a cleared picture and writes it: the runs
// draw nothing else.
inline void SaveStagePicture(const std::string& path) {
  gFastForward = 0;
  HeadlessDrawNothing(false);
  ClearWholeDrawTarget();
  DrawStageFrame();
  HeadlessSavePng(path.c_str());
}

}  // namespace stage_run
