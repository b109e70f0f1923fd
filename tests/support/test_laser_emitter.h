// A still owner in pool-A slot 0 carrying one laser emitter part that
// runs gTestLaserCycle: the tests swap the owner and emitter handlers of
// type 0 and kind 0 with ScopedHandler and place it with PlaceTestEmitter.
#pragma once

#include "engine/actors.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"

namespace engine_test {

inline LaserCycle gTestLaserCycle;

inline void StillLaserOwner(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == 1) a.state = 2;
}

// The part counts its own frames, then runs the step.
inline void TestLaserEmitter(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == 1) p.state = 2;
  if (p.state == 2) RunLaserStep(pool, slot, parts, index, gTestLaserCycle);
}

// Owner and part at (x, y), never culled, touching nothing.
inline ActorPart& PlaceTestEmitter(double x, double y) {
  ResetActor(gActorPoolA, 0, 0, 0);
  Actor& a = gActorPoolA[0];
  a.posX = x;
  a.posY = y;
  a.cullMarginX = a.cullMarginY = -1;
  a.hitKind = HitKindNone;
  InitPart(a.parts1, 0, 0, 0, 0, 0, 0);
  a.partCount1 = 1;
  ActorPart& p = a.parts1[0];
  p.posX = x;
  p.posY = y;
  p.hitKind = HitKindNone;
  return p;
}

}  // namespace engine_test
