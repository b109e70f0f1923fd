// Stage 1's boss body. It comes in from behind the player, patrols up and
// down at a fixed place on the screen while the map scrolls route blocks
// and boulders past it, then crosses the screen, transforms and fights in a
// cycle of charges and glides until its core is destroyed or times out.
//
// Body fields: phase is a Stage1BossPhase. heading and speed move it with
// the view. angle is the tilt while patrolling, 512 after the
// transformation and spinning in the fight; groundAngle the tilt of the
// current route. counter3: patrol route code (0 none); fight 1 once the
// step's target is reached. counter0: patrol arms request (+1 spread, -1
// close, +2 or -2 once the arms are there); fight step (FightStep).
// counter1: the fight's spin, added to angle every frame; counter2 its
// direction, +1 or -1. playerSideTimer: frames since the fight step began.
// aux1, aux2: the fight's target, kept in its place on the screen. frame:
// 0, rising to 3 in the transformation.
#include <iterator>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/boss_protocol.h"
#include "stages/stage1/boss.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage1/stage1_types.h"

namespace {

constexpr double kEntrySpeed = 6.4;
constexpr double kEntryBehind = 780;

enum FightStep : int {
  FightStepCharge = 0,
  FightStepSidePoint = 1,
  FightStepTurn = 2,
  FightStepCorner = 3,
};

// ---- Set-up -------------------------------------------------------------

constexpr BossPartPlace kParts1[kStage1BossParts1] = {
    {Stage1PartKindBossMissilePod, -10, -30, 0, 0}, {Stage1PartKindBossMissilePod, -10, 30, 0, 1},
    {Stage1PartKindBossPlate, -19, 0, 0, 0},        {Stage1PartKindBossNoseGun, 30, -21, 0, 0},
    {Stage1PartKindBossNoseGun, 34, 0, 0, 1},       {Stage1PartKindBossNoseGun, 30, 21, 0, 2},
    {Stage1PartKindBossThruster, -180, 0, 0, 0},
};

constexpr BossPartPlace kParts2[kStage1BossParts2] = {
    {Stage1PartKindBossCore, 0, 0, 0, 0},
    {Stage1PartKindBossLaserArm, 0, -20, kAngleRight, 0},
    {Stage1PartKindBossLaserArm, 23, -43, kAngleLeft, 0},
    {Stage1PartKindBossLaserArm, 0, 20, kAngleRight, 0},
    {Stage1PartKindBossLaserArm, 23, 43, kAngleLeft, 0},
    {Stage1PartKindBossBlade, 0, 0, 0, 0},
    {Stage1PartKindBossWing, 8, -32, 0, 0},
    {Stage1PartKindBossWing, 8, 32, 0, 1},
};

// The frame counter keeps counting from the spawn.
void SetUpBoss(short slot) {
  Actor& boss = gActorPoolA[slot];
  // The body is never damaged; touching it kills until the transformation.
  SetUpBody(gActorPoolA, slot,
            {.radius = 32, .drawMarginX = 64, .drawMarginY = 64, .keepsFrameCounter = true});
  RegisterBoss(boss);
  boss.velX = boss.velY = 0;
  boss.speed = kEntrySpeed;
  boss.airFrames = 0;
  boss.angle = boss.heading = boss.groundAngle = 0;
  boss.phase = Stage1BossEntering;
  boss.counter0 = boss.counter1 = boss.counter2 = boss.counter3 = 0;
  boss.aux1 = boss.aux2 = 0;
  boss.posX -= kEntryBehind;
  boss.posY += 20;
  PlaceBossParts(boss.parts1, kParts1, kStage1BossParts1);
  PlaceBossParts(boss.parts2, kParts2, kStage1BossParts2);
  boss.partCount1 = kStage1BossParts1;
  boss.partCount2 = kStage1BossParts2;
}

// ---- Entry --------------------------------------------------------------

void Enter(Actor& boss) {
  if (boss.posX > ScreenToWorldX(120)) boss.phase = Stage1BossOvershooting;
}

// It brakes and backs off.
void Overshoot(Actor& boss) {
  boss.speed = ApproachValue(boss.speed, 0.4, -4.8);
  if (boss.posX < ScreenToWorldX(80)) boss.phase = Stage1BossSettling;
}

void Settle(Actor& boss) {
  boss.speed = ApproachValue(boss.speed, 0.4, 0);
  if (boss.speed >= 0) {
    boss.speed = 0;
    boss.phase = Stage1BossPatrol;
  }
}

// ---- Patrol -------------------------------------------------------------

constexpr int kRouteForward = 9;

struct Route {
  short heading;
  double targetY;  // world y
  short tilt;
  int arms;        // 0 leaves the arms as they are
};

constexpr Route kRoutes[8] = {
    {kAngleDown, 420, 32, kStage1BossArmsSpread}, {kAngleUp, 320, 992, kStage1BossArmsClose},
    {kAngleUp, 220, 992, kStage1BossArmsSpread},  {kAngleDown, 320, 32, kStage1BossArmsClose},
    {kAngleDown, 520, 64, 0},                     {kAngleUp, 120, 960, 0},
    {kAngleUp, 240, 960, 0},                      {kAngleDown, 400, 64, 0},
};

// The first solid pool-B actor the boss touches: a route block gives its
// route code, anything else (a boulder) is burst.
void TouchSolidActors(Actor& boss) {
  if (gSolidActorTimer <= 0) return;
  for (short s = 0; s < kPoolBCount; ++s) {
    Actor& other = gActorPoolB[s];
    if (other.solid == 0 || other.state != ActorStateActive) continue;
    const bool routeBlock = other.type == Stage1PoolBTypeBomberDeflector;
    const double radius = routeBlock ? other.hitRadius[0] : other.hitRadius[0] * 4.0;
    if (!CirclesOverlap(boss.posX, boss.posY, other.posX, other.posY, 8, radius)) continue;
    if (routeBlock) {
      boss.counter3 = other.param;
    } else {
      other.state = ActorStateDestroyed;
    }
    return;
  }
}

void FollowRoute(Actor& boss) {
  boss.groundAngle = 0;
  double targetY = 0;
  const int code = boss.counter3;
  if (code >= 1 && code <= 8) {
    const Route& route = kRoutes[code - 1];
    boss.heading = route.heading;
    targetY = route.targetY;
    boss.groundAngle = route.tilt;
    if (route.arms != 0) boss.counter0 = route.arms;
  } else if (code == kRouteForward) {
    boss.heading = kAngleRight;
    boss.counter0 = 0;
  }

  if (code == 0) {
    // It waits for the next block.
    boss.speed = 0;
    boss.heading = 0;
    boss.angle = static_cast<int16_t>(TurnAngleToward(0, boss.angle, 3));
    return;
  }
  if (code == kRouteForward) {
    // The code stays until the transformation.
    boss.speed = ApproachValue(boss.speed, 0.04, 4.8);
    return;
  }
  // A code outside 1 to 9 has a target height of 0 and ends at once.
  const bool upward = boss.groundAngle > 512;
  if (upward ? targetY >= boss.posY : targetY <= boss.posY) boss.counter3 = 0;
  const double distance = AbsoluteValue(boss.posY - targetY);
  const double cruise = boss.groundAngle == 960 || boss.groundAngle == 64 ? 6.4 : 4.0;
  if (distance > 80) {
    boss.angle = static_cast<int16_t>(TurnAngleToward(boss.groundAngle, boss.angle, 6));
    boss.speed = ApproachValue(boss.speed, 0.2, cruise);
  } else if (distance > 40) {
    boss.angle = static_cast<int16_t>(TurnAngleToward(0, boss.angle, 3));
    boss.speed = ApproachValue(boss.speed, 0.2, cruise);
  } else {
    boss.angle = static_cast<int16_t>(TurnAngleToward(0, boss.angle, 3));
    boss.speed = ApproachValue(boss.speed, 0.04, 0.8);
  }
}

// Five re-aiming bullets from fixed points around the centre, not turned
// with the body.
void FireFan(const Actor& boss) {
  struct Muzzle {
    double x, y;
    int angle;
  };
  static constexpr Muzzle kFan[5] = {
      {1, -22, 896}, {16, -14, 960}, {22, 0, 0}, {16, 14, 64}, {1, 22, 128}};
  for (const Muzzle& m : kFan) {
    SpawnEnemyBullet(Stage1BulletTypeReaiming, m.angle, ScaleBulletSpeed(4.8), boss.posX + m.x,
                     boss.posY + m.y, 1);
  }
}

void Patrol(Actor& boss) {
  TouchSolidActors(boss);
  FollowRoute(boss);
  if (boss.counter0 == kStage1BossArmsSpreadDone) {
    if (IsRankTiming(boss, 48, 24) && IsAboveEasyOrHighRank()) FireFan(boss);
  } else if (boss.posX > ScreenToWorldX(520)) {
    boss.phase = Stage1BossTransforming;
    RequestSoundEffect(SoundEffectStageSlot0);
  }
}

// ---- Transformation and fight ------------------------------------------

bool IsHardOrAbove() { return GetDifficulty() >= DifficultyHard; }

void AimAtTarget(Actor& boss) {
  boss.heading = static_cast<int16_t>(AngleToPoint(boss.posX, boss.posY, boss.aux1, boss.aux2));
}

void TargetPlayer(Actor& boss, double margin) {
  boss.aux1 = ClampToScreenX(gPlayerX, margin);
  boss.aux2 = ClampToScreenY(gPlayerY, margin);
  AimAtTarget(boss);
}

void TargetScreenPoint(Actor& boss, double screenX, double screenY) {
  boss.aux1 = ScreenToWorldX(screenX);
  boss.aux2 = ScreenToWorldY(screenY);
  AimAtTarget(boss);
}

// From here on only the parts collide.
void Transform(Actor& boss) {
  boss.parts1[kStage1BossThruster].state = ActorStateFree;
  boss.hitKind = HitKindNone;
  boss.angle = static_cast<int16_t>(TurnAngleToward(kAngleLeft, boss.angle, 16));
  boss.speed = ApproachValue(boss.speed, 0.15, 0);
  if (boss.frameCounter % 8 == 0 && boss.frame < 3) ++boss.frame;
  if (boss.speed != 0) return;
  boss.phase = Stage1BossFighting;
  boss.counter0 = FightStepCharge;
  boss.counter1 = 0;
  boss.counter2 = 1;
  boss.counter3 = 0;
  boss.playerSideTimer = 0;
  TargetPlayer(boss, IsHardOrAbove() ? 50 : 100);
}

void EndFightStep(Actor& boss, int next) {
  boss.counter0 = next;
  boss.playerSideTimer = 0;
  boss.counter3 = 0;
}

void SetArms(Actor& boss, bool command, short value) {
  for (short i = kStage1BossArm1; i <= kStage1BossArm4; ++i) {
    (command ? boss.parts2[i].command : boss.parts2[i].counter0) = value;
  }
}

// Charge at the player's place, spinning up with the blade glowing; brake;
// then head for the side point across the middle.
void Charge(Actor& boss) {
  const int g = gDifficulty;
  const double accel = 0.2 + 0.025 * g;
  if (boss.counter3 == 0) {
    boss.speed = ApproachValue(boss.speed, accel, 4.8 + 0.6 * g);
    boss.counter1 = ApproachShort(static_cast<short>(boss.counter1), 1,
                                  static_cast<short>(boss.counter2 * 27));
    boss.parts2[kStage1BossBlade].command = 1;
    return;
  }
  boss.speed = ApproachValue(boss.speed, accel, 0);
  if (boss.speed != 0) return;
  EndFightStep(boss, FightStepSidePoint);
  TargetScreenPoint(boss, boss.posX < ScreenToWorldX(320) ? 500 : 140,
                    boss.posY < ScreenToWorldY(200) ? 260 : 140);
}

// The glides to the side point (arm bursts) and to the corner (lasers);
// the spin slows meanwhile. Both end with the player as the next target.
void Glide(Actor& boss, bool corner) {
  if (boss.counter3 == 0) {
    boss.speed = ApproachValue(boss.speed, 0.05, 2.0);
    if (boss.frameCounter % 3 == 0) {
      const int spin = corner ? (IsHardOrAbove() ? 4 : 2) : 3;
      boss.counter1 = ApproachShort(static_cast<short>(boss.counter1), 1,
                                    static_cast<short>(spin * boss.counter2));
    }
  } else {
    boss.speed = ApproachValue(boss.speed, 0.1, 0);
    if (boss.speed == 0) {
      EndFightStep(boss, corner ? FightStepCharge : FightStepTurn);
      TargetPlayer(boss, IsHardOrAbove() ? 50 : 80);
    }
  }
  if (boss.playerSideTimer <= 40) return;
  const ActorPart& arm1 = boss.parts2[kStage1BossArm1];
  if (!corner) {
    if (arm1.counter0 == 0 && IsRankTiming(boss, 40, 20)) SetArms(boss, false, kStage1BossArmBurst);
  } else if (boss.playerSideTimer == 41 && arm1.command == 0) {
    SetArms(boss, true, kStage1BossLaserStart);
  }
}

void GlideToSidePoint(Actor& boss) { Glide(boss, false); }
void GlideToCorner(Actor& boss) { Glide(boss, true); }

// One frame: reverse the spin and head for the opposite corner's quarter.
void Turn(Actor& boss) {
  boss.counter2 = -boss.counter2;
  EndFightStep(boss, FightStepCorner);
  const double m = IsHardOrAbove() ? 50 : 100;
  TargetScreenPoint(boss, boss.posX < ScreenToWorldX(320) ? 640 - m : m,
                    boss.posY < ScreenToWorldY(200) ? 400 - m : m);
}

using BossStep = void (*)(Actor& boss);

constexpr BossStep kFightSteps[] = {Charge, GlideToSidePoint, Turn, GlideToCorner};

void Fight(Actor& boss) {
  // The target keeps its place on the screen.
  boss.aux1 += gScrollStepX;
  boss.aux2 += gScrollStepY;
  boss.parts2[kStage1BossBlade].command = 0;
  if (DistanceSquared(boss.posX, boss.posY, boss.aux1, boss.aux2) <= 1600 ||
      AbsoluteValue(boss.posX - boss.aux1) < 20) {
    boss.counter3 = 1;
  }
  if (boss.counter0 >= FightStepCharge && boss.counter0 <= FightStepCorner) {
    kFightSteps[boss.counter0](boss);
  }
  boss.angle = static_cast<int16_t>(WrapAngle(boss.angle + boss.counter1));
  ++boss.playerSideTimer;
}

constexpr BossPhase kPhases[] = {
    {Stage1BossEntering, Enter},         {Stage1BossOvershooting, Overshoot},
    {Stage1BossSettling, Settle},        {Stage1BossPatrol, Patrol},
    {Stage1BossTransforming, Transform}, {Stage1BossFighting, Fight},
};


// ---- Death --------------------------------------------------------------

// The pods, plate, front guns, core and arms go with the body; the wings
// were torn off and fly on.
void ClearBossParts(Actor& boss) {
  for (short i = kStage1BossPodUpper; i <= kStage1BossGunLower; ++i) {
    boss.parts1[i].state = ActorStateFree;
  }
  for (short i = kStage1BossCore; i <= kStage1BossArm4; ++i) boss.parts2[i].state = ActorStateFree;
}

void ExplodeDyingBoss(Actor& boss) {
  if (boss.frameCounter % 4 == 0) SpawnMediumExplosionInBox(boss.posX, boss.posY, 128, 128);
  if (boss.frameCounter % 4 == 2) SpawnSmallExplosionInBox(boss.posX, boss.posY, 128, 128);
}

constexpr BossDeath kBossDeath = {ClearBossParts, ExplodeDyingBoss};

}  // namespace

