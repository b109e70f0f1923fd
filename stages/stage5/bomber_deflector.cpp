// The deflector block: an invisible solid marker fixed to the map. On
// stage 5 it turns the bomber to the heading of its map parameter; on
// stage 1 the boss reads the parameter as its route code. It keeps
// gSolidActorTimer running so that those searches happen at all.
//
// Fields: param the heading or route code (from the map); solid 1.
#include "engine/actors.h"
#include "engine/hit_geometry.h"
#include "stages/stage5/stage5_handlers.h"

void Stage5BomberDeflector(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpBody(gActorPoolB, slot,
              {.radius = 30, .hitKind = HitKindNone, .cullMarginX = 40, .cullMarginY = 40, .frame = -1});
    a.velX = a.velY = 0;
    a.phase = 0;
    a.counter0 = a.counter1 = 0;
    a.aux1 = a.aux2 = 0;
    a.solid = 1;
  } else if (a.state == ActorStateActive) {
    MarkSolidActorsPresent();
  } else if (a.state >= ActorStateDestroyed) {
    a.state = ActorStateFree;  // no explosion
  }
}
