// Stage 2's registration: its traits row and its handler for each
// per-stage slot of the handler tables (the slot number after each entry),
// both assembled for the engine in stages/stage_tables.cpp. The checks at
// the end hold each slot name of stage2_types.h to its entry.
#pragma once

#include "engine/stage_traits.h"
#include "stages/stage2/stage2_handlers.h"
#include "stages/stage2/stage2_types.h"
#include "stages/stage_registration.h"

// Stage 2's traits, with RunStage2 from stage2_script.cpp as its script. The designated
// initializers name only these fields. By the language's aggregate rules, every StageTraits member
// not named here is value-initialized: it takes its default member initializer, or zero. The named
// fields must also appear in the order StageTraits declares them, or the initializer does not
// compile.
inline constexpr StageTraits kStage2Traits = {
    .script = RunStage2,
    .start = {.backDivisorY0 = 9999, .backLoopStart = 12, .mapLoopRows = 1},
    .poolsABLayer = PoolsABLayer::OverShots,
    .fadeLayer = FadeLayer::UnderPools,
    .shockwaveLightRays = true,
    .fullHeightScanHidesSolids = true,
    .unlockCode = 8,
};

// The tables are positional: the n-th entry serves the slot written beside it. Pools A and B count
// from 10, parts from 2, bullets from 17 and pool D from 0. Inserting or dropping an entry shifts
// every slot after it; the static_asserts below then fail to compile for each named slot it moved.
// The nine nullptr entries leave part kinds 11 to 19 empty so that the boss parts land on 20 to
// 26.
inline constexpr StageSlotHandlers kStage2Slots = {
    .poolA =
        {
            One(Stage2Boss),               // 10
            One(Stage2SphereSpawner),      // 11
            One(Stage2SquareDrone),        // 12
            One(Stage2Battleship),         // 13
            One(Stage2LaserCruiser),       // 14
            One(Stage2GunBattery),         // 15
            One(Stage2GunBatteryRight),    // 16
            One(Stage2LargeRockSpawner),   // 17
            One(Stage2MediumRockSpawner),  // 18
            One(Stage2SmallRockSpawner),   // 19
        },
    .poolB =
        {
            One(Stage2TwinPodFighter),     // 10
            One(Stage2PanelGunship),       // 11
            One(Stage2DriftingRock),       // 12
            One(Stage2FragmentRock),       // 13
            One(Stage2FragmentRock),       // 14
            One(Stage2FragmentRock),       // 15
            One(Stage2FragmentRock),       // 16
            One(Stage2FragmentRock),       // 17
            One(Stage2IonOrb),             // 18
            One(Stage2ScrollingRockWall),  // 19
        },
    .poolD =
        {
            One(EmptyTypeHandler),  // 0
        },
    .parts =
        {
            Stage2ArmourPodPart,              // 2
            Stage2HingedPanelPart,            // 3
            Stage2SphereShellPart,            // 4
            Stage2DroneJetPart,               // 5
            Stage2BattleshipHullPart,         // 6
            Stage2BattleshipUpperTurretPart,  // 7
            Stage2BattleshipLowerTurretPart,  // 8
            Stage2RockWallBlockPart,          // 9
            Stage2WallCannonPart,             // 10
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 11-18
            nullptr,                          // 19
            Stage2BossCorePart,               // 20
            Stage2BossArmPart,                // 21
            Stage2BossSidePanelPart,          // 22
            Stage2BossClawPart,               // 23
            Stage2BossNoseGunPart,            // 24
            Stage2BattleshipLaserPart,        // 25
            Stage2CruiserLaserPart,           // 26
        },
    .bullets =
        {
            Stage2HomingRelaunchBullet,  // 17
        },
};

