// Stage 5's registration: its traits row and its handler for each
// per-stage slot of the handler tables (the slot number after each entry),
// both assembled for the engine in stages/stage_tables.cpp. The checks at
// the end hold each slot name of stage5_types.h to its entry.
#pragma once

#include "core/sound.h"
#include "engine/stage_traits.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"
#include "stages/stage_registration.h"

// The blocks and hatches live until the boss music starts.
inline bool Stage5PoolDLive() { return gMusicPhase == 0; }

// Traits row for the engine. Its script entry is RunStage5, so each call of the timeline only
// resets the back layer's speed from the scroll step. Its poolDLive entry is Stage5PoolDLive, so
// pool D actors count as live only while gMusicPhase is 0. The three layer fields set the draw
// order: pool D over bullets, pools A and B over shots, and the fade under the pools. The start
// block and the other figures are plain values read by the engine.
inline constexpr StageTraits kStage5Traits = {
    .script = RunStage5,
    .start = {.backDivisorY0 = 9999, .backLoopStart = 12, .mapLoopRows = 1, .countdown = 10},
    .poolDLive = Stage5PoolDLive,
    .poolDShiftedByLoops = true,
    .poolDLayer = PoolDLayer::OverBullets,
    .poolsABLayer = PoolsABLayer::OverShots,
    .fadeLayer = FadeLayer::UnderPools,
    .shockwaveLightRays = true,
    .hatchesLaunchOwnType = true,
    .formationNoEscortsFromX = 22400,
    .unlockCode = 14,
};

// One handler per slot, grouped by what the engine dispatches: pool A and pool B actor types, pool
// D animations, actor parts and enemy bullets. Within a group the entries run one apart from the
// number after the group's first entry: pools A and B 10 to 19, pool D 0 to 1, parts 2 to 31 and
// bullets 17 to 22. Inserting or dropping an entry shifts every later slot, and the checks below
// then fail. Pool entries are wrapped in One; parts and bullets are bare function names.
inline constexpr StageSlotHandlers kStage5Slots = {
    .poolA =
        {
            One(Stage5BossForm1),            // 10
            One(Stage5BossForm2),            // 11
            One(Stage5BossForm3),            // 12
            One(Stage5BossForm4),            // 13
            One(Stage5BossForm5),            // 14
            One(Stage5CirclingDrone),        // 15
            One(Stage5CirclingDroneMirror),  // 16
            One(Stage5HatchTurretBase),      // 17
            One(Stage5FixedCannon),          // 18
            One(Stage5ArmGunBlock),          // 19
        },
    .poolB =
        {
            One(Stage1CrossShooter),     // 10
            One(Stage4DartFighter),      // 11
            One(Stage5ShutterGate),      // 12
            One(Stage5Charger),          // 13
            One(Stage5PodGenerator),     // 14
            One(Stage5RisingPod),        // 15
            One(Stage5Bomber),           // 16
            One(Stage5GunRing),          // 17
            One(Stage5BomberDeflector),  // 18
            One(Stage5SolidBlock),       // 19
        },
    .poolD =
        {
            One(Stage5BlockAnimation),           // 0
            One(Stage5GeneratorHatchAnimation),  // 1
        },
    .parts =
        {
            Stage5SolidBlockPart,           // 2
            Stage5HatchTurretPart,          // 3
            Stage5ChargerGunPart,           // 4
            Stage5PodGunPart,               // 5
            Stage5ArmGunPart,               // 6
            Stage5BomberJetPart,            // 7
            Stage5ShutterBlockPart,         // 8
            Stage5RingGunPart,              // 9
            Stage5BossArmUnitPart,          // 10
            Stage5BossRearUnitPart,         // 11
            Stage5BossSmallGunPart,         // 12
            Stage5BossMissileLauncherPart,  // 13
            Stage5BossLongCannonPart,       // 14
            Stage5BossUpperPodPart,         // 15
            Stage5BossLowerPodPart,         // 16
            Stage5BossArmGunPart,           // 17
            Stage5BossFlameGunPart,         // 18
            Stage5BossSidePlatePart,        // 19
            Stage5BossCorePart,             // 20
            Stage5BossJawPart,              // 21
            Stage5BossSweepCannonPart,      // 22
            Stage5BossRearLauncherPart,     // 23
            Stage5BossHullHalfPart,         // 24
            Stage5BossTorpedoBayPart,       // 25
            Stage5BossLaserEmitterPart,     // 26
            Stage5BossArmourPart,           // 27
            Stage5BossPistonPart,           // 28
            Stage5BossPistonHeadPart,       // 29
            Stage5BossTurretPart,           // 30
            Stage5BossPistonChainPart,      // 31
        },
    .bullets =
        {
            Stage5DoubleShotBullet,      // 17
            Stage5CurvingFlameBullet,    // 18
            Stage5DashMissileBullet,     // 19
            Stage5SmokePuffBullet,       // 20
            Stage5TurningMissileBullet,  // 21
            Stage5SmokePuffBullet,       // 22
        },
};

