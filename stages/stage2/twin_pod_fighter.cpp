// The twin-pod fighter (also stage 4's): it brakes on arrival, turns its
// nose toward where the player was, swings its two armour pods shut over
// it and fires an opening fan of bullets while it backs away.
//
// counter0: 0 arriving, 1-999 attacking (frames since it stopped), 1000
// done; counter1: the fan's half-width for the next volley (0 before the
// first, straight one); aux1, aux2: the player's position when it stopped.
// Pods: baseAngle their swing from the fighter's angle; command 1 closes.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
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

// Both the fighter and the panel gunship keep away until the stage frame
// has come this far.
constexpr int kFirstFrameAllowed = 200;

constexpr int kAttackDone = 1000;
constexpr int kAimFrames = 48;
constexpr int kFirstVolleyFrame = 49;
constexpr int kFirstFanWidth = 32;
constexpr int kFanWidening = 48;
constexpr int kWidestFan = 192;

constexpr short kPodClose = 1;

bool OnStage4() { return gStageNumber == 4; }

void SetUpFighter(short slot) {
  Actor& a = gActorPoolB[slot];
  if (gStageFrame < kFirstFrameAllowed) {
    a.state = ActorStateFree;
    return;
  }
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 80, .cullMarginX = 120, .cullMarginY = 120, .drawMarginX = 32,
             .drawMarginY = 32, .keepsFrameCounter = true});
  static const HitCircle kCircles[] = {{16, 0, 0}, {7, 19, 0}};
  SetActorCircles(gActorPoolB, slot, kCircles, 2);
  a.speed = OnStage4() ? 11.6 : 7.2;
  a.airFrames = -1;
  a.heading = 0;
  a.counter0 = a.counter1 = 0;
  a.footHeight = 0;
  a.aux1 = a.aux2 = 0;
  a.posX += 92;
  a.posY += GetMapParamYOffset(a.param);
  InitPart(a.parts2, 0, Stage2PartKindArmourPod, 0, 0, 192, 0);
  a.parts2[0].variant = 0;
  InitPart(a.parts2, 1, Stage2PartKindArmourPod, 0, 0, 832, 0);
  a.parts2[1].variant = 1;
  a.partCount2 = 2;
  a.angle = kAngleLeft;
  a.velX = a.speed * gCosineTable[kAngleLeft];
  a.velY = a.speed * gSineTable[kAngleLeft];
}

void FireAt(int type, int angle, double speed, double x, double y) {
  SpawnEnemyBullet(type, angle, ScaleBulletSpeed(speed), x, y, 1);
}

// One volley from the nose: first three bullets straight ahead, then fans
// opening 48 steps wider each time until they pass 192. The plus side's
// leading bullet is faster than the minus side's.
void FireVolley(Actor& a) {
  const double x = RotateOffsetX(a.posX, 32, 0, a.angle);
  const double y = RotateOffsetY(a.posY, 32, 0, a.angle);
  if (a.counter1 == 0) {
    FireAt(BulletTypeRound, a.angle, 4.4, x, y);
    FireAt(BulletTypeSmallRound, a.angle, 3.6, x, y);
    FireAt(BulletTypeSmallRound, a.angle, 3.2, x, y);
    a.counter1 = kFirstFanWidth;
  } else if (a.counter1 <= kWidestFan) {
    const int plus = a.angle + a.counter1;
    const int minus = a.angle - a.counter1;
    FireAt(BulletTypeRound, plus, 4.4, x, y);
    FireAt(BulletTypeSmallRound, plus, 3.6, x, y);
    FireAt(BulletTypeSmallRound, plus, 3.2, x, y);
    FireAt(BulletTypeRound, minus, 4, x, y);
    FireAt(BulletTypeSmallRound, minus, 3.6, x, y);
    FireAt(BulletTypeSmallRound, minus, 3.2, x, y);
    a.counter1 += kFanWidening;
  }
}

void Attack(Actor& a) {
  ApplyWrapShift(a.aux1, a.aux2);
  a.parts2[0].command = kPodClose;
  a.parts2[1].command = kPodClose;
  if (a.counter0 >= kFirstVolleyFrame &&
      a.counter0 % ScaleIntervalByRank(8, a.rankAtSpawn) == 0) {
    FireVolley(a);
  }
  if (a.counter0 < kAimFrames) {
    a.angle = static_cast<int16_t>(
        TurnAngleToward(AngleToPoint(a.posX, a.posY, a.aux1, a.aux2), a.angle, 8));
  } else {
    // Slows to a stop, then backs away.
    a.speed -= 0.025;
  }
  ++a.counter0;
}

void RunFighter(short slot) {
  Actor& a = gActorPoolB[slot];
  CountFramesOnScreen(a);
  if (a.counter0 == 0) {
    if (WorldToScreenX(a.posX) < 560) a.speed = ApproachValue(a.speed, OnStage4() ? 0.3 : 0.15, 0);
    if (a.speed == 0) {
      a.counter0 = 1;
      a.aux1 = gPlayerX;
      a.aux2 = gPlayerY;
    }
  } else if (a.counter0 < kAttackDone) {
    Attack(a);
  }
  const int angle = WrapAngle(a.angle);
  a.velX = a.speed * gCosineTable[angle];
  a.velY = a.speed * gSineTable[angle];
  const double oldX = a.posX;
  const double oldY = a.posY;
  a.posX += a.velX + gScrollStepX;
  a.posY += a.velY + gScrollStepY;
  TestTerrainEdge(a, oldX, oldY);
  a.frame = 0;
  if (a.parts2[0].state != ActorStateActive && a.parts2[1].state != ActorStateActive) {
    a.state = ActorStateDestroyed;
  }
}

}  // namespace

void Stage2TwinPodFighter(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpFighter(slot);
  } else if (a.state == ActorStateActive) {
    RunFighter(slot);
  }
  RunShortDeath(a, SpawnSmallExplosion);
}

// Invulnerable armour that swings shut over the nose; it shows its damaged
// image once the fighter is destroyed and bursts when the fighter goes.
void Stage2ArmourPodPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& owner = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 80, .drawMarginY = 80,
               .frame = p.variant});
    p.baseAngle = p.angle;
    static const HitCircle kCircles[] = {{8, -32, -7}, {8, 7, -47}, {8, 0, -32}, {12, -10, -11}};
    SetPartCircles(parts, index, kCircles, 4, p.variant == 1);
  }
  if (p.state == ActorStateActive) {
    if (!SyncPartToOwner(pool, slot, parts, index, 1)) return;
    if (p.command == kPodClose) {
      p.baseAngle = static_cast<int16_t>(TurnAngleToward(0, p.baseAngle, 8));
    }
    p.angle = static_cast<int16_t>(WrapAngle(owner.angle + p.baseAngle));
  }
  if (p.state == ActorStateDestroyed) {
    PlacePartOnOwner(pool, slot, parts, index, 0);
    p.state = ActorStateDying;
    p.frame += 2;
    SpawnTinyExplosion(p.posX, p.posY, 1);
  } else if (p.state == ActorStateDying) {
    PlacePartOnOwner(pool, slot, parts, index, 0);
    if (owner.state == ActorStateFree || owner.state > ActorStateActive) {
      SpawnTinyExplosion(p.posX, p.posY, 1);
      p.state = ActorStateFree;
    }
  }
}
