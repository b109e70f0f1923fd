#include "engine/collisions.h"

void CollideActor(Actor*, short) {}
