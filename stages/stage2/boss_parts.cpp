// The stage-2 boss's parts: the core that ends the fight, the arms with
// their forearms and the blade, the four side panels, the claws with their
// guns, and the nose gun. Each part follows the boss's state; a part the
// boss's death bursts takes the boss down (again) with it.
//
// Fields by part. All: command 1 fires once and clears itself (core: the
// time-out count from 1). Arms: baseAngle the angle relative to the body;
// variant which arm (Stage2BossArmVariant), also its frame; blend the
// blade's glow. Claws: baseAngle the gun's turn across the charge. Core:
// frame 5 shut, 0 open.
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"
#include "stages/stage2/boss.h"
#include "stages/stage2/stage2_handlers.h"
#include "stages/stage2/stage2_types.h"

namespace {

constexpr int kCoreShutFrame = 5;
constexpr int kCoreOpenDelay = 96;
constexpr int kCoreHitPoints = 4200;

constexpr int kBladeDim = 257;
constexpr int kBladeGlow = 480;

// A part in state 3 bursts and sets the boss's state to 3.
bool ExplodeStage2BossPart(Actor* pool, short slot, ActorPart& p) {
  if (p.state != ActorStateDestroyed || !ExplodeIfDestroyed(p)) return false;
  pool[slot].state = ActorStateDestroyed;
  return true;
}

// Sits on the boss through the ram; eases toward its place in the entry and
// the fight, so its return from the ram looks soft.
short FollowOrEase(Actor* pool, short slot, ActorPart* parts, short index, double divisor) {
  if (pool[slot].phase > Stage2BossFighting) return SyncPartToOwner(pool, slot, parts, index, 1);
  return EaseSyncPartToOwner(pool, slot, parts, index, divisor, 1);
}

void Fire(int type, double speed, const ActorPart& p, double along, double across, int direction) {
  SpawnEnemyBullet(type, WrapAngle(direction), ScaleBulletSpeed(speed),
                   RotateOffsetX(p.posX, along, across, p.angle),
                   RotateOffsetY(p.posY, along, across, p.angle), 1);
}

}  // namespace

// ---- Core ---------------------------------------------------------------

// Shut through the entry; opens once, 96 frames after its set-up, in five
// 4-frame steps, and keeps its hit points until the time-out shuts it.
void Stage2BossCorePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 32, .hitKind = HitKindShootableHarmful, .drawMarginX = 32,
               .drawMarginY = 32, .frame = kCoreShutFrame});
    p.unlockValue = 2;
  }
  if (p.state == ActorStateActive) {
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    p.angle = boss.angle;
    if (p.command < 1) {
      const bool entered = boss.phase != Stage2BossEntering && boss.phase != Stage2BossSetUp;
      if (entered && p.frameCounter > kCoreOpenDelay && p.frameCounter % 4 == 0 && p.frame > 0) {
        if (--p.frame == 0) p.hitPoints = p.maxHitPoints = p.scoreValue = ScaleHitPoints(kCoreHitPoints);
      }
    } else {
      StepBossCoreTimeOut(p);
    }
  }
  FinishBossCoreStep(pool, slot, parts, index);
}

// ---- Arms ---------------------------------------------------------------

