// Stage 3's boss body. It flies in from the right, loops round the screen
// while its pods fire, then stops, closes its plates, turns its living core
// toward the player, throws out its chains and attacks, pulls them back,
// moves to the top or bottom and loops again the other way round. Only its
// two cores can be shot; the stage ends when both are gone.
//
// Body fields: phase is a Stage3BossPhase. counter2 the loop sign (+1, then
// negated at each attack): the loop's direction, the body's spin and turn
// step, the pods' orbit and the height of the next loop. counter3 attack
// frames; while moving to the loop height, 1 once there. spawnEdge the body
// angle the attack turns to (0: core 0 faces left, 512: core 1); the chains
// read it. angle2 the heading the loop turns toward. hitPoints counts the
// dead cores down from -1. counter0, counter1 stay 0.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/rank_score.h"
#include "stages/common/boss_protocol.h"
#include "stages/stage3/boss.h"
#include "stages/stage3/stage3_handlers.h"
#include "stages/stage3/stage3_types.h"

namespace {

constexpr double kEntrySpeed = 4.8;
constexpr double kEntryScreenX = 740;
constexpr double kEntryScreenY = 100;
constexpr int kAttackFrames = 620;

// ---- Set-up -------------------------------------------------------------

struct PartPlace {
  int kind;
  double along, across;
  short angle;
  short variant;
  short linkedPart;  // -1: hangs from the body
};

constexpr short kOwner = -1;

// The chains hang tip first: each segment from the next one toward the
// root, which hangs from the body.
constexpr PartPlace ChainSegment(int kind, short index, short tip, short angle) {
  return {kind, 0, 0, angle, static_cast<short>(kStage3BossChainTipVariant - (index - tip)),
          static_cast<short>(index + 1)};
}

constexpr PartPlace PartAt(short index) {
  constexpr int kUpper = Stage3PartKindBossUpperChain;
  constexpr int kLower = Stage3PartKindBossLowerChain;
  if (index >= 3 && index <= 13) return ChainSegment(kUpper, index, 3, kAngleUp);
  if (index >= 16 && index <= 26) return ChainSegment(kLower, index, 16, kAngleDown);
  constexpr int kPlate = Stage3PartKindBossArmourPlate;
  constexpr int kPincer = Stage3PartKindBossPincer;
  constexpr int kLowerPincer = Stage3PartKindBossLowerPincer;
  constexpr PartPlace kOthers[] = {
      {Stage3PartKindBossCore, -83, 0, kAngleLeft, 0, kOwner},    // 0
      {Stage3PartKindBossCore, 83, 0, kAngleRight, 0, kOwner},    // 1
      {Stage3PartKindBossBody, 0, 0, 0, 0, kOwner},               // 2
      {kUpper, 3, 0, kAngleUp, 1, 15},                            // 14
      {kUpper, 0, -48, kAngleUp, 0, kOwner},                      // 15
      {kLower, 3, 0, kAngleDown, 1, 28},                          // 27
      {kLower, 0, 48, kAngleDown, 0, kOwner},                     // 28
      {kPlate, -67, -37, 0, 0, kOwner},                           // 29
      {kPlate, 67, -37, 0, 4, kOwner},                            // 30
      {kPlate, -41, -37, 0, 1, kOwner},                           // 31
      {kPlate, 41, -37, 0, 3, kOwner},                            // 32
      {kPlate, 0, -37, 0, 2, kOwner},                             // 33
      {kPlate, 67, 37, kAngleLeft, 5, kOwner},                    // 34
      {kPlate, -67, 37, kAngleLeft, 9, kOwner},                   // 35
      {kPlate, 41, 37, kAngleLeft, 6, kOwner},                    // 36
      {kPlate, -41, 37, kAngleLeft, 8, kOwner},                   // 37
      {kPlate, 0, 37, kAngleLeft, 7, kOwner},                     // 38
      {Stage3PartKindBossBody, 0, 0, 0, 1, kOwner},               // 39
      {kPincer, -1, 0, kAngleUp, kStage3BossPincerGun, 3},        // 40
      {kPincer, -1, 0, kAngleUp, 0, 3},                           // 41
      {kPincer, -1, 0, kAngleUp, 1, 3},                           // 42
      {kLowerPincer, -1, 0, kAngleDown, kStage3BossPincerGun, 16},  // 43
      {kLowerPincer, -1, 0, kAngleDown, 0, 16},                   // 44
      {kLowerPincer, -1, 0, kAngleDown, 1, 16},                   // 45
  };
  if (index <= 2) return kOthers[index];
  if (index <= 15) return kOthers[index - 11];
  return kOthers[index - 22];
}

void PlaceParts(Actor& boss) {
  for (short i = 0; i < kStage3BossParts2; ++i) {
    const PartPlace place = PartAt(i);
    InitPart(boss.parts2, i, place.kind, place.along, place.across, place.angle, 0);
    boss.parts2[i].variant = place.variant;
    boss.parts2[i].linkedPart = place.linkedPart;
  }
  const short pods = GetDifficulty() < DifficultyHard ? kStage3BossPodsEasy : kStage3BossPodsHard;
  constexpr short kEasyPodAngles[kStage3BossPodsEasy] = {0, 171, 342, 512, 683, 854};
  for (short i = 0; i < pods; ++i) {
    const short angle = pods == kStage3BossPodsEasy ? kEasyPodAngles[i] : static_cast<short>(i * 128);
    InitPart(boss.parts1, i, Stage3PartKindBossOrbitPod, 0, 0, angle, 0);
  }
  boss.partCount1 = pods;
  boss.partCount2 = kStage3BossParts2;
}

// The frame counter keeps counting from the spawn: the cores' time-out
// reads it.
void SetUpBoss(short slot) {
  Actor& boss = gActorPoolA[slot];
  RegisterBoss(boss);
  SetUpBody(gActorPoolA, slot,
            {.radius = 58, .cullMarginX = -1, .cullMarginY = -1, .drawMarginX = 96,
             .drawMarginY = 96, .keepsFrameCounter = true});
  SetUpCoreBossBody(boss);
  boss.speed = kEntrySpeed;
  boss.angle = 0;
  boss.heading = kAngleLeft;
  boss.angle2 = 0;
  boss.phase = Stage3BossEntering;
  boss.counter2 = 1;
  boss.counter0 = boss.counter1 = boss.counter3 = 0;
  PlaceParts(boss);
  // Wherever its map cell was.
  boss.posX = ScreenToWorldX(kEntryScreenX);
  boss.posY = ScreenToWorldY(kEntryScreenY);
  boss.spawnEdge = 0;
}

// ---- Entry and loop -----------------------------------------------------

void Enter(Actor& boss) {
  boss.angle2 = kAngleLeft;
  boss.angle = static_cast<int16_t>(WrapAngle(boss.angle - 6));
  if (boss.posX < ScreenToWorldX(240)) boss.phase = Stage3BossLooping;
}

// A turn starts only once the last one has landed exactly on its heading.
// A positive sign loops counterclockwise (left along the top).
void TurnAtLoopEnds(Actor& boss, int sign) {
  const bool aboveLine = boss.posY < ScreenToWorldY(200);
  const bool belowLine = boss.posY > ScreenToWorldY(200);
  const bool onLeftTurnSide = sign > 0 ? aboveLine : belowLine;
  if (onLeftTurnSide) {
    if (boss.posX < ScreenToWorldX(160) && boss.heading == kAngleLeft) {
      boss.heading = static_cast<int16_t>(kAngleLeft - sign);
      boss.angle2 = kAngleRight;
    }
  } else if (boss.posX > ScreenToWorldX(480) && boss.heading == kAngleRight) {
    boss.heading = static_cast<int16_t>(WrapAngle(kAngleRight - sign));
    boss.angle2 = kAngleLeft;
  }
}

void Loop(Actor& boss) {
  const int sign = boss.counter2;
  boss.speed = ApproachValue(boss.speed, 0.04, 2);
  TurnAtLoopEnds(boss, sign);
  boss.angle = static_cast<int16_t>(WrapAngle(boss.angle - 2 * sign));
  if (boss.posX > ScreenToWorldX(480) && AbsoluteValue(boss.posY - ScreenToWorldY(200)) < 10) {
    boss.phase = Stage3BossClosing;
    RequestSoundEffect(SoundEffectStageSlot1);
    boss.spawnEdge = static_cast<int16_t>(
        boss.parts2[kStage3BossCore0].state == ActorStateActive ? kAngleRight : kAngleLeft);
    boss.counter3 = 0;
    boss.counter2 = -sign;
    boss.heading = kAngleLeft;
    return;
  }
  boss.heading = static_cast<int16_t>(TurnAngleToward(boss.angle2, boss.heading, 3));
}

// ---- Attack -------------------------------------------------------------

void TurnToTarget(Actor& boss) {
  boss.angle = static_cast<int16_t>(StepAngleToward(boss.spawnEdge, boss.angle, 12 * boss.counter2));
}

// Plates closing, then chains extending: the parts end these phases.
void Brake(Actor& boss) {
  TurnToTarget(boss);
  boss.speed = ApproachValue(boss.speed, 0.1, 0);
}

struct Muzzle {
  double x, y;
  int angle;
};

// Offsets fixed on the screen, not turned with the body.
void FireAttack(const Actor& boss) {
  const short rank = boss.rankAtSpawn;
  if (boss.angle == 0) {
    if (boss.frameCounter % ScaleIntervalByRank(32, rank) != ScaleIntervalByRank(4, rank)) return;
    static constexpr Muzzle kTwins[] = {
        {-58, -51, 576}, {-75, -34, 512}, {-75, 34, 512}, {-58, 51, 448}};
    for (const Muzzle& m : kTwins) {
      SpawnEnemyBullet(BulletTypeTwin, m.angle, ScaleBulletSpeed(5.2), boss.posX + m.x,
                       boss.posY + m.y, 1);
    }
    return;
  }
  if (boss.frameCounter % ScaleIntervalByHalfRank(80, rank) != ScaleIntervalByHalfRank(4, rank)) {
    return;
  }
  static constexpr Muzzle kHoming[] = {{-71, -48, 576}, {-71, 48, 448}};
  for (const Muzzle& m : kHoming) {
    SpawnEnemyBullet(BulletTypeHoming, m.angle, ScaleBulletSpeed(3.2), boss.posX + m.x,
                     boss.posY + m.y, 1);
  }
}

void Attack(Actor& boss) {
  TurnToTarget(boss);
  if (gPlayerY > boss.posY) boss.velY = ApproachValue(boss.velY, 0.05, 1.6);
  if (gPlayerY < boss.posY) boss.velY = ApproachValue(boss.velY, 0.05, -1.6);
  boss.counter3 += 1;
  const short facingCore = boss.spawnEdge == kAngleRight ? kStage3BossCore0 : kStage3BossCore1;
  if (boss.counter3 > kAttackFrames || boss.parts2[facingCore].state != ActorStateActive) {
    boss.phase = Stage3BossRetracting;
    RequestSoundEffect(SoundEffectStageSlot2);
    boss.counter3 = 0;
  }
  FireAttack(boss);
}

// ---- Back to the loop ---------------------------------------------------

void Retract(Actor& boss) { boss.velY = ApproachValue(boss.velY, 0.5, 0); }

// The next loop runs from the top after a clockwise one, from the bottom
// after a counterclockwise one.
void MoveToLoop(Actor& boss) {
  const double target = ScreenToWorldY(boss.counter2 <= 0 ? 300 : 100);
  if (AbsoluteValue(boss.posY - target) < 4) boss.counter3 = 1;
  if (boss.counter3 != 0) {
    boss.velY = ApproachValue(boss.velY, 0.5, 0);
  } else if (target > boss.posY) {
    boss.velY = ApproachValue(boss.velY, 0.4, 5.6);
  } else if (target < boss.posY) {
    boss.velY = ApproachValue(boss.velY, 0.4, -5.6);
  }
}

struct PhaseEntry {
  short phase;
  void (*step)(Actor& boss);
};

constexpr PhaseEntry kPhases[] = {
    {Stage3BossEntering, Enter}, {Stage3BossLooping, Loop},         {Stage3BossClosing, Brake},
    {Stage3BossExtending, Brake}, {Stage3BossAttacking, Attack},    {Stage3BossRetracting, Retract},
    {Stage3BossMovingToLoop, MoveToLoop},
};

void RunPhase(Actor& boss) {
  for (const PhaseEntry& entry : kPhases) {
    if (entry.phase == boss.phase) {
      entry.step(boss);
      return;
    }
  }
}

// The heading drives the body until the attack; from then on the phases
// steer velY and velX keeps its last value.
bool FliesByHeading(short phase) {
  return phase == Stage3BossEntering || phase == Stage3BossLooping ||
         phase == Stage3BossClosing || phase == Stage3BossExtending;
}

}  // namespace

void Stage3Boss(short slot) {
  Actor& boss = gActorPoolA[slot];
  if (boss.state == ActorStateSpawned) {
    SetUpBoss(slot);
    return;
  }
  if (RunCoreBossDeath(gActorPoolA, slot)) return;
  if (boss.state != ActorStateActive) return;
  if (FliesByHeading(boss.phase)) {
    boss.velX = gCosineTable[WrapAngle(boss.heading)] * boss.speed;
    boss.velY = gSineTable[WrapAngle(boss.heading)] * boss.speed;
  }
  boss.posX += boss.velX + gScrollStepX;
  boss.posY += boss.velY + gScrollStepY;
  RunPhase(boss);
  for (short core = 0; core < kStage3BossCores; ++core) StartCoreTimeOut(boss, boss.parts2[core]);
}