// Each pool A check holds one type name to the handler its slot reaches. A renumbered name or a
// reordered list then stops the build instead of sending that type to another enemy's code.
static_assert(PoolASlotCalls(kStage5Slots, Stage5PoolATypeBossForm1, Stage5BossForm1));
static_assert(PoolASlotCalls(kStage5Slots, Stage5PoolATypeBossForm2, Stage5BossForm2));
static_assert(PoolASlotCalls(kStage5Slots, Stage5PoolATypeBossForm3, Stage5BossForm3));
static_assert(PoolASlotCalls(kStage5Slots, Stage5PoolATypeBossForm4, Stage5BossForm4));
static_assert(PoolASlotCalls(kStage5Slots, Stage5PoolATypeBossForm5, Stage5BossForm5));
static_assert(PoolASlotCalls(kStage5Slots, Stage5PoolATypeCirclingDrone, Stage5CirclingDrone));
static_assert(PoolASlotCalls(kStage5Slots, Stage5PoolATypeCirclingDroneMirror,
                             Stage5CirclingDroneMirror));
static_assert(PoolASlotCalls(kStage5Slots, Stage5PoolATypeHatchTurretBase, Stage5HatchTurretBase));
static_assert(PoolASlotCalls(kStage5Slots, Stage5PoolATypeFixedCannon, Stage5FixedCannon));
static_assert(PoolASlotCalls(kStage5Slots, Stage5PoolATypeArmGunBlock, Stage5ArmGunBlock));
// Pool B slots 10 and 11 borrow the stage 1 and stage 4 handlers, which is why their handler
// headers are included. The stage 5 names for those slots are held to them here as well.
static_assert(PoolBSlotCalls(kStage5Slots, Stage5PoolBTypeCrossShooter, Stage1CrossShooter));
static_assert(PoolBSlotCalls(kStage5Slots, Stage5PoolBTypeDartFighter, Stage4DartFighter));
static_assert(PoolBSlotCalls(kStage5Slots, Stage5PoolBTypeShutterGate, Stage5ShutterGate));
static_assert(PoolBSlotCalls(kStage5Slots, Stage5PoolBTypeCharger, Stage5Charger));
static_assert(PoolBSlotCalls(kStage5Slots, Stage5PoolBTypePodGenerator, Stage5PodGenerator));
// PlacePod in pod_generator.cpp spawns this name, so this check keeps the generator's pods on
// Stage5RisingPod.
static_assert(PoolBSlotCalls(kStage5Slots, Stage5PoolBTypeRisingPod, Stage5RisingPod));
static_assert(PoolBSlotCalls(kStage5Slots, Stage5PoolBTypeBomber, Stage5Bomber));
static_assert(PoolBSlotCalls(kStage5Slots, Stage5PoolBTypeGunRing, Stage5GunRing));
static_assert(PoolBSlotCalls(kStage5Slots, Stage5PoolBTypeBomberDeflector, Stage5BomberDeflector));
static_assert(PoolBSlotCalls(kStage5Slots, Stage5PoolBTypeSolidBlock, Stage5SolidBlock));
// SpawnActorD in solid_blocks.cpp and pod_generator.cpp passes these two names. These checks keep
// those spawns on the block and hatch animations at pool D slots 0 and 1.
static_assert(PoolDSlotCalls(kStage5Slots, Stage5PoolDTypeBlockAnimation, Stage5BlockAnimation));
static_assert(PoolDSlotCalls(kStage5Slots, Stage5PoolDTypeGeneratorHatchAnimation,
                             Stage5GeneratorHatchAnimation));