bool IsStage1BossFolded(const Actor& boss) {
  return boss.phase == Stage1BossTransforming || boss.phase == Stage1BossFighting;
}

bool IsStage1BossPartTiming(const ActorPart& p, const Actor& owner, short period, short at) {
  return p.frameCounter % ScaleIntervalByRank(period, owner.rankAtSpawn) ==
         ScaleIntervalByRank(at, owner.rankAtSpawn);
}

void Stage1Boss(short slot) {
  Actor& boss = gActorPoolA[slot];
  if (boss.state == ActorStateSpawned) {
    SetUpBoss(slot);
    return;
  }
  if (RunBossDeath(gActorPoolA, slot, kBossDeath)) return;
  if (boss.state != ActorStateActive) return;
  SteerBossByHeading(boss);
  MoveBossWithView(boss);
  // Flame bursts early in the entry and late in a long patrol.
  if (boss.frameCounter == 30 || boss.frameCounter == 3020) {
    boss.parts1[kStage1BossThruster].command = 1;
  }
  RunBossPhase(kPhases, static_cast<short>(std::size(kPhases)), boss);
}

// ---- Re-aiming bullet ---------------------------------------------------
//
// Bullet fields: heading the flight direction; aux1 the cruise speed, aux2
// a sixteenth of it (the braking and speeding-up step); work0 the stage:
// 0 flying out, 1 braking, 2 aiming (one frame), 3 flying on.

