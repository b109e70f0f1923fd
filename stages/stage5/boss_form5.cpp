// Stage 5's boss, form 5, fought on hard and insane only: two armour plates
// open above and below the body and hold still on the screen while the body
// sways between them. From each plate a piston with a long head thrusts
// across the screen, one with a single slow stroke, the other again and
// again, the roles changing every half cycle and the strokes growing faster.
// Four turrets fire short aimed bursts in a fixed order and the body
// launches turning missiles.
//
// Body fields: phase a Stage5Form5Phase (0 and -4 are the entry's).
// counter0 the frames of a steering phase, or in a stroke phase 1 once the
// single stroke is back; counter1 the cycles done (0 to 6), which set the
// stroke speeds; counter2 the sway direction (0 down, 1 up); counter3 the
// step of the turret order (0 to 18); aux4 the sway offset from screen y
// 200, read by the plates; groundAngle the missile clock (0 idle, 1 to 9).
// Plate: offsetAcross 80 to 120 out, then against the sway. Piston:
// offsetAlong its stroke (-120 at rest, -500 out); command a
// Stage5PistonCommand. Head: angle turns to 768 (upper) or 256 (lower). Turret:
// angle its aim; command the burst clock. Chain link: offsetAlong follows
// its piston.
#include <iterator>

#include "core/game_state.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/boss_chain.h"
#include "stages/stage5/boss_forms.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

constexpr int kSteerFrames = 41;
constexpr int kMostCycles = 6;
constexpr double kSway = 40;
constexpr double kSwaySpeed = 0.8;
constexpr short kTurretSteps = 19;

constexpr short kUpperPiston = kForm5UpperPiston;
constexpr short kLowerPiston = kForm5LowerPiston;

constexpr BossPartPlace kParts1[kForm5Parts1] = {
    {Stage5PartKindBossPistonChain, 94, -30, 0, 0, kForm5UpperPlate},
    {Stage5PartKindBossPistonChain, 94, 30, 0, 1, kForm5LowerPlate},
    {Stage5PartKindBossPistonChain, 94, -30, 0, 2, kForm5UpperPlate},
    {Stage5PartKindBossPistonChain, 94, 30, 0, 3, kForm5LowerPlate},
    {Stage5PartKindBossArmour, 0, -80, 0, 0},
    {Stage5PartKindBossArmour, 0, 80, 0, 1},
    {Stage5PartKindBossPistonHead, -14, 40, 0, 0, kUpperPiston},
    {Stage5PartKindBossPistonHead, -14, -40, 0, 1, kLowerPiston},
    {Stage5PartKindBossPiston, -120, -60, 0, 0, kForm5UpperPlate},
    {Stage5PartKindBossPiston, -120, 60, 0, 1, kForm5LowerPlate},
    {Stage5PartKindBossTurret, -32, -68, kAngleLeft, 0},
    {Stage5PartKindBossTurret, -84, -47, kAngleLeft, 0},
    {Stage5PartKindBossTurret, -84, 47, kAngleLeft, 0},
    {Stage5PartKindBossTurret, -32, 68, kAngleLeft, 0},
};
constexpr BossPartPlace kParts2[] = {{Stage5PartKindBossCore, 0, 0, 0, kCoreVariantSingle}};

constexpr HitCircle kBodyCircles[5] = {{16, -75, -36}, {16, -75, 36}, {30, -8, -44}, {30, -8, 44}, {38, 38, 0}};

void SetUpForm5(short slot) {
  StartFormWithParts(slot, {160, 96, kBodyCircles, 5, kParts1, kForm5Parts1, kParts2, 1});
}

// The body waits for the lower plate to open.
void Open(Actor& boss) {
  boss.velX = boss.velY = 0;
  if (boss.posY > gPlayerY) boss.counter2 = 1;
}

// After 41 frames the pistons start: in phase 2 the upper strokes once and
// the lower again and again, in phase 4 the other way round.
void SteerBeforeStrokes(Actor& boss) {
  SteerFormAcross(boss, 520, 480);
  boss.counter0 += 1;
  if (boss.counter0 < kSteerFrames) return;
  boss.speed = 0;
  boss.velX = 0;
  boss.counter0 = 0;
  boss.aux1 = boss.aux2 = 0;
  boss.phase = static_cast<short>(boss.phase + 1);
  const bool upperSingle = boss.phase == Stage5Form5PhaseUpperStroke;
  boss.parts1[kUpperPiston].command = upperSingle ? Stage5PistonSingleStroke : Stage5PistonRepeatedStroke;
  boss.parts1[kLowerPiston].command = upperSingle ? Stage5PistonRepeatedStroke : Stage5PistonSingleStroke;
}

// The single stroke back ends the half cycle.
void Stroke(Actor& boss) {
  StartFormCoreTimeOut(boss, boss.parts2[kFormCore], kLastFormTimeOut);
  if (boss.counter0 > 0) {
    boss.phase = boss.phase == Stage5Form5PhaseLowerStroke ? Stage5Form5PhaseUpperSteer
                                                            : Stage5Form5PhaseLowerSteer;
    boss.speed = 0;
    boss.velX = 0;
    boss.counter0 = 0;
    if (boss.counter1 < kMostCycles) boss.counter1 += 1;
    boss.aux1 = boss.aux2 = 0;
    boss.parts1[kUpperPiston].command = Stage5PistonRest;
    boss.parts1[kLowerPiston].command = Stage5PistonRest;
  }
  SteerFormAcross(boss, 520, 480);
}

