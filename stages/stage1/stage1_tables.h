// Stage 1's registration: its traits row and its handler for each
// per-stage slot of the handler tables (the slot number after each entry),
// both assembled for the engine in stages/stage_tables.cpp. The checks at
// the end hold each slot name of stage1_types.h to its entry.
#pragma once

#include "engine/stage_traits.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage1/stage1_types.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage_registration.h"

// Stage 1's scenery runs all stage long.
inline bool Stage1PoolDLive() { return true; }

// Stage 1's traits row, pointing at RunStage1 for the script. The opening starts with the ship out
// of the player's control and with music phase -1. Stage1PoolDLive always returns true, so nothing
// ever switches pool D off for this stage. Pools A and B are layered under the shots only while
// the music phase is zero, and the fade layer sits under the pools. Keep the designated
// initializers in the order StageTraits declares its fields, or the build fails.
inline constexpr StageTraits kStage1Traits = {
    .script = RunStage1,
    // Silent and out of the player's hands until the opening is over.
    .start = {.backDivisorX0 = 4,
              .backDivisorY0 = 9999,
              .backDivisorX1 = 2,
              .backDivisorY1 = 2,
              .backLoopEnd = 12,
              .musicPhase = -1,
              .reseedRandom = true,
              .shipControllable = false},
    .poolDLive = Stage1PoolDLive,
    .poolDShiftedByLoops = true,
    .poolDLayer = PoolDLayer::BehindBackground,
    .poolsABLayer = PoolsABLayer::UnderShotsWhileMusicPhaseZero,
    .fadeLayer = FadeLayer::UnderPools,
    .shockwaveLightRays = true,
    .missilesMeetSolidsByCircle = true,
    .unlockCode = 2,
};

// Each list is positional. An entry's place plus the list's first number gives the slot it serves.
// Pool A and pool B start at 10, so Stage1PoolATypeMothership (14) is the fifth entry. Pool D
// starts at 0. Parts start at kind 2, and the seven nullptr entries hold kinds 13 to 19, so
// Stage1PartKindBossCore (20) lands as the nineteenth entry. Kind 4 has no Stage1 name and takes
// EmptyTypeHandler. Inserting or dropping an entry shifts every slot after it, which the checks
// below catch.
inline constexpr StageSlotHandlers kStage1Slots = {
    .poolA =
        {
            One(Stage1Boss),                // 10
            One(Stage1RobotWalker),         // 11
            One(Stage1VerticalShooter),     // 12
            One(Stage1ShooterHatch),        // 13
            One(Stage1Mothership),          // 14
            One(Stage1OffscreenLaserHigh),  // 15
            One(Stage1OffscreenLaserLow),   // 16
            One(Stage1SceneryTrigger),      // 17
            One(Stage1SkyFlashTrigger),     // 18
            One(Stage1SkyStripSpawner),     // 19
        },
    .poolB =
        {
            One(Stage1CrossShooter),       // 10
            One(Stage1MissileWalker),      // 11
            One(Stage1Boulder),            // 12
            One(Stage1RockFragment),       // 13
            One(Stage1QuickRockFragment),  // 14
            One(Stage1LooseRock),          // 15
            One(Stage1LooseRockLate),      // 16
            One(Stage1LooseRockLast),      // 17
            One(Stage5BomberDeflector),    // 18
            One(Stage1GunWall),            // 19
        },
    .poolD =
        {
            One(Stage1EmptyScenery),  // 0
            One(Stage1DistantFlak),   // 1
            One(Stage1SkyFlash),      // 2
            One(Stage1SkyStrip),      // 3
        },
    .parts =
        {
            Stage1RobotLegPart,         // 2
            Stage1LaserEmitterPart,     // 3
            EmptyTypeHandler,           // 4
            Stage1WalkerLegPart,        // 5
            Stage1WallCorePart,         // 6
            Stage1WallSlabPart,         // 7
            Stage1LaunchedShipPart,     // 8
            Stage1CarrierHatchPart,     // 9
            Stage1CarrierThrusterPart,  // 10
            Stage1BombardmentPart,      // 11
            Stage1WallGunPart,          // 12
            nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,  // 13-19
            Stage1BossCorePart,         // 20
            Stage1BossLaserArmPart,     // 21
            Stage1BossMissilePodPart,   // 22
            Stage1BossPlatePart,        // 23
            Stage1BossNoseGunPart,      // 24
            Stage1JetFlamePart,         // 25
            Stage1BossThrusterPart,     // 26
            Stage1BossBladePart,        // 27
            Stage1BossWingPart,         // 28
        },
    .bullets =
        {
            Stage1ReaimingBullet,  // 17
        },
};