namespace {

enum ReaimStage : short {
  ReaimFlyingOut = 0,
  ReaimBraking = 1,
  ReaimAiming = 2,
  ReaimFlyingOn = 3,
};

void SetUpReaimingBullet(EnemyBullet& b) {
  b.drawMargin = 16;
  b.state = BulletStateFlying;
  b.hitRadius[0] = 4;
  b.rotates = 1;
  b.blend = 1;
  b.heading = b.angle;
  b.angle = 0;
  b.work0 = ReaimFlyingOut;
  b.aux1 = b.speed;
  b.aux2 = b.speed / 16;
  b.velX = b.velY = 0;
  b.animFrame = 4;
}

void FlyReaimingBullet(EnemyBullet& b) {
  // Last frame's velocity against the terrain.
  if (HitsWallMovingWithScreen(b)) b.state = BulletStateVanishing;
  SetVelocity(b, b.heading, b.speed);
  MoveWithScreen(b);
  if (b.age % 3 == 0) ++b.animFrame;
  if (b.age >= 24 && b.work0 == ReaimFlyingOut) b.work0 = ReaimBraking;
  if (b.work0 <= ReaimBraking && b.animFrame > 6) b.animFrame = 4;
  if (b.work0 == ReaimBraking) {
    if (b.speed > 0) {
      b.speed -= b.aux2;
      if (b.speed <= 0) {
        b.speed = 0;
        b.work0 = ReaimAiming;
      }
    }
    if (b.speed == 0) b.work0 = ReaimAiming;
  }
  if (b.work0 == ReaimAiming) {
    if (b.animFrame > 6) b.animFrame = 4;
    // Only within 128 steps of straight ahead, to the right.
    b.angle = static_cast<int16_t>(
        ClampAngleToArc(AngleToPoint(b.posX, b.posY, gPlayerX, gPlayerY), 896, 128, 0));
    b.work0 = ReaimFlyingOn;
    b.speed = 0;
    b.heading = b.angle;
  }
  if (b.work0 == ReaimFlyingOn) {
    b.animFrame = 7;
    if (b.aux1 > b.speed) b.speed += b.aux2;
  }
  if (b.work0 <= ReaimBraking) b.angle = b.heading;
}

}  // namespace

void Stage1ReaimingBullet(short slot) {
  RunOwnBullet(gEnemyBullets[slot], SetUpReaimingBullet, FlyReaimingBullet, SoundEffectEnemyShot2);
}
