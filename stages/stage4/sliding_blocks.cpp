// The sliding blocks: one or two solid blocks on an invisible holder that
// slide up and down between fixed bounds for ever.
//
// Block: variant picks frame, box, bounds and starting speed (10 the upper
// and 11 the lower of a pair, 20 and 21 a single block); aux1, aux2 the
// bounds of offsetAcross; aux3 its speed; counter0 the variant's last
// digit.
#include "engine/actors.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "stages/common/part_steps.h"
#include "stages/common/holder_steps.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"

namespace {

constexpr short kParamPair = 1;
constexpr short kParamSlowSingle = 2;

enum BlockVariant : int16_t {
  kPairUpper = 10,
  kPairLower = 11,
  kSingleSlow = 20,
  kSingleFast = 21,
};

struct BlockShape {
  short variant;
  short halfWidth, halfHeight;
  double lowerBound, upperBound;
  double speed;
};

constexpr BlockShape kShapes[] = {
    {kPairUpper, 40, 20, -100, -20, -2},
    {kPairLower, 40, 20, 20, 100, 2},
    {kSingleSlow, 20, 40, -80, 80, -1.6},
    {kSingleFast, 20, 40, -80, 80, 2.4},
};

void SetUpMount(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpHolder(slot, 160);
  if (a.param == kParamPair) {
    InitPart(a.parts2, 0, Stage4PartKindSlidingBlock, 20, -20, 0, 0);
    a.parts2[0].variant = kPairUpper;
    InitPart(a.parts2, 1, Stage4PartKindSlidingBlock, 20, 20, 0, 0);
    a.parts2[1].variant = kPairLower;
    a.partCount2 = 2;
  } else {
    InitPart(a.parts2, 0, Stage4PartKindSlidingBlock, 0, 0, 0, 0);
    a.parts2[0].variant = a.param == kParamSlowSingle ? kSingleSlow : kSingleFast;
    a.partCount2 = 1;
  }
  a.posY += 20;
}

void SetUpBlock(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const BlockShape* shape = &kShapes[0];
  for (const BlockShape& s : kShapes) {
    if (s.variant == p.variant) shape = &s;
  }
  SetUpPart(parts, index,
            {.drawMarginX = shape->halfWidth, .drawMarginY = shape->halfHeight,
             .frame = p.variant / 10 - 1});
  p.counter0 = p.variant % 10;
  SetPartSolidBox(parts, index, shape->halfWidth, shape->halfHeight);
  p.aux1 = shape->lowerBound;
  p.aux2 = shape->upperBound;
  p.aux3 = shape->speed;
}

void RunBlock(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  MarkSolidPartsPresent();
  p.offsetAcross += p.aux3;
  if (p.offsetAcross < p.aux1) {
    p.offsetAcross = p.aux1;
    p.aux3 = -p.aux3;
  }
  if (p.offsetAcross > p.aux2) {
    p.offsetAcross = p.aux2;
    p.aux3 = -p.aux3;
  }
}

}  // namespace

void Stage4SlidingBlockMount(short slot) {
  if (gActorPoolB[slot].state == ActorStateSpawned) {
    SetUpMount(slot);
    return;
  }
  FreeHolderIfDestroyed(slot);
}

void Stage4SlidingBlockPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpBlock(parts, index);
  if (p.state == ActorStateActive) RunBlock(pool, slot, parts, index);
}