constexpr BossPhase kPhases[] = {
    {Stage5Form5PhaseOpening, Open},
    {Stage5Form5PhaseUpperSteer, SteerBeforeStrokes},
    {Stage5Form5PhaseUpperStroke, Stroke},
    {Stage5Form5PhaseLowerSteer, SteerBeforeStrokes},
    {Stage5Form5PhaseLowerStroke, Stroke},
};

// Between screen y 160 and 240, halting while a missile leaves.
void Sway(Actor& boss) {
  const double middle = ScreenToWorldY(200);
  boss.aux4 = boss.posY - middle;
  double target;
  if (boss.counter2 == 0) {
    target = middle + kSway;
    if (boss.posY >= target) boss.counter2 = 1;
  } else {
    target = middle - kSway;
    if (boss.posY <= target) boss.counter2 = 0;
  }
  if (boss.groundAngle >= 1) {
    boss.velY = 0;
  } else if (target > boss.posY) {
    boss.velY = kSwaySpeed;
  } else if (target < boss.posY) {
    boss.velY = -kSwaySpeed;
  }
}

constexpr short kMissileLaunch = 5;
constexpr short kMissileClockEnd = 9;

void LaunchMissiles(Actor& boss) {
  const short rank = boss.rankAtSpawn;
  const int beat = boss.frameCounter % ScaleIntervalFlat(400, rank);
  if (beat == ScaleIntervalFlat(100, rank) || beat == ScaleIntervalFlat(200, rank)) boss.groundAngle = 1;
  if (boss.groundAngle <= 0) return;
  boss.groundAngle = static_cast<int16_t>(boss.groundAngle + 1);
  if (boss.groundAngle == kMissileLaunch) {
    SpawnEnemyBullet(Stage5BulletTypeTurningMissile, kAngleLeft, ScaleBulletSpeed(2.8), boss.posX - 77,
                     boss.posY, 1);
  }
  if (boss.groundAngle > kMissileClockEnd) boss.groundAngle = 0;
}

// The turret of each step of the order, as an index of parts1 (-1: none).
constexpr short kNoTurret = -1;
constexpr short kTurretOrder[kTurretSteps] = {
    10, 11, 12, 13, 12, 11, 10, kNoTurret, 13, 12, 11, 10, 11, 12, 13,
    kNoTurret, kNoTurret, kNoTurret, kNoTurret,
};

void CommandTurrets(Actor& boss) {
  if (!IsOnBeat(boss.frameCounter, ScaleIntervalByRank, 20, 8, boss.rankAtSpawn)) return;
  const short turret = kTurretOrder[boss.counter3];
  if (turret != kNoTurret) boss.parts1[turret].command = 1;
  boss.counter3 = (boss.counter3 + 1) % kTurretSteps;
}

// Sway, missiles and turrets run only in the cycle.
void RunCycleSteps(Actor& boss) {
  if (boss.phase < Stage5Form5PhaseUpperSteer || boss.phase > Stage5Form5PhaseLowerStroke) return;
  Sway(boss);
  LaunchMissiles(boss);
  CommandTurrets(boss);
}

}  // namespace

void Stage5BossForm5(short slot) {
  RunStage5Form(slot, SetUpForm5, kPhases, static_cast<short>(std::size(kPhases)), RunCycleSteps);
}

// ---- Parts ------------------------------------------------------------------

namespace {

// Each part takes the body's state at the end of its call and bursts in
// the next, so all go one frame after the body's death began.
bool EndWithBody(ActorPart& p, short sparks, bool explodes) {
  if (p.state <= ActorStateActive) return false;
  p.state = ActorStateFree;
  if (explodes) SpawnLargeExplosion(p.posX, p.posY, sparks, -1);
  return true;
}

double Side(const ActorPart& p) { return p.variant % 2 == 0 ? -1 : 1; }

constexpr double kPlateOpen = 120;
constexpr double kPistonRest = -120;
constexpr double kPistonOut = -500;

}  // namespace

void Stage5BossArmourPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (EndWithBody(p, 1, true)) return;
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 120, .drawMarginY = 120, .frame = p.variant});
    static constexpr HitCircle kCircles[4] = {{33, -28, -33}, {50, 53, -43}, {22, -5, 22}, {22, -5, 66}};
    SetPartCircles(parts, index, kCircles, 4, p.variant != 0);
  }
  if (p.state != ActorStateActive) return;
  SyncPartToOwner(pool, slot, parts, index, 1);
  if (boss.phase == Stage5Form5PhaseOpening) {
    p.offsetAcross = ApproachValue(p.offsetAcross, 1, Side(p) * kPlateOpen);
    if (p.variant == 1 && p.offsetAcross == kPlateOpen) boss.phase = Stage5Form5PhaseUpperSteer;
  } else if (boss.phase > 0) {
    // Held at screen y 80 and 320 whatever the sway.
    p.offsetAcross = Side(p) * kPlateOpen - boss.aux4;
  }
  p.state = boss.state;
}

