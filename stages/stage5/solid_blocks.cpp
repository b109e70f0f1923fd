// The push-down block: a static block of two by two map cells whose hidden
// part carries a push box over them, pressing the player's ship down
// instead of killing it; and the looping animation it places over itself.
//
// Block: solid 1 for the bomber's contact test (which reads circle 0).
// Block part: variant 0 carries the box, any other none.
// Animation: frame 0..9, one step every 2 frames (every frame on hard and
// above).
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

// The part and the animation sit on the lower right corner of the cell.
constexpr double kCornerOffset = 20;
constexpr short kPushBoxHalf = 40;
constexpr short kBoxedVariant = 0;
constexpr int kLastAnimationFrame = 9;

constexpr HitCircle kBlockCircles[] = {{20, 0, -20}, {20, 0, 0}, {20, 0, 20}};

void SetUpBlock(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitKind = HitKindNone, .cullMarginX = 120, .cullMarginY = 120});
  a.velX = a.velY = 0;
  SetActorCircles(gActorPoolB, slot, kBlockCircles, 3);
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = a.aux2 = 0;
  a.solid = 1;
  InitPart(a.parts1, 0, Stage5PartKindSolidBlock, kCornerOffset, kCornerOffset, 0, 0);
  a.parts1[0].variant = kBoxedVariant;
  a.partCount1 = 1;
  SpawnActorD(a.posX + kCornerOffset, a.posY + kCornerOffset, Stage5PoolDTypeBlockAnimation, 0, -1);
}

}  // namespace

// Static; it does not renew gSolidActorTimer itself.
void Stage5SolidBlock(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpBlock(slot);
  } else if (a.state >= ActorStateDestroyed) {
    a.state = ActorStateFree;  // no explosion
  }
}

void Stage5SolidBlockPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 0, .drawMarginY = 0, .frame = -1});
    if (p.variant == kBoxedVariant) SetPartPushBox(parts, index, kPushBoxHalf, kPushBoxHalf);
  } else if (p.state == ActorStateActive) {
    SyncPartToOwner(pool, slot, parts, index, 1);
  }
}

void Stage5BlockAnimation(short slot) {
  Actor& a = gActorPoolD[slot];
  if (a.state == ActorStateSpawned) {
    SetUpStillAnimation(slot, {.hitKind = HitKindNone, .cullMarginX = 40, .cullMarginY = 40,
                               .drawMarginX = 40, .drawMarginY = 40});
  } else if (a.state == ActorStateActive) {
    const int step = GetDifficulty() < DifficultyHard ? 2 : 1;
    if (a.frameCounter % step == 0 && ++a.frame > kLastAnimationFrame) a.frame = 0;
  }
}
