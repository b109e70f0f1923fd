#include "stages/stage2/ship_steps.h"

#include "engine/hit_geometry.h"
#include "engine/rank_score.h"

void SetScaledHitPoints(Actor& a, int base) {
  a.hitPoints = a.maxHitPoints = a.scoreValue = ScaleHitPoints(base);
}

void SetScaledHitPoints(ActorPart& p, int base) {
  p.hitPoints = p.maxHitPoints = p.scoreValue = ScaleHitPoints(base);
}

void MakeInvulnerable(ActorPart& p) { p.hitPoints = p.maxHitPoints = p.scoreValue = -1; }

void SetActorMargins(Actor& a, int cullX, int cullY, int drawX, int drawY) {
  a.cullMarginX = cullX;
  a.cullMarginY = cullY;
  a.drawMarginX = drawX;
  a.drawMarginY = drawY;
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

void AdvancePartFrame(ActorPart& p) { p.frameCounter = (p.frameCounter + 1) % 65535; }

void ActivatePart(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.state = ActorStateActive;
  ClearPartHitCircles(parts, index);
  p.command = 0;
  p.counter0 = p.counter1 = 0;
}

void ActivateInvulnerablePart(ActorPart* parts, short index, short hitKind, int drawX, int drawY) {
  ActivatePart(parts, index);
  ActorPart& p = parts[index];
  MakeInvulnerable(p);
  p.hitKind = hitKind;
  p.drawMarginX = drawX;
  p.drawMarginY = drawY;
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
