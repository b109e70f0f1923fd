// TEMPORARY definitions for engine/pending_decls.h; see there. The loop
// adjustment works as its owner's will.
#include "engine/pending_decls.h"

#include "engine/camera.h"

double AdjustSpawnYForLoop(double y) {
  if (gWrapYBottom > 0 && ScreenToWorldY(400) > gWrapYBottom - 400 && y <= gWrapYTop + 400) {
    return y + (gWrapYBottom - 400);
  }
  return y;
}
