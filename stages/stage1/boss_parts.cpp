// The stage-1 boss's other parts: the core that ends the fight, the
// missile pods, the front plate, the three front guns, the thruster flame,
// the blade glow and the two wings.
//
// Fields by part. Core: counter1 the hit points it opens with; command the
// time-out count; frame 5 closed, 0 open. Pods: command the volley count
// (multiples of 8 launch), counter0 the missiles of the volley. Front guns:
// command the burst count (outer guns) or the laser cycle (middle gun),
// counter0 the shots of a burst, counter1 1 once the middle gun has fired
// its laser for this spreading of the arms. Thruster: command 1 asks for a
// flame burst; counter0 its stage (0 rising, 1 full, 2 dying down), counter1
// the frames at full. Blade: command 1 while the boss charges.
#include "core/game_state.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/missiles.h"
#include "engine/rank_score.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"
#include "stages/stage1/boss.h"
#include "stages/stage1/stage1_handlers.h"

namespace {

// The core opens with its set-up hit points from the fight's 8th frame and
// starts to close after this many fight frames.
constexpr int kCoreOpenFrames = 3500;
constexpr int kCoreClosedFrame = 5;

// The wings tear off on a long shake once the view has passed this x.
constexpr double kWingThreshold = 19320;
constexpr double kWingThresholdHard = 19800;
constexpr int kLongShake = 62;

// Shared by the parts that follow the body's angle plus their own.
void FollowBody(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  SyncPartToOwner(pool, slot, parts, index, 1);
  p.angle = static_cast<int16_t>(WrapAngle(pool[slot].angle + p.baseAngle));
}

// Launch or fire a volley of four, one every 8 frames.
template <typename Launch>
void StepVolley(ActorPart& p, Launch launch) {
  if (p.command <= 0) return;
  p.command = static_cast<int16_t>(p.command + 1);
  if (p.command % 8 == 0) {
    p.counter0 = static_cast<int16_t>(p.counter0 + 1);
    launch();
  }
  if (p.counter0 >= 4) p.command = 0;
}

bool IsPatrollingAtRest(const Actor& boss, int arms) {
  return boss.counter0 == arms && boss.angle == 0 && boss.phase == Stage1BossPatrol;
}

}  // namespace

bool ExplodeStage1BossPart(Actor* pool, short slot, ActorPart& p) {
  if (!ExplodeIfDestroyed(p)) return false;
  pool[slot].state = ActorStateDestroyed;
  return true;
}

// ---- Core ---------------------------------------------------------------

void Stage1BossCorePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 32, .hitKind = HitKindShootableHarmful, .drawMarginX = 16,
               .drawMarginY = 16, .frame = kCoreClosedFrame});
    p.unlockValue = 2;
    p.counter1 = static_cast<int16_t>(ScaleHitPoints(1100));
    p.maxHitPoints = p.scoreValue = p.counter1;  // closed: hit points stay -1
  }
  if (p.state == ActorStateActive) {
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    p.angle = boss.angle;
    // It counts fight frames only, and stays shut before the fight.
    if (boss.phase < Stage1BossFighting) {
      p.frameCounter = 0;
    } else if (p.frameCounter <= kCoreOpenFrames) {
      if (p.frameCounter % 4 == 0 && p.frame > 0) --p.frame;
      if (p.frame < 4 && p.hitPoints < 0) p.hitPoints = p.counter1;
    } else {
      StepBossCoreTimeOut(p);
    }
  }
  FinishBossCoreStep(pool, slot, parts, index);
}

// ---- Missile pods -------------------------------------------------------

// They launch levelling missiles while the arms are closed.
void Stage1BossMissilePodPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 12, .circleX = 27, .circleY = static_cast<short>(p.variant == 1 ? 13 : -13),
               .hitKind = HitKindShootableHarmful, .drawMarginX = 64, .drawMarginY = 64});
  }
  if (p.state == ActorStateActive) {
    p.frame = p.variant;
    FollowBody(pool, slot, parts, index);
    if (IsStage1BossFolded(boss)) {
      p.baseAngle = static_cast<int16_t>(TurnAngleToward(p.variant == 1 ? kAngleUp : kAngleDown, p.baseAngle, 4));
    } else {
      if (IsPatrollingAtRest(boss, kStage1BossArmsClosedDone) &&
          IsStage1BossPartTiming(p, boss, 90, 30)) {
        p.command = 1;
        p.counter0 = 0;
      }
      StepVolley(p, [&p] {
        SpawnActorC(p.posX + 48, p.posY + (p.variant == 1 ? 14 : -14), PoolCTypeLevellingMissile, 0);
      });
    }
  }
  ExplodeStage1BossPart(pool, slot, p);
}

// ---- Plate --------------------------------------------------------------

// It slides 51 px forward from the transformation on.
void Stage1BossPlatePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 32, .drawMarginY = 32});
  }
  if (p.state == ActorStateActive) {
    p.frame = p.variant;
    FollowBody(pool, slot, parts, index);
    if (pool[slot].phase >= Stage1BossTransforming) p.offsetAlong = ApproachValue(p.offsetAlong, 2, 32);
  }
  ExplodeStage1BossPart(pool, slot, p);
}

// ---- Front guns ---------------------------------------------------------

