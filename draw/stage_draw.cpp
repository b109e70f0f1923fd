#include "draw/stage_draw.h"

#include "shell/game_state.h"

void DrawStageFrame() {
  if (gFastForward == 1) {
    gFrameSkipCounter = static_cast<short>((gFrameSkipCounter + 1) % 8);
    if (gFrameSkipCounter != 0) return;
  }
}
