// Stage 6's registration: its traits row and its handler for each
// per-stage slot of the handler tables (the slot number after each entry),
// both assembled for the engine in stages/stage_tables.cpp. The checks at
// the end hold each slot name of stage6_types.h to its entry.
#pragma once

#include "engine/pool_a_actors.h"
#include "engine/stage_script.h"
#include "engine/stage_traits.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"
#include "stages/stage_registration.h"

// Pool D holds only the big walker's rear legs.
inline bool Stage6PoolDLive() {
  // The entry holds 100 plus the pool-D slot of the rear-leg copy, or 0 when there is none. For
  // example, a copy in pool-D slot 0 stores 100, which passes, while 0 fails. Any value from 1 to
  // 99 also fails, so pool D is neither walked nor drawn until a copy is recorded.
  return gStageWorkA[kStage6WorkRearLegsSlot] >= kStage6RearLegsShown;
}

// The rear legs are posed by the walker every frame, so the loops'
// jumps leave them alone.
inline constexpr StageTraits kStage6Traits = {
    .script = RunStage6,
    .start = {.backDivisorX0 = 5.9,
              .backDivisorY0 = 5.9,
              .backDivisorX1 = 8.5,
              .backDivisorY1 = 8.5,
              .backLoopEnd = 12},
    .poolDLive = Stage6PoolDLive,
    .poolDLayer = PoolDLayer::OverBackground,
    .poolsABLayer = PoolsABLayer::OverShots,
    .fadeLayer = FadeLayer::UnderPools,
    .shockwaveLightRays = true,
};

// Each list sits in slot order from its first slot, so the trailing numbers are slot numbers:
// pools A and B start at 10, pool D at 0, parts at kind 2 and bullets at 17, matching
// stage6_types.h. Inserting or removing an entry shifts every later slot, and the checks below
// then stop the build for each named slot that moved. Pool A's slots 17 and 18 pair a common wave
// spawner with the stage's gate. Bullet slots 20 and 25 both reuse stage 5's smoke puff, which is
// why stage5_handlers.h is included.
inline constexpr StageSlotHandlers kStage6Slots = {
    .poolA =
        {
            One(Stage6Boss),                                  // 10
            One(Stage6WalkerRobot),                           // 11
            One(Stage6BigWalker),                             // 12
            One(Stage6ArmouredEntrance),                      // 13
            One(Stage6RotatingGunBar),                        // 14
            One(Stage6FloorMissileCrawler),                   // 15
            One(Stage6CeilingMissileCrawler),                 // 16
            Two(WaveFlyerSpawner, Stage6FastScrollWaveGate),  // 17
            Two(SwooperSpawner, Stage6FastScrollWaveGateB),   // 18
        },
    .poolB =
        {
            One(Stage6Crusher),        // 10
            One(Stage6BarCage),        // 11
            One(Stage6DoorBlock),      // 12
            One(Stage6TurretBlock),    // 13
            One(Stage6ConveyorTower),  // 14
            One(Stage6WarpGate),       // 15
            One(Stage6Windmill),       // 16
            One(Stage6ShutterBlock),   // 17
        },
    .poolD =
        {
            One(Stage6BigWalkerRearLegs),  // 0
            One(EmptyTypeHandler),         // 1
        },
    .parts =
        {
            Stage6CrusherBlockPart,       // 2
            Stage6BreakableBarPart,       // 3
            Stage6SlidingDoorPart,        // 4
            Stage6WallTurretPart,         // 5
            Stage6CageCorePart,           // 6
            Stage6ConveyorSegmentPart,    // 7
            Stage6SpikePistonPart,        // 8
            Stage6TowerTurretPart,        // 9
            Stage6WarpPortalPart,         // 10
            Stage6WindmillBladePart,      // 11
            Stage6RobotLegPart,           // 12
            Stage6RobotHeadCannonPart,    // 13
            Stage6RobotGrenadeHatchPart,  // 14
            Stage6BigWalkerLegPart,       // 15
            Stage6BigWalkerCorePart,      // 16
            Stage6BigWalkerLaserPart,     // 17
            Stage6BigWalkerGunPart,       // 18
            Stage6ShutterSlabPart,        // 19
            Stage6BossShellCorePart,      // 20
            Stage6BossCorePart,           // 21
            Stage6BossShellPart,          // 22
            Stage6BossCrusherArmPart,     // 23
            Stage6BarGunPodPart,          // 24
            Stage6BossArmGunPart,         // 25
            Stage6BossFlameCannonPart,    // 26
            Stage6WarpSparkPart,          // 27
            Stage6BossArmTurretPart,      // 28
            Stage6BossArmLinkPart,        // 29
            Stage6BigWalkerRearLegPart,   // 30
            Stage6BossLampPart,           // 31
        },
    .bullets =
        {
            Stage6FlameShellBullet,             // 17
            Stage6DoubleShotBullet,             // 18
            Stage6FootShotBullet,               // 19
            Stage5SmokePuffBullet,              // 20
            Stage6BrakingAimBullet,             // 21
            Stage6GrowingFlameBullet,           // 22
            Stage6PortalInwardParticleBullet,   // 23
            Stage6PortalOutwardParticleBullet,  // 24
            Stage5SmokePuffBullet,              // 25
            Stage6LevellingMissileBullet,       // 26
        },
};

