#include "engine/collisions.h"

#include "shell/game_state.h"

void CollideActor(Actor*, short) {}

// Only the start of the death so far: the timer that the respawn counts.
void KillPlayer() {
  if (gDeathTimer > 0) return;
  gDeathTimer = 1;
}

void ConsumeShield() {
  if (gDeathTimer != 0) gShieldState = 0;
}
