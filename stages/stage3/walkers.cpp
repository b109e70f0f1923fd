// Stage 3's floor and ceiling walkers: four-legged walkers that come in
// from beyond the screen edge along the floor or the ceiling and open a
// hatch on their back on a beat for one twin shot of their turret. Shot
// down, a walker drops (or rises) to its surface and bursts there; its legs
// stay behind and burst later.
//
// Walker: counter0 the hatch (shut, opening, open); phase the frames spent
// in view; frame the hatch picture 0 (shut) to 3 (open); airFrames the
// frames off the surface while it falls; frameCounter from the destruction
// on is the legs' clock.
// Turret: command 0 idle, then counts 1 to 31 after a trigger; its variant
// says which half of the walker it aims into.
// Leg segment: variant 0 to 11 (hip, knee, foot of two pairs, as the
// stomping-leg routine reads them); command, counter0 and counter1 are that
// routine's step timer and bends.
#include "core/game_state.h"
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

enum HatchState : int32_t { kHatchShut = 0, kHatchOpening = 1, kHatchOpen = 2 };

enum TurretVariant : int16_t { kTurretOnFloor = 0, kTurretOnCeiling = 1 };

constexpr int kHatchShutFrame = 0;
constexpr int kHatchOpenFrame = 3;
constexpr double kFootHeight = 45;
constexpr short kTurretIndex = 6;
// Walkers are left out of the stage's first frames.
constexpr int kFirstWalkerFrame = 80;

constexpr short kTurretFires = 16;
constexpr short kTurretDone = 32;

// Hips (variants 0, 1, 6, 7), knees (2, 3, 8, 9) and feet (4, 5, 10, 11).
enum LegRole : int16_t { kHip = 0, kKnee = 1, kFoot = 2 };

LegRole RoleOf(int16_t variant) { return static_cast<LegRole>((variant % 6) / 2); }

bool IsFrontFoot(int16_t variant) { return variant == 4 || variant == 5; }

struct WalkerKind {
  double speed;
  short heading;
  short circleAcross;  // sign of the across offsets of both circles
  double startShiftY;
  double startScreenX;
  int legKind;
  double hipAlong[2];
  double hipAcross;
  double segmentAlong;
  short turretAngle;
  int16_t turretVariant;
  short hatchBeatAt;
  short upward;  // 1: walks on and falls to the ceiling
};

constexpr WalkerKind kFloorWalker = {
    -2, kAngleLeft, 1, -60, 640 + 60, Stage3PartKindFloorWalkerLeg, {-12, 12}, 18, 18,
    kAngleUp, kTurretOnFloor, 30, 0};
constexpr WalkerKind kCeilingWalker = {
    2, kAngleRight, -1, 60, -60, Stage3PartKindCeilingWalkerLeg, {12, -12}, -18, -18,
    kAngleDown, kTurretOnCeiling, 70, 1};

// One pair of legs: hip, knee and foot of leg A, then of leg B.
void AddLegPair(ActorPart* parts, const WalkerKind& kind, short stepPhase, int16_t firstVariant) {
  for (short leg = 0; leg < 2; ++leg) {
    const short hip = static_cast<short>(leg * 3);
    InitPart(parts, hip, kind.legKind, kind.hipAlong[leg], kind.hipAcross, stepPhase, 0);
    InitPart(parts, hip + 1, kind.legKind, kind.segmentAlong, 0, stepPhase, 0);
    InitPart(parts, hip + 2, kind.legKind, kind.segmentAlong, 0, stepPhase, 0);
    parts[hip + 1].linkedPart = hip;
    parts[hip + 2].linkedPart = static_cast<int16_t>(hip + 1);
    for (short i = 0; i < 3; ++i) {
      parts[hip + i].variant = static_cast<int16_t>(firstVariant + leg + 2 * i);
    }
  }
}

void SetUpWalker(short slot, const WalkerKind& kind) {
  Actor& a = gActorPoolB[slot];
  if (gStageFrame < kFirstWalkerFrame) {
    a.state = ActorStateFree;
    return;
  }
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 48, .radius = 20, .circleX = 0, .circleY = static_cast<short>(8 * kind.circleAcross),
             .cullMarginX = 160, .cullMarginY = 600, .drawMarginX = 32, .drawMarginY = 32,
             .frame = kHatchShutFrame, .keepsFrameCounter = true});
  SetActorHitCircle(gActorPoolB, slot, 1, 12, 0, static_cast<short>(32 * kind.circleAcross));
  a.velX = a.velY = 0;
  a.speed = kind.speed;
  a.airFrames = 0;
  a.heading = kind.heading;
  a.phase = 0;
  a.counter0 = kHatchShut;
  a.counter1 = 0;
  a.footHeight = kFootHeight;
  if (kind.upward != 0) a.allowedEdge = -1;

  // It walks in from beyond the screen edge, whatever its cell's x.
  a.posY += kind.startShiftY;
  a.posX = ScreenToWorldX(kind.startScreenX);
  if (kind.upward != 0) {
    HangFromCeiling(a.posX, a.posY, kFootHeight);
  } else {
    StandOnFloor(a.posX, a.posY, kFootHeight);
  }

  // The front pair drawn before the body, the rear pair half a step later
  // behind it with the turret.
  AddLegPair(a.parts2, kind, kAngleDown, 0);
  a.partCount2 = 6;
  AddLegPair(a.parts1, kind, kAngleUp, 6);
  InitPart(a.parts1, kTurretIndex, Stage3PartKindWalkerTurret, 0, 0, kind.turretAngle, 0);
  a.parts1[kTurretIndex].variant = kind.turretVariant;
  a.partCount1 = 7;
}

