// Stage 5's arm-gun block: a round block fixed to the map with an arm above
// and one below, each carrying a gun. The arms wait 160 frames, slide out
// from 30 to 73 px, and their guns fire four-bullet spreads while the arms
// are fully out. A shot-down arm and its gun are rebuilt at once, retracted
// (arm_guns.h); only the block's own hit points end the group.
//
// Block: nothing of its own after the set-up. Parts: the arm-gun pieces of
// arm_guns.h, variant also the frame; an arm's offsetAcross its reach.
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/map_spawn.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/arm_guns.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

constexpr ArmGunReach kReach = {-30, -73, -45, 60};

// Frames the emptied block stays before its slot is freed.
constexpr int kGoneAfter = 2;

struct PiecePlace {
  short variant;
  double across;
  short angle;
  short hangsFrom;
};

// In part order: each gun before the arm it hangs from.
constexpr PiecePlace kPieces[] = {
    {ArmGunPieceUpperGun, 0, kAngleUp, 1},
    {ArmGunPieceUpperArm, -30, kAngleRight, -1},
    {ArmGunPieceLowerGun, 0, kAngleDown, 3},
    {ArmGunPieceLowerArm, 30, kAngleRight, -1},
};

void SetUpBlock(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 400, .radius = 58, .cullMarginX = 80, .cullMarginY = 80,
             .drawMarginX = 60, .drawMarginY = 60});
  a.velX = a.velY = a.speed = 0;
  a.airFrames = 0;
  a.heading = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.posX += 40;
  a.posY += GetMapParamYOffset(a.param);
  short index = 0;
  for (const PiecePlace& place : kPieces) {
    InitPart(a.parts1, index, Stage5PartKindArmGun, 0, place.across, place.angle, 0);
    a.parts1[index].variant = place.variant;
    a.parts1[index].linkedPart = place.hangsFrom;
    ++index;
  }
  a.partCount1 = index;
}

void SetUpPiece(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const bool arm = IsArmPiece(p);
  SetUpPart(parts, index,
            {.hitPoints = 110, .radius = static_cast<short>(arm ? 16 : 0),
             .hitKind = arm ? HitKindShootableHarmful : HitKindNone, .frame = p.variant});
  if (!arm) p.angle = ArmGunRestAngle(p);
}

}  // namespace

void Stage5ArmGunBlock(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpBlock(slot);
    return;
  }
  if (a.state == ActorStateDestroyed) {
    SpawnMediumExplosion(a.posX, a.posY, 1, -1);
    a.frameCounter = 0;
    a.state = ActorStateDying;
    a.frame = -1;
  } else if (a.state == ActorStateDying && a.frameCounter > kGoneAfter) {
    a.state = ActorStateFree;
  }
}

void Stage5ArmGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPiece(parts, index);
  // The upper pair is drawn only near the view; the lower pair always.
  if (IsUpperArmGunPiece(p)) p.drawMarginX = p.drawMarginY = 32;
  if (!RunArmGunPiece(pool, slot, parts, index, kReach)) return;
  if (p.state == ActorStateDying) {
    SpawnSmallExplosion(p.posX, p.posY, 1, -1);
    p.state = ActorStateFree;
  }
}
