// Stage 1's gun wall: three solid slabs stacked on a base, a core at its
// foot and two guns on the top slab. While the core lives the slabs block
// like terrain; once it is shot the base slab bursts and the two upper
// slabs, guns and all, sink 60 px onto the ground.
//
// The wall itself draws nothing and does nothing; its parts:
// slab: variant 0 base, 1 middle, 2 top, 3 the picture behind (no box);
//       counter0 0 while the core lives, then frames since; aux1 its
//       resting offsetAcross, aux2 its sinking step;
// gun:  variant 0 left, 1 right; command its burst clock (0 idle);
// core: nothing of its own.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/part_steps.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage1/stage1_types.h"

namespace {

enum WallSlab : short {
  kSlabBase = 0,
  kSlabMiddle = 1,
  kSlabTop = 2,
  kSlabBehind = 3,
};
enum WallGunSide : short { kGunLeft = 0, kGunRight = 1 };

// Indexes in parts2; the slab tests the core's index in its own array.
constexpr short kTopSlabIndex = 4;
constexpr short kCoreIndex = 5;

constexpr double kSinkDepth = 60;

void SetUpWall(short slot) {
  Actor& a = gActorPoolB[slot];
  // The wall itself is not drawn and cannot be hit or touched.
  SetUpBody(gActorPoolB, slot,
            {.hitKind = HitKindNone, .cullMarginX = 120, .cullMarginY = 120, .frame = -1});
  a.velX = a.velY = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = a.aux2 = 0;
  a.solid = 1;
  InitPart(a.parts1, 0, Stage1PartKindWallSlab, 0, 0, 0, 0);
  a.parts1[0].variant = kSlabBehind;
  // The guns hang from the top slab.
  InitPart(a.parts2, 0, Stage1PartKindWallGun, -56, 0, kAngleLeft, 0);
  a.parts2[0].variant = kGunLeft;
  a.parts2[0].linkedPart = kTopSlabIndex;
  InitPart(a.parts2, 1, Stage1PartKindWallGun, 56, 0, kAngleRight, 0);
  a.parts2[1].variant = kGunRight;
  a.parts2[1].linkedPart = kTopSlabIndex;
  InitPart(a.parts2, 2, Stage1PartKindWallSlab, 0, 0, 0, 0);
  a.parts2[2].variant = kSlabBase;
  InitPart(a.parts2, 3, Stage1PartKindWallSlab, 0, -90, 0, 0);
  a.parts2[3].variant = kSlabMiddle;
  InitPart(a.parts2, kTopSlabIndex, Stage1PartKindWallSlab, 0, -180, 0, 0);
  a.parts2[kTopSlabIndex].variant = kSlabTop;
  InitPart(a.parts2, kCoreIndex, Stage1PartKindWallCore, -35, 0, 0, 0);
  a.partCount1 = 1;
  a.partCount2 = 6;
  a.posX += 60;
  a.posY -= 10;
}

void SetUpSlab(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  PartSetUp setUp{.frame = p.variant};
  switch (p.variant) {
    case kSlabMiddle:
      setUp.drawMarginX = setUp.drawMarginY = 60;
      break;
    case kSlabTop:
      setUp.drawMarginX = 60;
      setUp.drawMarginY = 30;
      break;
    default:
      setUp.drawMarginX = 40;
      setUp.drawMarginY = 50;
      break;
  }
  SetUpPart(parts, index, setUp);
  p.aux1 = p.offsetAcross + kSinkDepth;
  p.aux2 = 0;
  // The picture behind (variant 3) has no box: it neither blocks nor moves.
  if (p.variant == kSlabBase) SetPartSolidBox(parts, index, 35, 50);
  if (p.variant == kSlabMiddle) SetPartSolidBox(parts, index, 35, 60);
  if (p.variant == kSlabTop) SetPartSolidBox(parts, index, 56, 30);
}

void RunSlab(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  MarkSolidPartsPresent();
  const int coreState = parts[kCoreIndex].state;
  if (p.counter0 == 0 && coreState != ActorStateSpawned && coreState != ActorStateActive) {
    p.counter0 = 1;
    // The base bursts at once.
    if (p.variant == kSlabBase) {
      p.state = ActorStateDestroyed;
      return;
    }
  }
  if (p.counter0 > 0 && (p.variant == kSlabMiddle || p.variant == kSlabTop)) {
    p.counter0 = static_cast<int16_t>(p.counter0 + 1);
    const int wait = GetDifficulty() >= DifficultyHard ? 96 : 192;
    if (p.counter0 > wait && p.aux1 > p.offsetAcross) {
      p.offsetAcross += p.aux2;
      p.aux2 += static_cast<double>(0.01875f);
    }
  }
  // Landed.
  if (p.aux1 < p.offsetAcross) {
    RequestSoundEffect(SoundEffectStageSlot5);
    p.offsetAcross = p.aux1;
  }
}

// Bursts of five pointed bullets; the gun holds its aim while it fires.
void RunGun(const Actor& owner, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return;
  int aim = AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY);
  aim = p.variant == kGunLeft ? ClampAngleToArc(aim, 448, 576, owner.angle)
                              : ClampAngleToArc(aim, 960, 64, owner.angle);
  const short rank = owner.rankAtSpawn;
  if (p.frameCounter % ScaleIntervalByRank(60, rank) == ScaleIntervalByRank(30, rank)) {
    p.command = static_cast<int16_t>(p.command + 1);
  }
  if (p.command > 0) {
    p.command = static_cast<int16_t>(p.command + 1);
    if (p.command % 4 == 0 && IsAboveEasyOrHighRank()) {
      SpawnEnemyBullet(BulletTypePointed, p.angle, ScaleBulletSpeed(4.0),
                       RotateOffsetX(p.posX, 17, 0, p.angle), RotateOffsetY(p.posY, 17, 0, p.angle),
                       1);
    }
    if (p.command > 20) p.command = 0;
  } else {
    p.angle = static_cast<int16_t>(TurnAngleToward(aim, p.angle, 4));
  }
}

}  // namespace

void Stage1GunWall(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) SetUpWall(slot);
  if (a.state == ActorStateDestroyed) a.state = ActorStateFree;
}

void Stage1WallCorePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitPoints = 295, .radius = 20, .hitKind = HitKindShootableHarmful,
               .drawMarginX = 20, .drawMarginY = 30});
  }
  if (ExplodeIfDestroyed(p)) return;
  SyncPartToOwner(pool, slot, parts, index, 1);
}

void Stage1WallSlabPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpSlab(parts, index);
  if (ExplodeIfDestroyed(p)) return;
  RunSlab(pool, slot, parts, index);
}

void Stage1WallGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitPoints = 28, .radius = 10, .hitKind = HitKindShootableHarmful,
               .drawMarginX = 20, .drawMarginY = 20});
  }
  if (p.state >= ActorStateDestroyed) {
    p.state = ActorStateFree;
    SpawnSmallExplosion(p.posX, p.posY, 1, -1);
    return;
  }
  RunGun(pool[slot], parts, index);
}
