// The escort of the good ending: large and small carriers that come in
// past the right edge of the screen and drift left across it whatever the
// scroll, and the flickering thruster of the small one. None of them can
// be hit or touched. Fields: speed is the drift relative to the scroll;
// nothing else is used.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/frame_count.h"
#include "stages/common/part_steps.h"
#include "stages/stage7/stage7_handlers.h"
#include "stages/stage7/stage7_types.h"

namespace {

struct CarrierSize {
  double enterBeyondRightEdge;  // px past screen x 640 where it starts
  double drift;                 // px per frame, relative to the scroll
  int marginX;                  // cull and draw: the hull's half length and more
  bool hasThruster;
};

constexpr CarrierSize kLargeCarrier = {464, -1.6, 470, false};
constexpr CarrierSize kSmallCarrier = {232, -1.0, 240, true};

// The small carrier's thruster, behind its hull.
constexpr int kThrusterIndex = 0;
constexpr double kThrusterAlong = -178;
constexpr int kThrusterFrames = 4;

void SetUpCarrier(short slot, const CarrierSize& size) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitKind = HitKindNone, .cullMarginX = size.marginX, .cullMarginY = 40,
             .drawMarginX = size.marginX, .drawMarginY = 40});
  a.posX = ScreenToWorldX(640) + size.enterBeyondRightEdge;
  a.speed = size.drift;
  a.velX = a.velY = 0;
  a.heading = 0;
  a.angle = 0;
  a.facing = 0;
  a.airFrames = 0;
}

// The drift starts on the call after the set-up.
void RunCarrier(short slot, const CarrierSize& size) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpCarrier(slot, size);
    if (size.hasThruster) {
      InitPart(a.parts1, kThrusterIndex, Stage7PartKindCarrierThruster, kThrusterAlong, 0, 0, 0);
      a.partCount1 = 1;
    }
    return;
  }
  if (a.state == ActorStateActive) a.posX += a.speed + gScrollStepX;
}

}  // namespace

void Stage7LargeCarrier(short slot) { RunCarrier(slot, kLargeCarrier); }

void Stage7SmallCarrier(short slot) { RunCarrier(slot, kSmallCarrier); }

// Every thruster flickers in step with the stage frame.
void Stage7CarrierThrusterPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {});
    p.blend = kAdditiveFullBlend;
  }
  if (p.state != ActorStateActive) return;
  SyncPartToOwner(pool, slot, parts, index, 1);
  p.frame = (gStageFrame / 2) % kThrusterFrames;
}
