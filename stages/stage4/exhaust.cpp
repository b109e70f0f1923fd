// The exhaust flame of stage 4's large craft (the hatch carrier, the boss):
// an additive flicker that follows its owner and cannot be hit. It counts
// as a vital piece: found destroyed, it bursts and takes its owner down.
//
// baseAngle: its angle on the owner; frame: the flicker, 0 to 3.
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/frame_count.h"
#include "stages/common/part_steps.h"
#include "stages/stage4/stage4_handlers.h"

namespace {

constexpr int kFlickerInterval = 3;
constexpr int kFlickerFrames = 4;

}  // namespace

void Stage4ExhaustPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& owner = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 48, .drawMarginY = 32});
    p.blend = kAdditiveFullBlend;
    p.baseAngle = p.angle;
  }
  if (p.state == ActorStateActive) {
    p.angle = static_cast<int16_t>(WrapAngle(owner.angle + p.baseAngle));
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    if (p.frameCounter % kFlickerInterval == 0) p.frame = (p.frame + 1) % kFlickerFrames;
  }
  if (ExplodeIfDestroyed(p)) owner.state = ActorStateDestroyed;
}
