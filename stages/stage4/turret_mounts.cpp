// The turret mount and the turret pairs it and the fortress gate carry.
// The mount is an inert holder that sets up one pair on its first call.
// A pair is a base, the piece that can be shot, and a gun hanging from it.
// A destroyed base is re-armed at once: it sinks back, stays hidden, slides
// out again and only then lets its gun fire.
//
// Mount: frame param - 1 (floor or ceiling picture).
// Pair parts: variant 1 base, 0 gun; linkedPart the gun's base, or the
// base's parent part (-1: the owner); counter1 frames since set-up or the
// last destruction; gun command 0 aiming, 1 to 20 a trigger running;
// base offsetAcross its slide.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/part_steps.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"

namespace {

constexpr short kParamFloor = 1;
constexpr short kMountGun = 0;
constexpr short kMountBase = 1;

enum PairPiece : int16_t {
  kPieceGun = 0,
  kPieceBase = 1,
};

constexpr int kHitPoints = 110;
// A pair set up fresh starts as if long out: the base is shootable at once.
constexpr int16_t kSetUpCount = 160;
// A re-armed base stays hidden this long before it slides out.
constexpr int16_t kHiddenFrames = 160;
// The gun waits for its counter to pass this before it fires.
constexpr int16_t kFiringCount = 250;

constexpr double kGunAcross = 8;
constexpr short kBaseCircleRadius = 16;
constexpr short kBaseCircleAcross = 12;
constexpr double kSlideStep = 1;

// Offsets of a base, for the upper-aiming kind; the other kind mirrors them.
struct BaseTrack {
  double out;
  double hidden;
  double shootableBelow;
};
constexpr BaseTrack kOnOwner = {0, 48, 24};
constexpr BaseTrack kOnPart = {-96, -48, -72};

constexpr int16_t kTriggerFires = 16;
constexpr int16_t kTriggerLast = 20;
constexpr double kShotMuzzle = 32;
constexpr double kShotSpeed = 4.8;

bool IsUpper(const ActorPart& p) { return p.kind == Stage4PartKindUpperTurret; }

// +1 for the upper-aiming kind, -1 for its mirror.
double Mirror(const ActorPart& p) { return IsUpper(p) ? 1 : -1; }

short RestAngle(const ActorPart& p) {
  return static_cast<short>(IsUpper(p) ? kAngleUp : kAngleDown);
}

const BaseTrack& TrackOf(const ActorPart& base) {
  return base.linkedPart < 0 ? kOnOwner : kOnPart;
}

bool IsBaseOut(const ActorPart& base) {
  return base.offsetAcross == 0 || base.offsetAcross == kOnPart.out * Mirror(base);
}

void SetUpPiece(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const bool base = p.variant == kPieceBase;
  SetUpPart(parts, index, {.hitPoints = kHitPoints, .drawMarginX = 48, .drawMarginY = 48});
  if (base) {
    p.hitKind = HitKindShootableHarmful;
    SetPartHitCircle(parts, index, 0, kBaseCircleRadius, 0,
                     static_cast<short>(kBaseCircleAcross * Mirror(p)));
  } else {
    p.angle = RestAngle(p);
  }
  p.counter1 = kSetUpCount;
  p.frame = p.variant;
}

void SlideBase(ActorPart& base) {
  if (base.counter1 <= kHiddenFrames) return;
  const BaseTrack& track = TrackOf(base);
  if (base.offsetAcross * Mirror(base) < track.shootableBelow) base.hitKind = HitKindShootableHarmful;
  base.offsetAcross = ApproachValue(base.offsetAcross, kSlideStep, track.out * Mirror(base));
}

void AimAndFire(const Actor& owner, ActorPart& gun) {
  const int aim = AngleToPoint(gun.posX, gun.posY, gPlayerX, gPlayerY);
  if (gun.counter1 > kFiringCount &&
      gun.counter1 % ScaleIntervalByRank(60, owner.rankAtSpawn) ==
          ScaleIntervalByRank(30, owner.rankAtSpawn)) {
    gun.command = 1;
  }
  if (gun.command == 0) {
    // The upper-aiming gun keeps to the upper half of the circle, its mirror
    // to the lower half.
    gun.angle = static_cast<int16_t>(TurnAimWithinHalf(aim, gun.angle, 8, IsUpper(gun)));
    return;
  }
  ++gun.command;
  if (gun.command == kTriggerFires) {
    SpawnEnemyBulletFromTop(BulletTypeTwin, gun.angle, ScaleBulletSpeed(kShotSpeed),
                            RotateOffsetX(gun.posX, kShotMuzzle, 0, gun.angle),
                            RotateOffsetY(gun.posY, kShotMuzzle, 0, gun.angle), 1);
  }
  if (gun.command > kTriggerLast) gun.command = 0;
}

void RunPiece(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.counter1 = static_cast<int16_t>(p.counter1 + 1);
  if (p.variant == kPieceBase) {
    SlideBase(p);
    if (p.linkedPart < 0) {
      SyncPartToOwner(pool, slot, parts, index, 1);
    } else {
      SyncPartToPart(parts, p.linkedPart, parts, index);
    }
    return;
  }
  const ActorPart& base = parts[p.linkedPart];
  SyncPartToPart(parts, p.linkedPart, parts, index);
  // A gun that has just taken its base's destruction fires no more.
  if (p.state != ActorStateActive) return;
  if (IsBaseOut(base)) AimAndFire(pool[slot], p);
}

// Shot down, or handed a destroyed state by what it hangs from: back to
// work at once, the base sunk back with its hit points restored.
void Rearm(ActorPart& p) {
  p.counter1 = 0;
  p.hitKind = HitKindNone;
  p.command = 0;
  p.state = ActorStateActive;
  if (p.variant == kPieceBase) {
    p.offsetAcross = TrackOf(p).hidden * Mirror(p);
    p.hitPoints = p.maxHitPoints = ScaleHitPoints(kHitPoints);
  } else {
    p.angle = RestAngle(p);
  }
  SpawnSmallExplosion(p.posX, p.posY, 1, -1);
}

void TurretPiece(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPiece(parts, index);
  if (p.state == ActorStateDestroyed) Rearm(p);
  if (p.state == ActorStateActive) RunPiece(pool, slot, parts, index);
  if (p.state == ActorStateDestroyed) Rearm(p);
  if (p.state == ActorStateDying) {
    SpawnSmallExplosion(p.posX, p.posY, 1, -1);
    p.state = ActorStateFree;
  }
}

// The mount's pair: the gun hanging from the base, the base on the mount.
void SetUpMountPair(Actor& a, int kind) {
  const bool upper = kind == Stage4PartKindUpperTurret;
  InitPart(a.parts1, kMountGun, kind, 0, upper ? kGunAcross : -kGunAcross,
           static_cast<short>(upper ? kAngleUp : kAngleDown), 0);
  a.parts1[kMountGun].variant = kPieceGun;
  a.parts1[kMountGun].linkedPart = kMountBase;
  InitPart(a.parts1, kMountBase, kind, 0, 0, 0, 0);
  a.parts1[kMountBase].variant = kPieceBase;
  a.partCount1 = 2;
}

}  // namespace

void Stage4TurretMount(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state != ActorStateSpawned) return;
  SetUpBody(gActorPoolA, slot,
            {.scores = false, .hitKind = HitKindNone, .cullMarginX = 80, .cullMarginY = 80,
             .drawMarginX = 40, .drawMarginY = 20, .frame = a.param - 1});
  a.maxHitPoints = 0;
  a.velX = a.velY = a.speed = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.posX += 20;
  SetUpMountPair(a, a.param == kParamFloor ? Stage4PartKindUpperTurret : Stage4PartKindLowerTurret);
}

void Stage4UpperTurretPart(Actor* pool, short slot, ActorPart* parts, short index) {
  TurretPiece(pool, slot, parts, index);
}

void Stage4LowerTurretPart(Actor* pool, short slot, ActorPart* parts, short index) {
  TurretPiece(pool, slot, parts, index);
}
