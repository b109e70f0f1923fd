#include "engine/part_kinds.h"

void FloorLegOrRotorPart(Actor*, short, ActorPart*, short) {}
void CeilingLegPart(Actor*, short, ActorPart*, short) {}
