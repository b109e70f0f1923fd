#include "stages/common/part_steps.h"

#include "engine/effects.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"

void SetUpPart(ActorPart* parts, short index, const PartSetUp& setUp) {
  ActorPart& p = parts[index];
  p.state = ActorStateActive;
  p.hitPoints = p.maxHitPoints = p.scoreValue = ScaleHitPoints(setUp.hitPoints);
  p.frame = setUp.frame;
  ClearPartHitCircles(parts, index);
  if (setUp.radius > 0) {
    SetPartHitCircle(parts, index, 0, setUp.radius, setUp.circleX, setUp.circleY);
  }
  p.hitKind = setUp.hitKind;
  p.command = 0;
  p.counter0 = p.counter1 = 0;
  p.drawMarginX = setUp.drawMarginX;
  p.drawMarginY = setUp.drawMarginY;
}

bool ExplodeIfDestroyed(ActorPart& p) {
  if (p.state < ActorStateDestroyed) return false;
  p.state = ActorStateFree;
  SpawnLargeExplosion(p.posX, p.posY, 1, -1);
  return true;
}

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
