#include "stages/stage2/ship_steps.h"

#include "engine/hit_geometry.h"

void SetActorCircles(Actor* pool, short slot, const HitCircle* circles, int count) {
  ClearActorHitCircles(pool, slot);
  for (short i = 0; i < count && i < 6; ++i) {
    SetActorHitCircle(pool, slot, i, circles[i].radius, circles[i].along, circles[i].across);
  }
}

void SetPartCircles(ActorPart* parts, short index, const HitCircle* circles, int count,
                    bool mirrored) {
  ClearPartHitCircles(parts, index);
  for (short i = 0; i < count && i < 6; ++i) {
    const short across = mirrored ? static_cast<short>(-circles[i].across) : circles[i].across;
    SetPartHitCircle(parts, index, i, circles[i].radius, circles[i].along, across);
  }
}

void StartDying(Actor& a) {
  a.frameCounter = 0;
  a.state = ActorStateDying;
}

void RunShortDeath(Actor& a, ExplosionPreset preset) {
  if (a.state == ActorStateDestroyed) {
    StartDying(a);
    preset(a.posX, a.posY, 1, -1);
  } else if (a.state == ActorStateDying && a.frameCounter > 1) {
    a.state = ActorStateFree;
  }
}
