// Stage 7's actor, part and enemy-bullet handlers, reached through the
// per-stage dispatchers of the handler tables. The ending flight has no
// enemies: only these objects, all spawned by the stage script.
//
// Which file holds which:
//   explosion_chain.cpp  the wall of fire that runs until the white-out
//   escort_carriers.cpp  the large and small carriers of the good ending
//                        and the small one's thruster
#pragma once

#include "engine/actors.h"

// Actors.
void Stage7ExplosionChain(short slot);
void Stage7LargeCarrier(short slot);
void Stage7SmallCarrier(short slot);

// Parts.
void Stage7CarrierThrusterPart(Actor* pool, short slot, ActorPart* parts, short index);

// The stage's timeline: its row's script in the stage tables.
void RunStage7();
