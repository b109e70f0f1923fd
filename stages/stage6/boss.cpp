// Stage 6's boss, the last of the game. The body cannot be hurt; it reads
// its parts' states every frame to know the phase and writes their
// commands: the side cores on the shell first, then the hatch, the main
// core in the shell, the crusher arms and, on hard and insane, a final
// phase in which the body hunts the ship with its jointed arms out.
//
// Body fields: frameCounter counts from the spawn (the time-outs read it)
// until the death restarts it; velX/velY move it in the final phase and
// while dying; hitPoints -1 (cannot be damaged). The phase is never
// stored: it follows from the parts' states (see the phase table below).
#include <initializer_list>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/hit_geometry.h"
#include "engine/stage_script.h"
#include "stages/common/boss_protocol.h"
#include "stages/stage6/boss.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"

namespace {

// The view's right edge at which the boss stops the scroll, and the
// scroll target from which on it no longer does (its own final 3).
constexpr double kScrollStopRight = 14800;
constexpr double kUnstoppedTarget = 1.5;
constexpr double kFinalScrollTarget = 3;

constexpr int kSideCoreTimeOut = 3000;
constexpr int kCoreTimeOutEasy = 9000;
constexpr int kCoreTimeOutHard = 10000;
// The main core's counter0 past which the shell breaks on its own, and
// (hard, insane) the crusher arms.
constexpr int kShellHoldFrames = 3000;
constexpr int kArmHoldFrames = 6000;

constexpr double kSpawnShiftX = 162;
constexpr double kSpawnShiftY = 20;
// Where the dying body bursts: the middle of its hull, right of its
// origin.
constexpr double kBlastShiftX = 102;
constexpr int kDyingBoxWidth = 300;
constexpr int kDyingBoxHeight = 380;
constexpr double kDyingBrake = 0.2;

constexpr HitCircle kBodyCircles[] = {
    {60, 54, -121}, {60, 162, -121}, {108, 64, 0}, {60, 162, 121}, {60, 54, 121},
};

constexpr BossPartPlace kMainCorePlace = {Stage6PartKindBossCore, -47, 0, 0, 0};

// The jointed arms (hard, insane): six links each, the base link on the
// body, every other link 36 px along the one before it. Arms 0 and 1 hang
// from the upper side, 2 and 3 from the lower.
struct ArmPlace {
  double across;
  short angles[kStage6BossLinksPerArm - 1];  // the chained links'
};
constexpr ArmPlace kArms[] = {
    {-141, {576, 640, 704, 768, 832}},
    {-141, {480, 448, 416, 384, 352}},
    {141, {448, 384, 320, 256, 192}},
    {141, {544, 576, 608, 640, 672}},
};
constexpr double kBaseLinkAlong = -9;
constexpr double kChainedLinkAlong = 36;

void PlaceArmLinks(ActorPart* parts) {
  short index = kStage6BossFirstArmLink;
  for (const ArmPlace& arm : kArms) {
    InitPart(parts, index, Stage6PartKindBossArmLink, kBaseLinkAlong, arm.across, kAngleLeft, 0);
    for (short angle : arm.angles) {
      ++index;
      InitPart(parts, index, Stage6PartKindBossArmLink, kChainedLinkAlong, 0, angle, 0);
      parts[index].linkedPart = static_cast<int16_t>(index - 1);
    }
    ++index;
  }
}

constexpr BossPartPlace kParts2[kStage6BossParts2] = {
    {Stage6PartKindBossCrusherArm, -51, -260, 0, 0},
    {Stage6PartKindBossCrusherArm, -11, 300, 0, 1},
    {Stage6PartKindBossShellCore, -33, -130, 0, 0, kStage6BossShell},
    {Stage6PartKindBossShellCore, -33, 130, 0, 0, kStage6BossShell},
    {Stage6PartKindBossShell, 0, 0, 0, kStage6BossShellVariant},
    {Stage6PartKindBossShell, -41, 0, 0, kStage6BossHatchVariant},
    {Stage6PartKindBossArmGun, -225, -70, 0, 0, kStage6BossUpperCrusherArm},
    {Stage6PartKindBossArmGun, -105, -70, 0, 1, kStage6BossUpperCrusherArm},
    {Stage6PartKindBossArmTurret, 124, -44, 0, 0, kStage6BossUpperCrusherArm},
    {Stage6PartKindBossArmTurret, 172, -3, 0, 1, kStage6BossUpperCrusherArm},
    {Stage6PartKindBossArmGun, -225, 70, 0, 2, kStage6BossLowerCrusherArm},
    {Stage6PartKindBossArmGun, -105, 70, 0, 3, kStage6BossLowerCrusherArm},
    {Stage6PartKindBossArmTurret, 124, 44, 0, 2, kStage6BossLowerCrusherArm},
    {Stage6PartKindBossArmTurret, 172, 3, 0, 3, kStage6BossLowerCrusherArm},
    {Stage6PartKindBossLamp, 50, -91, 0, 0},
    {Stage6PartKindBossLamp, 50, 91, 0, 3},
    {Stage6PartKindBossLamp, -10, 0, 448, 1},
    {Stage6PartKindBossLamp, 38, -64, 512, 2},
    {Stage6PartKindBossLamp, 29, 52, 0, 1},
    {Stage6PartKindBossFlameCannon, -69, 0, 512, 0},
};

bool IsHardGame() { return GetDifficulty() > DifficultyNormal; }

ActorPart& MainCore(Actor& boss) { return boss.parts1[kStage6BossMainCore]; }
ActorPart& Part2(Actor& boss, short index) { return boss.parts2[index]; }

bool CrusherArmsIn(const Actor& boss, int state) {
  return boss.parts2[kStage6BossUpperCrusherArm].state == state &&
         boss.parts2[kStage6BossLowerCrusherArm].state == state;
}

bool AnyCrusherArmLeft(const Actor& boss) { return !CrusherArmsIn(boss, ActorStateFree); }

void SpawnEscort(int type) { SpawnActorA(0, 0, type, 0, -1, 0); }

void SetUpBoss(short slot) {
  Actor& boss = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.cullMarginX = -1, .cullMarginY = -1, .drawMarginX = 260, .drawMarginY = 200,
             .keepsFrameCounter = true});
  SetUpCoreBossBody(boss);
  SetActorCircles(gActorPoolA, slot, kBodyCircles, sizeof kBodyCircles / sizeof kBodyCircles[0]);
  boss.angle = 0;
  boss.posX += kSpawnShiftX;
  boss.posY += kSpawnShiftY;
  boss.partCount1 = IsHardGame() ? kStage6BossParts1Hard : kStage6BossParts1Easy;
  boss.partCount2 = kStage6BossParts2;
  PlaceBossParts(boss.parts1, &kMainCorePlace, 1);
  if (IsHardGame()) PlaceArmLinks(boss.parts1);
  PlaceBossParts(boss.parts2, kParts2, kStage6BossParts2);
  // Only a fight that starts to the stage's own music gives the escorts
  // their orders; a body that comes while other music plays leaves them.
  if (gMusicPhase != MusicTrackMain) return;
  gMusicPhase = MusicTrackWarning;
  gStageWorkA[kStage6WorkArmFireBase] = kStage6ArmFireBaseAtSetUp;
  gStageWorkA[kStage6WorkBossFight] = 1;
  gStageWorkA[kStage6WorkCrawlerPhase] = 1;
}

