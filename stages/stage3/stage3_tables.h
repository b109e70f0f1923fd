// Stage 3's registration: its traits row and its handler for each
// per-stage slot of the handler tables (the slot number after each entry),
// both assembled for the engine in stages/stage_tables.cpp. The checks at
// the end hold each slot name of stage3_types.h to its entry.
#pragma once

#include "engine/pool_a_actors.h"
#include "engine/stage_traits.h"
#include "stages/stage3/stage3_handlers.h"
#include "stages/stage3/stage3_types.h"
#include "stages/stage_registration.h"

// Designated initializers must follow StageTraits' member order, and every member not named here
// takes its default initializer or a zero value, so a new trait needs an entry here only when
// stage 3 differs from that default.
inline constexpr StageTraits kStage3Traits = {
    .script = RunStage3,
    .start = {.backDivisorX0 = 20, .backDivisorY0 = 20, .backLoopEnd = 12},
    .poolsABLayer = PoolsABLayer::OverShots,
    .fadeLayer = FadeLayer::UnderPools,
    .shockwaveLightRays = true,
    .unlockCode = 3,
};

// Each array is positional: an entry's place, counted from the first slot named in its trailing
// comment, is the slot it serves. Inserting or dropping one shifts every later slot, so the enums
// of stage3_types.h must move with it. Pool A starts at 10, pool B at 10, pool D at 0, parts at 2
// and bullets at 17. The eight nullptr entries give part kinds 2 to 9 no handler here, and pool
// D's three empty entries have no check below.
inline constexpr StageSlotHandlers kStage3Slots = {
    .poolA =
        {
            One(Stage3Boss),                             // 10
            One(Stage3FlameVent),                        // 11
            One(Stage3RockVolcano),                      // 12
            One(Stage3Snake),                            // 13
            One(Stage3FireballSpawner),                  // 14
            One(Stage3SmallFireballSpawner),             // 15
            Two(WaveFlyerSpawner, Stage3SnakeWaveGate),  // 16
            Two(SwooperSpawner, Stage3SnakeWaveGateB),   // 17
            One(Stage3FireCurtain),                      // 18
            One(Stage3SelectType19Variant),              // 19
        },
    .poolB =
        {
            One(Stage3Fireball),            // 10
            One(Stage3SmallFireball),       // 11
            One(Stage3VolcanoRock),         // 12
            One(Stage3SmallerVolcanoRock),  // 13
            One(Stage3SmallerVolcanoRock),  // 14
            One(Stage3HunterDrone),         // 15
            One(Stage3FloorWalker),         // 16
            One(Stage3CeilingWalker),       // 17
            One(Stage3SlidingRockBattery),  // 18
            One(Stage3FallingFirePillar),   // 19
        },
    .poolD =
        {
            One(EmptyTypeHandler),  // 0
            One(EmptyTypeHandler),  // 1
            One(EmptyTypeHandler),  // 2
        },
    .parts =
        {
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 2-9
            Stage3CeilingTentacleSegmentPart,  // 10
            Stage3FloorTentacleSegmentPart,    // 11
            Stage3SlabBlockPart,               // 12
            Stage3SlabCorePart,                // 13
            Stage3SlabGunPart,                 // 14
            Stage3WalkerTurretPart,            // 15
            Stage3FloorWalkerLegPart,          // 16
            Stage3CeilingWalkerLegPart,        // 17
            Stage3SnakeJointPart,              // 18
            Stage3SnakeSegmentPart,            // 19
            Stage3BossCorePart,                // 20
            Stage3BossBodyPart,                // 21
            Stage3BossUpperChainPart,          // 22
            Stage3BossLowerChainPart,          // 23
            Stage3BossPincerPart,              // 24
            Stage3BossLowerPincerPart,         // 25
            Stage3BossArmourPlatePart,         // 26
            Stage3BossOrbitPodPart,            // 27
            Stage3HunterRingGunPart,           // 28
        },
    .bullets =
        {
            Stage3FlameBullet,       // 17
            Stage3SparkBullet,       // 18
            Stage3TwinShotBullet,    // 19
            Stage3FlameOrbBullet,    // 20
            Stage3FlameTrailBullet,  // 21
            Stage3RingShotBullet,    // 22
        },
};

// Each check is evaluated at compile time and stops the build when the entry at the named slot is
// not that handler, so an entry moved without its enum value, or the reverse, cannot slip through.
static_assert(PoolASlotCalls(kStage3Slots, Stage3PoolATypeBoss, Stage3Boss));
static_assert(PoolASlotCalls(kStage3Slots, Stage3PoolATypeFlameVent, Stage3FlameVent));
static_assert(PoolASlotCalls(kStage3Slots, Stage3PoolATypeRockVolcano, Stage3RockVolcano));
static_assert(PoolASlotCalls(kStage3Slots, Stage3PoolATypeSnake, Stage3Snake));
static_assert(PoolASlotCalls(kStage3Slots, Stage3PoolATypeFireballSpawner, Stage3FireballSpawner));
static_assert(PoolASlotCalls(kStage3Slots, Stage3PoolATypeSmallFireballSpawner,
                             Stage3SmallFireballSpawner));
