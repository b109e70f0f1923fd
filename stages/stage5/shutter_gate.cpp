// The shutter gate: a frame fixed to the map with two solid blocks that
// slide together and apart on a fixed rhythm (always apart on easy). The
// parameter's ones digit is the size, 10 or more starts the gate open.
//
// Gate: nothing of its own after the set-up; the blocks do the work.
// Block: variant picks box and travel (even the upper block, odd the lower);
// aux1 the closed offset, aux2 the open offset; counter0 1 while closing
// toward aux1, 0 while opening; command the frames since the last change.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

constexpr short kSizeCount = 3;
constexpr short kParamStartsOpen = 10;

constexpr short kUpperBlock = 0;
constexpr short kLowerBlock = 1;
constexpr short kBlockCount = 2;

constexpr short kBlockClosing = 1;
constexpr short kBlockOpening = 0;

constexpr short kBlockHalfWidth = 12;
constexpr int kBlockDrawMarginX = 20;

// Shutters keep the same pace at every rank.
constexpr short kShutterRank = 0;
constexpr short kClosedFrames = 20;
constexpr short kOpenFrames = 30;

struct BlockShape {
  short halfHeight;
  double closedOffset, openOffset;
  double speed;
};

// By variant: every size slides end to end in 17 frames.
constexpr BlockShape kBlockShapes[kSizeCount * kBlockCount] = {
    {20, -20, -60, 2.4},   {20, 20, 60, 2.4},   {40, -40, -120, 4.8},
    {40, 40, 120, 4.8},    {60, -60, -180, 7.2}, {60, 60, 180, 7.2},
};

// Anything else has no blocks to build.
bool IsKnownGate(short param) { return param >= 0 && param % 10 < kSizeCount; }

void SetUpGate(short slot) {
  Actor& a = gActorPoolB[slot];
  const short size = static_cast<short>(a.param % 10);
  SetUpBody(gActorPoolB, slot,
            {.hitKind = HitKindNone, .cullMarginX = 160, .cullMarginY = 160, .drawMarginX = 20,
             .drawMarginY = 120, .frame = size});
  a.velX = a.velY = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = a.aux2 = 0;
  a.solid = 1;
  const bool startsOpen = a.param >= kParamStartsOpen;
  for (short i = kUpperBlock; i <= kLowerBlock; ++i) {
    const short variant = static_cast<short>(2 * size + i);
    const BlockShape& shape = kBlockShapes[variant];
    InitPart(a.parts1, i, Stage5PartKindShutterBlock, 0,
             startsOpen ? shape.openOffset : shape.closedOffset, 0, 0);
    a.parts1[i].variant = variant;
  }
  a.partCount1 = kBlockCount;
  // Onto the boundary between its cell and the one below.
  a.posY += 20;
}

void HoldOpenOnEasy(ActorPart& p) {
  if (GetDifficulty() == DifficultyEasy) p.counter0 = kBlockOpening;
}

void SetUpBlock(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const BlockShape& shape = kBlockShapes[p.variant];
  SetUpPart(parts, index,
            {.drawMarginX = kBlockDrawMarginX, .drawMarginY = shape.halfHeight, .frame = p.variant});
  SetPartSolidBox(parts, index, kBlockHalfWidth, shape.halfHeight);
  p.aux1 = shape.closedOffset;
  p.aux2 = shape.openOffset;
  p.counter0 = p.offsetAcross == shape.closedOffset ? kBlockClosing : kBlockOpening;
  HoldOpenOnEasy(p);
}

void RunBlock(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  MarkSolidPartsPresent();
  const short period = p.counter0 == kBlockClosing ? kClosedFrames : kOpenFrames;
  if (p.command == ScaleIntervalFlat(period, kShutterRank)) {
    p.counter0 = p.counter0 == kBlockClosing ? kBlockOpening : kBlockClosing;
    p.command = 0;
  }
  HoldOpenOnEasy(p);
  p.offsetAcross = ApproachValue(p.offsetAcross, kBlockShapes[p.variant].speed,
                                 p.counter0 == kBlockClosing ? p.aux1 : p.aux2);
  ++p.command;
}

}  // namespace

void Stage5ShutterGate(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    if (!IsKnownGate(a.param)) {
      a.state = ActorStateFree;
      return;
    }
    SetUpGate(slot);
  } else if (a.state == ActorStateDestroyed) {
    a.state = ActorStateFree;  // no explosion
  }
}

void Stage5ShutterBlockPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpBlock(parts, index);
  if (p.state == ActorStateActive) RunBlock(pool, slot, parts, index);
}
