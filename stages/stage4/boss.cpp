// Stage 4's boss and the battering ram that opens it. The boss is an
// articulated warship that cannot be hurt but through its one core, which
// stays shut until the ram, released by the mid-boss's death, has rammed
// it. It hovers at the right of the screen, folded (missile pods out) and
// unfolded (laser arms aiming at the ship) in turn, hopping toward the
// ship's height.
//
// Ram fields: velX its speed (world space); frame 0 waiting, then 1..4.
// Boss fields: phase a Stage4BossPhase; counter0 the frames of the current
// hover phase; counter1 the hop (0 choose a target, then hopping and
// counting the frames at rest); counter2 the hops waited out (the first
// target of a phase is only dropped); counter3 the folded phases
// completed; aux1 the hop's target y, aux2 its offset (+-60); hitPoints
// counts the dead core down from -1.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "stages/common/boss_protocol.h"
#include "stages/stage4/boss.h"
#include "stages/stage4/stage4_handlers.h"
#include "stages/stage4/stage4_types.h"

// ---- Battering ram ------------------------------------------------------

namespace {

constexpr double kRamTopSpeed = 20;
constexpr double kRamStartSpeed = 0.5;
constexpr double kRamAcceleration = 0.016;
constexpr int kRamLastFrame = 4;

void SetUpRam(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.scores = false, .radius = 17, .cullMarginX = 640, .cullMarginY = 640, .drawMarginX = 80,
             .drawMarginY = 32});
  a.maxHitPoints = 0;
  a.velX = a.velY = 0;
  a.posX += 40;
  a.posY += 20;
}

}  // namespace

// Never destroyed: it waits, world-fixed, until the mid-boss is dead, then
// speeds to the right and vanishes where the boss's core is.
void Stage4BatteringRam(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state > ActorStateActive) a.state = ActorStateActive;
  if (a.state == ActorStateSpawned) {
    SetUpRam(slot);
    return;
  }
  // A respawn before the mid-boss starts the chain over.
  if (a.frameCounter <= 1) {
    gStageWorkA[kStage4WorkMidBossDead] = 0;
    gStageWorkA[kStage4WorkBossCoreX] = 0;
    gStageWorkA[kStage4WorkRamArrived] = 0;
  }
  if (gStageWorkA[kStage4WorkMidBossDead] <= 0) return;
  if (a.frameCounter % 3 == 0 && ++a.frame > kRamLastFrame) a.frame = 1;
  if (a.velX == 0) a.velX = kRamStartSpeed;
  a.posX += a.velX;
  a.velX = ApproachValue(a.velX, kRamAcceleration, kRamTopSpeed);
  const int coreX = gStageWorkA[kStage4WorkBossCoreX];
  if (coreX > 0 && coreX <= a.posX) {
    a.state = ActorStateFree;
    gStageWorkA[kStage4WorkRamArrived] = 1;
    RequestSoundEffect(SoundEffectMech);
  }
}

// ---- Boss ---------------------------------------------------------------