// Every named pool A type gets its own compile-time check that its slot holds the expected
// handler. A shifted entry therefore fails the build instead of sending actors to the wrong
// handler.
static_assert(PoolASlotCalls(kStage1Slots, Stage1PoolATypeBoss, Stage1Boss));
static_assert(PoolASlotCalls(kStage1Slots, Stage1PoolATypeRobotWalker, Stage1RobotWalker));
static_assert(PoolASlotCalls(kStage1Slots, Stage1PoolATypeVerticalShooter, Stage1VerticalShooter));
static_assert(PoolASlotCalls(kStage1Slots, Stage1PoolATypeShooterHatch, Stage1ShooterHatch));
static_assert(PoolASlotCalls(kStage1Slots, Stage1PoolATypeMothership, Stage1Mothership));
// Long names are wrapped across two lines; these checks work the same as the single-line ones.
static_assert(PoolASlotCalls(kStage1Slots, Stage1PoolATypeOffscreenLaserHigh,
                             Stage1OffscreenLaserHigh));
static_assert(PoolASlotCalls(kStage1Slots, Stage1PoolATypeOffscreenLaserLow,
                             Stage1OffscreenLaserLow));
static_assert(PoolASlotCalls(kStage1Slots, Stage1PoolATypeSceneryTrigger, Stage1SceneryTrigger));
static_assert(PoolASlotCalls(kStage1Slots, Stage1PoolATypeSkyFlashTrigger, Stage1SkyFlashTrigger));
static_assert(PoolASlotCalls(kStage1Slots, Stage1PoolATypeSkyStripSpawner, Stage1SkyStripSpawner));
// The pool B checks use the same numbering from 10 as pool A. They start over for their own list.
static_assert(PoolBSlotCalls(kStage1Slots, Stage1PoolBTypeCrossShooter, Stage1CrossShooter));
static_assert(PoolBSlotCalls(kStage1Slots, Stage1PoolBTypeMissileWalker, Stage1MissileWalker));
static_assert(PoolBSlotCalls(kStage1Slots, Stage1PoolBTypeBoulder, Stage1Boulder));
static_assert(PoolBSlotCalls(kStage1Slots, Stage1PoolBTypeRockFragment, Stage1RockFragment));
static_assert(PoolBSlotCalls(kStage1Slots, Stage1PoolBTypeQuickRockFragment,
                             Stage1QuickRockFragment));
static_assert(PoolBSlotCalls(kStage1Slots, Stage1PoolBTypeLooseRock, Stage1LooseRock));
static_assert(PoolBSlotCalls(kStage1Slots, Stage1PoolBTypeLooseRockLate, Stage1LooseRockLate));
static_assert(PoolBSlotCalls(kStage1Slots, Stage1PoolBTypeLooseRockLast, Stage1LooseRockLast));
// Slot 18 of pool B borrows a stage 5 handler, which is why stage5_handlers.h is included. Its
// stage 1 name still ties it to this position.
static_assert(PoolBSlotCalls(kStage1Slots, Stage1PoolBTypeBomberDeflector, Stage5BomberDeflector));
static_assert(PoolBSlotCalls(kStage1Slots, Stage1PoolBTypeGunWall, Stage1GunWall));
// The pool D checks count from 0, so the empty scenery type is the first entry.
static_assert(PoolDSlotCalls(kStage1Slots, Stage1PoolDTypeEmptyScenery, Stage1EmptyScenery));
static_assert(PoolDSlotCalls(kStage1Slots, Stage1PoolDTypeDistantFlak, Stage1DistantFlak));
static_assert(PoolDSlotCalls(kStage1Slots, Stage1PoolDTypeSkyFlash, Stage1SkyFlash));
static_assert(PoolDSlotCalls(kStage1Slots, Stage1PoolDTypeSkyStrip, Stage1SkyStrip));
// The part checks cover only named kinds. Kind 4 and the nullptr padding at 13 to 19 have no
// names, so nothing here checks them.
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindRobotLeg, Stage1RobotLegPart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindLaserEmitter, Stage1LaserEmitterPart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindWalkerLeg, Stage1WalkerLegPart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindWallCore, Stage1WallCorePart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindWallSlab, Stage1WallSlabPart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindLaunchedShip, Stage1LaunchedShipPart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindCarrierHatch, Stage1CarrierHatchPart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindCarrierThruster,
                            Stage1CarrierThrusterPart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindBombardment, Stage1BombardmentPart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindWallGun, Stage1WallGunPart));
// The first boss part check sits past the padding. Losing or adding one nullptr entry above would
// fail this check and every one after it.
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindBossCore, Stage1BossCorePart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindBossLaserArm, Stage1BossLaserArmPart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindBossMissilePod, Stage1BossMissilePodPart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindBossPlate, Stage1BossPlatePart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindBossNoseGun, Stage1BossNoseGunPart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindJetFlame, Stage1JetFlamePart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindBossThruster, Stage1BossThrusterPart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindBossBlade, Stage1BossBladePart));
static_assert(PartSlotCalls(kStage1Slots, Stage1PartKindBossWing, Stage1BossWingPart));
// The bullet list has one entry, so type 17 is its first position.
static_assert(BulletSlotCalls(kStage1Slots, Stage1BulletTypeReaiming, Stage1ReaimingBullet));
