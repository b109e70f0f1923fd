// Collisions between actors, shots, bullets and the ship; damage and kill score.
#pragma once

struct Actor;

// Tests one actor against the player's shots and the ship.
void CollideActor(Actor* pool, short slot);
