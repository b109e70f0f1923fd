// Stage 3's own slots: the pool types, part kinds and enemy-bullet types
// the per-stage dispatchers route to its handlers, and the entries of the
// stage work tables it gives a meaning. Each name is checked
// against its entry in stage3_tables.h.
#pragma once

enum Stage3PoolAType : int {
  Stage3PoolATypeBoss = 10,
  Stage3PoolATypeFlameVent = 11,
  Stage3PoolATypeRockVolcano = 12,
  Stage3PoolATypeSnake = 13,
  Stage3PoolATypeFireballSpawner = 14,
  Stage3PoolATypeSmallFireballSpawner = 15,
  Stage3PoolATypeSnakeWaveGate = 16,
  Stage3PoolATypeSnakeWaveGateB = 17,
  Stage3PoolATypeFireCurtain = 18,
  Stage3PoolATypeSelectType19Variant = 19,
};

enum Stage3PoolBType : int {
  Stage3PoolBTypeFireball = 10,
  Stage3PoolBTypeSmallFireball = 11,
  Stage3PoolBTypeVolcanoRock = 12,
  Stage3PoolBTypeSmallerVolcanoRockA = 13,
  Stage3PoolBTypeSmallerVolcanoRockB = 14,
  Stage3PoolBTypeHunterDrone = 15,
  Stage3PoolBTypeFloorWalker = 16,
  Stage3PoolBTypeCeilingWalker = 17,
  Stage3PoolBTypeSlidingRockBattery = 18,
  Stage3PoolBTypeFallingFirePillar = 19,
};

enum Stage3PartKind : int {
  Stage3PartKindCeilingTentacleSegment = 10,
  Stage3PartKindFloorTentacleSegment = 11,
  Stage3PartKindSlabBlock = 12,
  Stage3PartKindSlabCore = 13,
  Stage3PartKindSlabGun = 14,
  Stage3PartKindWalkerTurret = 15,
  Stage3PartKindFloorWalkerLeg = 16,
  Stage3PartKindCeilingWalkerLeg = 17,
  Stage3PartKindSnakeJoint = 18,
  Stage3PartKindSnakeSegment = 19,
  Stage3PartKindBossCore = 20,
  Stage3PartKindBossBody = 21,
  Stage3PartKindBossUpperChain = 22,
  Stage3PartKindBossLowerChain = 23,
  Stage3PartKindBossPincer = 24,
  Stage3PartKindBossLowerPincer = 25,
  Stage3PartKindBossArmourPlate = 26,
  Stage3PartKindBossOrbitPod = 27,
  Stage3PartKindHunterRingGun = 28,
};

enum Stage3BulletType : int {
  Stage3BulletTypeFlame = 17,
  Stage3BulletTypeSpark = 18,
  Stage3BulletTypeTwinShot = 19,
  Stage3BulletTypeFlameOrb = 20,
  Stage3BulletTypeFlameTrail = 21,
  Stage3BulletTypeRingShot = 22,
};

// ---- Stage work tables (gStageWorkA, gStageWorkB) ----

// Stage 3: the whole of both tables is the rock snake's position history
// (x in A, y in B, entry 0 the newest); A[0] is non-zero once it has moved.
constexpr int kStage3WorkSnakeNewest = 0;
constexpr int kStage3WorkSnakeHistoryLength = 256;
