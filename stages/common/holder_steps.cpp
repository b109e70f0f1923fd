/*
 * Sets up pool-B holder actors and frees them again. A holder is non-hittable and at rest, with
 * zeroed phase, counters and aux fields. The free step lets its handler stop once the holder has
 * been destroyed.
 */
#include "stages/common/holder_steps.h"

#include "engine/actors.h"

void SetUpHolder(short slot, int cullMargin, const HolderLook& look) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitKind = HitKindNone, .cullMarginX = cullMargin, .cullMarginY = cullMargin,
             .drawMarginX = look.drawMarginX, .drawMarginY = look.drawMarginY,
             .frame = look.frame});
  a.velX = a.velY = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = a.aux2 = 0;
  // A nonzero solid flag lets scans of solid pool-B actors, such as the stage-1 boss's contact
  // check, find this holder.
  a.solid = 1;
}

bool FreeHolderIfDestroyed(short slot) {
  Actor& a = gActorPoolB[slot];
  // Only the destroyed state is freed here; any other state is left as it is.
  if (a.state != ActorStateDestroyed) return false;
  a.state = ActorStateFree;
  return true;
}
