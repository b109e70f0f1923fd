// Which handler every stage plugs into each per-stage slot of the handler
// tables: rows are the dispatcher's slot, columns stages 1 to 7. The engine
// dispatches through these grids without knowing the stages' handlers.
#include "core/sound.h"
#include "engine/enemy_bullets.h"
#include "engine/handler_tables.h"
#include "engine/pool_a_actors.h"
#include "engine/stage_script.h"
#include "engine/stage_traits.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage1/stage1_types.h"
#include "stages/stage2/stage2_handlers.h"
#include "stages/stage2/stage2_types.h"
#include "stages/stage3/stage3_handlers.h"
#include "stages/stage3/stage3_types.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"
#include "stages/stage7/stage7_handlers.h"
#include "stages/stage7/stage7_types.h"

namespace {

constexpr StageActorHandlers kNone = {nullptr, nullptr};
constexpr StageActorHandlers One(ActorHandler handler) { return {handler, nullptr}; }
constexpr StageActorHandlers Two(ActorHandler first, ActorHandler second) {
  return {first, second};
}

}  // namespace

// A nullptr entry: the dispatcher calls nothing on that stage.
constexpr StageActorHandlers gPoolAStageHandlers[10][7] = {
    // type 10
    {One(Stage1Boss), One(Stage2Boss), One(Stage3Boss), One(Stage4Boss), One(Stage5BossForm1),
     One(Stage6Boss), One(Stage7ExplosionChain)},
    // type 11
    {One(Stage1RobotWalker), One(Stage2SphereSpawner), One(Stage3FlameVent), One(Stage4MidBoss),
     One(Stage5BossForm2), One(Stage6WalkerRobot), One(Stage7LargeCarrier)},
    // type 12
    {One(Stage1VerticalShooter), One(Stage2SquareDrone), One(Stage3RockVolcano),
     One(Stage4ShiftingGunPod), One(Stage5BossForm3), One(Stage6BigWalker),
     One(Stage7SmallCarrier)},
    // type 13
    {One(Stage1ShooterHatch), One(Stage2Battleship), One(Stage3Snake), One(Stage4HatchCarrier),
     One(Stage5BossForm4), One(Stage6ArmouredEntrance), kNone},
    // type 14
    {One(Stage1Mothership), One(Stage2LaserCruiser), One(Stage3FireballSpawner),
     One(Stage4LaserWheel), One(Stage5BossForm5), One(Stage6RotatingGunBar), kNone},
    // type 15
    {One(Stage1OffscreenLaserHigh), One(Stage2GunBattery), One(Stage3SmallFireballSpawner),
     One(Stage4TurretMount), One(Stage5CirclingDrone), One(Stage6FloorMissileCrawler), kNone},
    // type 16
    {One(Stage1OffscreenLaserLow), One(Stage2GunBatteryRight),
     Two(WaveFlyerSpawner, Stage3SnakeWaveGate), One(Stage4EdgeFireBand),
     One(Stage5CirclingDroneMirror), One(Stage6CeilingMissileCrawler), kNone},
    // type 17
    {One(Stage1SceneryTrigger), One(Stage2LargeRockSpawner),
     Two(SwooperSpawner, Stage3SnakeWaveGateB), kNone, One(Stage5HatchTurretBase),
     Two(WaveFlyerSpawner, Stage6FastScrollWaveGate), kNone},
    // type 18
    {One(Stage1SkyFlashTrigger), One(Stage2MediumRockSpawner), One(Stage3FireCurtain), kNone,
     One(Stage5FixedCannon), Two(SwooperSpawner, Stage6FastScrollWaveGateB), kNone},
    // type 19
    {One(Stage1SkyStripSpawner), One(Stage2SmallRockSpawner), One(Stage3SelectType19Variant), kNone,
     One(Stage5ArmGunBlock), kNone, kNone},
};

constexpr StageActorHandlers gPoolBStageHandlers[10][7] = {
    // type 10
    {One(Stage1CrossShooter), One(Stage2TwinPodFighter), One(Stage3Fireball),
     One(Stage2TwinPodFighter), One(Stage1CrossShooter), One(Stage6Crusher), kNone},
    // type 11
    {One(Stage1MissileWalker), One(Stage2PanelGunship), One(Stage3SmallFireball),
     One(Stage4DartFighter), One(Stage4DartFighter), One(Stage6BarCage), kNone},
    // type 12
    {One(Stage1Boulder), One(Stage2DriftingRock), One(Stage3VolcanoRock), One(Stage4HatchDrone),
     One(Stage5ShutterGate), One(Stage6DoorBlock), kNone},
    // type 13
    {One(Stage1RockFragment), One(Stage2FragmentRock), One(Stage3SmallerVolcanoRock),
     One(Stage4FortressGate), One(Stage5Charger), One(Stage6TurretBlock), kNone},
    // type 14
    {One(Stage1QuickRockFragment), One(Stage2FragmentRock), One(Stage3SmallerVolcanoRock),
     One(Stage4RotatingRing), One(Stage5PodGenerator), One(Stage6ConveyorTower), kNone},
    // type 15
    {One(Stage1LooseRock), One(Stage2FragmentRock), One(Stage3HunterDrone),
     One(Stage4PistonCrusher), One(Stage5RisingPod), One(Stage6WarpGate), kNone},
    // type 16
    {One(Stage1LooseRockLate), One(Stage2FragmentRock), One(Stage3FloorWalker),
     One(Stage4SlidingBlockMount), One(Stage5Bomber), One(Stage6Windmill), kNone},
    // type 17
    {One(Stage1LooseRockLast), One(Stage2FragmentRock), One(Stage3CeilingWalker),
     One(Stage4BatteringRam), One(Stage5GunRing), One(Stage6ShutterBlock), kNone},
    // type 18
    {One(Stage5BomberDeflector), One(Stage2IonOrb), One(Stage3SlidingRockBattery),
     One(Stage4SwoopingCraft), One(Stage5BomberDeflector), kNone, kNone},
    // type 19
    {One(Stage1GunWall), One(Stage2ScrollingRockWall), One(Stage3FallingFirePillar), kNone,
     One(Stage5SolidBlock), kNone, kNone},
};

