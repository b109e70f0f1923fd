#include "engine/part_kinds.h"

#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"

namespace {

constexpr short kRotorVariant = 100;         // spins -16 a frame
constexpr short kRotorVariantForward = 101;  // spins +16

// A rotor cannot be hit or touched; it follows its owner and, should the
// owner be destroyed without freeing it, explodes and leaves the owner
// destroyed for its own handler.
void RunRotor(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    p.state = ActorStateActive;
    p.hitPoints = p.maxHitPoints = p.scoreValue = -1;
    p.frame = 12;
    p.drawMarginX = p.drawMarginY = 24;
    ClearPartHitCircles(parts, index);
    p.hitKind = HitKindNone;
    p.command = 0;
    p.counter0 = static_cast<int16_t>(p.variant == kRotorVariantForward ? 16 : -16);
  }
  if (p.state == ActorStateActive) {
    SyncPartToOwner(pool, slot, parts, index, 1);
    p.angle = static_cast<int16_t>(WrapAngle(p.angle + p.counter0));
  }
  if (p.state >= ActorStateDestroyed) {
    p.state = ActorStateFree;
    SpawnLargeExplosion(p.posX, p.posY, 1, -1);
    pool[slot].state = ActorStateDestroyed;
  }
}

}  // namespace

void FloorLegOrRotorPart(Actor* pool, short slot, ActorPart* parts, short index) {
  if (parts[index].variant >= kRotorVariant) {
    RunRotor(pool, slot, parts, index);
    return;
  }
  UpdateWalkerLegPart(pool, slot, parts, index, 4, 8, 0);
}

void CeilingLegPart(Actor* pool, short slot, ActorPart* parts, short index) {
  UpdateWalkerLegPart(pool, slot, parts, index, 4, 8, 1);
}