namespace {

struct Circle {
  short radius, along, across;
};

constexpr Circle kForearmCircles[4] = {{5, 7, 26}, {10, 24, 22}, {12, 53, 20}, {14, 85, 19}};
constexpr Circle kArmCircles[4] = {{7, -34, 26}, {13, -3, 18}, {16, 25, 16}, {17, 59, 16}};

void SetUpArm(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const bool blade = p.variant == Stage2BossArmBlade;
  SetUpPart(parts, index,
            {.hitKind = blade ? HitKindNone : HitKindShootableHarmful, .drawMarginX = 128,
             .drawMarginY = 128, .frame = p.variant});
  p.baseAngle = p.angle;
  if (blade) {
    p.blend = kBladeDim;  // additive, nearly invisible
    return;
  }
  const bool forearm = p.variant == Stage2BossArmForearmUpper || p.variant == Stage2BossArmForearmLower;
  const bool negated = p.variant == Stage2BossArmForearmLower || p.variant == Stage2BossArmLower;
  const Circle* circles = forearm ? kForearmCircles : kArmCircles;
  for (short i = 0; i < 4; ++i) {
    const Circle& c = circles[i];
    SetPartHitCircle(parts, index, i, c.radius, c.along, static_cast<short>(negated ? -c.across : c.across));
  }
}

bool IsForearm(const ActorPart& p) {
  return p.variant == Stage2BossArmForearmUpper || p.variant == Stage2BossArmForearmLower;
}

bool IsUpperOrLowerArm(const ActorPart& p) {
  return p.variant == Stage2BossArmUpper || p.variant == Stage2BossArmLower;
}

// Forward for the ram, home for the fight; an extended forearm starts the
// ram, the upper arm at home resumes the fight.
void SwingArm(Actor& boss, ActorPart& p) {
  const bool upperSide = p.variant == Stage2BossArmUpper || p.variant == Stage2BossArmForearmUpper;
  if (boss.phase > 0) {
    if (IsUpperOrLowerArm(p)) {
      p.offsetAlong = ApproachValue(p.offsetAlong, 4, -100);
      p.offsetAcross = ApproachValue(p.offsetAcross, 4, upperSide ? -32 : 32);
    } else if (IsForearm(p)) {
      p.offsetAlong = ApproachValue(p.offsetAlong, 8, -117);
      p.offsetAcross = ApproachValue(p.offsetAcross, 2, 0);
      if (p.offsetAlong == -117) boss.phase = Stage2BossRamming;
    } else if (boss.phase == Stage2BossRamming) {
      p.blend = static_cast<int16_t>(p.blend + 2 > kBladeGlow ? kBladeGlow : p.blend + 2);
    }
  }
  if (boss.phase <= Stage2BossClawsReturned) {
    if (IsUpperOrLowerArm(p)) {
      p.offsetAlong = ApproachValue(p.offsetAlong, 4, -60);
      p.offsetAcross = ApproachValue(p.offsetAcross, 4, upperSide ? -108 : 108);
      // Only the return from a ram: the arm starts at home, and the entry
      // must run until the boss's speed is spent.
      if (p.variant == Stage2BossArmUpper && p.offsetAcross == -108 &&
          boss.phase == Stage2BossClawsReturned) {
        boss.phase = Stage2BossFighting;
      }
    } else if (IsForearm(p)) {
      p.offsetAlong = ApproachValue(p.offsetAlong, 8, 1);
      p.offsetAcross = ApproachValue(p.offsetAcross, 2, upperSide ? -25 : 25);
    }
  }
  if (boss.phase < 0 && p.variant == Stage2BossArmBlade) {
    p.blend = static_cast<int16_t>(p.blend - 4 < kBladeDim ? kBladeDim : p.blend - 4);
  }
}

void FireArm(ActorPart& p) {
  if (p.command != 1) return;
  p.command = 0;
  if (!IsUpperOrLowerArm(p)) return;
  const double side = p.variant == Stage2BossArmUpper ? 1 : -1;
  const int direction = p.angle + kAngleLeft;
  Fire(BulletTypeTwin, 2.2, p, -34, 12 * side, direction);
  Fire(BulletTypeLarge, 3.2, p, -88, 27 * side, direction);
}

}  // namespace

void Stage2BossArmPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpArm(parts, index);
  if (p.state == ActorStateActive) {
    const bool linked = p.linkedPart >= 0 && p.linkedPart < PartArraySize(boss, parts);
    const short alive = linked ? SyncPartToPart(parts, p.linkedPart, parts, index)
                               : FollowOrEase(pool, slot, parts, index, 4);
    if (alive == 0) return;
    p.angle = static_cast<int16_t>(WrapAngle(boss.angle + p.baseAngle));
    if (p.state == ActorStateActive) {
      SwingArm(boss, p);
      FireArm(p);
    }
  }
  ExplodeStage2BossPart(pool, slot, p);
}

// ---- Side panels --------------------------------------------------------

namespace {

struct PanelPose {
  double open;   // across when open
  double step;   // across per frame
  double ease;   // divisor while easing home
  double muzzle; // along
};

constexpr PanelPose kPanelPoses[4] = {
    {-64, 4, 4, -45}, {-39, 2, 2, -48}, {39, 2, 2, -48}, {64, 4, 4, -45}};

}  // namespace

// Shut for the ram (the inner upper one moves the boss on), open again once
// the claws are home; each fires one twin bullet on the boss's command.
void Stage2BossSidePanelPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 6, .circleX = -26, .hitKind = HitKindShootableHarmful, .drawMarginX = 48,
               .drawMarginY = 48});
    SetPartHitCircle(parts, index, 1, 16, 0, 0);
  }
  if (p.state == ActorStateActive && p.variant >= 0 && p.variant < 4) {
    const PanelPose& pose = kPanelPoses[p.variant];
    p.frame = p.variant;
    if (FollowOrEase(pool, slot, parts, index, pose.ease) == 0) return;
    p.angle = boss.angle;
    if (p.state == ActorStateActive) {
      if (boss.phase == Stage2BossStopping) {
        p.offsetAcross = ApproachValue(p.offsetAcross, pose.step, 0);
        if (p.variant == Stage2BossPanelInnerUpper && p.offsetAcross == 0) boss.phase = Stage2BossClosed;
      } else if (boss.phase <= Stage2BossClawsReturned) {
        p.offsetAcross = ApproachValue(p.offsetAcross, pose.step, pose.open);
      }
      if (p.command == 1) {
        p.command = 0;
        Fire(BulletTypeTwin, 2.2, p, pose.muzzle, 0, p.angle + kAngleLeft);
      }
    }
  }
  ExplodeStage2BossPart(pool, slot, p);
}

// ---- Claws --------------------------------------------------------------

