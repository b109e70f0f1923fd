// Stage 4's registration: its traits row and its handler for each
// per-stage slot of the handler tables (the slot number after each entry),
// both assembled for the engine in stages/stage_tables.cpp. The checks at
// the end hold each slot name of stage4_types.h to its entry.
#pragma once

#include "engine/enemy_bullets.h"
#include "engine/stage_traits.h"
#include "stages/stage2/stage2_handlers.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"
#include "stages/stage_registration.h"

// Stage 4's start values for the background are the same four divisors that RunStage4 sets for
// section 0 (view left at or below 4200), so the opening and the script's first section agree. The
// flags match what the script drives: redFlash goes with gRedFlash and gRedFlashStep, which bounce
// between 0 and 127 while the music phase is non-zero, and scriptedBackOrigin goes with
// gStage4BackOriginX, which the script moves by 2 each frame while in section 0.
inline constexpr StageTraits kStage4Traits = {
    .script = RunStage4,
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
    .unlockCode = 9,
};

// Each list is positional, and the trailing number is the slot an entry answers. Pool A and pool B
// start at 10, parts at 2 and bullets at 17, so inserting or dropping an entry moves every later
// entry to a different slot. The six nullptr entries keep Stage4BossCorePart at part 20, and part
// kinds 14 to 19 have no stage 4 handler. Stage 2's twin pod fighter and armour pod are reused
// here as they stand, and PlainBullet and LaserWarningBullet are shared handlers rather than stage
// 4's own.
inline constexpr StageSlotHandlers kStage4Slots = {
    .poolA =
        {
            One(Stage4Boss),            // 10
            One(Stage4MidBoss),         // 11
            One(Stage4ShiftingGunPod),  // 12
            One(Stage4HatchCarrier),    // 13
            One(Stage4LaserWheel),      // 14
            One(Stage4TurretMount),     // 15
            One(Stage4EdgeFireBand),    // 16
        },
    .poolB =
        {
            One(Stage2TwinPodFighter),     // 10
            One(Stage4DartFighter),        // 11
            One(Stage4HatchDrone),         // 12
            One(Stage4FortressGate),       // 13
            One(Stage4RotatingRing),       // 14
            One(Stage4PistonCrusher),      // 15
            One(Stage4SlidingBlockMount),  // 16
            One(Stage4BatteringRam),       // 17
            One(Stage4SwoopingCraft),      // 18
        },
    .poolD =
        {
            One(EmptyTypeHandler),  // 0
            One(EmptyTypeHandler),  // 1
            One(EmptyTypeHandler),  // 2
        },
    .parts =
        {
            Stage2ArmourPodPart,        // 2
            Stage4CarrierHatchPart,     // 3
            Stage4GateLaserCorePart,    // 4
            Stage4GateWallPart,         // 5
            Stage4GateGunPart,          // 6
            Stage4UpperTurretPart,      // 7
            Stage4LowerTurretPart,      // 8
            Stage4RingSegmentPart,      // 9
            Stage4PistonShaftPart,      // 10
            Stage4PistonHeadPart,       // 11
            Stage4SlidingBlockPart,     // 12
            Stage4WheelLaserPart,       // 13
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 14-19
            Stage4BossCorePart,         // 20
            Stage4BossArmPart,          // 21
            Stage4BossShellPart,        // 22
            Stage4BossLaserArmPart,     // 23
            Stage4BossLaserCannonPart,  // 24
            Stage4ExhaustPart,          // 25
            Stage4MidBossCorePart,      // 26
            Stage4MidBossHullPart,      // 27
            Stage4MidBossPistonPart,    // 28
            Stage4MidBossTurretPart,    // 29
            Stage4MidBossBeaconPart,    // 30
        },
    .bullets =
        {
            Stage4WorldShotBullet,        // 17
            Stage4BouncingBullet,         // 18
            Stage4BounceTrailBullet,      // 19
            Stage4GrowingOrbBullet,       // 20
            Stage4BurstShellBullet,       // 21
            PlainBullet,                  // 22
            LaserWarningBullet,           // 23
            Stage4LaserBeamBullet,        // 24
            Stage4LaserChargeBullet,      // 25
            Stage4LaserMuzzleRingBullet,  // 26
        },
};