// ---- Every fight frame ---------------------------------------------------

void StopScroll() {
  if (ScreenToWorldX(640) < kScrollStopRight || gScrollSpeedTarget >= kUnstoppedTarget) return;
  if (gScrollSpeedTarget != 0) SpawnEscort(Stage6PoolATypeRotatingGunBar);
  gScrollSpeedTarget = 0;
}

void SetArmLinkCommands(Actor& boss, bool unfold) {
  if (!IsHardGame()) return;
  for (short i = kStage6BossFirstArmLink; i <= kStage6BossLastArmLink; ++i) {
    ActorPart& link = boss.parts1[i];
    if (!unfold) {
      link.command = kStage6ArmLinkFolded;
    } else if (link.command == kStage6ArmLinkFolded) {
      link.command = kStage6BossGo;
    }
  }
}

// Hunts the ship from the right: in front of it when it hangs back, away
// from its height when it comes close; drifts right while the flame
// cannon fires.
void HuntTheShip(Actor& boss) {
  MoveBossWithView(boss);
  const double targetX = gPlayerX > ScreenToWorldX(240) ? ScreenToWorldX(560) : ScreenToWorldX(480);
  double targetY = gPlayerY;
  if (boss.parts2[kStage6BossFlameCannon].command > 0) {
    boss.velX = ApproachValue(boss.velX, 0.1, boss.posX < ScreenToWorldX(680) ? 1 : 0);
    boss.velY = ApproachValue(boss.velY, 0.04, 0);
    return;
  }
  if (gPlayerX < ScreenToWorldX(320)) {
    if (targetY < ScreenToWorldY(150)) targetY = ScreenToWorldY(150);
    if (targetY > ScreenToWorldY(250)) targetY = ScreenToWorldY(250);
  } else {
    if (targetY < ScreenToWorldY(50)) targetY = ScreenToWorldY(30);
    if (targetY > ScreenToWorldY(350)) targetY = ScreenToWorldY(370);
  }
  if (boss.posX > targetX) boss.velX = ApproachValue(boss.velX, 0.02, -0.4);
  if (boss.posX < targetX) boss.velX = ApproachValue(boss.velX, 0.02, 0.4);
  if (targetY > boss.posY) boss.velY = ApproachValue(boss.velY, 0.04, 0.8);
  if (targetY < boss.posY) boss.velY = ApproachValue(boss.velY, 0.04, -0.8);
}

