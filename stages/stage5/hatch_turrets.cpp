// Stage 5's hatch turret: a mount on the floor (parameter 0) or the ceiling
// (any other parameter) carrying a turret under a hatch. The hatch opens
// in three steps while the turret's frame counter modulo 250 lies from 50
// to 200 and closes otherwise; closed, the turret swings quickly toward
// the player, open it follows slowly and fires. Only the mount can be shot.
//
// Base: frame the parameter (its picture). Turret: frame the hatch
// opening (0 closed to 3 open); counter0 the mount (0 floor, 1 ceiling);
// angle its aim; recoil 8 per shot.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

constexpr short kParamFloor = 0;
constexpr short kMountFloor = 0;
constexpr short kMountCeiling = 1;

// The base lives on in state 4 for 8 frames after its explosion: the
// handler counts its frames too, twice as fast as the walk alone.
constexpr int kAfterExplosion = 16;

constexpr int kHatchCycle = 250;
constexpr int kOpensAt = 50;
constexpr int kClosesAfter = 200;
constexpr int kHatchStepEvery = 3;
constexpr int kHatchClosed = 0;
constexpr int kHatchOpen = 3;

constexpr int kTurnClosed = 12;
constexpr int kTurnOpen = 2;
constexpr double kRecoil = 8;
constexpr double kMuzzle = 54;

bool IsFloorMount(const Actor& a) { return a.param == kParamFloor; }

void SetUpBase(short slot) {
  Actor& a = gActorPoolA[slot];
  const bool floor = IsFloorMount(a);
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 90, .cullMarginX = 120, .cullMarginY = 120, .drawMarginX = 40,
             .drawMarginY = 40, .frame = a.param});
  const HitCircle circles[] = {{24, 0, 0}, {20, 0, static_cast<short>(floor ? 20 : -20)}};
  SetActorCircles(gActorPoolA, slot, circles, 2);
  a.velX = a.velY = a.speed = 0;
  a.airFrames = 0;
  a.heading = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.posX += 20;
  a.posY += floor ? -20 : 20;
  InitPart(a.parts1, 0, Stage5PartKindHatchTurret, 0, 0,
           static_cast<short>(floor ? kAngleUp : kAngleDown), 0);
  a.partCount1 = 1;
}

void SetUpTurret(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  SetUpPart(parts, index, {.hitPoints = 0, .drawMarginX = 64, .drawMarginY = 64});
  if (p.angle == kAngleDown) p.counter0 = kMountCeiling;
}

void MoveHatch(ActorPart& p) {
  if (p.frameCounter % kHatchStepEvery != 0) return;
  const int inCycle = p.frameCounter % kHatchCycle;
  if (inCycle >= kOpensAt && inCycle <= kClosesAfter) {
    if (p.frame < kHatchOpen) ++p.frame;
  } else if (p.frame > kHatchClosed) {
    --p.frame;
  }
}

void RunTurret(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& base = pool[slot];
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  MoveHatch(p);
  if (p.frame == kHatchOpen &&
      p.frameCounter % ScaleIntervalByRank(19, base.rankAtSpawn) ==
          ScaleIntervalByRank(4, base.rankAtSpawn)) {
    p.recoil = kRecoil;
    SpawnEnemyBullet(BulletTypeRound, p.angle, ScaleBulletSpeed(3.2),
                     RotateOffsetX(p.posX, kMuzzle, 0, p.angle),
                     RotateOffsetY(p.posY, kMuzzle, 0, p.angle), 1);
  }
  const int aim = AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY);
  const int step = p.frame == kHatchClosed ? kTurnClosed : kTurnOpen;
  p.angle = static_cast<int16_t>(TurnAimWithinHalf(aim, p.angle, step, p.counter0 == kMountFloor));
  if (p.state >= ActorStateDestroyed) p.state = ActorStateFree;
}

}  // namespace

void Stage5HatchTurretBase(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpBase(slot);
    return;
  }
  if (a.state == ActorStateDestroyed) {
    SpawnMediumExplosion(a.posX, a.posY, 1, -1);
    a.state = ActorStateDying;
    a.frameCounter = 0;
  }
  if (a.state == ActorStateDying) {
    a.frameCounter = NextFrameCount(a.frameCounter);
    if (a.frameCounter > kAfterExplosion) a.state = ActorStateFree;
  }
}

void Stage5HatchTurretPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpTurret(parts, index);
  if (p.state >= ActorStateActive) RunTurret(pool, slot, parts, index);
}
