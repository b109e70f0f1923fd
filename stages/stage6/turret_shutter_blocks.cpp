// Two more of the fortress's solid blocks: the block with one wall turret
// that slides out, aims into its quadrant and fires, and comes back after
// it is shot down; and the shutter whose two slabs close slowly once they
// are on screen.
//
// Turret block: its parameter (0 to 3) picks the turret's quadrant.
// Wall turret: variant the quadrant; counter0 the frames since it last
// came back (128 at the start, so it is out and firing at once); its
// offsets hold its retreat into the block.
// Shutter block: renews the solid-actor timer while active.
// Slab: variant 0 the upper, 1 the lower; aux1 its closed offset across.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/holder_steps.h"
#include "stages/common/part_steps.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"

namespace {

constexpr int kBlockCullMargin = 160;

// Wall turret.
constexpr short kQuadrantCount = 4;
constexpr int kTurretHitPoints = 45;
constexpr int kTurretReadyCount = 128;
constexpr int kTurretOutAfter = 64;
constexpr double kTurretSlideStep = 2;
// Within this of its place it can be hit again.
constexpr double kTurretHittableReach = 20;
constexpr int kTurretTurnStep = 4;
constexpr short kTurretFireInterval = 64;
constexpr double kTurretShotSpeed = 2;
constexpr double kTurretMuzzle = 32;

constexpr HitCircle kTurretCircles[] = {{13, 0, 0}, {6, 16, 0}};

struct Quadrant {
  short restAngle;        // at the start and while retreated
  int aimFrom, aimTo;     // the arc it aims in
  double retreatAlong, retreatAcross;
};

// By variant: facing down-left, down-right, up-left, up-right.
constexpr Quadrant kQuadrants[kQuadrantCount] = {
    {384, kAngleDown, kAngleLeft, 40, -40},
    {128, kAngleRight, kAngleDown, -40, -40},
    {640, kAngleLeft, kAngleUp, 40, 40},
    {896, kAngleUp, kAngleRight, -40, 40},
};

// Shutter.
constexpr short kSlabCount = 2;
constexpr double kSlabStartAcross = 60;
constexpr double kSlabClosedAcross = 20;
constexpr double kSlabStep = 0.14;
// Slabs close only left of this screen x.
constexpr double kSlabCloseScreenX = 560;

void SetUpTurretBlock(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpHolder(slot, kBlockCullMargin);
  // Any other parameter builds an empty block: a count past what was built
  // would walk whatever the slot's last actor left in its part entries.
  a.partCount2 = 0;
  if (a.param < 0 || a.param >= kQuadrantCount) return;
  InitPart(a.parts2, 0, Stage6PartKindWallTurret, 0, 0, kQuadrants[a.param].restAngle, 0);
  a.parts2[0].variant = a.param;
  a.partCount2 = 1;
}

void SetUpTurret(ActorPart* parts, short index) {
  SetUpPart(parts, index,
            {.hitPoints = kTurretHitPoints, .hitKind = HitKindShootableHarmful,
             .drawMarginX = 40, .drawMarginY = 40});
  SetPartCircles(parts, index, kTurretCircles, 2, false);
  parts[index].counter0 = kTurretReadyCount;
}

void RunTurret(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  // A block destroyed this frame takes it down instead.
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0 || p.state != ActorStateActive) return;
  ++p.counter0;
  if (p.counter0 > kTurretOutAfter) {
    if (AbsoluteValue(p.offsetAlong) < kTurretHittableReach) p.hitKind = HitKindShootableHarmful;
    p.offsetAlong = ApproachValue(p.offsetAlong, kTurretSlideStep, 0);
    p.offsetAcross = ApproachValue(p.offsetAcross, kTurretSlideStep, 0);
  }
  const Quadrant& q = kQuadrants[p.variant];
  const int aim = ClampAngleToArc(AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY), q.aimFrom,
                                  q.aimTo, 0);
  if (p.offsetAlong != 0) return;
  p.angle = static_cast<int16_t>(TurnAngleToward(aim, p.angle, kTurretTurnStep));
  if (p.counter0 > kTurretReadyCount &&
      p.counter0 % ScaleIntervalByRank(kTurretFireInterval, pool[slot].rankAtSpawn) == 0) {
    SpawnEnemyBullet(BulletTypeSmallRound, p.angle, ScaleBulletSpeed(kTurretShotSpeed),
                     RotateOffsetX(p.posX, kTurretMuzzle, 0, p.angle),
                     RotateOffsetY(p.posY, kTurretMuzzle, 0, p.angle), 1);
  }
}

// Shot down (scored every time), it retreats into the block whole again
// and comes out 64 frames later.
void RetreatTurret(ActorPart& p) {
  SpawnTinyExplosion(p.posX, p.posY, 1);
  p.state = ActorStateActive;
  p.hitPoints = p.maxHitPoints = ScaleHitPoints(kTurretHitPoints);
  p.hitKind = HitKindNone;
  p.counter0 = 0;
  const Quadrant& q = kQuadrants[p.variant];
  p.offsetAlong = q.retreatAlong;
  p.offsetAcross = q.retreatAcross;
  p.angle = q.restAngle;
}

void SetUpShutterBlock(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpHolder(slot, kBlockCullMargin, {.frame = 0, .drawMarginX = 20, .drawMarginY = 40});
  a.posY += 20;
  for (short i = 0; i < kSlabCount; ++i) {
    InitPart(a.parts1, i, Stage6PartKindShutterSlab, 0,
             i == 0 ? -kSlabStartAcross : kSlabStartAcross, 0, 0);
    a.parts1[i].variant = i;
  }
  a.partCount1 = kSlabCount;
}

void RunSlab(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  MarkSolidPartsPresent();
  if (p.posX < ScreenToWorldX(kSlabCloseScreenX)) {
    p.offsetAcross = ApproachValue(p.offsetAcross, kSlabStep, p.aux1);
  }
}

}  // namespace

void Stage6TurretBlock(short slot) {
  if (gActorPoolB[slot].state == ActorStateSpawned) {
    SetUpTurretBlock(slot);
    return;
  }
  FreeHolderIfDestroyed(slot);
}

void Stage6WallTurretPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpTurret(parts, index);
  if (p.state == ActorStateActive) RunTurret(pool, slot, parts, index);
  if (p.state == ActorStateDestroyed) RetreatTurret(p);
}

void Stage6ShutterBlock(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpShutterBlock(slot);
  } else if (a.state == ActorStateActive) {
    MarkSolidActorsPresent();
  } else {
    FreeHolderIfDestroyed(slot);
  }
}

void Stage6ShutterSlabPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 20, .drawMarginY = 20, .frame = p.variant});
    SetPartSolidBox(parts, index, 12, 20);
    p.aux1 = p.variant == 0 ? -kSlabClosedAcross : kSlabClosedAcross;
  }
  if (p.state == ActorStateActive) RunSlab(pool, slot, parts, index);
}
