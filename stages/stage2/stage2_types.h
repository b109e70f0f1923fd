// Stage 2's own slots: the pool types, part kinds and enemy-bullet types
// the per-stage dispatchers route to its handlers. Each name is checked
// against its entry in stage2_tables.h.
#pragma once

// Pool A types run from 10 to 19, one per poolA entry of kStage2Slots, in the same order.
enum Stage2PoolAType : int {
  Stage2PoolATypeBoss = 10,
  Stage2PoolATypeSphereSpawner = 11,
  Stage2PoolATypeSquareDrone = 12,
  Stage2PoolATypeBattleship = 13,
  Stage2PoolATypeLaserCruiser = 14,
  Stage2PoolATypeGunBattery = 15,
  Stage2PoolATypeGunBatteryRight = 16,
  Stage2PoolATypeLargeRockSpawner = 17,
  Stage2PoolATypeMediumRockSpawner = 18,
  Stage2PoolATypeSmallRockSpawner = 19,
};

// Pool B also starts at 10; values 13 to 17 all dispatch to one fragment-rock handler.
enum Stage2PoolBType : int {
  Stage2PoolBTypeTwinPodFighter = 10,
  Stage2PoolBTypePanelGunship = 11,
  Stage2PoolBTypeDriftingRock = 12,
  Stage2PoolBTypeMediumRock = 13,
  Stage2PoolBTypeSmallRockA = 14,
  Stage2PoolBTypeSmallRockB = 15,
  Stage2PoolBTypeSmallRockC = 16,
  Stage2PoolBTypeSmallRockD = 17,
  Stage2PoolBTypeIonOrb = 18,
  Stage2PoolBTypeScrollingRockWall = 19,
};

// Part kinds jump from 10 to 20; kinds 11 to 19 have nullptr entries in the parts table.
enum Stage2PartKind : int {
  Stage2PartKindArmourPod = 2,
  Stage2PartKindHingedPanel = 3,
  Stage2PartKindSphereShell = 4,
  Stage2PartKindDroneJet = 5,
  Stage2PartKindBattleshipHull = 6,
  Stage2PartKindBattleshipUpperTurret = 7,
  Stage2PartKindBattleshipLowerTurret = 8,
  Stage2PartKindRockWallBlock = 9,
  Stage2PartKindWallCannon = 10,
  Stage2PartKindBossCore = 20,
  Stage2PartKindBossArm = 21,
  Stage2PartKindBossSidePanel = 22,
  Stage2PartKindBossClaw = 23,
  Stage2PartKindBossNoseGun = 24,
  Stage2PartKindBattleshipLaser = 25,
  Stage2PartKindCruiserLaser = 26,
};

// The only stage-2 bullet type; 17 is the slot beside the bullets entry.
enum Stage2BulletType : int {
  Stage2BulletTypeHomingRelaunch = 17,
};
