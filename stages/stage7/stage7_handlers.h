// Stage 7's actor, part and enemy-bullet handlers, reached through the
// per-stage dispatchers of the handler tables.
#pragma once

#include "engine/actors.h"

// Actors.
void Stage7ExplosionChain(short slot);
void Stage7LargeCarrier(short slot);
void Stage7SmallCarrier(short slot);

// Parts.
void Stage7CarrierThrusterPart(Actor* pool, short slot, ActorPart* parts, short index);
