// The sphere that opens its shell and releases four square drones, the
// drones that dash diagonally, open into a bullet ring, dash at the player
// and leave to the left, and the parts of both.
//
// Sphere: counter0 1 while a release is under way; parts1[0] the shell,
// whose angle the sphere turns. Drone: heading its direction of flight,
// counter0 its step (0-7 below), counter1 frames spent opening, aux1 the
// vertical distance flown since the last turn, frame the opening pose 0-3;
// parts1[0] its jet. Both keep phase as frames on screen.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/map_spawn.h"
#include "engine/rank_score.h"
#include "engine/terrain.h"
#include "stages/common/part_steps.h"
#include "stages/stage2/ship_steps.h"
#include "stages/stage2/stage2_handlers.h"
#include "stages/stage2/stage2_types.h"

namespace {

constexpr short kShellOpenAngle = 128;

// Drone steps.
enum DroneStep : int {
  DroneFlyingOut = 0,
  DroneBraking = 1,
  DroneOpening = 2,
  DroneClosing = 3,
  DroneDashing = 4,
  DroneBrakingAgain = 5,
  DroneTurningAway = 6,
  DroneLeaving = 7,
};

// Jet commands.
enum JetCommand : short {
  JetDark = 0,
  JetFlicker = 1,
  JetBurst = 2,
  JetSpent = 4,
};

constexpr int kDroneOpenFrame = 3;

// The four diagonals a drone flies, and where each is released.
struct DroneRelease {
  double dx, dy;
  short angle;
};
constexpr DroneRelease kDroneReleases[4] = {
    {-20, -20, 640}, {-20, 20, 384}, {20, -20, 896}, {20, 20, 128}};

void SetUpSphere(short slot) {
  // Up the pool, so that the drones released below it run from the next frame.
  const short b = MoveActorToTopSlot(gActorPoolA, kPoolACount, slot);
  if (b < 0) return;
  Actor& a = gActorPoolA[b];
  SetUpBody(gActorPoolA, b,
            {.hitPoints = 380, .radius = 54, .cullMarginX = 80, .cullMarginY = 80,
             .drawMarginX = 64, .drawMarginY = 64});
  a.velX = a.velY = a.speed = 0;
  a.heading = 0;
  a.counter0 = 0;
  a.posX += 44;
  a.posY += GetMapParamYOffset(a.param);
  InitPart(a.parts1, 0, Stage2PartKindSphereShell, 0, 0, 0, 0);
  a.partCount1 = 1;
}

void RunSphere(short slot) {
  Actor& a = gActorPoolA[slot];
  CountFramesOnScreen(a);
  if (IsRankTiming(a, 160, 20)) a.counter0 = 1;
  ActorPart& shell = a.parts1[0];
  if (a.counter0 != 1) {
    shell.angle = static_cast<int16_t>(TurnAngleToward(kAngleRight, shell.angle, 4));
    return;
  }
  shell.angle = static_cast<int16_t>(TurnAngleToward(kShellOpenAngle, shell.angle, 4));
  if (shell.angle != kShellOpenAngle) return;
  for (short k = 0; k < 4; ++k) {
    const DroneRelease& r = kDroneReleases[k];
    SpawnActorA(a.posX + r.dx, a.posY + r.dy, Stage2PoolATypeSquareDrone, r.angle,
                static_cast<short>(slot - 1 - k), 0);
  }
  a.counter0 = 0;
}

// The diagonal of the four that lies within 128 steps of the angle, tried
// in turn from down-right.
short SnapToDiagonal(int angle) {
  static const short kDiagonals[4] = {128, 384, 640, 896};
  const int wrapped = WrapAngle(angle);
  for (short d : kDiagonals) {
    const int distance = AngleDifference(wrapped, d);
    if (distance >= -128 && distance <= 128) return d;
  }
  return kDiagonals[0];
}

void SetUpDrone(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 8, .radius = 16, .cullMarginX = 40, .cullMarginY = 40, .drawMarginX = 32,
             .drawMarginY = 32, .keepsFrameCounter = true});
  a.speed = 3.2;
  a.heading = a.angle;
  a.angle = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = 0;
  InitPart(a.parts1, 0, Stage2PartKindDroneJet, 0, 0,
           static_cast<short>(WrapAngle(a.heading + kHalfTurn)), 0);
  a.partCount1 = 1;
  // The jet's own set-up clears this before it is ever read.
  a.parts1[0].command = JetFlicker;
}

// On hard and insane eight bullets between the diagonals, else four on them.
void FireDroneRing(const Actor& a) {
  const double speed = ScaleBulletSpeed(2.1);
  if (GetDifficulty() >= DifficultyHard) {
    for (int k = 0; k < 8; ++k) {
      SpawnEnemyBullet(BulletTypeWorldFixed, WrapAngle(k * 128 + 64), speed, a.posX, a.posY, 1);
    }
  } else {
    for (int k = 0; k < 4; ++k) {
      SpawnEnemyBullet(BulletTypeWorldFixed, k * 256 + 128, speed, a.posX, a.posY, 1);
    }
  }
}