namespace {

constexpr Circle kClawGunCircles[2] = {{25, 26, -19}, {19, 67, -11}};
constexpr Circle kClawCircles[3] = {{17, -33, 0}, {14, 0, 2}, {13, 27, 3}};

bool IsClawGun(const ActorPart& p) {
  return p.variant == Stage2BossClawGunUpper || p.variant == Stage2BossClawGunLower;
}

void SetUpClaw(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  SetUpPart(parts, index, {.hitKind = HitKindShootableHarmful, .drawMarginX = 112, .drawMarginY = 112});
  p.baseAngle = p.angle;
  const bool gun = IsClawGun(p);
  const bool negated = p.variant == Stage2BossClawGunLower || p.variant == Stage2BossClawLower;
  const Circle* circles = gun ? kClawGunCircles : kClawCircles;
  const short count = gun ? 2 : 3;
  for (short i = 0; i < count; ++i) {
    const Circle& c = circles[i];
    SetPartHitCircle(parts, index, i, c.radius, c.along, static_cast<short>(negated ? -c.across : c.across));
  }
}

// Across the charge, once the boss is at full ramming speed.
void ThrowRelaunchBullet(const Actor& boss, const ActorPart& p) {
  if (boss.phase != Stage2BossRamming || AbsoluteValue(boss.velX) < 12) return;
  if (p.frameCounter % ScaleIntervalByRank(8, boss.rankAtSpawn) != 0) return;
  const int across = p.variant == Stage2BossClawGunUpper ? kAngleDown : -kAngleDown;
  Fire(Stage2BulletTypeHomingRelaunch, 3.2, p, 37, 0, p.angle + across);
}

void MoveClaw(Actor& boss, ActorPart& p) {
  const bool upper = p.variant == Stage2BossClawGunUpper || p.variant == Stage2BossClawUpper;
  const double sign = upper ? -1 : 1;
  if (boss.phase > 0) {
    p.offsetAlong = ApproachValue(p.offsetAlong, 4, 40);
    if (IsClawGun(p)) {
      p.offsetAlong = ApproachValue(p.offsetAlong, 4, 30);
      p.offsetAcross = ApproachValue(p.offsetAcross, 4, 6 * sign);
      p.baseAngle = static_cast<int16_t>(upper ? StepAngleToward(704, p.baseAngle, -16)
                                               : StepAngleToward(320, p.baseAngle, 16));
      ThrowRelaunchBullet(boss, p);
    } else {
      p.offsetAlong = ApproachValue(p.offsetAlong, 4, 68);
      p.offsetAcross = ApproachValue(p.offsetAcross, 4, 16 * sign);
    }
  } else if (boss.phase < 0) {
    p.offsetAlong = ApproachValue(p.offsetAlong, 2, -32);
    if (IsClawGun(p)) {
      // The lower gun home tells the boss the claws are back.
      const bool home = p.offsetAcross == 32 && p.baseAngle == 0;
      p.offsetAlong = ApproachValue(p.offsetAlong, 4, 30);
      p.offsetAcross = ApproachValue(p.offsetAcross, 4, 32 * sign);
      p.baseAngle = static_cast<int16_t>(upper ? StepAngleToward(0, p.baseAngle, 12)
                                               : StepAngleToward(0, p.baseAngle, -12));
      if (!upper && home && boss.phase == Stage2BossBack) boss.phase = Stage2BossClawsReturned;
    } else {
      p.offsetAlong = ApproachValue(p.offsetAlong, 4, 134);
      p.offsetAcross = ApproachValue(p.offsetAcross, 4, 35 * sign);
    }
  }
}

}  // namespace

void Stage2BossClawPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpClaw(parts, index);
  if (p.state == ActorStateActive) {
    p.frame = p.variant;
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    p.angle = static_cast<int16_t>(WrapAngle(boss.angle + p.baseAngle));
    if (p.state == ActorStateActive) MoveClaw(boss, p);
  }
  ExplodeStage2BossPart(pool, slot, p);
}

// ---- Nose gun -----------------------------------------------------------

// A fan of five at each hop (not on easy at a low time rank). It bursts in
// any state past active: so the boss's death restarts once, when the gun
// takes the dying state.
void Stage2BossNoseGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPart(parts, index, {.drawMarginX = 16, .drawMarginY = 16});
  if (p.state == ActorStateActive) {
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    p.angle = static_cast<int16_t>(WrapAngle(boss.angle + kAngleLeft));
    if (p.command == 1) {
      p.command = 0;
      if (IsAboveEasyOrHighRank()) {
        struct Shot {
          int turn;
          double speed;
        };
        static constexpr Shot kFan[5] = {{-64, 2.8}, {0, 2.8}, {64, 2.8}, {-32, 2.4}, {32, 2.4}};
        for (const Shot& s : kFan) Fire(BulletTypeSmallRound, s.speed, p, 18, 0, p.angle + s.turn);
        p.recoil = 8;
      }
    }
  }
  if (p.state > ActorStateActive && ExplodeIfDestroyed(p)) pool[slot].state = ActorStateDestroyed;
}
