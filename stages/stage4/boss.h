// What the stage-4 boss's files share: its phases and the places of its
// parts.
#pragma once

// Body phases. Folded (-3) and unfolded (3) are the two hover phases; the
// body ends them, and the parts end the four changes between them: the
// upper cannon once extended (1 -> 2) or retracted (-1 -> -2), the middle
// arm once spread (2 -> 3) or folded back (-2 -> -3).
enum Stage4BossPhase : short {
  Stage4BossFolded = -3,
  Stage4BossFolding = -2,
  Stage4BossRetracting = -1,
  Stage4BossEntering = 0,
  Stage4BossExtending = 1,
  Stage4BossUnfolding = 2,
  Stage4BossUnfolded = 3,
};

// parts1: the two exhausts.
constexpr short kStage4BossParts1 = 2;
// parts2. Each side is one chain from the shell: upper arm - cannon -
// middle arm - fore arm - laser arm - pod.
constexpr short kStage4BossUpperArm0 = 0;
constexpr short kStage4BossUpperArm1 = 1;
constexpr short kStage4BossMiddleArm0 = 2;
constexpr short kStage4BossMiddleArm1 = 3;
constexpr short kStage4BossForeArm0 = 4;
constexpr short kStage4BossForeArm1 = 5;
constexpr short kStage4BossShell = 6;
constexpr short kStage4BossCore = 7;
constexpr short kStage4BossLaserArm0 = 8;
constexpr short kStage4BossLaserArm1 = 9;
constexpr short kStage4BossPod0 = 10;
constexpr short kStage4BossPod1 = 11;
constexpr short kStage4BossCannon0 = 12;
constexpr short kStage4BossCannon1 = 13;
constexpr short kStage4BossParts2 = 14;

// Variants of the arm kind: 0 and 1 the fore arms, 2 and 3 the middle
// ones, 4 and 5 the upper ones. Of the laser-arm kind: 0 and 1 the laser
// arms, 2 and 3 the pods.
constexpr short kStage4BossFirstPodVariant = 2;

// Frames a hover phase lasts at least.
constexpr int kStage4BossHoverFrames = 400;
// Folded phases completed before the core starts its time-out.
constexpr int kStage4BossFoldsBeforeTimeOut = 5;