// Single strokes speed up by a quarter pixel a cycle, repeated ones by half.
void Stage5BossPistonPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (EndWithBody(p, 1, true)) return;
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 100, .drawMarginY = 60, .frame = p.variant});
    static constexpr HitCircle kCircles[4] = {{15, -44, 5}, {15, -16, 0}, {14, -15, 38}, {36, 30, 12}};
    SetPartCircles(parts, index, kCircles, 4, p.variant != 0);
  }
  if (p.state != ActorStateActive) return;
  if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return;
  const double s = boss.counter1;
  const double single = 0.25 * s + 1;
  const double repeated = 0.5 * s + 2;
  switch (p.command) {
    case Stage5PistonSingleStroke:
      p.offsetAlong = ApproachValue(p.offsetAlong, single, kPistonOut);
      if (p.offsetAlong == kPistonOut) p.command = Stage5PistonSingleReturn;
      break;
    case Stage5PistonSingleReturn:
      p.offsetAlong = ApproachValue(p.offsetAlong, single, kPistonRest);
      if (p.offsetAlong == kPistonRest) boss.counter0 = 1;
      break;
    case Stage5PistonRepeatedStroke:
      p.offsetAlong = ApproachValue(p.offsetAlong, repeated, kPistonOut);
      if (p.offsetAlong == kPistonOut) p.command = Stage5PistonRepeatedReturn;
      break;
    case Stage5PistonRepeatedReturn:
      p.offsetAlong = ApproachValue(p.offsetAlong, repeated, kPistonRest);
      if (p.offsetAlong == kPistonRest) p.command = Stage5PistonRepeatedStroke;
      break;
    default:
      p.offsetAlong = ApproachValue(p.offsetAlong, repeated, kPistonRest);
      break;
  }
  p.state = boss.state;
}

void Stage5BossPistonHeadPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (EndWithBody(p, 0, true)) return;
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 160, .drawMarginY = 160, .frame = p.variant});
    static constexpr HitCircle kCircles[6] = {{4, -127, -8}, {10, -112, -8}, {10, -91, -8},
                                              {10, -70, -8}, {10, -49, -8},  {10, -28, -8}};
    SetPartCircles(parts, index, kCircles, 6, p.variant != 0);
  }
  if (p.state != ActorStateActive) return;
  if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return;
  if (boss.phase > 0 || boss.phase == Stage5Form5PhaseOpening) {
    p.angle = static_cast<int16_t>(TurnAngleToward(p.variant == 0 ? kAngleUp : kAngleDown, p.angle, 2));
  }
  p.state = boss.state;
}

// Three aimed shots a burst, the aim held while it fires.
void Stage5BossTurretPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (EndWithBody(p, 0, false)) return;
  if (p.state == ActorStateSpawned) SetUpPart(parts, index, {.drawMarginX = 40, .drawMarginY = 40});
  if (p.state != ActorStateActive) return;
  SyncPartToOwner(pool, slot, parts, index, 1);
  if (boss.phase > 0 && p.command == 0) {
    const int aim = AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY);
    const bool upper = index < kForm5FirstTurret + 2;
    const int clamped = upper ? ClampAngleToArc(aim, 0, 64, kAngleLeft) : ClampAngleToArc(aim, -64, 0, kAngleLeft);
    p.angle = static_cast<int16_t>(TurnAngleToward(clamped, p.angle, 4));
  }
  if (p.command > 0) {
    p.command = static_cast<int16_t>(p.command + 1);
    if (p.command % 3 == 0) {
      const int angle = WrapAngle(p.angle);
      SpawnEnemyBullet(BulletTypePointed, angle, ScaleBulletSpeed(3), p.posX + 35 * gCosineTable[angle],
                       p.posY + 35 * gSineTable[angle], 1);
    }
    if (p.command > 10) p.command = 0;
  }
  p.state = boss.state;
}

// The outer links move out with the piston, the inner ones by 1/2.8 of it.
void Stage5BossPistonChainPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (EndWithBody(p, 0, true)) return;
  const bool outer = p.variant < 2;
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 160, .drawMarginY = 20, .frame = p.variant});
    static constexpr HitCircle kOuter[6] = {{10, -120, 0}, {10, -90, 0}, {10, -60, 0},
                                            {10, -30, 0},  {10, 0, 0},   {10, 30, 0}};
    static constexpr HitCircle kInner[6] = {{10, -120, 0}, {10, -90, 0},  {10, -60, 0},
                                            {10, -210, 0}, {10, -180, 0}, {10, -150, 0}};
    SetPartCircles(parts, index, outer ? kOuter : kInner, 6, false);
  }
  if (p.state != ActorStateActive) return;
  if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return;
  const double stroke = parts[p.variant % 2 == 0 ? kUpperPiston : kLowerPiston].offsetAlong - kPistonRest;
  p.offsetAlong = outer ? stroke + 96 : stroke / 2.8 + 96;
  p.state = boss.state;
}
