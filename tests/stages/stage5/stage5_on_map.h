// Stage 5 played on its own map through the real frame loop, from its last
// checkpoint, where the boss arena lies ahead.
#pragma once

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "core/resources.h"
#include "engine/actors.h"
#include "engine/collisions.h"
#include "engine/fmf_map.h"
#include "shell/frame_loop.h"
#include "stages/stage5/stage5_types.h"
#include "tests/support/stage_load.h"

namespace stage5_on_map {

// The caller has reset the game and entered the data folder.
inline void StartAtTheLastCheckpoint(short difficulty) {
  EXPECT_TRUE(StartUp());
  EXPECT_TRUE(RunFrame());
  gCredits = 9;
  EXPECT_TRUE(StartStage({.stage = 5, .difficulty = difficulty, .commonEnemyImages = true}));
  const short last = static_cast<short>(gCheckpointCount - 1);
  EXPECT_TRUE(StartStage({.stage = 5, .difficulty = difficulty, .checkpoint = last}));
}

// The live form of the boss (pool-A types 10 to 14), or null.
inline Actor* FindForm() {
  for (Actor& a : gActorPoolA) {
    if (a.state != 0 && a.type >= Stage5PoolATypeBossForm1 && a.type <= Stage5PoolATypeBossForm5) return &a;
  }
  return nullptr;
}

// Every live core of the form, shot down through the engine's damage path.
inline void ShootCores(Actor& form) {
  for (short i = 0; i < form.partCount2; ++i) {
    ActorPart& part = form.parts2[i];
    if (part.kind != Stage5PartKindBossCore || part.state != ActorStateActive || part.hitPoints < 0) continue;
    EXPECT_GT(DamagePart(form.parts2, i, part.hitPoints + 1), 0);
  }
}

}  // namespace stage5_on_map
