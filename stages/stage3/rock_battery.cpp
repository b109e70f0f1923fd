// Stage 3's sliding rock battery: a slab of rock that waits until the view
// has come down to it, slides sideways until it meets the terrain, and
// then fires twin shots from three guns on its trailing face. Shooting its
// core silences the guns; the slab stays as solid terrain.
//
// Holder (invisible, solid): param the trigger row (the slide starts once
// its screen y is at most param x 40); heading the slide direction;
// counter1 the slide (waiting, sliding, stopped).
// Gun: counter0 0 until the slab has stopped, then its beat counter;
// counter1 0 idle, from 1 the count to the shot after a beat; command the
// preset its aim turns to (0 to 3, one step per beat).
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "engine/terrain.h"
#include "stages/common/part_steps.h"
#include "stages/stage3/stage3_handlers.h"
#include "stages/stage3/stage3_types.h"

namespace {

enum SlideState : int32_t { kWaiting = 0, kSliding = 1, kStopped = 2 };

enum BatteryPiece : short { kUpperGun = 0, kMiddleGun = 1, kLowerGun = 2, kCore = 3, kSlab = 4 };

// Slabs left of this world x slide right, the others left.
constexpr double kSlideSplitX = 9200;
constexpr double kSlideSpeed = 6.4;
constexpr double kRowHeight = 40;

constexpr short kShotLeaves = 12;

// The outer guns' aim per preset: [slides left][upper or lower][command].
constexpr short kGunPresets[2][2][4] = {
    {{512, 576, 640, 576}, {512, 448, 384, 448}},  // slides right, guns face left
    {{0, 960, 896, 960}, {0, 64, 128, 64}},        // slides left, guns face right
};

bool SlidesLeft(const Actor& a) { return a.heading == kAngleLeft; }

void SetUpHolder(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitKind = HitKindNone, .cullMarginX = 120, .cullMarginY = 2000, .frame = -1});
  a.velX = a.velY = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = a.counter2 = 0;
  a.aux1 = a.aux2 = 0;
  a.solid = 1;
  a.posX += a.posX < kSlideSplitX ? -60 : 60;
  a.posY += 20;
  a.heading = static_cast<int16_t>(a.posX < kSlideSplitX ? kAngleRight : kAngleLeft);

  // Guns and core on the trailing face, pointing back against the slide.
  const double s = SlidesLeft(a) ? 1 : -1;
  const short face = static_cast<short>(SlidesLeft(a) ? kAngleRight : kAngleLeft);
  InitPart(a.parts2, kUpperGun, Stage3PartKindSlabGun, 110 * s, -12, face, 0);
  InitPart(a.parts2, kMiddleGun, Stage3PartKindSlabGun, 110 * s, 0, face, 0);
  InitPart(a.parts2, kLowerGun, Stage3PartKindSlabGun, 110 * s, 12, face, 0);
  InitPart(a.parts2, kCore, Stage3PartKindSlabCore, 80 * s, 0, face, 0);
  InitPart(a.parts2, kSlab, Stage3PartKindSlabBlock, 0, 0, 0, 0);
  a.partCount2 = 5;
}

void Slide(Actor& a) {
  const double oldX = a.posX;
  a.posX += a.velX;
  if (a.counter1 == kWaiting && WorldToScreenY(a.posY) <= a.param * kRowHeight) {
    a.counter1 = kSliding;
    a.velX = gCosineTable[a.heading] * kSlideSpeed;
  }
  if (a.counter1 == kSliding && ProbeTerrainMove(a.posX, a.posY, oldX, a.posY, 1) >= 0) {
    a.counter1 = kStopped;
    a.velX = 0;
    StartScreenShake(8);
    RequestSoundEffect(SoundEffectStageSlot5);
  }
}

void FireTwinShot(const ActorPart& p) {
  SpawnEnemyBullet(Stage3BulletTypeTwinShot, p.angle, ScaleBulletSpeed(2.3),
                   RotateOffsetX(p.posX, 30, 0, p.angle), RotateOffsetY(p.posY, 30, 0, p.angle), 1);
}

void RunGun(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& holder = pool[slot];
  SyncPartToOwner(pool, slot, parts, index, 1);
  if (holder.counter1 == kStopped && p.counter0 == 0) p.counter0 = 1;
  if (p.counter0 == 0) return;
  if (p.counter1 == 0 &&
      p.counter0 % ScaleIntervalByRank(60, holder.rankAtSpawn) == ScaleIntervalByRank(4, holder.rankAtSpawn)) {
    p.counter1 = 1;
    p.command = static_cast<int16_t>((p.command + 1) % 4);
  }
  p.counter0 = static_cast<int16_t>(p.counter0 + 1);
  if (p.counter1 > 0) {
    ++p.counter1;
    if (p.counter1 == kShotLeaves) {
      FireTwinShot(p);
      p.counter1 = 0;
    }
  }
  // The middle gun keeps the face angle.
  if (index == kUpperGun || index == kLowerGun) {
    const short preset = kGunPresets[SlidesLeft(holder) ? 1 : 0][index == kUpperGun ? 0 : 1][p.command];
    p.angle = static_cast<int16_t>(TurnAngleToward(preset, p.angle, 8));
  }
}

}  // namespace

void Stage3SlidingRockBattery(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpHolder(slot);
    return;
  }
  if (a.state == ActorStateActive) Slide(a);
  // Only the stage clear or a shockwave destroys it; the parts go with it.
  if (a.state >= ActorStateDestroyed) a.state = ActorStateFree;
}

void Stage3SlabBlockPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 100, .drawMarginY = 50});
    SetPartSolidBox(parts, index, 78, 40);
  }
  if (p.state != ActorStateActive) return;
  SyncPartToOwner(pool, slot, parts, index, 1);
  MarkSolidPartsPresent();
}

void Stage3SlabCorePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitPoints = 64, .radius = 20, .circleX = 20, .hitKind = HitKindShootableHarmful,
               .drawMarginX = 40, .drawMarginY = 32});
    return;
  }
  if (p.state >= ActorStateDestroyed) {
    // Shot down: the guns go with it, without explosions of their own.
    p.state = ActorStateFree;
    for (short gun = kUpperGun; gun <= kLowerGun; ++gun) parts[gun].state = ActorStateFree;
    SpawnSmallExplosion(p.posX, p.posY, 1, -1);
    return;
  }
  if (p.state == ActorStateActive) SyncPartToOwner(pool, slot, parts, index, 1);
}

void Stage3SlabGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    // It cannot be hit.
    SetUpPart(parts, index, {.hitPoints = 40, .drawMarginX = 40, .drawMarginY = 40});
    return;
  }
  if (p.state == ActorStateActive) RunGun(pool, slot, parts, index);
}

void Stage3TwinShotBullet(short slot) {
  TwinBullet(slot);
  // It keeps its own vertical course through the world.
  if (gEnemyBullets[slot].state == BulletStateFlying) gEnemyBullets[slot].posY -= gScrollStepY;
}