// The body stays put while a crusher arm is left; then it moves and
// unfolds its jointed arms.
void MoveBody(Actor& boss) {
  if (AnyCrusherArmLeft(boss)) {
    SetArmLinkCommands(boss, false);
    return;
  }
  SetArmLinkCommands(boss, true);
  HuntTheShip(boss);
}

void TimeOutSideCores(Actor& boss) {
  StartCoreTimeOut(boss, Part2(boss, kStage6BossUpperSideCore), kSideCoreTimeOut + 1);
  StartCoreTimeOut(boss, Part2(boss, kStage6BossLowerSideCore), kSideCoreTimeOut + 1);
}

// Both side cores dead: the hatch opens, they are let go, the gun bar
// leaves.
void ReleaseSideCores(Actor& boss) {
  ActorPart& upper = Part2(boss, kStage6BossUpperSideCore);
  ActorPart& lower = Part2(boss, kStage6BossLowerSideCore);
  if (upper.state != ActorStateDying || lower.state != ActorStateDying) return;
  Part2(boss, kStage6BossHatch).command = kStage6BossGo;
  upper.counter1 = lower.counter1 = kStage6SideCoreRelease;
  gStageWorkA[kStage6WorkBossFight] = 0;
}

// ---- Phases ------------------------------------------------------------

// The main core is woken inside the open shell; the crawlers come out.
// The shell breaks when the core has lost half its hit points (a third on
// hard and insane) or has been open too long.
void ShellPhase(Actor& boss) {
  if (gStageWorkA[kStage6WorkCrawlerPhase] == 1) {
    gStageWorkA[kStage6WorkCrawlerPhase] = 2;
    SpawnEscort(Stage6PoolATypeFloorMissileCrawler);
    SpawnEscort(Stage6PoolATypeCeilingMissileCrawler);
  }
  ActorPart& core = MainCore(boss);
  ActorPart& shell = Part2(boss, kStage6BossShell);
  if (core.command == kStage6CoreOpen) core.command = kStage6CoreAsleep;
  if (core.hitPoints <= 0) return;
  bool breaks = shell.state == ActorStateActive;
  if (core.counter0 <= kShellHoldFrames) {
    const int threshold = IsHardGame() ? core.maxHitPoints * 2 / 3 : core.maxHitPoints / 2;
    breaks = breaks && core.hitPoints < threshold;
  }
  if (!breaks) return;
  shell.state = ActorStateDestroyed;
  core.hitKind = HitKindNone;
  gStageWorkA[kStage6WorkCrawlerPhase] = 0;
}

// The core opens and the crusher arms slam in. On hard and insane the
// arms break away once the core is down to a third or has been open too
// long.
void ArmPhase(Actor& boss) {
  ActorPart& core = MainCore(boss);
  core.hitKind = HitKindShootableHarmful;
  for (short i : {kStage6BossUpperCrusherArm, kStage6BossLowerCrusherArm}) {
    if (Part2(boss, i).state == ActorStateActive) Part2(boss, i).command = kStage6BossGo;
  }
  if (!IsHardGame() || core.hitPoints <= 0) return;
  if (core.counter0 <= kArmHoldFrames && core.hitPoints >= core.maxHitPoints / 3) return;
  core.hitKind = HitKindNone;
  for (short i : {kStage6BossUpperCrusherArm, kStage6BossLowerCrusherArm}) {
    ActorPart& arm = Part2(boss, i);
    if (arm.state != ActorStateSpawned && arm.state != ActorStateActive) continue;
    arm.state = ActorStateDestroyed;
    if (i != kStage6BossLowerCrusherArm) continue;
    SpawnEffect(EffectTypeShockwave, core.posX, core.posY, 0, 0, 0);
    StartScreenShake(60);
    SpawnHugeExplosion(core.posX, core.posY, 1);
  }
}

