// What the stage-2 boss's files share: its phases and the places of its
// parts, which the part handlers read and answer through the boss's phase.
#pragma once

#include "engine/actors.h"

// Body phases. The parts move the boss on through the ram: a side panel
// shuts (Closed), a forearm is out (Ramming), a claw gun is home
// (ClawsReturned), an arm is home (Fighting again).
enum Stage2BossPhase : short {
  Stage2BossEntering = -4,
  Stage2BossFighting = -3,
  Stage2BossClawsReturned = -2,
  Stage2BossBack = -1,
  Stage2BossSetUp = 0,
  Stage2BossStopping = 1,
  Stage2BossClosed = 2,
  Stage2BossRamming = 3,
};

// parts1 (behind the body): the four side panels, then the nose gun.
constexpr short kStage2BossPanelOuterUpper = 0;
constexpr short kStage2BossPanelOuterLower = 1;
constexpr short kStage2BossPanelInnerUpper = 2;
constexpr short kStage2BossPanelInnerLower = 3;
constexpr short kStage2BossNoseGun = 4;
constexpr short kStage2BossParts1 = 5;

// parts2 (in front of it).
constexpr short kStage2BossCore = 0;
constexpr short kStage2BossArmUpper = 1;
constexpr short kStage2BossArmLower = 2;
constexpr short kStage2BossForearmUpper = 3;
constexpr short kStage2BossForearmLower = 4;
constexpr short kStage2BossBlade = 5;
constexpr short kStage2BossClawUpper = 6;
constexpr short kStage2BossClawLower = 7;
constexpr short kStage2BossClawGunUpper = 8;
constexpr short kStage2BossClawGunLower = 9;
constexpr short kStage2BossParts2 = 10;

// Arm variants (also their frames).
enum Stage2BossArmVariant : short {
  Stage2BossArmForearmUpper = 0,
  Stage2BossArmUpper = 1,
  Stage2BossArmLower = 2,
  Stage2BossArmForearmLower = 3,
  Stage2BossArmBlade = 4,
};

// Side panel variants.
enum Stage2BossPanelVariant : short {
  Stage2BossPanelOuterUpper = 0,
  Stage2BossPanelInnerUpper = 1,
  Stage2BossPanelInnerLower = 2,
  Stage2BossPanelOuterLower = 3,
};

// Claw variants: the guns throw the homing bullets, the claws only move.
enum Stage2BossClawVariant : short {
  Stage2BossClawGunUpper = 0,
  Stage2BossClawUpper = 1,
  Stage2BossClawGunLower = 2,
  Stage2BossClawLower = 3,
};

// The ram cycles after which the core times out.
constexpr int kStage2BossRamCycles = 4;  // the core times out once above this
// Frames of a fighting phase before the boss stops to ram.
constexpr int kStage2BossFightFrames = 400;
