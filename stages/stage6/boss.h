// What the stage-6 boss's files share: where its parts sit in its two
// arrays and what the body writes into them and reads back. The body runs
// its phases from its parts' states; the parts answer through their
// commands and counters.
#pragma once

#include <cstdint>

// ---- parts1: the main core, then (hard, insane) four jointed arms ----

constexpr short kStage6BossMainCore = 0;
constexpr short kStage6BossFirstArmLink = 1;
constexpr short kStage6BossLastArmLink = 24;
constexpr short kStage6BossLinksPerArm = 6;
constexpr short kStage6BossParts1Easy = 1;   // easy, normal: the core only
constexpr short kStage6BossParts1Hard = 25;  // hard, insane: the core and 24 links

// ---- parts2 ----

constexpr short kStage6BossUpperCrusherArm = 0;  // variant 0
constexpr short kStage6BossLowerCrusherArm = 1;  // variant 1
constexpr short kStage6BossUpperSideCore = 2;    // both side cores hang on the shell
constexpr short kStage6BossLowerSideCore = 3;
constexpr short kStage6BossShell = 4;            // variant 0
constexpr short kStage6BossHatch = 5;            // variant 1 of the shell kind
constexpr short kStage6BossUpperArmGun0 = 6;     // guns 6, 7 and turrets 8, 9 on the upper arm
constexpr short kStage6BossUpperArmGun1 = 7;
constexpr short kStage6BossUpperArmTurret0 = 8;
constexpr short kStage6BossUpperArmTurret1 = 9;
constexpr short kStage6BossLowerArmGun0 = 10;    // guns 10, 11 and turrets 12, 13 on the lower arm
constexpr short kStage6BossLowerArmGun1 = 11;
constexpr short kStage6BossLowerArmTurret0 = 12;
constexpr short kStage6BossLowerArmTurret1 = 13;
constexpr short kStage6BossFirstLamp = 14;       // five lamps, 14 to 18
constexpr short kStage6BossLastLamp = 18;
constexpr short kStage6BossFlameCannon = 19;
constexpr short kStage6BossParts2 = 20;

// Shell-kind variants.
constexpr short kStage6BossShellVariant = 0;
constexpr short kStage6BossHatchVariant = 1;

// ---- Commands and counters ----

// A core's command: asleep (closed, cannot be hit), awake (opening or
// open), open and idle (side cores); above 0 the time-out count of the
// core's closing. The main core starts at kStage6CoreOpen (0) and is woken
// by the body writing kStage6CoreAsleep.
enum Stage6BossCoreCommand : int16_t {
  kStage6CoreAwake = -2,
  kStage6CoreAsleep = -1,
  kStage6CoreOpen = 0,
  kStage6CoreCloseNow = 1,
};

// The body releases both dead side cores by writing this into their
// counter1; a side core frees itself at -3 or less.
constexpr int16_t kStage6SideCoreRelease = -5;
constexpr int16_t kStage6SideCoreFreedAt = -3;

// Hatch, crusher arms, lamps and arm links: the body writes 1 to start
// them (hatch: open; crusher arm: move in and slam; lamp: light; arm link:
// unfold), and 0 into the links while they must stay folded.
constexpr int16_t kStage6BossGo = 1;
constexpr int16_t kStage6ArmLinkFolded = 0;

// A crusher arm's counter1 once it has slammed into place: its guns and
// turrets start 80 frames later.
constexpr int16_t kStage6CrusherArmInPlace = 1;

// What the main core writes into the flame cannon's command on its beats:
// the cannon glows up and fires while it is above 0.
constexpr int16_t kStage6FlameCannonCharge = 150;

// Arm tips' fire-interval base, 0 from the body's set-up; the links
// write their own from then on.
constexpr int kStage6ArmFireBaseAtSetUp = 0;