constexpr StageActorHandlers gPoolDStageHandlers[4][7] = {
    // type 0
    {One(Stage1EmptyScenery), One(EmptyTypeHandler), One(EmptyTypeHandler), One(EmptyTypeHandler),
     One(Stage5BlockAnimation), One(Stage6BigWalkerRearLegs), kNone},
    // type 1
    {One(Stage1DistantFlak), kNone, One(EmptyTypeHandler), One(EmptyTypeHandler),
     One(Stage5GeneratorHatchAnimation), One(EmptyTypeHandler), kNone},
    // type 2
    {One(Stage1SkyFlash), kNone, One(EmptyTypeHandler), One(EmptyTypeHandler), kNone, kNone, kNone},
    // type 3
    {One(Stage1SkyStrip), kNone, kNone, kNone, kNone, kNone, kNone},
};

constexpr PartHandler gPartStageHandlers[30][7] = {
    // kind 2
    {Stage1RobotLegPart, Stage2ArmourPodPart, nullptr, Stage2ArmourPodPart, Stage5SolidBlockPart,
     Stage6CrusherBlockPart, Stage7CarrierThrusterPart},
    // kind 3
    {Stage1LaserEmitterPart, Stage2HingedPanelPart, nullptr, Stage4CarrierHatchPart,
     Stage5HatchTurretPart, Stage6BreakableBarPart, nullptr},
    // kind 4
    {EmptyTypeHandler, Stage2SphereShellPart, nullptr, Stage4GateLaserCorePart,
     Stage5ChargerGunPart, Stage6SlidingDoorPart, nullptr},
    // kind 5
    {Stage1WalkerLegPart, Stage2DroneJetPart, nullptr, Stage4GateWallPart, Stage5PodGunPart,
     Stage6WallTurretPart, nullptr},
    // kind 6
    {Stage1WallCorePart, Stage2BattleshipHullPart, nullptr, Stage4GateGunPart, Stage5ArmGunPart,
     Stage6CageCorePart, nullptr},
    // kind 7
    {Stage1WallSlabPart, Stage2BattleshipUpperTurretPart, nullptr, Stage4UpperTurretPart,
     Stage5BomberJetPart, Stage6ConveyorSegmentPart, nullptr},
    // kind 8
    {Stage1LaunchedShipPart, Stage2BattleshipLowerTurretPart, nullptr, Stage4LowerTurretPart,
     Stage5ShutterBlockPart, Stage6SpikePistonPart, nullptr},
    // kind 9
    {Stage1CarrierHatchPart, Stage2RockWallBlockPart, nullptr, Stage4RingSegmentPart,
     Stage5RingGunPart, Stage6TowerTurretPart, nullptr},
    // kind 10
    {Stage1CarrierThrusterPart, Stage2WallCannonPart, Stage3CeilingTentacleSegmentPart,
     Stage4PistonShaftPart, Stage5BossArmUnitPart, Stage6WarpPortalPart, nullptr},
    // kind 11
    {Stage1BombardmentPart, nullptr, Stage3FloorTentacleSegmentPart, Stage4PistonHeadPart,
     Stage5BossRearUnitPart, Stage6WindmillBladePart, nullptr},
    // kind 12
    {Stage1WallGunPart, nullptr, Stage3SlabBlockPart, Stage4SlidingBlockPart,
     Stage5BossSmallGunPart, Stage6RobotLegPart, nullptr},
    // kind 13
    {nullptr, nullptr, Stage3SlabCorePart, Stage4WheelLaserPart, Stage5BossMissileLauncherPart,
     Stage6RobotHeadCannonPart, nullptr},
    // kind 14
    {nullptr, nullptr, Stage3SlabGunPart, nullptr, Stage5BossLongCannonPart,
     Stage6RobotGrenadeHatchPart, nullptr},
    // kind 15
    {nullptr, nullptr, Stage3WalkerTurretPart, nullptr, Stage5BossUpperPodPart,
     Stage6BigWalkerLegPart, nullptr},
    // kind 16
    {nullptr, nullptr, Stage3FloorWalkerLegPart, nullptr, Stage5BossLowerPodPart,
     Stage6BigWalkerCorePart, nullptr},
    // kind 17
    {nullptr, nullptr, Stage3CeilingWalkerLegPart, nullptr, Stage5BossArmGunPart,
     Stage6BigWalkerLaserPart, nullptr},
    // kind 18
    {nullptr, nullptr, Stage3SnakeJointPart, nullptr, Stage5BossFlameGunPart,
     Stage6BigWalkerGunPart, nullptr},
    // kind 19
    {nullptr, nullptr, Stage3SnakeSegmentPart, nullptr, Stage5BossSidePlatePart,
     Stage6ShutterSlabPart, nullptr},
    // kind 20
    {Stage1BossCorePart, Stage2BossCorePart, Stage3BossCorePart, Stage4BossCorePart,
     Stage5BossCorePart, Stage6BossShellCorePart, nullptr},
    // kind 21
    {Stage1BossLaserArmPart, Stage2BossArmPart, Stage3BossBodyPart, Stage4BossArmPart,
     Stage5BossJawPart, Stage6BossCorePart, nullptr},
    // kind 22
    {Stage1BossMissilePodPart, Stage2BossSidePanelPart, Stage3BossUpperChainPart,
     Stage4BossShellPart, Stage5BossSweepCannonPart, Stage6BossShellPart, nullptr},
    // kind 23
    {Stage1BossPlatePart, Stage2BossClawPart, Stage3BossLowerChainPart, Stage4BossLaserArmPart,
     Stage5BossRearLauncherPart, Stage6BossCrusherArmPart, nullptr},
    // kind 24
    {Stage1BossNoseGunPart, Stage2BossNoseGunPart, Stage3BossPincerPart, Stage4BossLaserCannonPart,
     Stage5BossHullHalfPart, Stage6BarGunPodPart, nullptr},
    // kind 25
    {Stage1JetFlamePart, Stage2BattleshipLaserPart, Stage3BossLowerPincerPart, Stage4ExhaustPart,
     Stage5BossTorpedoBayPart, Stage6BossArmGunPart, nullptr},
    // kind 26
    {Stage1BossThrusterPart, Stage2CruiserLaserPart, Stage3BossArmourPlatePart,
     Stage4MidBossCorePart, Stage5BossLaserEmitterPart, Stage6BossFlameCannonPart, nullptr},
    // kind 27
    {Stage1BossBladePart, nullptr, Stage3BossOrbitPodPart, Stage4MidBossHullPart,
     Stage5BossArmourPart, Stage6WarpSparkPart, nullptr},
    // kind 28
    {Stage1BossWingPart, nullptr, Stage3HunterRingGunPart, Stage4MidBossPistonPart,
     Stage5BossPistonPart, Stage6BossArmTurretPart, nullptr},
    // kind 29
    {nullptr, nullptr, nullptr, Stage4MidBossTurretPart, Stage5BossPistonHeadPart,
     Stage6BossArmLinkPart, nullptr},
    // kind 30
    {nullptr, nullptr, nullptr, Stage4MidBossBeaconPart, Stage5BossTurretPart,
     Stage6BigWalkerRearLegPart, nullptr},
    // kind 31
    {nullptr, nullptr, nullptr, nullptr, Stage5BossPistonChainPart, Stage6BossLampPart, nullptr},
};

