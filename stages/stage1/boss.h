// What the stage-1 boss's files share: its phases, the places of its parts
// and the small steps its part handlers have in common.
#pragma once

#include "engine/actors.h"

// Body phases.
enum Stage1BossPhase : short {
  Stage1BossSettling = -2,
  Stage1BossOvershooting = -1,
  Stage1BossEntering = 0,
  Stage1BossPatrol = 1,
  Stage1BossTransforming = 2,
  Stage1BossFighting = 3,
};

// The arms request the boss writes into its counter0 while patrolling; the
// first arm answers with the "done" values once the arms are in place.
constexpr int kStage1BossArmsSpread = 1;
constexpr int kStage1BossArmsSpreadDone = 2;
constexpr int kStage1BossArmsClose = -1;
constexpr int kStage1BossArmsClosedDone = -2;

// parts1 (behind the body).
constexpr short kStage1BossPodUpper = 0;
constexpr short kStage1BossPodLower = 1;
constexpr short kStage1BossPlate = 2;
constexpr short kStage1BossGunUpper = 3;
constexpr short kStage1BossGunMiddle = 4;
constexpr short kStage1BossGunLower = 5;
constexpr short kStage1BossThruster = 6;
constexpr short kStage1BossParts1 = 7;

// parts2 (in front of it). The arms are told apart by their index.
constexpr short kStage1BossCore = 0;
constexpr short kStage1BossArm1 = 1;
constexpr short kStage1BossArm4 = 4;
constexpr short kStage1BossBlade = 5;
constexpr short kStage1BossWingUpper = 6;
constexpr short kStage1BossWingLower = 7;
constexpr short kStage1BossParts2 = 8;

// The arms' and the middle gun's laser cycle start.
constexpr short kStage1BossLaserStart = 120;
// An arm's command or counter0 at this value or above fires a burst.
constexpr short kStage1BossArmBurst = 100;

// A destroyed part bursts and takes the boss down with it; true when it did.
bool ExplodeStage1BossPart(Actor* pool, short slot, ActorPart& p);
// A part's timing: its own frame counter against the owner's rank.
bool IsStage1BossPartTiming(const ActorPart& p, const Actor& owner, short period, short at);
// The boss's weapons and guns fold from the transformation on.
bool IsStage1BossFolded(const Actor& boss);
