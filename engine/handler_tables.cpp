#include "engine/handler_tables.h"

#include "engine/enemy_bullets.h"
#include "engine/missiles.h"
#include "engine/part_kinds.h"
#include "engine/pool_a_actors.h"
#include "engine/pool_b_actors.h"
#include "shell/game_state.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage2/stage2_handlers.h"
#include "stages/stage3/stage3_handlers.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage7/stage7_handlers.h"

void EmptyTypeHandler(short) {}
void EmptyTypeHandler(Actor*, short, ActorPart*, short) {}

ActorHandlerTable gActorHandlerTable = {
    // Pool A: 0-9 the same on every stage, 10-19 per stage.
    {FloorTurret, CeilingTurret, FloorHatch, CeilingHatch, HatchFighterLeft, HatchFighterRight,
     SwooperSpawner, WaveFlyerSpawner, ItemCarrier, FormationLeader, DispatchPoolAType10,
     DispatchPoolAType11, DispatchPoolAType12, DispatchPoolAType13, DispatchPoolAType14,
     DispatchPoolAType15, DispatchPoolAType16, DispatchPoolAType17, DispatchPoolAType18,
     DispatchPoolAType19},
    // Pool B: likewise.
    {FloorWalker, CeilingWalker, FloorWalkerFromBehind, CeilingWalkerFromBehind, Swooper,
     WaveFlyer, FormationEscort, Interceptor, HomingFlyer, AmbushDasher, DispatchPoolBType10,
     DispatchPoolBType11, DispatchPoolBType12, DispatchPoolBType13, DispatchPoolBType14,
     DispatchPoolBType15, DispatchPoolBType16, DispatchPoolBType17, DispatchPoolBType18,
     DispatchPoolBType19},
    // Pool C: no per-stage types; type 1 is never spawned.
    {HomingMissile, EmptyTypeHandler, LevellingMissile, ArtilleryShell, TargetMissile, TimedBomb,
     Torpedo, Grenade},
    // Pool D: 0-3 per stage, the rest empty.
    {DispatchPoolDType0, DispatchPoolDType1, DispatchPoolDType2, DispatchPoolDType3,
     EmptyTypeHandler, EmptyTypeHandler, EmptyTypeHandler, EmptyTypeHandler, EmptyTypeHandler,
     EmptyTypeHandler, EmptyTypeHandler, EmptyTypeHandler, EmptyTypeHandler, EmptyTypeHandler,
     EmptyTypeHandler, EmptyTypeHandler},
    // Part kinds: 0-1 the generic legs, 2-31 per stage.
    {FloorLegOrRotorPart, CeilingLegPart, DispatchPartKind2, DispatchPartKind3,
     DispatchPartKind4, DispatchPartKind5, DispatchPartKind6, DispatchPartKind7,
     DispatchPartKind8, DispatchPartKind9, DispatchPartKind10, DispatchPartKind11,
     DispatchPartKind12, DispatchPartKind13, DispatchPartKind14, DispatchPartKind15,
     DispatchPartKind16, DispatchPartKind17, DispatchPartKind18, DispatchPartKind19,
     DispatchPartKind20, DispatchPartKind21, DispatchPartKind22, DispatchPartKind23,
     DispatchPartKind24, DispatchPartKind25, DispatchPartKind26, DispatchPartKind27,
     DispatchPartKind28, DispatchPartKind29, DispatchPartKind30, DispatchPartKind31},
};

const ActorHandler gBulletHandlers[kBulletHandlerCount] = {
    PlainBullet, PointedBullet, RoundBullet, TwinBullet, LargeBullet, TrailSparkBullet,
    HomingBullet, TrailSpark2Bullet, LaserWarningBullet, WideLaserBeamBullet,
    LaserWarningBullet, LaserBeamBullet, LaserChargeBullet, LaserMuzzleRingBullet,
    PartFollowerBullet, ShardBullet, WorldFixedBullet, DispatchBulletType17,
    DispatchBulletType18, DispatchBulletType19, DispatchBulletType20, DispatchBulletType21,
    DispatchBulletType22, DispatchBulletType23, DispatchBulletType24, DispatchBulletType25,
    DispatchBulletType26,
};

ActorHandler GetActorHandler(short poolIndex, int type) {
  if (type < 0) return nullptr;
  switch (poolIndex) {
    case 0: return type < kPoolAHandlerCount ? gPoolAHandlers[type] : nullptr;
    case 1: return type < kPoolBHandlerCount ? gPoolBHandlers[type] : nullptr;
    case 2: return type < kPoolCHandlerCount ? gPoolCHandlers[type] : nullptr;
    case 3: return type < kPoolDHandlerCount ? gPoolDHandlers[type] : nullptr;
    default: return nullptr;
  }
}

PartHandler GetPartHandler(int kind) {
  if (kind < 0 || kind >= kPartHandlerCount) return nullptr;
  return gPartHandlers[kind];
}

