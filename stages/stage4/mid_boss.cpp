// Stage 4's mid-boss: a fortified block at a fixed world place. When the
// view reaches it, it holds the scroll, opens its core and fires from four
// turrets and two pistons until the core goes (or shuts itself). Its death
// restarts the scroll fast, releases the battering ram and, once the view
// has left it behind, brings the fire band that burns at the left edge of
// the screen for the rest of the stage. Also here: the pistons' burst
// shell.
//
// Mid-boss fields: frameCounter held at 0 until the scroll stops, the beat
// of every trigger from then on; counter0 the turret cycle (0..4, cycle 3
// silent, 4 the turrets rest at angle 512).
// Core: counter1 its opening (0 shut, 1 opening, 2 open); command its
// time-out count. Turret: command its burst count (0 idle, 1..24).
// Piston: offsetAlong its extension (-100 to -240), aux1 its speed along,
// counter0 its stroke (0 still, 1 out, 2 back), command its shot count.
// Burst shell: aux1, aux2 where it was at the start of its last flying
// frame; work1 1 once it has burst.
// Fire band: aux1 its screen x, aux2 its speed across the screen, counter0
// 1 once it has first slid fully in.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"
#include "stages/stage4/mid_boss.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"

namespace {

// ---- Body ---------------------------------------------------------------

constexpr double kCellToBodyX = 220;
constexpr double kCellToBodyY = 20;

enum TurretCycle : int {
  kSilentTurretCycle = 3,
  kRestingTurretCycle = 4,
};

enum PistonStroke : int16_t {
  kPistonStill = 0,
  kPistonOut = 1,
  kPistonBack = 2,
};

enum CoreOpening : int16_t {
  kCoreShut = 0,
  kCoreOpening = 1,
  kCoreOpen = 2,
};

constexpr BossPartPlace kParts1[kStage4MidBossParts1] = {
    {Stage4PartKindMidBossTurret, -100, -80, kAngleLeft, 0},
    {Stage4PartKindMidBossTurret, -80, -40, kAngleLeft, 0},
    {Stage4PartKindMidBossTurret, -80, 40, kAngleLeft, 1},
    {Stage4PartKindMidBossTurret, -100, 80, kAngleLeft, 1},
    {Stage4PartKindMidBossPiston, -100, -140, kAngleRight, 0},
    {Stage4PartKindMidBossPiston, -100, 140, kAngleRight, 1},
    {Stage4PartKindMidBossBeacon, -60, 0, kAngleRight, 0},
};

constexpr BossPartPlace kParts2[kStage4MidBossParts2] = {
    {Stage4PartKindMidBossCore, -20, 0, kAngleRight, 0},
    {Stage4PartKindMidBossHull, 0, -60, kAngleRight, 0},
    {Stage4PartKindMidBossHull, 0, 60, kAngleRight, 1},
};

void SetUpMidBoss(short slot) {
  Actor& boss = gActorPoolA[slot];
  RegisterBoss(boss);
  SetUpBody(gActorPoolA, slot, {.radius = 34, .circleX = 12, .cullMarginX = -1, .cullMarginY = -1});
  SetActorHitCircle(gActorPoolA, slot, 1, 25, 67, 0);
  SetUpCoreBossBody(boss);
  boss.angle = 0;
  boss.counter0 = 0;
  boss.posX += kCellToBodyX;
  boss.posY += kCellToBodyY;
  PlaceBossParts(boss.parts1, kParts1, kStage4MidBossParts1);
  PlaceBossParts(boss.parts2, kParts2, kStage4MidBossParts2);
  boss.partCount1 = kStage4MidBossParts1;
  boss.partCount2 = kStage4MidBossParts2;
}

// The beats of one turret cycle, in firing order: down the row, then back up.
struct TurretBeat {
  short beat;
  short turret;
};
constexpr TurretBeat kTurretBeats[] = {{10, 0}, {30, 1}, {50, 2}, {70, 3},
                                       {110, 3}, {130, 2}, {150, 1}, {170, 0}};
constexpr short kTurretCycle = 210;

struct PistonBeat {
  short beat;
  short piston;
};
constexpr PistonBeat kPistonBeats[] = {{40, kStage4MidBossPiston0},
                                       {100, kStage4MidBossPiston1},
                                       {160, kStage4MidBossPiston0},
                                       {220, kStage4MidBossPiston1}};
constexpr short kPistonCycle = 360;

bool OnBeat(const Actor& boss, short cycle, short beat) {
  const short r = boss.rankAtSpawn;
  return boss.frameCounter % ScaleIntervalByRank(cycle, r) == ScaleIntervalByRank(beat, r);
}

void TriggerTurrets(Actor& boss) {
  for (const TurretBeat& t : kTurretBeats) {
    if (!OnBeat(boss, kTurretCycle, t.beat)) continue;
    if (boss.counter0 != kSilentTurretCycle) boss.parts1[kStage4MidBossTurret0 + t.turret].command = 1;
  }
  if (OnBeat(boss, kTurretCycle, kTurretBeats[7].beat)) {
    boss.counter0 += 1;
    if (boss.counter0 > kRestingTurretCycle) boss.counter0 = 0;
  }
}

// The lower piston starts when the upper one first turns back.
void TriggerPistons(Actor& boss) {
  ActorPart& upper = boss.parts1[kStage4MidBossPiston0];
  ActorPart& lower = boss.parts1[kStage4MidBossPiston1];
  if (upper.counter0 == kPistonStill) upper.counter0 = kPistonOut;
  if (upper.counter0 == kPistonBack && lower.counter0 == kPistonStill) lower.counter0 = kPistonOut;
  for (const PistonBeat& p : kPistonBeats) {
    if (OnBeat(boss, kPistonCycle, p.beat)) boss.parts1[p.piston].command = 1;
  }
}

void Fight(Actor& boss) {
  if (ScreenToWorldX(640) >= kStage4MidBossStopX) {
    gScrollSpeedTarget = 0;
  } else {
    boss.frameCounter = 0;
  }
  if (boss.parts2[kStage4MidBossCore].state >= ActorStateDestroyed) {
    boss.state = ActorStateDestroyed;
    return;
  }
  if (gScrollSpeedTarget != 0) return;
  TriggerTurrets(boss);
  TriggerPistons(boss);
}

// It dies in place; the scroll carries it off the left of the screen, and
// the fire band takes over from there.
void Die(short slot) {
  Actor& boss = gActorPoolA[slot];
  if (boss.state == ActorStateDestroyed) {
    SpawnLargeExplosion(boss.posX, boss.posY, 1, -1);
    boss.state = ActorStateDying;
    boss.frameCounter = 0;
  }
  if (boss.state != ActorStateDying) return;
  if (boss.frameCounter == kStage4MidBossDeathFrames) {
    gScrollSpeedTarget = kStage4MidBossRestartSpeed;
    gStageWorkA[kStage4WorkMidBossDead] = 1;
  }
  if (WorldToScreenX(boss.posX) < -400) {
    boss.state = ActorStateFree;
    SpawnActorA(0, 0, Stage4PoolATypeEdgeFireBand, 0, -1, 1);
  }
}

// ---- Parts --------------------------------------------------------------

// Turrets, pistons and the beacon copy the body's state; finding it
// destroyed, each blows up and destroys the body once more.
bool FollowBodyOrBlowUp(Actor* pool, short slot, ActorPart* parts, short index) {
  SyncPartToOwner(pool, slot, parts, index, 1);
  if (!ExplodeIfDestroyed(parts[index])) return false;
  pool[slot].state = ActorStateDestroyed;
  return true;
}

// Fires on counts 12, 16 and 20 of a 24-frame burst.
constexpr int16_t kBurstLength = 24;

void StepTurretBurst(ActorPart& p) {
  if (p.command == 12 || p.command == 16 || p.command == 20) {
    SpawnEnemyBullet(BulletTypePointed, p.angle, ScaleBulletSpeed(4),
                     RotateOffsetX(p.posX, 22, 0, p.angle), RotateOffsetY(p.posY, 22, 0, p.angle), 1);
  }
  p.command = static_cast<int16_t>(p.command + 1);
  if (p.command > kBurstLength) p.command = 0;
}

constexpr double kPistonHome = -100;
constexpr double kPistonReach = -240;
constexpr double kPistonSpeed = 2;
constexpr int16_t kPistonShotCount = 16;
constexpr double kShellMuzzleX = -105;

void StepPistonStroke(ActorPart& p) {
  p.offsetAlong += p.aux1;
  if (p.counter0 == kPistonOut) {
    p.aux1 = -kPistonSpeed;
    if (p.offsetAlong <= kPistonReach) p.counter0 = kPistonBack;
  } else if (p.counter0 == kPistonBack) {
    p.aux1 = kPistonSpeed;
    if (p.offsetAlong >= kPistonHome) p.counter0 = kPistonOut;
  }
}

// The piston holds still while it fires; its hatch opens over the shot.
void StepPistonShot(ActorPart& p) {
  const int firstFrame = 4 * p.variant;
  if (p.command <= 0) {
    if (p.frameCounter % 3 == 0 && p.frame > firstFrame) p.frame -= 1;
    return;
  }
  p.command = static_cast<int16_t>(p.command + 1);
  if (p.command % 3 == 0 && p.frame < firstFrame + 3) p.frame += 1;
  if (p.command > kBurstLength) p.command = 0;
  if (p.command == kPistonShotCount) {
    SpawnEnemyBullet(Stage4BulletTypeBurstShell, p.variant == 0 ? 384 : 640, ScaleBulletSpeed(2.4),
                     p.posX + kShellMuzzleX, p.posY, 1);
  }
  p.aux1 = 0;
}

}  // namespace