// Each assert is evaluated at compile time and stops the build unless the slot named in
// stage2_types.h reaches the handler given. Every value of the four stage-2 enums is checked, so
// renumbering an enum or reordering a table has to change both.
static_assert(PoolASlotCalls(kStage2Slots, Stage2PoolATypeBoss, Stage2Boss));
static_assert(PoolASlotCalls(kStage2Slots, Stage2PoolATypeSphereSpawner, Stage2SphereSpawner));
static_assert(PoolASlotCalls(kStage2Slots, Stage2PoolATypeSquareDrone, Stage2SquareDrone));
static_assert(PoolASlotCalls(kStage2Slots, Stage2PoolATypeBattleship, Stage2Battleship));
static_assert(PoolASlotCalls(kStage2Slots, Stage2PoolATypeLaserCruiser, Stage2LaserCruiser));
static_assert(PoolASlotCalls(kStage2Slots, Stage2PoolATypeGunBattery, Stage2GunBattery));
static_assert(PoolASlotCalls(kStage2Slots, Stage2PoolATypeGunBatteryRight, Stage2GunBatteryRight));
static_assert(PoolASlotCalls(kStage2Slots, Stage2PoolATypeLargeRockSpawner,
                             Stage2LargeRockSpawner));
static_assert(PoolASlotCalls(kStage2Slots, Stage2PoolATypeMediumRockSpawner,
                             Stage2MediumRockSpawner));
static_assert(PoolASlotCalls(kStage2Slots, Stage2PoolATypeSmallRockSpawner,
                             Stage2SmallRockSpawner));
// Pool B's checks start again at 10, because pool B numbers its types apart from pool A.
static_assert(PoolBSlotCalls(kStage2Slots, Stage2PoolBTypeTwinPodFighter, Stage2TwinPodFighter));
static_assert(PoolBSlotCalls(kStage2Slots, Stage2PoolBTypePanelGunship, Stage2PanelGunship));
static_assert(PoolBSlotCalls(kStage2Slots, Stage2PoolBTypeDriftingRock, Stage2DriftingRock));
// Five pool-B types, the medium rock and small rocks A to D, all resolve to Stage2FragmentRock. As
// far as this table goes, these five types differ only in their slot number.
static_assert(PoolBSlotCalls(kStage2Slots, Stage2PoolBTypeMediumRock, Stage2FragmentRock));
static_assert(PoolBSlotCalls(kStage2Slots, Stage2PoolBTypeSmallRockA, Stage2FragmentRock));
static_assert(PoolBSlotCalls(kStage2Slots, Stage2PoolBTypeSmallRockB, Stage2FragmentRock));
static_assert(PoolBSlotCalls(kStage2Slots, Stage2PoolBTypeSmallRockC, Stage2FragmentRock));
static_assert(PoolBSlotCalls(kStage2Slots, Stage2PoolBTypeSmallRockD, Stage2FragmentRock));
static_assert(PoolBSlotCalls(kStage2Slots, Stage2PoolBTypeIonOrb, Stage2IonOrb));
static_assert(PoolBSlotCalls(kStage2Slots, Stage2PoolBTypeScrollingRockWall,
                             Stage2ScrollingRockWall));
// Part kinds are checked from 2, the slot of the parts table's first entry.
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindArmourPod, Stage2ArmourPodPart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindHingedPanel, Stage2HingedPanelPart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindSphereShell, Stage2SphereShellPart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindDroneJet, Stage2DroneJetPart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindBattleshipHull, Stage2BattleshipHullPart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindBattleshipUpperTurret,
                            Stage2BattleshipUpperTurretPart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindBattleshipLowerTurret,
                            Stage2BattleshipLowerTurretPart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindRockWallBlock, Stage2RockWallBlockPart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindWallCannon, Stage2WallCannonPart));
// The boss core is kind 20, the first entry after the nine nullptr gaps; this check fails if a gap
// is added or removed.
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindBossCore, Stage2BossCorePart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindBossArm, Stage2BossArmPart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindBossSidePanel, Stage2BossSidePanelPart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindBossClaw, Stage2BossClawPart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindBossNoseGun, Stage2BossNoseGunPart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindBattleshipLaser,
                            Stage2BattleshipLaserPart));
static_assert(PartSlotCalls(kStage2Slots, Stage2PartKindCruiserLaser, Stage2CruiserLaserPart));
// The single stage-2 bullet handler, at bullet slot 17, the bullets table's only entry.
static_assert(BulletSlotCalls(kStage2Slots, Stage2BulletTypeHomingRelaunch,
                              Stage2HomingRelaunchBullet));
