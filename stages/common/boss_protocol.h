// The rules the bosses of stages 1 and 2 share: registration at set-up, a
// core that ends the fight when destroyed or timed out, and the 80-frame
// death that hands over to the stage-clear countdown.
#pragma once

#include "engine/actors.h"

// At the boss's set-up: the map places it no second time while it lives,
// the warning music starts, and it is never freed for distance.
void RegisterBoss(Actor& boss);

// One frame of a core whose time-out has begun: it closes in 4-frame steps
// (no longer damageable once shut), and 180 frames on it is destroyed as a
// kill would destroy it, with no score and no unlock.
void StepBossCoreTimeOut(ActorPart& core);

// The end of every core step: a destroyed core blows up and takes the boss
// with it; otherwise it sits on the boss and follows its state.
void FinishBossCoreStep(Actor* pool, short slot, ActorPart* parts, short index);

// What differs between the bosses in their timed death.
struct BossDeath {
  void (*clearParts)(Actor& boss);  // every dying frame, the first included; may be null
  void (*explode)(Actor& boss);     // every dying frame but the last
};

// Frames of the timed death before the boss frees itself.
constexpr int kBossDeathFrames = 80;

// States 3 and 4 of the boss body. Returns true while the boss is destroyed
// or dying (the caller then does nothing else this frame).
bool RunBossDeath(Actor* pool, short slot, const BossDeath& death);
