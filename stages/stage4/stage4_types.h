// Stage 4's own slots: the pool types, part kinds and enemy-bullet types
// the per-stage dispatchers route to its handlers, and the entries of the
// stage work tables it gives a meaning. Each name is checked
// against its entry in stage4_tables.h.
#pragma once

enum Stage4PoolAType : int {
  Stage4PoolATypeBoss = 10,
  Stage4PoolATypeMidBoss = 11,
  Stage4PoolATypeShiftingGunPod = 12,
  Stage4PoolATypeHatchCarrier = 13,
  Stage4PoolATypeLaserWheel = 14,
  Stage4PoolATypeTurretMount = 15,
  Stage4PoolATypeEdgeFireBand = 16,
};

enum Stage4PoolBType : int {
  Stage4PoolBTypeTwinPodFighter = 10,
  Stage4PoolBTypeDartFighter = 11,
  Stage4PoolBTypeHatchDrone = 12,
  Stage4PoolBTypeFortressGate = 13,
  Stage4PoolBTypeRotatingRing = 14,
  Stage4PoolBTypePistonCrusher = 15,
  Stage4PoolBTypeSlidingBlockMount = 16,
  Stage4PoolBTypeBatteringRam = 17,
  Stage4PoolBTypeSwoopingCraft = 18,
};

enum Stage4PartKind : int {
  Stage4PartKindArmourPod = 2,
  Stage4PartKindCarrierHatch = 3,
  Stage4PartKindGateLaserCore = 4,
  Stage4PartKindGateWall = 5,
  Stage4PartKindGateGun = 6,
  Stage4PartKindUpperTurret = 7,
  Stage4PartKindLowerTurret = 8,
  Stage4PartKindRingSegment = 9,
  Stage4PartKindPistonShaft = 10,
  Stage4PartKindPistonHead = 11,
  Stage4PartKindSlidingBlock = 12,
  Stage4PartKindWheelLaser = 13,
  Stage4PartKindBossCore = 20,
  Stage4PartKindBossArm = 21,
  Stage4PartKindBossShell = 22,
  Stage4PartKindBossLaserArm = 23,
  Stage4PartKindBossLaserCannon = 24,
  Stage4PartKindExhaust = 25,
  Stage4PartKindMidBossCore = 26,
  Stage4PartKindMidBossHull = 27,
  Stage4PartKindMidBossPiston = 28,
  Stage4PartKindMidBossTurret = 29,
  Stage4PartKindMidBossBeacon = 30,
};

enum Stage4BulletType : int {
  Stage4BulletTypeWorldShot = 17,
  Stage4BulletTypeBouncing = 18,
  Stage4BulletTypeBounceTrail = 19,
  Stage4BulletTypeGrowingOrb = 20,
  Stage4BulletTypeBurstShell = 21,
  Stage4BulletTypePlain = 22,
  Stage4BulletTypeLaserWarning = 23,
  Stage4BulletTypeLaserBeam = 24,
  Stage4BulletTypeLaserCharge = 25,
  Stage4BulletTypeLaserMuzzleRing = 26,
};

// ---- Stage work tables (gStageWorkA, gStageWorkB) ----

// Stage 4, table A.
constexpr int kStage4WorkMidBossDead = 0;     // 1 once the mid-boss has died
constexpr int kStage4WorkBossCoreX = 1;       // the boss core's world x, for the ram
constexpr int kStage4WorkRamArrived = 2;      // 1 when the ram reached the core

// Stage 4, table B: the bounce limits of the gate's balls (world y).
constexpr int kStage4WorkBallTop = 0;
constexpr int kStage4WorkBallBottom = 1;
