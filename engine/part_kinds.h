// The part kinds every stage shares: the generic walkers' legs and rotors.
#pragma once

#include "engine/actors.h"

enum PartKind : int {
  PartKindFloorLegOrRotor = 0,
  PartKindCeilingLeg = 1,
};

void FloorLegOrRotorPart(Actor* pool, short slot, ActorPart* parts, short index);
void CeilingLegPart(Actor* pool, short slot, ActorPart* parts, short index);