void FinalPhase(Actor& boss) {
  MainCore(boss).hitKind = HitKindShootableHarmful;
  gScrollSpeedTarget = kFinalScrollTarget;
  if (Part2(boss, kStage6BossFirstLamp).command != 0) return;
  for (short i = kStage6BossFirstLamp; i <= kStage6BossLastLamp; ++i) {
    Part2(boss, i).command = kStage6BossGo;
  }
}

// Which phase the parts' states stand for.
enum Stage6BossPhase : short {
  kStage6BossSideCores,  // also while the hatch opens and the shell breaks
  kStage6BossShellOpen,
  kStage6BossArms,
  kStage6BossFinal,
};

short PhaseOf(const Actor& boss) {
  const int hatch = boss.parts2[kStage6BossHatch].state;
  const int shell = boss.parts2[kStage6BossShell].state;
  if (hatch == ActorStateFree && shell != ActorStateFree) return kStage6BossShellOpen;
  if (hatch == ActorStateFree && shell == ActorStateFree && CrusherArmsIn(boss, ActorStateActive)) {
    return kStage6BossArms;
  }
  if (CrusherArmsIn(boss, ActorStateFree)) return kStage6BossFinal;
  return kStage6BossSideCores;
}

constexpr BossPhase kPhases[] = {
    {kStage6BossShellOpen, ShellPhase},
    {kStage6BossArms, ArmPhase},
    {kStage6BossFinal, FinalPhase},
};

void TimeOutMainCore(Actor& boss) {
  const int limit = IsHardGame() ? kCoreTimeOutHard : kCoreTimeOutEasy;
  ActorPart& core = MainCore(boss);
  if (boss.frameCounter > limit && core.command < kStage6CoreCloseNow) core.command = kStage6CoreCloseNow;
}

void DieWithMainCore(Actor& boss) {
  if (MainCore(boss).state < ActorStateDestroyed) return;
  boss.state = ActorStateDestroyed;
  for (short i : {kStage6BossUpperCrusherArm, kStage6BossLowerCrusherArm}) {
    ActorPart& arm = Part2(boss, i);
    if (arm.state == ActorStateSpawned || arm.state == ActorStateActive) arm.state = ActorStateDestroyed;
  }
}

void Fight(Actor& boss) {
  StopScroll();
  MoveBody(boss);
  TimeOutSideCores(boss);
  ReleaseSideCores(boss);
  boss.phase = PhaseOf(boss);
  RunBossPhase(kPhases, static_cast<short>(sizeof kPhases / sizeof kPhases[0]), boss);
  TimeOutMainCore(boss);
  DieWithMainCore(boss);
}

// ---- Death ---------------------------------------------------------------

void EndFight(Actor& boss) {
  gStageClearTimer = 2;
  gMusicPhase = MusicTrackNone;
  StopMusicTrack();
  BlastBossApartAt(boss.posX + kBlastShiftX, boss.posY, boss.posX + kBlastShiftX, boss.posY);
  boss.state = ActorStateFree;
  if (IsHardGame()) return;
  // On easy and normal the screen's right edge goes up with it.
  SpawnEffect(EffectTypeExplosionLarge, ScreenToWorldX(640), ScreenToWorldY(0), 0, 0, 0);
  SpawnEffect(EffectTypeExplosionLarge, ScreenToWorldX(640), ScreenToWorldY(400), 0, 0, 0);
}

// Drifts on with what velocity it had, braking; no item.
bool RunDeath(Actor& boss) {
  if (!EnterBossDeath(boss)) return false;
  MoveBossWithView(boss);
  boss.velX = ApproachValue(boss.velX, kDyingBrake, 0);
  boss.velY = ApproachValue(boss.velY, kDyingBrake, 0);
  if (boss.frameCounter == kBossDeathFrames) {
    EndFight(boss);
  } else if (boss.frameCounter % 8 == 0) {
    SpawnMediumExplosionInBox(boss.posX + kBlastShiftX, boss.posY, kDyingBoxWidth, kDyingBoxHeight);
  }
  return true;
}

}  // namespace

void Stage6Boss(short slot) {
  Actor& boss = gActorPoolA[slot];
  if (boss.state == ActorStateSpawned) {
    SetUpBoss(slot);
    return;
  }
  if (RunDeath(boss)) return;
  if (boss.state == ActorStateActive) Fight(boss);
}