// With the arms spread the outer guns fire bursts of twin bullets and the
// middle one its laser, once per spreading.
void Stage1BossNoseGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 64, .drawMarginY = 64, .frame = p.variant});
  }
  const bool middle = p.variant == 1;
  if (p.state == ActorStateActive) {
    p.frame = p.variant;
    FollowBody(pool, slot, parts, index);
    if (IsStage1BossFolded(boss)) {
      p.offsetAlong = ApproachValue(p.offsetAlong, 2, middle ? -32 : 0);
    } else {
      if (boss.counter0 != kStage1BossArmsSpreadDone) p.counter1 = 0;
      if (IsPatrollingAtRest(boss, kStage1BossArmsSpreadDone)) {
        if (middle) {
          if (p.counter1 == 0) {
            p.command = kStage1BossLaserStart;
            p.counter0 = 0;
            p.counter1 = 1;
          }
        } else if (IsStage1BossPartTiming(p, boss, 90, p.variant == 0 ? 30 : 75)) {
          p.command = 1;
          p.counter0 = 0;
        }
      }
      if (middle) {
        static const LaserCycle kGunLaser = CommonLaserCycle(56, 0);
        RunLaserStep(pool, slot, parts, index, kGunLaser);
      } else {
        StepVolley(p, [&p] {
          SpawnEnemyBullet(BulletTypeTwin, p.angle, ScaleBulletSpeed(4.0),
                           RotateOffsetX(p.posX, 40, 0, p.angle),
                           RotateOffsetY(p.posY, 40, 0, p.angle), 1);
        });
      }
    }
  }
  ExplodeStage1BossPart(pool, slot, p);
}

// ---- Thruster -----------------------------------------------------------

// Idle flicker, or a flame burst: rising every 6th frame, held 64 frames,
// dying down every 6th frame.
void Stage1BossThrusterPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 144, .drawMarginY = 144});
    p.blend = 511;
  }
  if (p.state == ActorStateActive) {
    if (p.command == 0) {
      if (p.frameCounter % 3 == 0 && ++p.frame > 1) p.frame = 0;
      p.counter0 = 0;
    } else if (p.counter0 == 0) {
      if (p.frameCounter % 6 == 0 && ++p.frame == 4) {
        p.counter0 = 1;
        p.counter1 = 0;
      }
    } else if (p.counter0 == 1) {
      if (p.frameCounter % 3 == 0 && ++p.frame > 5) p.frame = 3;
      p.counter1 = static_cast<int16_t>(p.counter1 + 1);
      if (p.counter1 > 64) p.counter0 = 2;
    } else if (p.counter0 == 2) {
      if (p.frameCounter % 6 == 0) --p.frame;
      if (p.frame <= 0) p.command = 0;
    }
    SyncPartToOwner(pool, slot, parts, index, 1);
    p.angle = pool[slot].angle;
  }
  if (p.state == ActorStateDestroyed) p.state = ActorStateFree;
}

// ---- Blade --------------------------------------------------------------

// It glows while the boss charges.
void Stage1BossBladePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 128, .drawMarginY = 128, .frame = 1});
    p.blend = 257;
  }
  if (p.state == ActorStateActive) {
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    p.angle = pool[slot].angle;
    if (p.command > 0) {
      p.blend = static_cast<int16_t>(p.blend + 2 > 480 ? 480 : p.blend + 2);
    } else {
      p.blend = static_cast<int16_t>(p.blend - 4 < 257 ? 257 : p.blend - 4);
    }
  }
  ExplodeStage1BossPart(pool, slot, p);
}

// ---- Wings --------------------------------------------------------------

// They spread and close with the arms, and tear off on a long shake late in
// the stage (a boulder the boss bursts) or when the boss dies.
void Stage1BossWingPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 128, .drawMarginY = 128, .frame = p.variant});
  }
  const bool upper = p.variant == 0;
  if (p.state == ActorStateActive) {
    p.frame = p.variant;
    FollowBody(pool, slot, parts, index);
    if (boss.counter0 >= kStage1BossArmsSpread) {
      p.offsetAcross = ApproachValue(p.offsetAcross, 1, upper ? -50 : 50);
    } else if (boss.counter0 <= kStage1BossArmsClose) {
      p.offsetAcross = ApproachValue(p.offsetAcross, 1, upper ? -32 : 32);
    }
    // The last shake's length counts, whether or not it still runs.
    const double threshold = GetDifficulty() >= DifficultyHard ? kWingThresholdHard : kWingThreshold;
    if (ScreenToWorldX(0) > threshold && gScreenShake.duration > kLongShake) {
      p.state = ActorStateDestroyed;
    }
  }
  if (p.state == ActorStateDestroyed) {
    p.state = ActorStateDying;
    SpawnMediumExplosion(p.posX + 64, p.posY, 1, -1);
    SpawnMediumExplosion(p.posX, p.posY, 1, -1);
    SpawnMediumExplosion(p.posX + 64, p.posY, 1, -1);
  }
  if (p.state == ActorStateDying) {
    // Torn off: it no longer follows the boss.
    p.angle = static_cast<int16_t>(WrapAngle(p.angle + (upper ? 4 : -4)));
    p.posY += upper ? -4 : 4;
    p.posX += 4.8;
    if (WorldToScreenX(p.posX) < -120) p.state = ActorStateFree;
  }
}