void Stage4MidBoss(short slot) {
  Actor& boss = gActorPoolA[slot];
  if (boss.state == ActorStateSpawned) {
    SetUpMidBoss(slot);
    return;
  }
  if (boss.state == ActorStateActive) Fight(boss);
  Die(slot);
}

void Stage4MidBossCorePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 18, .hitKind = HitKindShootableHarmful, .drawMarginX = 32,
               .drawMarginY = 32, .frame = 5});
  }
  if (p.state == ActorStateActive) {
    if (gScrollSpeedTarget == 0 && p.counter1 == kCoreShut) p.counter1 = kCoreOpening;
    if (p.counter1 == kCoreOpening) {
      if (p.frameCounter % 3 == 0 && p.frame > 0) p.frame -= 1;
      if (p.frame == 0) {
        p.hitPoints = p.maxHitPoints = p.scoreValue = ScaleHitPoints(3500);
        p.counter1 = kCoreOpen;
      }
    }
    // Counted from the core's creation, not from the scroll stop.
    if (p.frameCounter > 4000 && p.command == 0) p.command = 1;
    SyncPartToOwner(pool, slot, parts, index, 1);
    if (p.state == ActorStateActive && p.command > 0) StepBossCoreTimeOut(p);
  }
  if (p.state == ActorStateDying) {
    p.frame = -1;
    p.angle = static_cast<int16_t>(WrapAngle(boss.angle + p.baseAngle));
    PlacePartOnOwner(pool, slot, parts, index, 0);
    boss.state = ActorStateDestroyed;
    p.state = ActorStateFree;
  } else if (p.state == ActorStateDestroyed) {
    p.state = ActorStateDying;
    SpawnLargeExplosion(p.posX, p.posY, 1, -1);
    RequestSoundEffect(SoundEffectBossDeath);
    SpawnEffect(EffectTypeShockwave, p.posX, p.posY, 0, 0, 0);
  }
}

