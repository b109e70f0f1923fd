// The piston crusher: a solid shaft block and a shootable head on an
// invisible holder. Once the shaft is left of screen x 560 the head shoots
// 120 px toward it, then shaft and head run 240 px together, accelerating,
// and stop. With the head shot down the shaft brakes where it is.
//
// Shaft: offsetAlong its travel (0 down to -240); aux1 its speed toward
// negative offsets.
// Head: command 0 waiting, 1 striking, 2 travelling, 3 stopped (1 and 3
// written by the shaft); offsetAlong its place on the holder; aux1 its
// travelling speed.
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "stages/common/part_steps.h"
#include "stages/common/holder_steps.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"

namespace {

constexpr short kShaftIndex = 0;
constexpr short kHeadIndex = 1;

enum HeadCommand : int16_t {
  kHeadWaiting = 0,
  kHeadStriking = 1,
  kHeadTravelling = 2,
  kHeadStopped = 3,
};

constexpr double kHeadStart = 160;
constexpr double kStrikeEnd = 40;
constexpr double kStrikeSpeed = 3.2;
constexpr double kTravelAcceleration = 0.04;
constexpr double kTravelTopSpeed = 3.6;
constexpr double kShaftTravelEnd = -240;
// The head's place once shaft and head have stopped.
constexpr double kHeadTravelEnd = -200;
constexpr double kShaftBrake = 0.5;
constexpr double kStrikeScreenX = 560;

constexpr int kAnimationInterval = 3;
constexpr int kLastMovingFrame = 2;
constexpr int kStoppedFrame = 3;

void SetUpShaft(ActorPart* parts, short index) {
  SetUpPart(parts, index, {.drawMarginX = 40, .drawMarginY = 40});
  parts[index].aux1 = 0;
  SetPartSolidBox(parts, index, 40, 40);
}

void RunShaft(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  ActorPart& head = parts[kHeadIndex];
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  MarkSolidPartsPresent();
  if (ScreenToWorldX(kStrikeScreenX) > p.posX && head.command == kHeadWaiting) {
    head.command = kHeadStriking;
  }
  if (p.offsetAlong < kShaftTravelEnd) {
    p.aux1 = 0;
    p.offsetAlong = kShaftTravelEnd;
    if (head.command == kHeadTravelling) head.command = kHeadStopped;
  }
  // The head's speed of the previous frame: the shaft follows one frame
  // late.
  if (head.state == ActorStateActive) {
    p.aux1 = head.aux1;
  } else {
    p.aux1 = ApproachValue(p.aux1, kShaftBrake, 0);
  }
  p.offsetAlong -= p.aux1;
}

void SetUpHead(ActorPart* parts, short index) {
  SetUpPart(parts, index,
            {.hitPoints = 80, .radius = 18, .circleX = 20, .hitKind = HitKindShootableHarmful,
             .drawMarginX = 80, .drawMarginY = 20});
  parts[index].aux1 = 0;
}

void AnimateMovingHead(ActorPart& p) {
  if (p.frameCounter % kAnimationInterval != 0) return;
  ++p.frame;
  if (p.frame > kLastMovingFrame) p.frame = 0;
}

void RunHead(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  if (p.state != ActorStateActive) return;
  switch (p.command) {
    case kHeadStriking:
      p.offsetAlong -= kStrikeSpeed;
      if (p.offsetAlong <= kStrikeEnd) {
        p.offsetAlong = kStrikeEnd;
        p.command = kHeadTravelling;
      }
      AnimateMovingHead(p);
      break;
    case kHeadTravelling:
      p.offsetAlong -= p.aux1;
      p.aux1 = ApproachValue(p.aux1, kTravelAcceleration, kTravelTopSpeed);
      AnimateMovingHead(p);
      break;
    case kHeadStopped:
      if (p.offsetAlong < kHeadTravelEnd) p.offsetAlong = kHeadTravelEnd;
      p.aux1 = 0;
      if (p.frameCounter % kAnimationInterval == 0 && p.frame < kStoppedFrame) ++p.frame;
      break;
    default:
      break;
  }
}

}  // namespace

void Stage4PistonCrusher(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpHolder(slot, 120);
    InitPart(a.parts2, kShaftIndex, Stage4PartKindPistonShaft, 0, 0, 0, 0);
    InitPart(a.parts2, kHeadIndex, Stage4PartKindPistonHead, kHeadStart, 0, 0, 0);
    a.partCount2 = 2;
    a.posX += 20;
    a.posY += 20;
    return;
  }
  FreeHolderIfDestroyed(slot);
}

void Stage4PistonShaftPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpShaft(parts, index);
  if (p.state == ActorStateActive) RunShaft(pool, slot, parts, index);
}

void Stage4PistonHeadPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpHead(parts, index);
  if (p.state == ActorStateActive) RunHead(pool, slot, parts, index);
  if (p.state == ActorStateDestroyed) {
    SpawnSmallExplosion(p.posX, p.posY, 1, -1);
    p.state = ActorStateDying;
    p.frame = -1;
  }
}