// Jet out, down to a stop, then the next step.
void Brake(Actor& a, int next) {
  a.parts1[0].command = JetDark;
  a.speed = ApproachValue(a.speed, 0.2, 0);
  if (a.speed == 0) a.counter0 = next;
}

void StepDrone(Actor& a) {
  ActorPart& jet = a.parts1[0];
  switch (a.counter0) {
    case DroneFlyingOut:
      if (AbsoluteValue(a.aux1) > 56) a.counter0 = DroneBraking;
      break;
    case DroneBraking:
      Brake(a, DroneOpening);
      break;
    case DroneOpening:
      ++a.counter1;
      if (a.counter1 > 8 && a.frameCounter % 4 == 0 && a.frame < kDroneOpenFrame) ++a.frame;
      if (a.frame == kDroneOpenFrame && a.phase > 32) {
        a.counter1 = 0;
        a.counter0 = DroneClosing;
        if (IsAboveEasyOrHighRank()) FireDroneRing(a);
      }
      break;
    case DroneClosing:
      if (a.frameCounter % 4 == 0 && a.frame > 0) --a.frame;
      if (a.frame == 0) {
        a.heading = SnapToDiagonal(AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY));
        jet.command = JetBurst;
        a.counter0 = DroneDashing;
        a.aux1 = 0;
      }
      break;
    case DroneDashing:
      a.speed = ApproachValue(a.speed, 0.2, 3);
      if (AbsoluteValue(a.aux1) > 160) a.counter0 = DroneBrakingAgain;
      break;
    case DroneBrakingAgain:
      Brake(a, DroneTurningAway);
      break;
    case DroneTurningAway: {
      // Away from the player, but always to the left.
      short away = SnapToDiagonal(AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY) + kHalfTurn);
      if (away == 896) away = 640;
      if (away == 128) away = 384;
      a.heading = away;
      jet.command = JetBurst;
      a.counter0 = DroneLeaving;
      a.aux1 = 0;
      break;
    }
    case DroneLeaving:
      a.speed = ApproachValue(a.speed, 0.2, 3.5);
      break;
    default:
      break;
  }
}

void RunDrone(short slot) {
  Actor& a = gActorPoolA[slot];
  a.velX = a.speed * gCosineTable[WrapAngle(a.heading)];
  a.velY = a.speed * gSineTable[WrapAngle(a.heading)];
  const double oldX = a.posX;
  const double oldY = a.posY;
  a.posX += a.velX;
  a.posY += a.velY;
  a.aux1 += a.velY;
  StepDrone(a);
  CountFramesOnScreen(a);
  TestTerrainEdge(a, oldX, oldY);
}

// Shell and jet are invulnerable: only a stage rule can destroy them, and
// then they take their owner with them.
void ExplodeWithOwner(Actor* pool, short slot, ActorPart& p) {
  if (ExplodeIfDestroyed(p)) pool[slot].state = ActorStateDestroyed;
}

}  // namespace

void Stage2SphereSpawner(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpSphere(slot);
    return;
  }
  if (a.state == ActorStateActive) RunSphere(slot);
  if (a.state == ActorStateDestroyed) {
    SpawnMediumExplosion(a.posX, a.posY, 1, -1);
    a.state = ActorStateFree;
  }
}

void Stage2SquareDrone(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpDrone(slot);
  } else if (a.state == ActorStateActive) {
    RunDrone(slot);
  }
  DieWithTinyExplosion(a);
}

void Stage2SphereShellPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPart(parts, index, {.drawMarginX = 64, .drawMarginY = 64});
  if (p.state == ActorStateActive && !SyncPartToOwner(pool, slot, parts, index, 1)) return;
  ExplodeWithOwner(pool, slot, p);
}

void Stage2DroneJetPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 32, .drawMarginY = 32, .frame = p.variant});
    p.baseAngle = p.angle;
    p.blend = kAdditiveFullBlend;
  }
  if (p.state == ActorStateActive) {
    if (!SyncPartToOwner(pool, slot, parts, index, 1)) return;
    const bool step = p.frameCounter % 3 == 0;
    if (p.command == JetDark) {
      if (step && p.frame > 0) --p.frame;
    } else if (p.command == JetFlicker) {
      if (step && ++p.frame > 5) p.frame = 4;
    } else if (p.command == JetBurst) {
      // One burst, then dark.
      if (step && ++p.frame > 8) {
        p.frame = 0;
        p.command = JetSpent;
      }
    }
    p.angle = static_cast<int16_t>(WrapAngle(pool[slot].heading + kHalfTurn));
  }
  ExplodeWithOwner(pool, slot, p);
}
