// The stages' own rows, assembled into the grids and the traits table the
// engine dispatches through without knowing the stages' handlers.
#include "stages/stage1/stage1_tables.h"
#include "stages/stage2/stage2_tables.h"
#include "stages/stage3/stage3_tables.h"
#include "stages/stage4/stage4_tables.h"
#include "stages/stage5/stage5_tables.h"
#include "stages/stage6/stage6_tables.h"
#include "stages/stage7/stage7_tables.h"

namespace {

constexpr const StageSlotHandlers* kStageSlots[7] = {
    &kStage1Slots, &kStage2Slots, &kStage3Slots, &kStage4Slots,
    &kStage5Slots, &kStage6Slots, &kStage7Slots,
};

// Each stage's column becomes column stage - 1 of every grid.
constexpr StageHandlerGrids AssembleGrids() {
  StageHandlerGrids grids{};
  for (int column = 0; column < 7; ++column) {
    const StageSlotHandlers& slots = *kStageSlots[column];
    for (int row = 0; row < 10; ++row) {
      grids.poolA[row][column] = slots.poolA[row];
      grids.poolB[row][column] = slots.poolB[row];
      grids.bullets[row][column] = slots.bullets[row];
    }
    for (int row = 0; row < 4; ++row) grids.poolD[row][column] = slots.poolD[row];
    for (int row = 0; row < 30; ++row) grids.parts[row][column] = slots.parts[row];
  }
  return grids;
}

}  // namespace

constexpr StageHandlerGrids gStageHandlerGrids = AssembleGrids();

const StageTraits gStageTraits[7] = {
    kStage1Traits, kStage2Traits, kStage3Traits, kStage4Traits,
    kStage5Traits, kStage6Traits, kStage7Traits,
};