// Slots 16 and 17 hold two handlers each. These checks test only the second of each pair, the
// snake wave gate, and leave the shared wave spawners unchecked.
static_assert(PoolASlotCallsSecond(kStage3Slots, Stage3PoolATypeSnakeWaveGate,
                                   Stage3SnakeWaveGate));
static_assert(PoolASlotCallsSecond(kStage3Slots, Stage3PoolATypeSnakeWaveGateB,
                                   Stage3SnakeWaveGateB));
static_assert(PoolASlotCalls(kStage3Slots, Stage3PoolATypeFireCurtain, Stage3FireCurtain));
static_assert(PoolASlotCalls(kStage3Slots, Stage3PoolATypeSelectType19Variant,
                             Stage3SelectType19Variant));
static_assert(PoolBSlotCalls(kStage3Slots, Stage3PoolBTypeFireball, Stage3Fireball));
static_assert(PoolBSlotCalls(kStage3Slots, Stage3PoolBTypeSmallFireball, Stage3SmallFireball));
static_assert(PoolBSlotCalls(kStage3Slots, Stage3PoolBTypeVolcanoRock, Stage3VolcanoRock));
// Types 13 and 14 share one handler, which itself runs Stage3VolcanoRock. The volcano spawns
// Stage3PoolBTypeVolcanoRock plus a draw taken modulo 3; for a non-negative draw that is type 12,
// 13 or 14, so these entries must stay right after type 12.
static_assert(PoolBSlotCalls(kStage3Slots, Stage3PoolBTypeSmallerVolcanoRockA,
                             Stage3SmallerVolcanoRock));
static_assert(PoolBSlotCalls(kStage3Slots, Stage3PoolBTypeSmallerVolcanoRockB,
                             Stage3SmallerVolcanoRock));
static_assert(PoolBSlotCalls(kStage3Slots, Stage3PoolBTypeHunterDrone, Stage3HunterDrone));
static_assert(PoolBSlotCalls(kStage3Slots, Stage3PoolBTypeFloorWalker, Stage3FloorWalker));
static_assert(PoolBSlotCalls(kStage3Slots, Stage3PoolBTypeCeilingWalker, Stage3CeilingWalker));
static_assert(PoolBSlotCalls(kStage3Slots, Stage3PoolBTypeSlidingRockBattery,
                             Stage3SlidingRockBattery));
static_assert(PoolBSlotCalls(kStage3Slots, Stage3PoolBTypeFallingFirePillar,
                             Stage3FallingFirePillar));
// Only part kinds 10 to 28 are tied to handlers here. A tentacle gives all sixteen of its segments
// the ceiling or the floor kind by its param, so these two entries decide which side's turning
// rule the segments follow.
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindCeilingTentacleSegment,
                            Stage3CeilingTentacleSegmentPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindFloorTentacleSegment,
                            Stage3FloorTentacleSegmentPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindSlabBlock, Stage3SlabBlockPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindSlabCore, Stage3SlabCorePart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindSlabGun, Stage3SlabGunPart));
// Walkers give kind 15 to their turret and their WalkerKind's leg kind, 16 or 17, to all twelve
// leg segments.
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindWalkerTurret, Stage3WalkerTurretPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindFloorWalkerLeg, Stage3FloorWalkerLegPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindCeilingWalkerLeg,
                            Stage3CeilingWalkerLegPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindSnakeJoint, Stage3SnakeJointPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindSnakeSegment, Stage3SnakeSegmentPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindBossCore, Stage3BossCorePart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindBossBody, Stage3BossBodyPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindBossUpperChain, Stage3BossUpperChainPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindBossLowerChain, Stage3BossLowerChainPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindBossPincer, Stage3BossPincerPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindBossLowerPincer,
                            Stage3BossLowerPincerPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindBossArmourPlate,
                            Stage3BossArmourPlatePart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindBossOrbitPod, Stage3BossOrbitPodPart));
static_assert(PartSlotCalls(kStage3Slots, Stage3PartKindHunterRingGun, Stage3HunterRingGunPart));
// Bullet types begin at 17, so the bullets array's first entry is type 17 and its six entries
// cover types 17 to 22.
static_assert(BulletSlotCalls(kStage3Slots, Stage3BulletTypeFlame, Stage3FlameBullet));
static_assert(BulletSlotCalls(kStage3Slots, Stage3BulletTypeSpark, Stage3SparkBullet));
static_assert(BulletSlotCalls(kStage3Slots, Stage3BulletTypeTwinShot, Stage3TwinShotBullet));
static_assert(BulletSlotCalls(kStage3Slots, Stage3BulletTypeFlameOrb, Stage3FlameOrbBullet));
static_assert(BulletSlotCalls(kStage3Slots, Stage3BulletTypeFlameTrail, Stage3FlameTrailBullet));
static_assert(BulletSlotCalls(kStage3Slots, Stage3BulletTypeRingShot, Stage3RingShotBullet));