// A failing static_assert stops the build, so a reordered list or a renumbered enum in
// stage4_types.h is caught at compile time. Only named slots are checked: the nullptr run and pool
// D's three EmptyTypeHandler entries have no names here and go unchecked.
static_assert(PoolASlotCalls(kStage4Slots, Stage4PoolATypeBoss, Stage4Boss));
static_assert(PoolASlotCalls(kStage4Slots, Stage4PoolATypeMidBoss, Stage4MidBoss));
static_assert(PoolASlotCalls(kStage4Slots, Stage4PoolATypeShiftingGunPod, Stage4ShiftingGunPod));
static_assert(PoolASlotCalls(kStage4Slots, Stage4PoolATypeHatchCarrier, Stage4HatchCarrier));
static_assert(PoolASlotCalls(kStage4Slots, Stage4PoolATypeLaserWheel, Stage4LaserWheel));
static_assert(PoolASlotCalls(kStage4Slots, Stage4PoolATypeTurretMount, Stage4TurretMount));
static_assert(PoolASlotCalls(kStage4Slots, Stage4PoolATypeEdgeFireBand, Stage4EdgeFireBand));
// Pool B slot 10 belongs to stage 2's handler. This check keeps the stage 4 name for that slot
// pointing at it, even though the handler lives with stage 2.
static_assert(PoolBSlotCalls(kStage4Slots, Stage4PoolBTypeTwinPodFighter, Stage2TwinPodFighter));
static_assert(PoolBSlotCalls(kStage4Slots, Stage4PoolBTypeDartFighter, Stage4DartFighter));
static_assert(PoolBSlotCalls(kStage4Slots, Stage4PoolBTypeHatchDrone, Stage4HatchDrone));
static_assert(PoolBSlotCalls(kStage4Slots, Stage4PoolBTypeFortressGate, Stage4FortressGate));
static_assert(PoolBSlotCalls(kStage4Slots, Stage4PoolBTypeRotatingRing, Stage4RotatingRing));
static_assert(PoolBSlotCalls(kStage4Slots, Stage4PoolBTypePistonCrusher, Stage4PistonCrusher));
// The sliding block mount in pool B works together with part kind 12 (checked further down). Its
// set-up creates its one or two blocks with Stage4PartKindSlidingBlock.
static_assert(PoolBSlotCalls(kStage4Slots, Stage4PoolBTypeSlidingBlockMount,
                             Stage4SlidingBlockMount));
static_assert(PoolBSlotCalls(kStage4Slots, Stage4PoolBTypeBatteringRam, Stage4BatteringRam));
static_assert(PoolBSlotCalls(kStage4Slots, Stage4PoolBTypeSwoopingCraft, Stage4SwoopingCraft));
// Part kind 2 is the first parts entry, and it is stage 2's armour pod. Any entry added before it
// would shift every part kind after it by one.
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindArmourPod, Stage2ArmourPodPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindCarrierHatch, Stage4CarrierHatchPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindGateLaserCore, Stage4GateLaserCorePart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindGateWall, Stage4GateWallPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindGateGun, Stage4GateGunPart));
// Both turret kinds route to the same TurretPiece code, which tells them apart by kind. The upper
// kind aims in the upper half with mirror +1, and the lower kind uses the lower half with mirror
// -1. Swapping these two entries would flip every turret pair.
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindUpperTurret, Stage4UpperTurretPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindLowerTurret, Stage4LowerTurretPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindRingSegment, Stage4RingSegmentPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindPistonShaft, Stage4PistonShaftPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindPistonHead, Stage4PistonHeadPart));
// SetUpMount creates its blocks with this kind. If this slot held another handler, the blocks
// would never get their box and bounds from SetUpBlock.
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindSlidingBlock, Stage4SlidingBlockPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindWheelLaser, Stage4WheelLaserPart));
// Kind 20 follows the nullptr gap. The six empty entries are what hold it, and every boss and
// mid-boss part after it, at these numbers.
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindBossCore, Stage4BossCorePart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindBossArm, Stage4BossArmPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindBossShell, Stage4BossShellPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindBossLaserArm, Stage4BossLaserArmPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindBossLaserCannon,
                            Stage4BossLaserCannonPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindExhaust, Stage4ExhaustPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindMidBossCore, Stage4MidBossCorePart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindMidBossHull, Stage4MidBossHullPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindMidBossPiston, Stage4MidBossPistonPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindMidBossTurret, Stage4MidBossTurretPart));
static_assert(PartSlotCalls(kStage4Slots, Stage4PartKindMidBossBeacon, Stage4MidBossBeaconPart));
// Bullet type 17 is the first bullets entry. The world shot undoes the scroll step after the
// generic mover, so that it keeps its course over the map.
static_assert(BulletSlotCalls(kStage4Slots, Stage4BulletTypeWorldShot, Stage4WorldShotBullet));
static_assert(BulletSlotCalls(kStage4Slots, Stage4BulletTypeBouncing, Stage4BouncingBullet));
static_assert(BulletSlotCalls(kStage4Slots, Stage4BulletTypeBounceTrail, Stage4BounceTrailBullet));
static_assert(BulletSlotCalls(kStage4Slots, Stage4BulletTypeGrowingOrb, Stage4GrowingOrbBullet));
static_assert(BulletSlotCalls(kStage4Slots, Stage4BulletTypeBurstShell, Stage4BurstShellBullet));
// These two entries are the engine's shared bullet handlers. Stage 4 only gives their slots names
// of its own.
static_assert(BulletSlotCalls(kStage4Slots, Stage4BulletTypePlain, PlainBullet));
static_assert(BulletSlotCalls(kStage4Slots, Stage4BulletTypeLaserWarning, LaserWarningBullet));
static_assert(BulletSlotCalls(kStage4Slots, Stage4BulletTypeLaserBeam, Stage4LaserBeamBullet));
static_assert(BulletSlotCalls(kStage4Slots, Stage4BulletTypeLaserCharge, Stage4LaserChargeBullet));
// This is the last bullets entry, at 26. A new bullet type appended after it needs its own enum
// value and a check of this form.
static_assert(BulletSlotCalls(kStage4Slots, Stage4BulletTypeLaserMuzzleRing,
                              Stage4LaserMuzzleRingBullet));