namespace {

constexpr StageActorHandlers kNone = {nullptr, nullptr};
constexpr StageActorHandlers One(ActorHandler handler) { return {handler, nullptr}; }
constexpr StageActorHandlers Two(ActorHandler first, ActorHandler second) {
  return {first, second};
}

// The choice is made anew on every call; a stage number outside 1-7 calls nothing.
bool IsStageInRange() { return gStageNumber >= 1 && gStageNumber <= 7; }

void RunStageHandlers(const StageActorHandlers (&row)[7], short slot) {
  if (!IsStageInRange()) return;
  const StageActorHandlers& entry = row[gStageNumber - 1];
  if (entry.first != nullptr) entry.first(slot);
  // The second runs even when the first has freed the record.
  if (entry.second != nullptr) entry.second(slot);
}

void RunStageHandler(const ActorHandler (&row)[7], short slot) {
  if (!IsStageInRange()) return;
  if (row[gStageNumber - 1] != nullptr) row[gStageNumber - 1](slot);
}

void RunStagePartHandler(const PartHandler (&row)[7], Actor* pool, short slot, ActorPart* parts,
                         short index) {
  if (!IsStageInRange()) return;
  if (row[gStageNumber - 1] != nullptr) row[gStageNumber - 1](pool, slot, parts, index);
}

}  // namespace

// A nullptr entry: the dispatcher calls nothing on that stage.
const StageActorHandlers gPoolAStageHandlers[10][7] = {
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

const StageActorHandlers gPoolBStageHandlers[10][7] = {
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

const StageActorHandlers gPoolDStageHandlers[4][7] = {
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

const PartHandler gPartStageHandlers[30][7] = {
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

const ActorHandler gBulletStageHandlers[10][7] = {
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

// Each dispatcher's row comes from its own number, so name and row cannot drift apart.
#define POOL_A_DISPATCHER(n) \
  void DispatchPoolAType##n(short slot) { RunStageHandlers(gPoolAStageHandlers[n - 10], slot); }
#define POOL_B_DISPATCHER(n) \
  void DispatchPoolBType##n(short slot) { RunStageHandlers(gPoolBStageHandlers[n - 10], slot); }
#define POOL_D_DISPATCHER(n) \
  void DispatchPoolDType##n(short slot) { RunStageHandlers(gPoolDStageHandlers[n], slot); }
#define PART_DISPATCHER(n)                                                               \
  void DispatchPartKind##n(Actor* pool, short slot, ActorPart* parts, short index) {    \
    RunStagePartHandler(gPartStageHandlers[n - 2], pool, slot, parts, index);           \
  }
#define BULLET_DISPATCHER(n) \
  void DispatchBulletType##n(short slot) { RunStageHandler(gBulletStageHandlers[n - 17], slot); }

POOL_A_DISPATCHER(10)
POOL_A_DISPATCHER(11)
POOL_A_DISPATCHER(12)
POOL_A_DISPATCHER(13)
POOL_A_DISPATCHER(14)
POOL_A_DISPATCHER(15)
POOL_A_DISPATCHER(16)
POOL_A_DISPATCHER(17)
POOL_A_DISPATCHER(18)
POOL_A_DISPATCHER(19)

POOL_B_DISPATCHER(10)
POOL_B_DISPATCHER(11)
POOL_B_DISPATCHER(12)
POOL_B_DISPATCHER(13)
POOL_B_DISPATCHER(14)
POOL_B_DISPATCHER(15)
POOL_B_DISPATCHER(16)
POOL_B_DISPATCHER(17)
POOL_B_DISPATCHER(18)
POOL_B_DISPATCHER(19)

POOL_D_DISPATCHER(0)
POOL_D_DISPATCHER(1)
POOL_D_DISPATCHER(2)
POOL_D_DISPATCHER(3)

PART_DISPATCHER(2)
PART_DISPATCHER(3)
PART_DISPATCHER(4)
PART_DISPATCHER(5)
PART_DISPATCHER(6)
PART_DISPATCHER(7)
PART_DISPATCHER(8)
PART_DISPATCHER(9)
PART_DISPATCHER(10)
PART_DISPATCHER(11)
PART_DISPATCHER(12)
PART_DISPATCHER(13)
PART_DISPATCHER(14)
PART_DISPATCHER(15)
PART_DISPATCHER(16)
PART_DISPATCHER(17)
PART_DISPATCHER(18)
PART_DISPATCHER(19)
PART_DISPATCHER(20)
PART_DISPATCHER(21)
PART_DISPATCHER(22)
PART_DISPATCHER(23)
PART_DISPATCHER(24)
PART_DISPATCHER(25)
PART_DISPATCHER(26)
PART_DISPATCHER(27)
PART_DISPATCHER(28)
PART_DISPATCHER(29)
PART_DISPATCHER(30)
PART_DISPATCHER(31)

BULLET_DISPATCHER(17)
BULLET_DISPATCHER(18)
BULLET_DISPATCHER(19)
BULLET_DISPATCHER(20)
BULLET_DISPATCHER(21)
BULLET_DISPATCHER(22)
BULLET_DISPATCHER(23)
BULLET_DISPATCHER(24)
BULLET_DISPATCHER(25)
BULLET_DISPATCHER(26)
