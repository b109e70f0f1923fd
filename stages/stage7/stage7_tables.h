// Stage 7's registration: its traits row and its handler for each
// per-stage slot of the handler tables (the slot number after each entry),
// both assembled for the engine in stages/stage_tables.cpp. The checks at
// the end hold each slot name of stage7_types.h to its entry.
#pragma once

#include "engine/stage_traits.h"
#include "stages/stage7/stage7_handlers.h"
#include "stages/stage7/stage7_types.h"
#include "stages/stage_registration.h"

inline constexpr StageTraits kStage7Traits = {
    .script = RunStage7,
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
    .singleMainMap = true,
};

inline constexpr StageSlotHandlers kStage7Slots = {
    .poolA =
        {
            One(Stage7ExplosionChain),  // 10
            One(Stage7LargeCarrier),    // 11
            One(Stage7SmallCarrier),    // 12
        },
    .parts =
        {
            Stage7CarrierThrusterPart,  // 2
        },
};

static_assert(PoolASlotCalls(kStage7Slots, Stage7PoolATypeExplosionChain, Stage7ExplosionChain));
static_assert(PoolASlotCalls(kStage7Slots, Stage7PoolATypeLargeCarrier, Stage7LargeCarrier));
static_assert(PoolASlotCalls(kStage7Slots, Stage7PoolATypeSmallCarrier, Stage7SmallCarrier));
static_assert(PartSlotCalls(kStage7Slots, Stage7PartKindCarrierThruster,
                            Stage7CarrierThrusterPart));
