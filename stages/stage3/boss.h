// What the stage-3 boss's files share: its phases and the places of its
// parts.
#pragma once

#include "engine/actors.h"

// Body phases. The boss moves 0 -> loop, loop -> closing and attacking ->
// retracting; the plates end closing and moving-to-loop, the chains end
// extending and retracting.
enum Stage3BossPhase : short {
  Stage3BossLooping = -3,
  Stage3BossMovingToLoop = -2,
  Stage3BossRetracting = -1,
  Stage3BossEntering = 0,
  Stage3BossClosing = 1,
  Stage3BossExtending = 2,
  Stage3BossAttacking = 3,
};

// parts2 (in front of the body).
constexpr short kStage3BossCore0 = 0;  // faces left at body angle 0
constexpr short kStage3BossCore1 = 1;  // faces left at body angle 512
constexpr short kStage3BossCores = 2;
constexpr short kStage3BossUpperChainTip = 3;
constexpr short kStage3BossUpperChainNearTip = 13;  // the segment of variant 2
constexpr short kStage3BossUpperChainRoot = 15;
constexpr short kStage3BossLowerChainTip = 16;
constexpr short kStage3BossLowerChainRoot = 28;
constexpr short kStage3BossFirstPlate = 29;
constexpr short kStage3BossParts2 = 46;

// The orbit pods in parts1: six below hard, eight from hard on.
constexpr short kStage3BossPodsEasy = 6;
constexpr short kStage3BossPodsHard = 8;

// Chain segments count their place from the root (0) to the tip.
constexpr short kStage3BossChainTipVariant = 12;
// The pincer that carries the gun; 0 and 1 are the jaws.
constexpr short kStage3BossPincerGun = 2;
