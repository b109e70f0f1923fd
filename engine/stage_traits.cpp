/*
 * Turns a stage number into its traits row. Stages outside 1..kEndingStage get a default row, so
 * callers never index the table out of range.
 */
#include "engine/stage_traits.h"

#include "core/game_state.h"

namespace {

constexpr StageTraits kNoStage = {};

// Stage 1 is column 0; for example, stage 3 gives column 2.
int ColumnOf(short stage) { return stage >= 1 && stage <= kEndingStage ? stage - 1 : -1; }

}  // namespace

const StageTraits& StageTraitsOf(short stage) {
  const int column = ColumnOf(stage);
  return column < 0 ? kNoStage : gStageTraits[column];
}

int CurrentStageColumn() { return ColumnOf(gStageNumber); }

const StageTraits& CurrentStageTraits() { return StageTraitsOf(gStageNumber); }

bool IsPoolDLive() {
  const StageCondition live = CurrentStageTraits().poolDLive;
  return live != nullptr && live();
}