// Each check ties a pool-A type name to the handler at its slot. Changing an enum value in
// stage6_types.h or reordering the list above therefore fails to compile, rather than sending an
// actor to the wrong handler.
static_assert(PoolASlotCalls(kStage6Slots, Stage6PoolATypeBoss, Stage6Boss));
static_assert(PoolASlotCalls(kStage6Slots, Stage6PoolATypeWalkerRobot, Stage6WalkerRobot));
static_assert(PoolASlotCalls(kStage6Slots, Stage6PoolATypeBigWalker, Stage6BigWalker));
static_assert(PoolASlotCalls(kStage6Slots, Stage6PoolATypeArmouredEntrance,
                             Stage6ArmouredEntrance));
static_assert(PoolASlotCalls(kStage6Slots, Stage6PoolATypeRotatingGunBar, Stage6RotatingGunBar));
static_assert(PoolASlotCalls(kStage6Slots, Stage6PoolATypeFloorMissileCrawler,
                             Stage6FloorMissileCrawler));
static_assert(PoolASlotCalls(kStage6Slots, Stage6PoolATypeCeilingMissileCrawler,
                             Stage6CeilingMissileCrawler));
// Slots 17 and 18 hold two handlers each. These checks look only at the second, the stage's own
// gate, so the common spawner in the first place is not held to a name here.
static_assert(PoolASlotCallsSecond(kStage6Slots, Stage6PoolATypeFastScrollWaveGate,
                                   Stage6FastScrollWaveGate));
static_assert(PoolASlotCallsSecond(kStage6Slots, Stage6PoolATypeFastScrollWaveGateB,
                                   Stage6FastScrollWaveGateB));
// Pool B's eight types, 10 to 17, are checked the same way against the crusher-to-shutter list.
static_assert(PoolBSlotCalls(kStage6Slots, Stage6PoolBTypeCrusher, Stage6Crusher));
static_assert(PoolBSlotCalls(kStage6Slots, Stage6PoolBTypeBarCage, Stage6BarCage));
static_assert(PoolBSlotCalls(kStage6Slots, Stage6PoolBTypeDoorBlock, Stage6DoorBlock));
static_assert(PoolBSlotCalls(kStage6Slots, Stage6PoolBTypeTurretBlock, Stage6TurretBlock));
static_assert(PoolBSlotCalls(kStage6Slots, Stage6PoolBTypeConveyorTower, Stage6ConveyorTower));
static_assert(PoolBSlotCalls(kStage6Slots, Stage6PoolBTypeWarpGate, Stage6WarpGate));
static_assert(PoolBSlotCalls(kStage6Slots, Stage6PoolBTypeWindmill, Stage6Windmill));
static_assert(PoolBSlotCalls(kStage6Slots, Stage6PoolBTypeShutterBlock, Stage6ShutterBlock));
// Only slot 0 has a name. Slot 1's EmptyTypeHandler has no type in stage6_types.h and so no check.
static_assert(PoolDSlotCalls(kStage6Slots, Stage6PoolDTypeBigWalkerRearLegs,
                             Stage6BigWalkerRearLegs));
