// Collisions between actors, shots, bullets and the ship; damage and kill
// score; the ship's death.
#pragma once

struct Actor;

// Tests one actor against the player's shots and the ship.
void CollideActor(Actor* pool, short slot);
// Starts the ship's death (nothing while it is already dying).
void KillPlayer();
// Called after every deadly contact: spends a full shield, or drops it
// when the ship died.
void ConsumeShield();
