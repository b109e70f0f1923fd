// Stage 7's own slots: the pool types, part kinds and enemy-bullet types
// the per-stage dispatchers route to its handlers, and the entries of the
// stage work tables it gives a meaning. Each name is checked
// against its entry in stage7_tables.h.
#pragma once

enum Stage7PoolAType : int {
  Stage7PoolATypeExplosionChain = 10,
  Stage7PoolATypeLargeCarrier = 11,
  Stage7PoolATypeSmallCarrier = 12,
};

enum Stage7PartKind : int {
  Stage7PartKindCarrierThruster = 2,
};

// ---- Stage work tables (gStageWorkA, gStageWorkB) ----

// Stage 7, table A.
constexpr int kStage7WorkWhiteOut = 0;        // 0 from the start, 1 at full white, then counts up
