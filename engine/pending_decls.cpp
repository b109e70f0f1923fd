// TEMPORARY definitions for engine/pending_decls.h; see there. The loop
// adjustment works as its owner's will; the terrain answers "nothing there".
#include "engine/pending_decls.h"

#include "engine/camera.h"

short FollowTerrainSurface(double&, double&, short, double, double, double, double, double& speed,
                           double& groundSpeed, short&) {
  groundSpeed = speed;
  return 0;
}

short GetCurrentDirection(double, double, double, short) { return 0; }

short ProbeTerrainMove(double, double, double, double, short) { return -1; }

double AdjustSpawnYForLoop(double y) {
  if (gWrapYBottom > 0 && ScreenToWorldY(400) > gWrapYBottom - 400 && y <= gWrapYTop + 400) {
    return y + (gWrapYBottom - 400);
  }
  return y;
}