namespace {

constexpr double kEntrySpeed = 7.2;
constexpr double kEntryBrake = 0.08;
constexpr double kStandBrake = 0.1;
constexpr double kHopHeight = 60;
constexpr int kHopRestFrames = 7;

constexpr BossPartPlace kParts1[kStage4BossParts1] = {
    {Stage4PartKindExhaust, -142, -19, 0, 0},
    {Stage4PartKindExhaust, -142, 19, 0, 0},
};

constexpr BossPartPlace kParts2[kStage4BossParts2] = {
    {Stage4PartKindBossArm, 0, -33, 576, 4, kStage4BossShell},
    {Stage4PartKindBossArm, 0, 33, 448, 5, kStage4BossShell},
    {Stage4PartKindBossArm, -1, 43, 64, 2, kStage4BossCannon0},
    {Stage4PartKindBossArm, -1, -43, 960, 3, kStage4BossCannon1},
    {Stage4PartKindBossArm, 45, 0, 576, 0, kStage4BossMiddleArm0},
    {Stage4PartKindBossArm, 45, 0, 448, 1, kStage4BossMiddleArm1},
    {Stage4PartKindBossShell, 0, 0, 0, 0},
    {Stage4PartKindBossCore, -14, 0, 0, 0},
    {Stage4PartKindBossLaserArm, 45, 0, kAngleLeft, 0, kStage4BossForeArm0},
    {Stage4PartKindBossLaserArm, 45, 0, kAngleLeft, 1, kStage4BossForeArm1},
    {Stage4PartKindBossLaserArm, -13, 18, 0, 2, kStage4BossLaserArm0},
    {Stage4PartKindBossLaserArm, -13, -18, 0, 3, kStage4BossLaserArm1},
    {Stage4PartKindBossLaserCannon, 16, 0, kAngleLeft, 0, kStage4BossUpperArm0},
    {Stage4PartKindBossLaserCannon, 16, 0, kAngleLeft, 1, kStage4BossUpperArm1},
};

void SetUpBoss(short slot) {
  Actor& boss = gActorPoolA[slot];
  // The mid-boss already started the warning music.
  RegisterBoss(boss, BossMusic::LeaveAsItIs);
  SetUpBody(gActorPoolA, slot,
            {.radius = 34, .circleX = 12, .cullMarginX = -1, .cullMarginY = -1,
             .keepsFrameCounter = true});
  SetActorHitCircle(gActorPoolA, slot, 1, 25, 67, 0);
  SetUpCoreBossBody(boss);
  boss.angle = 0;
  boss.heading = kAngleLeft;
  boss.speed = kEntrySpeed;
  boss.phase = Stage4BossEntering;
  boss.counter0 = boss.counter1 = boss.counter2 = boss.counter3 = 0;
  boss.aux1 = boss.aux2 = 0;
  PlaceBossParts(boss.parts1, kParts1, kStage4BossParts1);
  PlaceBossParts(boss.parts2, kParts2, kStage4BossParts2);
  boss.partCount1 = kStage4BossParts1;
  boss.partCount2 = kStage4BossParts2;
  boss.posX += 180;
  boss.posY += 20;
}

short Slot(const Actor& boss) { return static_cast<short>(&boss - gActorPoolA); }

bool PodsIdle(const Actor& boss) { return boss.parts2[kStage4BossPod0].command == 0; }
bool LaserArmIdle(const Actor& boss) { return boss.parts2[kStage4BossLaserArm0].command == 0; }
bool CannonIdle(const Actor& boss) { return boss.parts2[kStage4BossCannon0].command == 0; }

bool OnBeat(const Actor& boss, short (*scale)(short, short), short cycle, short beat) {
  const short r = boss.rankAtSpawn;
  return boss.frameCounter % scale(cycle, r) == scale(beat, r);
}

void CommandPair(Actor& boss, short first, int16_t ActorPart::*field, int16_t value) {
  boss.parts2[first].*field = value;
  boss.parts2[first + 1].*field = value;
}

// ---- Hover --------------------------------------------------------------

struct HoverSteering {
  double step;
  double limit;
};

void SteerX(Actor& boss, const HoverSteering& steering) {
  const double target = ScreenToWorldX(240) < gPlayerX ? ScreenToWorldX(620) : ScreenToWorldX(500);
  if (boss.posX > target) boss.velX = ApproachValue(boss.velX, steering.step, -steering.limit);
  if (boss.posX < target) boss.velX = ApproachValue(boss.velX, steering.step, steering.limit);
}

// False when the phase is over: the boss stands, does not attack, and
// changes phase once its laser arms, pods and cannons are idle.
bool Hover(Actor& boss) {
  if (boss.counter1 == 0 && boss.counter0 > kStage4BossHoverFrames) {
    boss.velX = boss.velY = boss.speed = 0;
    if (LaserArmIdle(boss) && PodsIdle(boss) && CannonIdle(boss)) {
      if (boss.phase == Stage4BossFolded) {
        boss.phase = Stage4BossExtending;
        boss.counter3 += 1;
      } else {
        boss.phase = Stage4BossRetracting;
      }
    }
    return false;
  }
  if (boss.counter1 == 0) {
    boss.aux2 = gPlayerY < boss.posY ? -kHopHeight : kHopHeight;
    boss.aux1 = boss.posY + boss.aux2;
    if (boss.aux1 < ScreenToWorldY(80) || boss.aux1 > ScreenToWorldY(320)) {
      boss.aux2 = -boss.aux2;
      boss.aux1 = boss.posY + boss.aux2;
    }
    boss.counter1 = 1;
  }
  // Slow hops while a laser runs.
  if (boss.counter2 > 0) {
    const bool calm = LaserArmIdle(boss) && CannonIdle(boss);
    ApproachTargetY(gActorPoolA, Slot(boss), boss.aux1, boss.aux2 < 0 ? 1 : 0, calm ? 1.6 : 0.2,
                    calm ? 16 : 2);
  }
  if (boss.velY == 0 && ++boss.counter1 > kHopRestFrames) {
    boss.counter1 = 0;
    boss.counter2 += 1;
  }
  return true;
}

struct Muzzle {
  double along, across;
};

// Two pairs of pointed shots from the front of the body.
void FirePointedPairs(const Actor& boss) {
  static constexpr Muzzle kFirst[] = {{-88, -3}, {-88, 3}};
  static constexpr Muzzle kSecond[] = {{-80, -28}, {-80, 28}};
  const Muzzle* pair = nullptr;
  if (OnBeat(boss, ScaleIntervalByRank, 60, 20)) pair = kFirst;
  if (OnBeat(boss, ScaleIntervalByRank, 60, 40)) pair = kSecond;
  if (pair == nullptr) return;
  const int angle = WrapAngle(boss.angle + kHalfTurn);
  for (int i = 0; i < 2; ++i) {
    SpawnEnemyBullet(BulletTypePointed, angle, ScaleBulletSpeed(3.2),
                     RotateOffsetX(boss.posX, pair[i].along, pair[i].across, boss.angle),
                     RotateOffsetY(boss.posY, pair[i].along, pair[i].across, boss.angle), 1);
  }
}

void StartLasers(Actor& boss) {
  constexpr short kLaserStart = 120;
  if (OnBeat(boss, ScaleIntervalFlat, 320, 80)) {
    CommandPair(boss, kStage4BossLaserArm0, &ActorPart::command, kLaserStart);
  }
  if (OnBeat(boss, ScaleIntervalFlat, 320, 240)) {
    CommandPair(boss, kStage4BossCannon0, &ActorPart::command, kLaserStart);
  }
}

// ---- Phases -------------------------------------------------------------

void Enter(Actor& boss) {
  boss.speed = ApproachValue(boss.speed, kEntryBrake, 0);
  if (boss.speed <= 0) {
    boss.frameCounter = 0;
    boss.phase = Stage4BossFolded;
  }
}

void HoverUnfolded(Actor& boss) {
  boss.counter0 += 1;
  SteerX(boss, {0.02, 0.4});
  if (!Hover(boss)) return;
  FirePointedPairs(boss);
  if (!PodsIdle(boss)) return;
  if (OnBeat(boss, ScaleIntervalByRank, 60, 30) && CannonIdle(boss)) {
    CommandPair(boss, kStage4BossCannon0, &ActorPart::counter0, 1);
  }
  if (OnBeat(boss, ScaleIntervalByRank, 70, 10) && LaserArmIdle(boss)) {
    CommandPair(boss, kStage4BossLaserArm0, &ActorPart::counter0, 1);
  }
  StartLasers(boss);
}

void HoverFolded(Actor& boss) {
  boss.counter0 += 1;
  SteerX(boss, {0.04, 0.8});
  ActorPart& core = boss.parts2[kStage4BossCore];
  if (core.command == 0 && boss.counter3 > kStage4BossFoldsBeforeTimeOut) core.command = 1;
  if (!Hover(boss)) return;
  if (!PodsIdle(boss)) return;
  FirePointedPairs(boss);
  if (OnBeat(boss, ScaleIntervalByRank, 60, 30)) {
    if (LaserArmIdle(boss)) CommandPair(boss, kStage4BossLaserArm0, &ActorPart::counter0, 1);
    if (CannonIdle(boss)) CommandPair(boss, kStage4BossCannon0, &ActorPart::counter0, 1);
  }
  if (OnBeat(boss, ScaleIntervalByRank, 280, 260)) {
    CommandPair(boss, kStage4BossPod0, &ActorPart::command, 1);
  }
  StartLasers(boss);
}

// The boss stands while its parts change the phase.
void Stand(Actor& boss) {
  boss.speed = ApproachValue(boss.speed, kStandBrake, 0);
  if (boss.speed == 0) boss.velX = boss.velY = 0;
  boss.counter0 = boss.counter1 = boss.counter2 = 0;
}

constexpr BossPhase kPhases[] = {
    {Stage4BossEntering, Enter},      {Stage4BossUnfolded, HoverUnfolded},
    {Stage4BossFolded, HoverFolded},  {Stage4BossExtending, Stand},
    {Stage4BossUnfolding, Stand},     {Stage4BossRetracting, Stand},
    {Stage4BossFolding, Stand},
};

bool IsHovering(short phase) { return phase == Stage4BossUnfolded || phase == Stage4BossFolded; }

}  // namespace

void Stage4Boss(short slot) {
  Actor& boss = gActorPoolA[slot];
  if (boss.state == ActorStateSpawned) {
    SetUpBoss(slot);
    return;
  }
  if (RunCoreBossDeath(gActorPoolA, slot)) return;
  if (boss.state != ActorStateActive) return;
  if (!IsHovering(boss.phase)) SteerBossByHeading(boss);
  MoveBossWithView(boss);
  RunBossPhase(kPhases, static_cast<short>(sizeof kPhases / sizeof kPhases[0]), boss);
}
