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
#include <cstdio>
#include <string>
#include <vector>

#include "core/game_state.h"
#include "core/input.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/weapons.h"
#include "platform/headless/headless.h"
#include "shell/frame_loop.h"
#include "shell/lifetimes.h"
#include "shell/title_menu.h"
#include "tests/support/engine_stage.h"
#include "tests/support/headless_game.h"
#include "tests/support/play_folder.h"
#include "tests/support/stage_load.h"
#include "tests/support/stage_run_pilot.h"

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

// A new game on one stage, as the title starts one: score, lives and
// weapons fresh, the stage load scene next. The game must be booted.
inline void StartNewGameOnStage(short stage, short difficulty) {
  ResetWeaponUnlocks();
  ResetScoreAndLives();
  ClearWeaponPowerAndExperience();
  gMenuCursor[MenuPageTop] = GameModeNormal;
  gCredits = kCreditsOfNewGame;
  gSpeedLevel = 0;
  gShieldState = 0;
  EnterStageLoad({.stage = stage, .difficulty = difficulty});
}

#ifdef KORVANEX_DATA_ROOT
// Keeps a picture of the stage in the artifacts folder.
inline void KeepPicture(const std::string& name) { SaveStagePicture(ArtifactPath((name + ".png").c_str())); }
#endif

// Runs frames from the stage load until the stage-clear scene (the game
// clear after the ending flight) or the frame
// limit, with the pilot at the stick while the ship flies; `observe` sees
// every frame played. Only the pictures kept are drawn: fast forward skips
// seven frames in eight, the skip counter is held on a skipped frame, and
// the kit does no pixel work for the rest.
template <typename Observe>
void RunToStageClear(StageRunResult& r, int frameLimit, void (*pilot)(), Observe observe) {
  for (; r.frames < frameLimit; ++r.frames) {
    if (Flying()) pilot();
    gFastForward = 1;
    gFrameSkipCounter = 0;
    HeadlessDrawNothing(true);
    const short deathTimerBefore = gDeathTimer;
    if (!RunFrame()) break;
    if (deathTimerBefore == 0 && gDeathTimer > 0) ++r.deaths;
    if (gSceneState == SceneStageClear || gSceneState == SceneGameClear) {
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

// What a whole-stage run is pinned to, one row per difficulty: frames to
// the stage clear (the game clear after the ending), score, random draws
// and the digest of every frame. A change that moves a run says why and
// takes the row its failure prints.
struct StageRunPin {
  short difficulty;
  int frames, score, draws;
  uint64_t digest;
};

// A run that moved prints its row as it now stands, ready to paste into
// the table once the change is meant.
inline void ExpectPinned(const StageRunResult& r, const StageRunPin& pin) {
  const bool same = r.frames == pin.frames && r.score == pin.score && r.draws == pin.draws && r.digest == pin.digest;
  char row[160];
  std::snprintf(row, sizeof row, "{%d, %d, %d, %d, 0x%016llxull},", pin.difficulty, r.frames, r.score, r.draws,
                static_cast<unsigned long long>(r.digest));
  EXPECT_TRUE(same) << "the pinned run moved; its row now reads:\n    " << row;
}

template <std::size_t N>
void ExpectPinned(const StageRunResult& r, short difficulty, const StageRunPin (&pins)[N]) {
  for (const StageRunPin& pin : pins) {
    if (pin.difficulty == difficulty) return ExpectPinned(r, pin);
  }
  ADD_FAILURE() << "no pinned row for difficulty " << difficulty;
}

}  // namespace stage_run
