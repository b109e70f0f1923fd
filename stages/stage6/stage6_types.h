// Stage 6's own slots: the pool types, part kinds and enemy-bullet types
// the per-stage dispatchers route to its handlers, and the entries of the
// stage work tables it gives a meaning. Each name is checked
// against its entry in stage6_tables.h.
#pragma once

enum Stage6PoolAType : int {
  Stage6PoolATypeBoss = 10,
  Stage6PoolATypeWalkerRobot = 11,
  Stage6PoolATypeBigWalker = 12,
  Stage6PoolATypeArmouredEntrance = 13,
  Stage6PoolATypeRotatingGunBar = 14,
  Stage6PoolATypeFloorMissileCrawler = 15,
  Stage6PoolATypeCeilingMissileCrawler = 16,
  Stage6PoolATypeFastScrollWaveGate = 17,
  Stage6PoolATypeFastScrollWaveGateB = 18,
};

enum Stage6PoolBType : int {
  Stage6PoolBTypeCrusher = 10,
  Stage6PoolBTypeBarCage = 11,
  Stage6PoolBTypeDoorBlock = 12,
  Stage6PoolBTypeTurretBlock = 13,
  Stage6PoolBTypeConveyorTower = 14,
  Stage6PoolBTypeWarpGate = 15,
  Stage6PoolBTypeWindmill = 16,
  Stage6PoolBTypeShutterBlock = 17,
};

enum Stage6PoolDType : int {
  Stage6PoolDTypeBigWalkerRearLegs = 0,
};

enum Stage6PartKind : int {
  Stage6PartKindCrusherBlock = 2,
  Stage6PartKindBreakableBar = 3,
  Stage6PartKindSlidingDoor = 4,
  Stage6PartKindWallTurret = 5,
  Stage6PartKindCageCore = 6,
  Stage6PartKindConveyorSegment = 7,
  Stage6PartKindSpikePiston = 8,
  Stage6PartKindTowerTurret = 9,
  Stage6PartKindWarpPortal = 10,
  Stage6PartKindWindmillBlade = 11,
  Stage6PartKindRobotLeg = 12,
  Stage6PartKindRobotHeadCannon = 13,
  Stage6PartKindRobotGrenadeHatch = 14,
  Stage6PartKindBigWalkerLeg = 15,
  Stage6PartKindBigWalkerCore = 16,
  Stage6PartKindBigWalkerLaser = 17,
  Stage6PartKindBigWalkerGun = 18,
  Stage6PartKindShutterSlab = 19,
  Stage6PartKindBossShellCore = 20,
  Stage6PartKindBossCore = 21,
  Stage6PartKindBossShell = 22,
  Stage6PartKindBossCrusherArm = 23,
  Stage6PartKindBarGunPod = 24,
  Stage6PartKindBossArmGun = 25,
  Stage6PartKindBossFlameCannon = 26,
  Stage6PartKindWarpSpark = 27,
  Stage6PartKindBossArmTurret = 28,
  Stage6PartKindBossArmLink = 29,
  Stage6PartKindBigWalkerRearLeg = 30,
  Stage6PartKindBossLamp = 31,
};

enum Stage6BulletType : int {
  Stage6BulletTypeFlameShell = 17,
  Stage6BulletTypeDoubleShot = 18,
  Stage6BulletTypeFootShot = 19,
  Stage6BulletTypeSmokePuff = 20,
  Stage6BulletTypeBrakingAim = 21,
  Stage6BulletTypeGrowingFlame = 22,
  Stage6BulletTypePortalInwardParticle = 23,
  Stage6BulletTypePortalOutwardParticle = 24,
  Stage6BulletTypeMissileSmokePuff = 25,
  Stage6BulletTypeLevellingMissile = 26,
};

// ---- Stage work tables (gStageWorkA, gStageWorkB) ----

// Stage 6, table A. Entries 0 and 1 serve the big walker and the boss in
// turn; the two never live at the same time.
constexpr int kStage6WorkLeftCannonX = 0;     // big walker's leg cannons
constexpr int kStage6WorkRightCannonX = 1;
constexpr int kStage6WorkBossFight = 0;       // boss: 1 until both side cores die
constexpr int kStage6WorkCrawlerPhase = 1;    // boss: 1 set up, 2 crawlers out, 0 shell broken
constexpr int kStage6WorkRearLegsSlot = 254;  // 100 + pool-D slot of the rear-leg copy; 0 none
constexpr int kStage6RearLegsShown = 100;     // from this value on pool D is walked and drawn
constexpr int kStage6WorkArmFireBase = 255;   // fire-interval base of the boss's arm tips