// This stage's files pass these part kinds to InitPart, so each check ties a part built by its
// owner to the handler that sets it up and runs it. For example, the gun ring's sixteen
// Stage5PartKindRingGun parts reach Stage5RingGunPart at slot 9.
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindSolidBlock, Stage5SolidBlockPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindHatchTurret, Stage5HatchTurretPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindChargerGun, Stage5ChargerGunPart));
// Both of a pod's guns share this one kind; Stage5PodGunPart picks the side from the part index.
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindPodGun, Stage5PodGunPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindArmGun, Stage5ArmGunPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBomberJet, Stage5BomberJetPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindShutterBlock, Stage5ShutterBlockPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindRingGun, Stage5RingGunPart));
// The boss part kinds follow in form order, from form 1's arm unit at slot 10 to form 5's chain
// links at slot 31.
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossArmUnit, Stage5BossArmUnitPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossRearUnit, Stage5BossRearUnitPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossSmallGun, Stage5BossSmallGunPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossMissileLauncher,
                            Stage5BossMissileLauncherPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossLongCannon, Stage5BossLongCannonPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossUpperPod, Stage5BossUpperPodPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossLowerPod, Stage5BossLowerPodPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossArmGun, Stage5BossArmGunPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossFlameGun, Stage5BossFlameGunPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossSidePlate, Stage5BossSidePlatePart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossCore, Stage5BossCorePart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossJaw, Stage5BossJawPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossSweepCannon,
                            Stage5BossSweepCannonPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossRearLauncher,
                            Stage5BossRearLauncherPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossHullHalf, Stage5BossHullHalfPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossTorpedoBay, Stage5BossTorpedoBayPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossLaserEmitter,
                            Stage5BossLaserEmitterPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossArmour, Stage5BossArmourPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossPiston, Stage5BossPistonPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossPistonHead, Stage5BossPistonHeadPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossTurret, Stage5BossTurretPart));
static_assert(PartSlotCalls(kStage5Slots, Stage5PartKindBossPistonChain,
                            Stage5BossPistonChainPart));
// The gun ring's guns pass Stage5BulletTypeDoubleShot to SpawnEnemyBullet, and this check holds
// that name to the handler at bullet slot 17.
static_assert(BulletSlotCalls(kStage5Slots, Stage5BulletTypeDoubleShot, Stage5DoubleShotBullet));
static_assert(BulletSlotCalls(kStage5Slots, Stage5BulletTypeCurvingFlame,
                              Stage5CurvingFlameBullet));
static_assert(BulletSlotCalls(kStage5Slots, Stage5BulletTypeDashMissile, Stage5DashMissileBullet));
// Slots 20 and 22 both run Stage5SmokePuffBullet, so two bullet names reach one handler. Each name
// gets its own check, here and at the last check.
static_assert(BulletSlotCalls(kStage5Slots, Stage5BulletTypeSmokePuff, Stage5SmokePuffBullet));
static_assert(BulletSlotCalls(kStage5Slots, Stage5BulletTypeTurningMissile,
                              Stage5TurningMissileBullet));
static_assert(BulletSlotCalls(kStage5Slots, Stage5BulletTypeMissileSmokePuff,
                              Stage5SmokePuffBullet));