void StepHatch(Actor& a) {
  const bool onStep = a.frameCounter % 4 == 0;
  if (a.counter0 == kHatchOpening) {
    if (onStep && a.frame < kHatchOpenFrame) ++a.frame;
    if (a.frame == kHatchOpenFrame) {
      a.counter0 = kHatchOpen;
      a.parts1[kTurretIndex].command = 1;
    }
  } else if (a.counter0 == kHatchShut) {
    if (onStep && a.frame > kHatchShutFrame) --a.frame;
  }
}

void Walk(short slot, const WalkerKind& kind) {
  Actor& a = gActorPoolB[slot];
  if (kind.upward != 0) {
    WalkOnCeiling(gActorPoolB, slot, 8);
  } else {
    WalkOnFloor(gActorPoolB, slot, 8);
  }
  CountFramesOnScreen(a);
  if (a.phase > 32 && IsRankTiming(a, 120, kind.hatchBeatAt) && IsAboveEasyOrHighRank() &&
      a.posX > ScreenToWorldX(280)) {
    a.counter0 = kHatchOpening;
  }
  StepHatch(a);
}

void ShootDown(Actor& a, const WalkerKind& kind) {
  SpawnSmallExplosion(a.posX, a.posY, 1, -1);
  a.footHeight = 0;
  a.velY = 0;
  a.state = ActorStateDying;
  a.airFrames = 1;
  a.frameCounter = 0;
  // A step toward the surface it walked on.
  a.posY += kind.upward != 0 ? -4 : 4;
}

void Fall(short slot, const WalkerKind& kind) {
  Actor& a = gActorPoolB[slot];
  a.groundAngle = a.angle;
  const short airFramesBefore = a.airFrames;
  StepWithGravity(gActorPoolB, slot, 1, kind.upward);
  if (airFramesBefore >= 1 && a.airFrames == 0) {
    SpawnTinyExplosion(a.posX, a.posY, 1);
    a.state = ActorStateFree;
  }
}

void RunWalker(short slot, const WalkerKind& kind) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpWalker(slot, kind);
    return;
  }
  if (a.state == ActorStateActive) Walk(slot, kind);
  if (a.state == ActorStateDestroyed) ShootDown(a, kind);
  if (a.state == ActorStateDying) Fall(slot, kind);
}

void LegPart(Actor* pool, short slot, ActorPart* parts, short index, short reversed) {
  ActorPart& p = parts[index];
  const Actor& owner = pool[slot];
  if (p.state == ActorStateSpawned) {
    p.frameCounter = NextFrameCount(p.frameCounter);
    SetUpPart(parts, index, {.hitPoints = 0, .drawMarginX = 32, .drawMarginY = 32, .frame = p.variant});
    p.hitPoints = p.maxHitPoints = p.scoreValue = 0;
  } else if (p.state == ActorStateActive) {
    // The routine counts the part's frames itself.
    UpdateStompingLegPart(pool, slot, parts, index, 4, 448, 320, 64, 0, 320, 0, 8, reversed);
    p.angle = static_cast<int16_t>(WrapAngle(p.angle + owner.angle));
  } else {
    // Frozen where the walker was destroyed, until its clock passes 80.
    p.frameCounter = NextFrameCount(p.frameCounter);
    if (owner.frameCounter > 80) {
      if (IsFrontFoot(p.variant)) SpawnSmallExplosion(p.posX, p.posY, 1, -1);
      p.state = ActorStateFree;
    }
    return;
  }
  switch (RoleOf(p.variant)) {
    case kHip:
      p.drawOffsetY = owner.drawOffsetY;
      break;
    case kKnee:
      p.drawOffsetY = static_cast<int16_t>(owner.drawOffsetY / 2);
      break;
    case kFoot:
      p.drawOffsetY = 0;
      break;
  }
}

bool BurstIfOwnerDown(ActorPart& p) {
  if (p.state <= ActorStateActive) return false;
  SpawnSmallExplosion(p.posX, p.posY, 1, -1);
  p.state = ActorStateFree;
  return true;
}

}  // namespace

void Stage3FloorWalker(short slot) { RunWalker(slot, kFloorWalker); }

void Stage3CeilingWalker(short slot) { RunWalker(slot, kCeilingWalker); }

void Stage3FloorWalkerLegPart(Actor* pool, short slot, ActorPart* parts, short index) {
  LegPart(pool, slot, parts, index, 0);
}

void Stage3CeilingWalkerLegPart(Actor* pool, short slot, ActorPart* parts, short index) {
  LegPart(pool, slot, parts, index, 1);
}

void Stage3WalkerTurretPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& owner = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    // It cannot be hit.
    SetUpPart(parts, index, {.drawMarginX = 32, .drawMarginY = 32});
    return;
  }
  if (BurstIfOwnerDown(p)) return;
  SyncPartToOwner(pool, slot, parts, index, 1);
  if (BurstIfOwnerDown(p)) return;
  const int toPlayer = AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY);
  if (p.command > 0) {
    ++p.command;
    if (p.command == kTurretFires) {
      SpawnEnemyBullet(BulletTypeTwin, p.angle, ScaleBulletSpeed(4), RotateOffsetX(p.posX, 20, 0, p.angle),
                       RotateOffsetY(p.posY, 20, 0, p.angle), 1);
    }
    if (p.command == kTurretDone) {
      p.command = 0;
      owner.counter0 = kHatchShut;
    }
  }
  // The upper half of the walker for a floor turret, the lower for a ceiling one.
  const int target = p.variant == kTurretOnCeiling ? ClampAngleToArc(toPlayer, 96, 416, owner.angle)
                                                   : ClampAngleToArc(toPlayer, 608, 928, owner.angle);
  p.angle = static_cast<int16_t>(TurnAngleToward(target, p.angle, 4));
}