constexpr ActorHandler gBulletStageHandlers[10][7] = {
    // type 17
    {Stage1ReaimingBullet, Stage2HomingRelaunchBullet, Stage3FlameBullet, Stage4WorldShotBullet,
     Stage5DoubleShotBullet, Stage6FlameShellBullet, nullptr},
    // type 18
    {nullptr, nullptr, Stage3SparkBullet, Stage4BouncingBullet, Stage5CurvingFlameBullet,
     Stage6DoubleShotBullet, nullptr},
    // type 19
    {nullptr, nullptr, Stage3TwinShotBullet, Stage4BounceTrailBullet, Stage5DashMissileBullet,
     Stage6FootShotBullet, nullptr},
    // type 20
    {nullptr, nullptr, Stage3FlameOrbBullet, Stage4GrowingOrbBullet, Stage5SmokePuffBullet,
     Stage5SmokePuffBullet, nullptr},
    // type 21
    {nullptr, nullptr, Stage3FlameTrailBullet, Stage4BurstShellBullet, Stage5TurningMissileBullet,
     Stage6BrakingAimBullet, nullptr},
    // type 22
    {nullptr, nullptr, Stage3RingShotBullet, PlainBullet, Stage5SmokePuffBullet,
     Stage6GrowingFlameBullet, nullptr},
    // type 23
    {nullptr, nullptr, nullptr, LaserWarningBullet, nullptr, Stage6PortalInwardParticleBullet,
     nullptr},
    // type 24
    {nullptr, nullptr, nullptr, Stage4LaserBeamBullet, nullptr, Stage6PortalOutwardParticleBullet,
     nullptr},
    // type 25
    {nullptr, nullptr, nullptr, Stage4LaserChargeBullet, nullptr, Stage5SmokePuffBullet, nullptr},
    // type 26
    {nullptr, nullptr, nullptr, Stage4LaserMuzzleRingBullet, nullptr, Stage6LevellingMissileBullet,
     nullptr},
};

namespace {

bool Always() { return true; }
// Stage 5's blocks and hatches live until the boss music starts.
bool WhileMusicPhaseZero() { return gMusicPhase == 0; }
// Stage 6's pool D holds only the big walker's rear legs.
bool WhileRearLegsShown() { return gStageWorkA[kStage6WorkRearLegsSlot] >= kStage6RearLegsShown; }

}  // namespace

// One row per stage: its timeline and the rules in which it differs.
const StageTraits gStageTraits[7] = {
    {.script = RunStage1,
     // Silent and out of the player's hands until the opening is over.
     .start = {.backDivisorX0 = 4,
               .backDivisorY0 = 9999,
               .backDivisorX1 = 2,
               .backDivisorY1 = 2,
               .backLoopEnd = 12,
               .musicPhase = -1,
               .reseedRandom = true,
               .shipControllable = false},
     .poolDLive = Always,
     .poolDShiftedByLoops = true,
     .poolDLayer = PoolDLayer::BehindBackground,
     .poolsABLayer = PoolsABLayer::UnderShotsWhileMusicPhaseZero,
     .fadeLayer = FadeLayer::UnderPools,
     .shockwaveLightRays = true,
     .missilesMeetSolidsByCircle = true,
     .unlockCode = 2},
    {.script = RunStage2,
     .start = {.backDivisorY0 = 9999, .backLoopStart = 12, .mapLoopRows = 1},
     .poolsABLayer = PoolsABLayer::OverShots,
     .fadeLayer = FadeLayer::UnderPools,
     .shockwaveLightRays = true,
     .fullHeightScanHidesSolids = true,
     .unlockCode = 8},
    {.script = RunStage3,
     .start = {.backDivisorX0 = 20, .backDivisorY0 = 20, .backLoopEnd = 12},
     .poolsABLayer = PoolsABLayer::OverShots,
     .fadeLayer = FadeLayer::UnderPools,
     .shockwaveLightRays = true,
     .unlockCode = 3},
    {.script = RunStage4,
     .start = {.backDivisorX0 = 0.3,
               .backDivisorY0 = 9999,
               .backDivisorX1 = 0.15,
               .backDivisorY1 = 9999,
               .backLoopEnd = 12},
     .poolsABLayer = PoolsABLayer::OverShots,
     .fadeLayer = FadeLayer::UnderPools,
     .redFlash = true,
     .scriptedBackOrigin = true,
     .shockwaveLightRays = true,
     .formationSpeedFactor = 3,
     .unlockCode = 9},
    {.script = RunStage5,
     .start = {.backDivisorY0 = 9999, .backLoopStart = 12, .mapLoopRows = 1, .countdown = 10},
     .poolDLive = WhileMusicPhaseZero,
     .poolDShiftedByLoops = true,
     .poolDLayer = PoolDLayer::OverBullets,
     .poolsABLayer = PoolsABLayer::OverShots,
     .fadeLayer = FadeLayer::UnderPools,
     .shockwaveLightRays = true,
     .hatchesLaunchOwnType = true,
     .formationNoEscortsFromX = 22400,
     .unlockCode = 14},
    // The rear legs are posed by the walker every frame, so the loops'
    // jumps leave them alone.
    {.script = RunStage6,
     .start = {.backDivisorX0 = 5.9,
               .backDivisorY0 = 5.9,
               .backDivisorX1 = 8.5,
               .backDivisorY1 = 8.5,
               .backLoopEnd = 12},
     .poolDLive = WhileRearLegsShown,
     .poolDLayer = PoolDLayer::OverBackground,
     .poolsABLayer = PoolsABLayer::OverShots,
     .fadeLayer = FadeLayer::UnderPools,
     .shockwaveLightRays = true},
    {.script = RunStage7,
     .start = {.stageFrame = 0,
               .backDivisorX0 = 24,
               .backDivisorY0 = 24,
               .backDivisorX1 = 12,
               .backDivisorY1 = 12,
               .backLoopEnd = 12,
               .reseedRandom = true,
               .shipControllable = false},
     .poolsABLayer = PoolsABLayer::OverShots,
     .fadeLayer = FadeLayer::OverTiles,
     .endingFlight = true,
     .singleMainMap = true},
};

