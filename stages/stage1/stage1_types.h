// Stage 1's own slots: the pool types, part kinds and enemy-bullet types
// the per-stage dispatchers route to its handlers. Each name is checked
// against its entry in stage1_tables.h.
#pragma once

// Pool A numbers for stage 1 run from 10 to 19 with no gaps. They match the ten positions of
// kStage1Slots.poolA in order.
enum Stage1PoolAType : int {
  Stage1PoolATypeBoss = 10,
  Stage1PoolATypeRobotWalker = 11,
  Stage1PoolATypeVerticalShooter = 12,
  Stage1PoolATypeShooterHatch = 13,
  Stage1PoolATypeMothership = 14,
  Stage1PoolATypeOffscreenLaserHigh = 15,
  Stage1PoolATypeOffscreenLaserLow = 16,
  Stage1PoolATypeSceneryTrigger = 17,
  Stage1PoolATypeSkyFlashTrigger = 18,
  Stage1PoolATypeSkyStripSpawner = 19,
};

// Pool B uses the same 10 to 19 run, one value per positional entry.
enum Stage1PoolBType : int {
  Stage1PoolBTypeCrossShooter = 10,
  Stage1PoolBTypeMissileWalker = 11,
  Stage1PoolBTypeBoulder = 12,
  Stage1PoolBTypeRockFragment = 13,
  Stage1PoolBTypeQuickRockFragment = 14,
  Stage1PoolBTypeLooseRock = 15,
  Stage1PoolBTypeLooseRockLate = 16,
  Stage1PoolBTypeLooseRockLast = 17,
  Stage1PoolBTypeBomberDeflector = 18,
  Stage1PoolBTypeGunWall = 19,
};

// Scenery types start at 0, unlike pools A and B.
enum Stage1PoolDType : int {
  Stage1PoolDTypeEmptyScenery = 0,
  Stage1PoolDTypeDistantFlak = 1,
  Stage1PoolDTypeSkyFlash = 2,
  Stage1PoolDTypeSkyStrip = 3,
};

// Part kinds skip 4 and 13 to 19. Those slots hold EmptyTypeHandler and nullptr in the table, so
// no stage 1 part should ever be given those kinds.
enum Stage1PartKind : int {
  Stage1PartKindRobotLeg = 2,
  Stage1PartKindLaserEmitter = 3,
  Stage1PartKindWalkerLeg = 5,
  Stage1PartKindWallCore = 6,
  Stage1PartKindWallSlab = 7,
  Stage1PartKindLaunchedShip = 8,
  Stage1PartKindCarrierHatch = 9,
  Stage1PartKindCarrierThruster = 10,
  Stage1PartKindBombardment = 11,
  Stage1PartKindWallGun = 12,
  Stage1PartKindBossCore = 20,
  Stage1PartKindBossLaserArm = 21,
  Stage1PartKindBossMissilePod = 22,
  Stage1PartKindBossPlate = 23,
  Stage1PartKindBossNoseGun = 24,
  Stage1PartKindJetFlame = 25,
  Stage1PartKindBossThruster = 26,
  Stage1PartKindBossBlade = 27,
  Stage1PartKindBossWing = 28,
};

// Stage 1 has one enemy-bullet slot of its own, numbered 17.
enum Stage1BulletType : int {
  Stage1BulletTypeReaiming = 17,
};
