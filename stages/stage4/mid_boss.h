// What the stage-4 mid-boss's handlers and their users share: where its
// parts sit and the world x at which it holds the scroll.
#pragma once

// parts1.
constexpr short kStage4MidBossTurret0 = 0;  // turrets 0..3 top to bottom
constexpr short kStage4MidBossTurrets = 4;
constexpr short kStage4MidBossPiston0 = 4;  // upper piston; 5 the lower one
constexpr short kStage4MidBossPiston1 = 5;
constexpr short kStage4MidBossBeacon = 6;
constexpr short kStage4MidBossParts1 = 7;
// parts2.
constexpr short kStage4MidBossCore = 0;
constexpr short kStage4MidBossHull0 = 1;  // upper half; 2 the lower one
constexpr short kStage4MidBossParts2 = 3;

// The view's right edge at which the mid-boss stops the scroll.
constexpr double kStage4MidBossStopX = 11200;
// The scroll speed its death restarts.
constexpr double kStage4MidBossRestartSpeed = 8;
// Frames of its death before the restart and the ram's release.
constexpr int kStage4MidBossDeathFrames = 80;