// Every slot name of stages/stageN/stageN_types.h reaches the handler it is named for.
namespace {

// Only equal addresses are compared: a sanitizer build cannot fold the
// comparison of two different functions, nor of a function with null.
constexpr bool Calls(const StageActorHandlers& entry, ActorHandler handler) {
  return entry.first == handler;
}

// A pair's own handler is its second (the first is the shared spawner).
constexpr bool CallsSecond(const StageActorHandlers& entry, ActorHandler handler) {
  return entry.second == handler;
}

}  // namespace

#define POOL_A_SLOT(stage, type, handler) \
  static_assert(Calls(gPoolAStageHandlers[(type) - 10][(stage) - 1], handler), #type)
#define POOL_A_SECOND(stage, type, handler) \
  static_assert(CallsSecond(gPoolAStageHandlers[(type) - 10][(stage) - 1], handler), #type)
#define POOL_B_SLOT(stage, type, handler) \
  static_assert(Calls(gPoolBStageHandlers[(type) - 10][(stage) - 1], handler), #type)
#define POOL_D_SLOT(stage, type, handler) \
  static_assert(Calls(gPoolDStageHandlers[type][(stage) - 1], handler), #type)
#define PART_SLOT(stage, kind, handler) \
  static_assert(gPartStageHandlers[(kind) - 2][(stage) - 1] == (handler), #kind)
#define BULLET_SLOT(stage, type, handler) \
  static_assert(gBulletStageHandlers[(type) - 17][(stage) - 1] == (handler), #type)

// Stage 1.
POOL_A_SLOT(1, Stage1PoolATypeBoss, Stage1Boss);
POOL_A_SLOT(1, Stage1PoolATypeRobotWalker, Stage1RobotWalker);
POOL_A_SLOT(1, Stage1PoolATypeVerticalShooter, Stage1VerticalShooter);
POOL_A_SLOT(1, Stage1PoolATypeShooterHatch, Stage1ShooterHatch);
POOL_A_SLOT(1, Stage1PoolATypeMothership, Stage1Mothership);
POOL_A_SLOT(1, Stage1PoolATypeOffscreenLaserHigh, Stage1OffscreenLaserHigh);
POOL_A_SLOT(1, Stage1PoolATypeOffscreenLaserLow, Stage1OffscreenLaserLow);
POOL_A_SLOT(1, Stage1PoolATypeSceneryTrigger, Stage1SceneryTrigger);
POOL_A_SLOT(1, Stage1PoolATypeSkyFlashTrigger, Stage1SkyFlashTrigger);
POOL_A_SLOT(1, Stage1PoolATypeSkyStripSpawner, Stage1SkyStripSpawner);
POOL_B_SLOT(1, Stage1PoolBTypeCrossShooter, Stage1CrossShooter);
POOL_B_SLOT(1, Stage1PoolBTypeMissileWalker, Stage1MissileWalker);
POOL_B_SLOT(1, Stage1PoolBTypeBoulder, Stage1Boulder);
POOL_B_SLOT(1, Stage1PoolBTypeRockFragment, Stage1RockFragment);
POOL_B_SLOT(1, Stage1PoolBTypeQuickRockFragment, Stage1QuickRockFragment);
POOL_B_SLOT(1, Stage1PoolBTypeLooseRock, Stage1LooseRock);
POOL_B_SLOT(1, Stage1PoolBTypeLooseRockLate, Stage1LooseRockLate);
POOL_B_SLOT(1, Stage1PoolBTypeLooseRockLast, Stage1LooseRockLast);
POOL_B_SLOT(1, Stage1PoolBTypeBomberDeflector, Stage5BomberDeflector);
POOL_B_SLOT(1, Stage1PoolBTypeGunWall, Stage1GunWall);
POOL_D_SLOT(1, Stage1PoolDTypeEmptyScenery, Stage1EmptyScenery);
POOL_D_SLOT(1, Stage1PoolDTypeDistantFlak, Stage1DistantFlak);
POOL_D_SLOT(1, Stage1PoolDTypeSkyFlash, Stage1SkyFlash);
POOL_D_SLOT(1, Stage1PoolDTypeSkyStrip, Stage1SkyStrip);
PART_SLOT(1, Stage1PartKindRobotLeg, Stage1RobotLegPart);
PART_SLOT(1, Stage1PartKindLaserEmitter, Stage1LaserEmitterPart);
PART_SLOT(1, Stage1PartKindWalkerLeg, Stage1WalkerLegPart);
PART_SLOT(1, Stage1PartKindWallCore, Stage1WallCorePart);
PART_SLOT(1, Stage1PartKindWallSlab, Stage1WallSlabPart);
PART_SLOT(1, Stage1PartKindLaunchedShip, Stage1LaunchedShipPart);
PART_SLOT(1, Stage1PartKindCarrierHatch, Stage1CarrierHatchPart);
PART_SLOT(1, Stage1PartKindCarrierThruster, Stage1CarrierThrusterPart);
PART_SLOT(1, Stage1PartKindBombardment, Stage1BombardmentPart);
PART_SLOT(1, Stage1PartKindWallGun, Stage1WallGunPart);
PART_SLOT(1, Stage1PartKindBossCore, Stage1BossCorePart);
PART_SLOT(1, Stage1PartKindBossLaserArm, Stage1BossLaserArmPart);
PART_SLOT(1, Stage1PartKindBossMissilePod, Stage1BossMissilePodPart);
PART_SLOT(1, Stage1PartKindBossPlate, Stage1BossPlatePart);
PART_SLOT(1, Stage1PartKindBossNoseGun, Stage1BossNoseGunPart);
PART_SLOT(1, Stage1PartKindJetFlame, Stage1JetFlamePart);
PART_SLOT(1, Stage1PartKindBossThruster, Stage1BossThrusterPart);
PART_SLOT(1, Stage1PartKindBossBlade, Stage1BossBladePart);
PART_SLOT(1, Stage1PartKindBossWing, Stage1BossWingPart);
BULLET_SLOT(1, Stage1BulletTypeReaiming, Stage1ReaimingBullet);
// Stage 2.
POOL_A_SLOT(2, Stage2PoolATypeBoss, Stage2Boss);
POOL_A_SLOT(2, Stage2PoolATypeSphereSpawner, Stage2SphereSpawner);
POOL_A_SLOT(2, Stage2PoolATypeSquareDrone, Stage2SquareDrone);
POOL_A_SLOT(2, Stage2PoolATypeBattleship, Stage2Battleship);
POOL_A_SLOT(2, Stage2PoolATypeLaserCruiser, Stage2LaserCruiser);
POOL_A_SLOT(2, Stage2PoolATypeGunBattery, Stage2GunBattery);
POOL_A_SLOT(2, Stage2PoolATypeGunBatteryRight, Stage2GunBatteryRight);
POOL_A_SLOT(2, Stage2PoolATypeLargeRockSpawner, Stage2LargeRockSpawner);
POOL_A_SLOT(2, Stage2PoolATypeMediumRockSpawner, Stage2MediumRockSpawner);
POOL_A_SLOT(2, Stage2PoolATypeSmallRockSpawner, Stage2SmallRockSpawner);
POOL_B_SLOT(2, Stage2PoolBTypeTwinPodFighter, Stage2TwinPodFighter);
POOL_B_SLOT(2, Stage2PoolBTypePanelGunship, Stage2PanelGunship);
POOL_B_SLOT(2, Stage2PoolBTypeDriftingRock, Stage2DriftingRock);
POOL_B_SLOT(2, Stage2PoolBTypeMediumRock, Stage2FragmentRock);
POOL_B_SLOT(2, Stage2PoolBTypeSmallRockA, Stage2FragmentRock);
POOL_B_SLOT(2, Stage2PoolBTypeSmallRockB, Stage2FragmentRock);
POOL_B_SLOT(2, Stage2PoolBTypeSmallRockC, Stage2FragmentRock);
POOL_B_SLOT(2, Stage2PoolBTypeSmallRockD, Stage2FragmentRock);
POOL_B_SLOT(2, Stage2PoolBTypeIonOrb, Stage2IonOrb);
POOL_B_SLOT(2, Stage2PoolBTypeScrollingRockWall, Stage2ScrollingRockWall);
PART_SLOT(2, Stage2PartKindArmourPod, Stage2ArmourPodPart);
PART_SLOT(2, Stage2PartKindHingedPanel, Stage2HingedPanelPart);
PART_SLOT(2, Stage2PartKindSphereShell, Stage2SphereShellPart);
PART_SLOT(2, Stage2PartKindDroneJet, Stage2DroneJetPart);
PART_SLOT(2, Stage2PartKindBattleshipHull, Stage2BattleshipHullPart);
PART_SLOT(2, Stage2PartKindBattleshipUpperTurret, Stage2BattleshipUpperTurretPart);
PART_SLOT(2, Stage2PartKindBattleshipLowerTurret, Stage2BattleshipLowerTurretPart);
PART_SLOT(2, Stage2PartKindRockWallBlock, Stage2RockWallBlockPart);
PART_SLOT(2, Stage2PartKindWallCannon, Stage2WallCannonPart);
PART_SLOT(2, Stage2PartKindBossCore, Stage2BossCorePart);
PART_SLOT(2, Stage2PartKindBossArm, Stage2BossArmPart);
PART_SLOT(2, Stage2PartKindBossSidePanel, Stage2BossSidePanelPart);
PART_SLOT(2, Stage2PartKindBossClaw, Stage2BossClawPart);
PART_SLOT(2, Stage2PartKindBossNoseGun, Stage2BossNoseGunPart);
PART_SLOT(2, Stage2PartKindBattleshipLaser, Stage2BattleshipLaserPart);
PART_SLOT(2, Stage2PartKindCruiserLaser, Stage2CruiserLaserPart);
BULLET_SLOT(2, Stage2BulletTypeHomingRelaunch, Stage2HomingRelaunchBullet);
// Stage 3.
POOL_A_SLOT(3, Stage3PoolATypeBoss, Stage3Boss);
POOL_A_SLOT(3, Stage3PoolATypeFlameVent, Stage3FlameVent);
POOL_A_SLOT(3, Stage3PoolATypeRockVolcano, Stage3RockVolcano);
POOL_A_SLOT(3, Stage3PoolATypeSnake, Stage3Snake);
POOL_A_SLOT(3, Stage3PoolATypeFireballSpawner, Stage3FireballSpawner);
POOL_A_SLOT(3, Stage3PoolATypeSmallFireballSpawner, Stage3SmallFireballSpawner);
POOL_A_SECOND(3, Stage3PoolATypeSnakeWaveGate, Stage3SnakeWaveGate);
POOL_A_SECOND(3, Stage3PoolATypeSnakeWaveGateB, Stage3SnakeWaveGateB);
POOL_A_SLOT(3, Stage3PoolATypeFireCurtain, Stage3FireCurtain);
POOL_A_SLOT(3, Stage3PoolATypeSelectType19Variant, Stage3SelectType19Variant);
POOL_B_SLOT(3, Stage3PoolBTypeFireball, Stage3Fireball);
POOL_B_SLOT(3, Stage3PoolBTypeSmallFireball, Stage3SmallFireball);
POOL_B_SLOT(3, Stage3PoolBTypeVolcanoRock, Stage3VolcanoRock);
POOL_B_SLOT(3, Stage3PoolBTypeSmallerVolcanoRockA, Stage3SmallerVolcanoRock);
POOL_B_SLOT(3, Stage3PoolBTypeSmallerVolcanoRockB, Stage3SmallerVolcanoRock);
POOL_B_SLOT(3, Stage3PoolBTypeHunterDrone, Stage3HunterDrone);
POOL_B_SLOT(3, Stage3PoolBTypeFloorWalker, Stage3FloorWalker);
POOL_B_SLOT(3, Stage3PoolBTypeCeilingWalker, Stage3CeilingWalker);
POOL_B_SLOT(3, Stage3PoolBTypeSlidingRockBattery, Stage3SlidingRockBattery);
POOL_B_SLOT(3, Stage3PoolBTypeFallingFirePillar, Stage3FallingFirePillar);
PART_SLOT(3, Stage3PartKindCeilingTentacleSegment, Stage3CeilingTentacleSegmentPart);
PART_SLOT(3, Stage3PartKindFloorTentacleSegment, Stage3FloorTentacleSegmentPart);
PART_SLOT(3, Stage3PartKindSlabBlock, Stage3SlabBlockPart);
PART_SLOT(3, Stage3PartKindSlabCore, Stage3SlabCorePart);
PART_SLOT(3, Stage3PartKindSlabGun, Stage3SlabGunPart);
PART_SLOT(3, Stage3PartKindWalkerTurret, Stage3WalkerTurretPart);
PART_SLOT(3, Stage3PartKindFloorWalkerLeg, Stage3FloorWalkerLegPart);
PART_SLOT(3, Stage3PartKindCeilingWalkerLeg, Stage3CeilingWalkerLegPart);
PART_SLOT(3, Stage3PartKindSnakeJoint, Stage3SnakeJointPart);
PART_SLOT(3, Stage3PartKindSnakeSegment, Stage3SnakeSegmentPart);
PART_SLOT(3, Stage3PartKindBossCore, Stage3BossCorePart);
PART_SLOT(3, Stage3PartKindBossBody, Stage3BossBodyPart);
PART_SLOT(3, Stage3PartKindBossUpperChain, Stage3BossUpperChainPart);
PART_SLOT(3, Stage3PartKindBossLowerChain, Stage3BossLowerChainPart);
PART_SLOT(3, Stage3PartKindBossPincer, Stage3BossPincerPart);
PART_SLOT(3, Stage3PartKindBossLowerPincer, Stage3BossLowerPincerPart);
PART_SLOT(3, Stage3PartKindBossArmourPlate, Stage3BossArmourPlatePart);
PART_SLOT(3, Stage3PartKindBossOrbitPod, Stage3BossOrbitPodPart);
PART_SLOT(3, Stage3PartKindHunterRingGun, Stage3HunterRingGunPart);
BULLET_SLOT(3, Stage3BulletTypeFlame, Stage3FlameBullet);
BULLET_SLOT(3, Stage3BulletTypeSpark, Stage3SparkBullet);
BULLET_SLOT(3, Stage3BulletTypeTwinShot, Stage3TwinShotBullet);
BULLET_SLOT(3, Stage3BulletTypeFlameOrb, Stage3FlameOrbBullet);
BULLET_SLOT(3, Stage3BulletTypeFlameTrail, Stage3FlameTrailBullet);
BULLET_SLOT(3, Stage3BulletTypeRingShot, Stage3RingShotBullet);
// Stage 4.
POOL_A_SLOT(4, Stage4PoolATypeBoss, Stage4Boss);
POOL_A_SLOT(4, Stage4PoolATypeMidBoss, Stage4MidBoss);
POOL_A_SLOT(4, Stage4PoolATypeShiftingGunPod, Stage4ShiftingGunPod);
POOL_A_SLOT(4, Stage4PoolATypeHatchCarrier, Stage4HatchCarrier);
POOL_A_SLOT(4, Stage4PoolATypeLaserWheel, Stage4LaserWheel);
POOL_A_SLOT(4, Stage4PoolATypeTurretMount, Stage4TurretMount);
POOL_A_SLOT(4, Stage4PoolATypeEdgeFireBand, Stage4EdgeFireBand);
POOL_B_SLOT(4, Stage4PoolBTypeTwinPodFighter, Stage2TwinPodFighter);
POOL_B_SLOT(4, Stage4PoolBTypeDartFighter, Stage4DartFighter);
POOL_B_SLOT(4, Stage4PoolBTypeHatchDrone, Stage4HatchDrone);
POOL_B_SLOT(4, Stage4PoolBTypeFortressGate, Stage4FortressGate);
POOL_B_SLOT(4, Stage4PoolBTypeRotatingRing, Stage4RotatingRing);
POOL_B_SLOT(4, Stage4PoolBTypePistonCrusher, Stage4PistonCrusher);
POOL_B_SLOT(4, Stage4PoolBTypeSlidingBlockMount, Stage4SlidingBlockMount);
POOL_B_SLOT(4, Stage4PoolBTypeBatteringRam, Stage4BatteringRam);
POOL_B_SLOT(4, Stage4PoolBTypeSwoopingCraft, Stage4SwoopingCraft);
PART_SLOT(4, Stage4PartKindArmourPod, Stage2ArmourPodPart);
PART_SLOT(4, Stage4PartKindCarrierHatch, Stage4CarrierHatchPart);
PART_SLOT(4, Stage4PartKindGateLaserCore, Stage4GateLaserCorePart);
PART_SLOT(4, Stage4PartKindGateWall, Stage4GateWallPart);
PART_SLOT(4, Stage4PartKindGateGun, Stage4GateGunPart);
PART_SLOT(4, Stage4PartKindUpperTurret, Stage4UpperTurretPart);
PART_SLOT(4, Stage4PartKindLowerTurret, Stage4LowerTurretPart);
PART_SLOT(4, Stage4PartKindRingSegment, Stage4RingSegmentPart);
PART_SLOT(4, Stage4PartKindPistonShaft, Stage4PistonShaftPart);
PART_SLOT(4, Stage4PartKindPistonHead, Stage4PistonHeadPart);
PART_SLOT(4, Stage4PartKindSlidingBlock, Stage4SlidingBlockPart);
PART_SLOT(4, Stage4PartKindWheelLaser, Stage4WheelLaserPart);
PART_SLOT(4, Stage4PartKindBossCore, Stage4BossCorePart);
PART_SLOT(4, Stage4PartKindBossArm, Stage4BossArmPart);
PART_SLOT(4, Stage4PartKindBossShell, Stage4BossShellPart);
PART_SLOT(4, Stage4PartKindBossLaserArm, Stage4BossLaserArmPart);
PART_SLOT(4, Stage4PartKindBossLaserCannon, Stage4BossLaserCannonPart);
PART_SLOT(4, Stage4PartKindExhaust, Stage4ExhaustPart);
PART_SLOT(4, Stage4PartKindMidBossCore, Stage4MidBossCorePart);
PART_SLOT(4, Stage4PartKindMidBossHull, Stage4MidBossHullPart);
PART_SLOT(4, Stage4PartKindMidBossPiston, Stage4MidBossPistonPart);
PART_SLOT(4, Stage4PartKindMidBossTurret, Stage4MidBossTurretPart);
PART_SLOT(4, Stage4PartKindMidBossBeacon, Stage4MidBossBeaconPart);
BULLET_SLOT(4, Stage4BulletTypeWorldShot, Stage4WorldShotBullet);
BULLET_SLOT(4, Stage4BulletTypeBouncing, Stage4BouncingBullet);
BULLET_SLOT(4, Stage4BulletTypeBounceTrail, Stage4BounceTrailBullet);
BULLET_SLOT(4, Stage4BulletTypeGrowingOrb, Stage4GrowingOrbBullet);
BULLET_SLOT(4, Stage4BulletTypeBurstShell, Stage4BurstShellBullet);
BULLET_SLOT(4, Stage4BulletTypePlain, PlainBullet);
BULLET_SLOT(4, Stage4BulletTypeLaserWarning, LaserWarningBullet);
BULLET_SLOT(4, Stage4BulletTypeLaserBeam, Stage4LaserBeamBullet);
BULLET_SLOT(4, Stage4BulletTypeLaserCharge, Stage4LaserChargeBullet);
BULLET_SLOT(4, Stage4BulletTypeLaserMuzzleRing, Stage4LaserMuzzleRingBullet);
// Stage 5.
POOL_A_SLOT(5, Stage5PoolATypeBossForm1, Stage5BossForm1);
POOL_A_SLOT(5, Stage5PoolATypeBossForm2, Stage5BossForm2);
POOL_A_SLOT(5, Stage5PoolATypeBossForm3, Stage5BossForm3);
POOL_A_SLOT(5, Stage5PoolATypeBossForm4, Stage5BossForm4);
POOL_A_SLOT(5, Stage5PoolATypeBossForm5, Stage5BossForm5);
POOL_A_SLOT(5, Stage5PoolATypeCirclingDrone, Stage5CirclingDrone);
POOL_A_SLOT(5, Stage5PoolATypeCirclingDroneMirror, Stage5CirclingDroneMirror);
POOL_A_SLOT(5, Stage5PoolATypeHatchTurretBase, Stage5HatchTurretBase);
POOL_A_SLOT(5, Stage5PoolATypeFixedCannon, Stage5FixedCannon);
POOL_A_SLOT(5, Stage5PoolATypeArmGunBlock, Stage5ArmGunBlock);
POOL_B_SLOT(5, Stage5PoolBTypeCrossShooter, Stage1CrossShooter);
POOL_B_SLOT(5, Stage5PoolBTypeDartFighter, Stage4DartFighter);
POOL_B_SLOT(5, Stage5PoolBTypeShutterGate, Stage5ShutterGate);
POOL_B_SLOT(5, Stage5PoolBTypeCharger, Stage5Charger);
POOL_B_SLOT(5, Stage5PoolBTypePodGenerator, Stage5PodGenerator);
POOL_B_SLOT(5, Stage5PoolBTypeRisingPod, Stage5RisingPod);
POOL_B_SLOT(5, Stage5PoolBTypeBomber, Stage5Bomber);
POOL_B_SLOT(5, Stage5PoolBTypeGunRing, Stage5GunRing);
POOL_B_SLOT(5, Stage5PoolBTypeBomberDeflector, Stage5BomberDeflector);
POOL_B_SLOT(5, Stage5PoolBTypeSolidBlock, Stage5SolidBlock);
POOL_D_SLOT(5, Stage5PoolDTypeBlockAnimation, Stage5BlockAnimation);
POOL_D_SLOT(5, Stage5PoolDTypeGeneratorHatchAnimation, Stage5GeneratorHatchAnimation);
PART_SLOT(5, Stage5PartKindSolidBlock, Stage5SolidBlockPart);
PART_SLOT(5, Stage5PartKindHatchTurret, Stage5HatchTurretPart);
PART_SLOT(5, Stage5PartKindChargerGun, Stage5ChargerGunPart);
PART_SLOT(5, Stage5PartKindPodGun, Stage5PodGunPart);
PART_SLOT(5, Stage5PartKindArmGun, Stage5ArmGunPart);
PART_SLOT(5, Stage5PartKindBomberJet, Stage5BomberJetPart);
PART_SLOT(5, Stage5PartKindShutterBlock, Stage5ShutterBlockPart);
PART_SLOT(5, Stage5PartKindRingGun, Stage5RingGunPart);
PART_SLOT(5, Stage5PartKindBossArmUnit, Stage5BossArmUnitPart);
PART_SLOT(5, Stage5PartKindBossRearUnit, Stage5BossRearUnitPart);
PART_SLOT(5, Stage5PartKindBossSmallGun, Stage5BossSmallGunPart);
PART_SLOT(5, Stage5PartKindBossMissileLauncher, Stage5BossMissileLauncherPart);
PART_SLOT(5, Stage5PartKindBossLongCannon, Stage5BossLongCannonPart);
PART_SLOT(5, Stage5PartKindBossUpperPod, Stage5BossUpperPodPart);
PART_SLOT(5, Stage5PartKindBossLowerPod, Stage5BossLowerPodPart);
PART_SLOT(5, Stage5PartKindBossArmGun, Stage5BossArmGunPart);
PART_SLOT(5, Stage5PartKindBossFlameGun, Stage5BossFlameGunPart);
PART_SLOT(5, Stage5PartKindBossSidePlate, Stage5BossSidePlatePart);
PART_SLOT(5, Stage5PartKindBossCore, Stage5BossCorePart);
PART_SLOT(5, Stage5PartKindBossJaw, Stage5BossJawPart);
PART_SLOT(5, Stage5PartKindBossSweepCannon, Stage5BossSweepCannonPart);
PART_SLOT(5, Stage5PartKindBossRearLauncher, Stage5BossRearLauncherPart);
PART_SLOT(5, Stage5PartKindBossHullHalf, Stage5BossHullHalfPart);
PART_SLOT(5, Stage5PartKindBossTorpedoBay, Stage5BossTorpedoBayPart);
PART_SLOT(5, Stage5PartKindBossLaserEmitter, Stage5BossLaserEmitterPart);
PART_SLOT(5, Stage5PartKindBossArmour, Stage5BossArmourPart);
PART_SLOT(5, Stage5PartKindBossPiston, Stage5BossPistonPart);
PART_SLOT(5, Stage5PartKindBossPistonHead, Stage5BossPistonHeadPart);
PART_SLOT(5, Stage5PartKindBossTurret, Stage5BossTurretPart);
PART_SLOT(5, Stage5PartKindBossPistonChain, Stage5BossPistonChainPart);
BULLET_SLOT(5, Stage5BulletTypeDoubleShot, Stage5DoubleShotBullet);
BULLET_SLOT(5, Stage5BulletTypeCurvingFlame, Stage5CurvingFlameBullet);
BULLET_SLOT(5, Stage5BulletTypeDashMissile, Stage5DashMissileBullet);
BULLET_SLOT(5, Stage5BulletTypeSmokePuff, Stage5SmokePuffBullet);
BULLET_SLOT(5, Stage5BulletTypeTurningMissile, Stage5TurningMissileBullet);
BULLET_SLOT(5, Stage5BulletTypeMissileSmokePuff, Stage5SmokePuffBullet);
// Stage 6.
POOL_A_SLOT(6, Stage6PoolATypeBoss, Stage6Boss);
POOL_A_SLOT(6, Stage6PoolATypeWalkerRobot, Stage6WalkerRobot);
POOL_A_SLOT(6, Stage6PoolATypeBigWalker, Stage6BigWalker);
POOL_A_SLOT(6, Stage6PoolATypeArmouredEntrance, Stage6ArmouredEntrance);
POOL_A_SLOT(6, Stage6PoolATypeRotatingGunBar, Stage6RotatingGunBar);
POOL_A_SLOT(6, Stage6PoolATypeFloorMissileCrawler, Stage6FloorMissileCrawler);
POOL_A_SLOT(6, Stage6PoolATypeCeilingMissileCrawler, Stage6CeilingMissileCrawler);
POOL_A_SECOND(6, Stage6PoolATypeFastScrollWaveGate, Stage6FastScrollWaveGate);
POOL_A_SECOND(6, Stage6PoolATypeFastScrollWaveGateB, Stage6FastScrollWaveGateB);
POOL_B_SLOT(6, Stage6PoolBTypeCrusher, Stage6Crusher);
POOL_B_SLOT(6, Stage6PoolBTypeBarCage, Stage6BarCage);
POOL_B_SLOT(6, Stage6PoolBTypeDoorBlock, Stage6DoorBlock);
POOL_B_SLOT(6, Stage6PoolBTypeTurretBlock, Stage6TurretBlock);
POOL_B_SLOT(6, Stage6PoolBTypeConveyorTower, Stage6ConveyorTower);
POOL_B_SLOT(6, Stage6PoolBTypeWarpGate, Stage6WarpGate);
POOL_B_SLOT(6, Stage6PoolBTypeWindmill, Stage6Windmill);
POOL_B_SLOT(6, Stage6PoolBTypeShutterBlock, Stage6ShutterBlock);
POOL_D_SLOT(6, Stage6PoolDTypeBigWalkerRearLegs, Stage6BigWalkerRearLegs);
PART_SLOT(6, Stage6PartKindCrusherBlock, Stage6CrusherBlockPart);
PART_SLOT(6, Stage6PartKindBreakableBar, Stage6BreakableBarPart);
PART_SLOT(6, Stage6PartKindSlidingDoor, Stage6SlidingDoorPart);
PART_SLOT(6, Stage6PartKindWallTurret, Stage6WallTurretPart);
PART_SLOT(6, Stage6PartKindCageCore, Stage6CageCorePart);
PART_SLOT(6, Stage6PartKindConveyorSegment, Stage6ConveyorSegmentPart);
PART_SLOT(6, Stage6PartKindSpikePiston, Stage6SpikePistonPart);
PART_SLOT(6, Stage6PartKindTowerTurret, Stage6TowerTurretPart);
PART_SLOT(6, Stage6PartKindWarpPortal, Stage6WarpPortalPart);
PART_SLOT(6, Stage6PartKindWindmillBlade, Stage6WindmillBladePart);
PART_SLOT(6, Stage6PartKindRobotLeg, Stage6RobotLegPart);
PART_SLOT(6, Stage6PartKindRobotHeadCannon, Stage6RobotHeadCannonPart);
PART_SLOT(6, Stage6PartKindRobotGrenadeHatch, Stage6RobotGrenadeHatchPart);
PART_SLOT(6, Stage6PartKindBigWalkerLeg, Stage6BigWalkerLegPart);
PART_SLOT(6, Stage6PartKindBigWalkerCore, Stage6BigWalkerCorePart);
PART_SLOT(6, Stage6PartKindBigWalkerLaser, Stage6BigWalkerLaserPart);
PART_SLOT(6, Stage6PartKindBigWalkerGun, Stage6BigWalkerGunPart);
PART_SLOT(6, Stage6PartKindShutterSlab, Stage6ShutterSlabPart);
PART_SLOT(6, Stage6PartKindBossShellCore, Stage6BossShellCorePart);
PART_SLOT(6, Stage6PartKindBossCore, Stage6BossCorePart);
PART_SLOT(6, Stage6PartKindBossShell, Stage6BossShellPart);
PART_SLOT(6, Stage6PartKindBossCrusherArm, Stage6BossCrusherArmPart);
PART_SLOT(6, Stage6PartKindBarGunPod, Stage6BarGunPodPart);
PART_SLOT(6, Stage6PartKindBossArmGun, Stage6BossArmGunPart);
PART_SLOT(6, Stage6PartKindBossFlameCannon, Stage6BossFlameCannonPart);
PART_SLOT(6, Stage6PartKindWarpSpark, Stage6WarpSparkPart);
PART_SLOT(6, Stage6PartKindBossArmTurret, Stage6BossArmTurretPart);
PART_SLOT(6, Stage6PartKindBossArmLink, Stage6BossArmLinkPart);
PART_SLOT(6, Stage6PartKindBigWalkerRearLeg, Stage6BigWalkerRearLegPart);
PART_SLOT(6, Stage6PartKindBossLamp, Stage6BossLampPart);
BULLET_SLOT(6, Stage6BulletTypeFlameShell, Stage6FlameShellBullet);
BULLET_SLOT(6, Stage6BulletTypeDoubleShot, Stage6DoubleShotBullet);
BULLET_SLOT(6, Stage6BulletTypeFootShot, Stage6FootShotBullet);
BULLET_SLOT(6, Stage6BulletTypeSmokePuff, Stage5SmokePuffBullet);
BULLET_SLOT(6, Stage6BulletTypeBrakingAim, Stage6BrakingAimBullet);
BULLET_SLOT(6, Stage6BulletTypeGrowingFlame, Stage6GrowingFlameBullet);
BULLET_SLOT(6, Stage6BulletTypePortalInwardParticle, Stage6PortalInwardParticleBullet);
BULLET_SLOT(6, Stage6BulletTypePortalOutwardParticle, Stage6PortalOutwardParticleBullet);
BULLET_SLOT(6, Stage6BulletTypeMissileSmokePuff, Stage5SmokePuffBullet);
BULLET_SLOT(6, Stage6BulletTypeLevellingMissile, Stage6LevellingMissileBullet);
// Stage 7.
POOL_A_SLOT(7, Stage7PoolATypeExplosionChain, Stage7ExplosionChain);
POOL_A_SLOT(7, Stage7PoolATypeLargeCarrier, Stage7LargeCarrier);
POOL_A_SLOT(7, Stage7PoolATypeSmallCarrier, Stage7SmallCarrier);
PART_SLOT(7, Stage7PartKindCarrierThruster, Stage7CarrierThrusterPart);
