/*
 * Handles the short death of a stage-2 ship: destroyed restarts the frame count and sets off the
 * explosion preset, then dying frees the slot.
 */
#include "stages/stage2/ship_steps.h"

#include "engine/hit_geometry.h"

void StartDying(Actor& a) {
  a.frameCounter = 0;
  a.state = ActorStateDying;
}

void RunShortDeath(Actor& a, ExplosionPreset preset) {
  if (a.state == ActorStateDestroyed) {
    StartDying(a);
    preset(a.posX, a.posY, 1, -1);
  } else if (a.state == ActorStateDying && a.frameCounter > 1) {
    // Frees the slot only once the count, restarted at 0, has passed 1.
    a.state = ActorStateFree;
  }
}