void Stage4MidBossTurretPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 11, .hitKind = HitKindShootableHarmful, .drawMarginX = 32, .drawMarginY = 32});
  }
  if (p.state < ActorStateActive) return;
  if (FollowBodyOrBlowUp(pool, slot, parts, index)) return;
  // The aim does not turn during a burst.
  if (p.command > 0) {
    StepTurretBurst(p);
    return;
  }
  const int from = p.variant == 0 ? 192 : 320;
  const int aim = ClampAngleToArc(AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY), from, from + 512,
                                  boss.angle);
  const int target = boss.counter0 == kRestingTurretCycle ? kAngleLeft : aim;
  p.angle = static_cast<int16_t>(TurnAngleTowardReverseTie(target, p.angle, 4));
}

void Stage4MidBossPistonPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    const short across = p.variant == 0 ? -20 : 20;
    SetUpPart(parts, index,
              {.radius = 40, .circleX = -80, .circleY = across, .hitKind = HitKindShootableHarmful,
               .drawMarginX = 120, .drawMarginY = 20, .frame = 4 * p.variant});
    p.aux1 = 0;
  }
  if (p.state < ActorStateActive) return;
  if (FollowBodyOrBlowUp(pool, slot, parts, index)) return;
  StepPistonStroke(p);
  StepPistonShot(p);
}

