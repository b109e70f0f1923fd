// Stage 5's own slots: the pool types, part kinds and enemy-bullet types
// the per-stage dispatchers route to its handlers. Each name is checked
// against its entry in stage5_tables.h.
#pragma once

// Numbers stage 5's own pool-A, pool-B and pool-D actor types, its part kinds and its enemy-bullet
// types as plain int enums. Each enum runs consecutively with no gaps or repeats: pools A and B
// from 10 to 19, pool D 0 to 1, part kinds 2 to 31 and bullet types 17 to 22.
enum Stage5PoolAType : int {
  Stage5PoolATypeBossForm1 = 10,
  Stage5PoolATypeBossForm2 = 11,
  Stage5PoolATypeBossForm3 = 12,
  Stage5PoolATypeBossForm4 = 13,
  Stage5PoolATypeBossForm5 = 14,
  Stage5PoolATypeCirclingDrone = 15,
  Stage5PoolATypeCirclingDroneMirror = 16,
  Stage5PoolATypeHatchTurretBase = 17,
  Stage5PoolATypeFixedCannon = 18,
  Stage5PoolATypeArmGunBlock = 19,
};

// Pool B uses the same numbers 10 to 19 as pool A, so a value names a type only together with the
// pool it lives in.
enum Stage5PoolBType : int {
  Stage5PoolBTypeCrossShooter = 10,
  Stage5PoolBTypeDartFighter = 11,
  Stage5PoolBTypeShutterGate = 12,
  Stage5PoolBTypeCharger = 13,
  Stage5PoolBTypePodGenerator = 14,
  Stage5PoolBTypeRisingPod = 15,
  Stage5PoolBTypeBomber = 16,
  Stage5PoolBTypeGunRing = 17,
  Stage5PoolBTypeBomberDeflector = 18,
  Stage5PoolBTypeSolidBlock = 19,
};

// Pool D counts from 0, unlike pools A and B.
enum Stage5PoolDType : int {
  Stage5PoolDTypeBlockAnimation = 0,
  Stage5PoolDTypeGeneratorHatchAnimation = 1,
};

// Part kinds are a numbering of their own. Kind 10 here is a boss arm unit, not pool A's first
// boss form.
enum Stage5PartKind : int {
  Stage5PartKindSolidBlock = 2,
  Stage5PartKindHatchTurret = 3,
  Stage5PartKindChargerGun = 4,
  Stage5PartKindPodGun = 5,
  Stage5PartKindArmGun = 6,
  Stage5PartKindBomberJet = 7,
  Stage5PartKindShutterBlock = 8,
  Stage5PartKindRingGun = 9,
  Stage5PartKindBossArmUnit = 10,
  Stage5PartKindBossRearUnit = 11,
  Stage5PartKindBossSmallGun = 12,
  Stage5PartKindBossMissileLauncher = 13,
  Stage5PartKindBossLongCannon = 14,
  Stage5PartKindBossUpperPod = 15,
  Stage5PartKindBossLowerPod = 16,
  Stage5PartKindBossArmGun = 17,
  Stage5PartKindBossFlameGun = 18,
  Stage5PartKindBossSidePlate = 19,
  Stage5PartKindBossCore = 20,
  Stage5PartKindBossJaw = 21,
  Stage5PartKindBossSweepCannon = 22,
  Stage5PartKindBossRearLauncher = 23,
  Stage5PartKindBossHullHalf = 24,
  Stage5PartKindBossTorpedoBay = 25,
  Stage5PartKindBossLaserEmitter = 26,
  Stage5PartKindBossArmour = 27,
  Stage5PartKindBossPiston = 28,
  Stage5PartKindBossPistonHead = 29,
  Stage5PartKindBossTurret = 30,
  Stage5PartKindBossPistonChain = 31,
};

enum Stage5BulletType : int {
  Stage5BulletTypeDoubleShot = 17,
  Stage5BulletTypeCurvingFlame = 18,
  Stage5BulletTypeDashMissile = 19,
  Stage5BulletTypeSmokePuff = 20,
  Stage5BulletTypeTurningMissile = 21,
  Stage5BulletTypeMissileSmokePuff = 22,
};
