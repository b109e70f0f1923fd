// The names of every stage's own slots: the pool-A, pool-B and pool-D
// types, part kinds and enemy-bullet types that the per-stage dispatchers
// route to a stage's handlers, and the entries of the stage work tables
// that a stage gives a meaning. Each name is checked against its row of the
// dispatch grids where the grids are written down, so a name and the
// handler it reaches cannot drift apart. A handler that serves another
// stage's slot is named again under that stage.
#pragma once

// ---- Stage 1 ----

enum Stage1PoolAType : int {
  // Stage 1's pool-A types run from 10 to 19 without a gap. The same numbers name other actors on
  // other stages, so a type means something only together with its stage.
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

// Pool-B types also start at 10. Value 18 here is the same as Stage5PoolBTypeBomberDeflector.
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

enum Stage1PoolDType : int {
  // Pool-D types start at 0, unlike pools A and B. Only stages 1, 5 and 6 name any.
  Stage1PoolDTypeEmptyScenery = 0,
  Stage1PoolDTypeDistantFlak = 1,
  Stage1PoolDTypeSkyFlash = 2,
  Stage1PoolDTypeSkyStrip = 3,
};

enum Stage1PartKind : int {
  // Part kinds start at 2. Kind 4 and kinds 13 to 19 are unnamed, and the Boss-named kinds begin
  // at 20.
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

enum Stage1BulletType : int {
  // Each stage's own bullet types start at 17; stage 1 names just this one.
  Stage1BulletTypeReaiming = 17,
};

// ---- Stage 2 ----

enum Stage2PoolAType : int {
  // Stage 2's pool-A types fill 10 to 19 without a gap, as stage 1's do.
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

// Pool-B types also fill 10 to 19 without a gap.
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

enum Stage2PartKind : int {
  // Kinds 2 to 10 and 20 to 26 are named; 11 to 19 are not.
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

enum Stage2BulletType : int {
  // Shares 17 with Stage1BulletTypeReaiming, so only the stage tells the two apart.
  Stage2BulletTypeHomingRelaunch = 17,
};

// ---- Stage 3 ----

enum Stage3PoolAType : int {
  // Stage 3's pool-A and pool-B types each fill 10 to 19.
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
  // Stage 3's part kinds begin at 10, not 2, and run without a gap to 28.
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
  // Six types from 17 to 22, the same span stage 5 uses.
  Stage3BulletTypeFlame = 17,
  Stage3BulletTypeSpark = 18,
  Stage3BulletTypeTwinShot = 19,
  Stage3BulletTypeFlameOrb = 20,
  Stage3BulletTypeFlameTrail = 21,
  Stage3BulletTypeRingShot = 22,
};

// ---- Stage 4 ----

enum Stage4PoolAType : int {
  // Stage 4 names seven pool-A types, 10 to 16.
  Stage4PoolATypeBoss = 10,
  Stage4PoolATypeMidBoss = 11,
  Stage4PoolATypeShiftingGunPod = 12,
  Stage4PoolATypeHatchCarrier = 13,
  Stage4PoolATypeLaserWheel = 14,
  Stage4PoolATypeTurretMount = 15,
  Stage4PoolATypeEdgeFireBand = 16,
};

enum Stage4PoolBType : int {
  // Stage 4 names nine pool-B types, 10 to 18. Value 10 is also Stage2PoolBTypeTwinPodFighter.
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
  // Kinds 2 to 13 and 20 to 30 are named, leaving 14 to 19 unnamed.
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
  // The MidBoss-named kinds take 26 to 30, after the Boss-named kinds.
  Stage4PartKindMidBossCore = 26,
  Stage4PartKindMidBossHull = 27,
  Stage4PartKindMidBossPiston = 28,
  Stage4PartKindMidBossTurret = 29,
  Stage4PartKindMidBossBeacon = 30,
};

enum Stage4BulletType : int {
  // Ten types from 17 to 26, the same span stage 6 uses.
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

// ---- Stage 5 ----

enum Stage5PoolAType : int {
  // The five boss forms are five separate pool-A types, 10 to 14.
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

enum Stage5PoolBType : int {
  // Stage 5's pool-B types fill 10 to 19; 10 and 18 repeat stage 1's values.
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

enum Stage5PoolDType : int {
  // Stage 5's pool-D types are 0 and 1.
  Stage5PoolDTypeBlockAnimation = 0,
  Stage5PoolDTypeGeneratorHatchAnimation = 1,
};

enum Stage5PartKind : int {
  // Stage 5 names every part kind from 2 to 31, thirty kinds without a gap.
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
  // Six types from 17 to 22; 17 and 20 are also used by stage 6 bullet types.
  Stage5BulletTypeDoubleShot = 17,
  Stage5BulletTypeCurvingFlame = 18,
  Stage5BulletTypeDashMissile = 19,
  Stage5BulletTypeSmokePuff = 20,
  Stage5BulletTypeTurningMissile = 21,
  Stage5BulletTypeMissileSmokePuff = 22,
};

// ---- Stage 6 ----

enum Stage6PoolAType : int {
  // Stage 6's pool-A types run 10 to 18 and its pool-B types run 10 to 17.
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
  // Stage 6's only pool-D type. The copy of it that the stage tracks is recorded in table A at
  // kStage6WorkRearLegsSlot.
  Stage6PoolDTypeBigWalkerRearLegs = 0,
};

enum Stage6PartKind : int {
  // Like stage 5, stage 6 names every part kind from 2 to 31.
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
  // Ten types from 17 to 26.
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

// ---- Stage 7 ----

enum Stage7PoolAType : int {
  // Stage 7 names only these three pool-A types and no pool-B, pool-D or bullet types.
  Stage7PoolATypeExplosionChain = 10,
  Stage7PoolATypeLargeCarrier = 11,
  Stage7PoolATypeSmallCarrier = 12,
};

enum Stage7PartKind : int {
  // Stage 7's one part kind, value 2.
  Stage7PartKindCarrierThruster = 2,
};

// ---- Stage work tables (gStageWorkA, gStageWorkB) ----

// Stage 3: the whole of both tables is the rock snake's position history
// (x in A, y in B, entry 0 the newest); A[0] is non-zero once it has moved.
constexpr int kStage3WorkSnakeNewest = 0;
// Equals the length of both work tables, so the history fills every entry, with entry 255 the
// oldest.
constexpr int kStage3WorkSnakeHistoryLength = 256;

// Stage 4, table A.
constexpr int kStage4WorkMidBossDead = 0;     // 1 once the mid-boss has died
// Stage 4 gives table A's entries 0 to 2 a meaning; the rest of table A is unnamed here.
constexpr int kStage4WorkBossCoreX = 1;       // the boss core's world x, for the ram
constexpr int kStage4WorkRamArrived = 2;      // 1 when the ram reached the core
// Stage 4, table B: the bounce limits of the gate's balls (world y).
constexpr int kStage4WorkBallTop = 0;
// Entries 0 and 1 of table B are a pair of y limits; no other table-B entry is named for stage 4.
constexpr int kStage4WorkBallBottom = 1;

// Stage 6, table A. Entries 0 and 1 serve the big walker and the boss in
// turn; the two never live at the same time.
constexpr int kStage6WorkLeftCannonX = 0;     // big walker's leg cannons
// Entries 0 and 1 hold one cannon x each, left then right.
constexpr int kStage6WorkRightCannonX = 1;
constexpr int kStage6WorkBossFight = 0;       // boss: 1 until both side cores die
constexpr int kStage6WorkCrawlerPhase = 1;    // boss: 1 set up, 2 crawlers out, 0 shell broken
// Storing 100 plus the slot keeps 0 free to mean none. Pool-D slot 0 is stored as 100 and slot 5
// as 105, so the slot is the value minus 100.
constexpr int kStage6WorkRearLegsSlot = 254;  // 100 + pool-D slot of the rear-leg copy; 0 none
// The entry at kStage6WorkRearLegsSlot is compared against this, so any stored slot (100 or more)
// counts as shown.
constexpr int kStage6RearLegsShown = 100;     // from this value on pool D is walked and drawn
// The last entry of table A, placed apart from entries 0 and 1 so that it does not overlap them.
constexpr int kStage6WorkArmFireBase = 255;   // fire-interval base of the boss's arm tips

// Stage 7, table A.
constexpr int kStage7WorkWhiteOut = 0;        // 0 from the start, 1 at full white, then counts up
