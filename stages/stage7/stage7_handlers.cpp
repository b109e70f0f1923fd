/*
 * Empty handler bodies: each of stage 7's actor and part handlers does nothing.
 */
#include "stages/stage7/stage7_handlers.h"

void Stage7ExplosionChain(short) {}
void Stage7LargeCarrier(short) {}
void Stage7SmallCarrier(short) {}
void Stage7CarrierThrusterPart(Actor*, short, ActorPart*, short) {}