// The two halves drift apart while the body dies.
void Stage4MidBossHullPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    const short side = p.variant == 0 ? 1 : -1;
    SetUpPart(parts, index,
              {.radius = 27, .circleX = -53, .circleY = static_cast<short>(11 * side),
               .hitKind = HitKindShootableHarmful, .drawMarginX = 120, .drawMarginY = 60,
               .frame = p.variant});
    SetPartHitCircle(parts, index, 1, 100, -8, static_cast<short>(-67 * side));
  }
  if (p.state == ActorStateActive) SyncPartToOwner(pool, slot, parts, index, 1);
  if (pool[slot].state > ActorStateDestroyed) p.posY += p.variant == 1 ? 1 : -1;
}

void Stage4MidBossBeaconPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPart(parts, index, {.drawMarginX = 20, .drawMarginY = 20});
  if (p.state < ActorStateActive) return;
  if (FollowBodyOrBlowUp(pool, slot, parts, index)) return;
  if (p.frameCounter % 3 == 0) p.frame = (p.frame + 1) % 4;
}

// ---- Burst shell --------------------------------------------------------

// It bursts once, whatever stopped it, into three fragments from where it
// was at the start of its last flying frame: fanning down and forward when
// high on the screen, up and forward when low.
void Stage4BurstShellBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  if (b.state == BulletStateSpawned) {
    b.drawMargin = 16;
    b.work1 = 0;
  }
  if (b.state == BulletStateFlying) {
    b.aux1 = b.posX;
    b.aux2 = b.posY;
  }
  RunGenericBullet(slot, 10, SoundEffectEnemyShot2, 1);
  if (b.state != BulletStateVanishing || b.work1 != 0) return;
  const int first = ScreenToWorldY(200) > b.posY ? 0 : 768;
  for (int i = 0; i < 3; ++i) {
    const int a = first + 128 * i;
    SpawnEnemyBullet(Stage4BulletTypePlain, a, b.speed * 2 / 3, b.aux1 + 4 * gCosineTable[WrapAngle(a)],
                     b.aux2 + 4 * gSineTable[WrapAngle(a)], 1);
  }
  b.work1 = 1;
}

// ---- Edge fire band -----------------------------------------------------

namespace {

constexpr double kBandStartX = -240;
constexpr double kBandInnerX = -60;
constexpr double kBandOuterX = -100;
constexpr double kBandMiddleY = 240;
constexpr double kBandSlideIn = 0.8;
constexpr double kBandSway = 0.4;

void SetUpFireBand(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitKind = HitKindNone, .cullMarginX = 660, .cullMarginY = 4288, .drawMarginX = 240,
             .drawMarginY = 240});
  a.aux1 = kBandStartX;
  a.aux2 = kBandSlideIn;
  a.counter0 = 0;
  a.blend = 511;
  a.posX = ScreenToWorldX(kBandStartX);
  a.posY = ScreenToWorldY(kBandMiddleY);
  if (gRedFlashStep == 0) gRedFlashStep = 4;
}

// Both draws are made for every explosion, even one off the view.
void BurnAt(const Actor& a, void (*spawn)(double, double, short, short), short sound) {
  const double x = a.posX + 20 + RuntimeRandom() % 80;
  const double y = a.posY - 240 + RuntimeRandom() % 481;
  if (!IsOffView(x, y, 60, 0)) spawn(x, y, 0, sound);
}

}  // namespace

void Stage4EdgeFireBand(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) SetUpFireBand(slot);
  // Neither the stage clear nor a shockwave ends it.
  if (a.state > ActorStateActive) a.state = ActorStateActive;
  a.aux1 += a.aux2;
  if (a.aux1 > kBandInnerX) {
    a.aux1 = kBandInnerX;
    a.counter0 = 1;
    a.aux2 = -kBandSway;
  }
  if (a.counter0 == 1 && a.aux1 < kBandOuterX) {
    a.aux1 = kBandOuterX;
    a.aux2 = kBandSway;
  }
  a.posX = ScreenToWorldX(a.aux1);
  a.posY = ScreenToWorldY(kBandMiddleY);
  const int fc = a.frameCounter;
  if (fc % 32 == 7) BurnAt(a, SpawnLargeExplosion, SoundEffectStageSlot1);
  if (fc % 16 == 6) BurnAt(a, SpawnMediumExplosion, SoundEffectStageSlot2);
  if (fc % 16 == 10) BurnAt(a, SpawnSmallExplosion, SoundEffectStageSlot3);
}