// Part kinds run from 2 to 31 with one check per kind, so all 30 entries of the parts list are
// held to their names.
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindCrusherBlock, Stage6CrusherBlockPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBreakableBar, Stage6BreakableBarPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindSlidingDoor, Stage6SlidingDoorPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindWallTurret, Stage6WallTurretPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindCageCore, Stage6CageCorePart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindConveyorSegment,
                            Stage6ConveyorSegmentPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindSpikePiston, Stage6SpikePistonPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindTowerTurret, Stage6TowerTurretPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindWarpPortal, Stage6WarpPortalPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindWindmillBlade, Stage6WindmillBladePart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindRobotLeg, Stage6RobotLegPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindRobotHeadCannon,
                            Stage6RobotHeadCannonPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindRobotGrenadeHatch,
                            Stage6RobotGrenadeHatchPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBigWalkerLeg, Stage6BigWalkerLegPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBigWalkerCore, Stage6BigWalkerCorePart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBigWalkerLaser, Stage6BigWalkerLaserPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBigWalkerGun, Stage6BigWalkerGunPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindShutterSlab, Stage6ShutterSlabPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBossShellCore, Stage6BossShellCorePart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBossCore, Stage6BossCorePart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBossShell, Stage6BossShellPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBossCrusherArm, Stage6BossCrusherArmPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBarGunPod, Stage6BarGunPodPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBossArmGun, Stage6BossArmGunPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBossFlameCannon,
                            Stage6BossFlameCannonPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindWarpSpark, Stage6WarpSparkPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBossArmTurret, Stage6BossArmTurretPart));
// UpdateStage6BossArmLink has no slot of its own; only Stage6BossArmLinkPart is reached through
// kind 29.
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBossArmLink, Stage6BossArmLinkPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBigWalkerRearLeg,
                            Stage6BigWalkerRearLegPart));
static_assert(PartSlotCalls(kStage6Slots, Stage6PartKindBossLamp, Stage6BossLampPart));
// Bullet types run from 17 to 26, with ten checks for the ten entries.
static_assert(BulletSlotCalls(kStage6Slots, Stage6BulletTypeFlameShell, Stage6FlameShellBullet));
static_assert(BulletSlotCalls(kStage6Slots, Stage6BulletTypeDoubleShot, Stage6DoubleShotBullet));
static_assert(BulletSlotCalls(kStage6Slots, Stage6BulletTypeFootShot, Stage6FootShotBullet));
// Two names, SmokePuff at 20 and MissileSmokePuff at 25, resolve to the same stage-5 handler. Each
// check confirms its own slot, so either one can be pointed at another handler without touching
// the other.
static_assert(BulletSlotCalls(kStage6Slots, Stage6BulletTypeSmokePuff, Stage5SmokePuffBullet));
static_assert(BulletSlotCalls(kStage6Slots, Stage6BulletTypeBrakingAim, Stage6BrakingAimBullet));
static_assert(BulletSlotCalls(kStage6Slots, Stage6BulletTypeGrowingFlame,
                              Stage6GrowingFlameBullet));
static_assert(BulletSlotCalls(kStage6Slots, Stage6BulletTypePortalInwardParticle,
                              Stage6PortalInwardParticleBullet));
static_assert(BulletSlotCalls(kStage6Slots, Stage6BulletTypePortalOutwardParticle,
                              Stage6PortalOutwardParticleBullet));
static_assert(BulletSlotCalls(kStage6Slots, Stage6BulletTypeMissileSmokePuff,
                              Stage5SmokePuffBullet));
static_assert(BulletSlotCalls(kStage6Slots, Stage6BulletTypeLevellingMissile,
                              Stage6LevellingMissileBullet));
