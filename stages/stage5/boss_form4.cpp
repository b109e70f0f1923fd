// Stage 5's boss, form 4: a heavy hull at the right of the screen that
// follows the player's height. Shut, it opens torpedo bays along both
// halves while the body fires bullet pairs; then the halves slide apart and
// turn a quarter turn into a battery of twin bullets. Two laser emitters at
// the front fire at a fixed interval outside the bay phase. On easy and
// normal its death clears the stage.
//
// Body fields: phase a Stage5Form4Phase (0 and -4 are the entry's).
// counter0 the frames of the bay or battery phase; counter2 the step of the
// bay table (0 to 5); counter3 the step of the body's muzzle tables (0 to
// 7), shared by both phases and never reset. velX, velY the steering.
// Hull half: offsetAcross slides between 57 (shut) and 76 (open);
// baseAngle its turn; counter0 the wait frames of opening and closing;
// counter1 the step of its battery table; command 32 after each firing
// step, run down once the battery is over. Bay: command above 0 while open;
// counter0 the frames fully open; counter1 a running 0-1-2 count put into
// the torpedo's code. Laser emitter: command the laser countdown.
#include <iterator>

#include "core/game_state.h"
#include "core/sound.h"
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
#include "stages/stage5/boss_chain.h"
#include "stages/stage5/boss_forms.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

constexpr int kBayPhaseFrames = 560;
constexpr int kBaysOpenUntil = 480;
constexpr int kBatteryFiresFrom = 81;
constexpr int kBatteryFiresUntil = 600;
constexpr short kLaserStart = 120;
constexpr int kLasersFrom = 120;
constexpr short kBayTableSteps = 6;
constexpr short kMuzzleSteps = 8;

constexpr short kHalfShut = 57;
constexpr short kHalfOpen = 76;
constexpr short kHalfOpenTurn = 256;  // the upper half's; the lower turns the other way
constexpr short kHalfWait = 16;
constexpr short kHalfFiredCommand = 32;

constexpr BossPartPlace kParts1[kForm4Parts1] = {
    {Stage5PartKindBossHullHalf, 78, -kHalfShut, 0, 0},
    {Stage5PartKindBossHullHalf, 78, kHalfShut, 0, 1},
    {Stage5PartKindBossTorpedoBay, -78, -55, 0, 0, kForm4UpperHalf},
    {Stage5PartKindBossTorpedoBay, -57, -55, 0, 1, kForm4UpperHalf},
    {Stage5PartKindBossTorpedoBay, -36, -55, 0, 2, kForm4UpperHalf},
    {Stage5PartKindBossTorpedoBay, -15, -55, 0, 3, kForm4UpperHalf},
    {Stage5PartKindBossTorpedoBay, -78, 55, 0, 4, kForm4LowerHalf},
    {Stage5PartKindBossTorpedoBay, -57, 55, 0, 5, kForm4LowerHalf},
    {Stage5PartKindBossTorpedoBay, -36, 55, 0, 6, kForm4LowerHalf},
    {Stage5PartKindBossTorpedoBay, -15, 55, 0, 7, kForm4LowerHalf},
};
constexpr BossPartPlace kParts2[kForm4Parts2] = {
    {Stage5PartKindBossCore, 0, 0, 0, kCoreVariantHeavy},
    {Stage5PartKindBossLaserEmitter, -92, -70, kAngleLeft, 0},
    {Stage5PartKindBossLaserEmitter, -92, 70, kAngleLeft, 0},
};

constexpr HitCircle kBodyCircles[5] = {{64, 64, 0}, {28, -12, -58}, {28, -12, 58}, {14, -63, -33}, {14, -63, 33}};

void SetUpForm4(short slot) {
  StartFormWithParts(slot, {160, 96, kBodyCircles, 5, kParts1, kForm4Parts1, kParts2, kForm4Parts2});
}

// The bay and muzzle steps are not reset: each table goes on where the
// other phase left its step.
void ChangePhase(Actor& boss, short phase) {
  boss.phase = phase;
  boss.speed = 0;
  boss.velX = boss.velY = 0;
  boss.counter0 = boss.counter1 = 0;
  boss.aux1 = boss.aux2 = 0;
}

// A running laser halves the vertical speed limit.
void Steer(Actor& boss, double margin, double limit) {
  if (boss.parts2[kForm4UpperEmitter].command > 0) limit /= 2;
  SteerFormAcross(boss, 520, 480);
  SteerFormToHeight(boss, gPlayerY, margin, limit);
}

// Bays opened at each step, by variant; -1 ends a row.
constexpr short kBayTable[kBayTableSteps][3] = {
    {1, 6, -1}, {3, 5, 7}, {0, 4, 6}, {2, 5, -1}, {1, 3, 7}, {0, 2, 4},
};

void OpenBays(Actor& boss) {
  if (boss.counter0 >= kBaysOpenUntil) return;
  if (!IsOnBeat(boss.frameCounter, ScaleIntervalByHalfRank, 24, 6, boss.rankAtSpawn)) return;
  for (short variant : kBayTable[boss.counter2]) {
    if (variant < 0) break;
    ActorPart& bay = boss.parts1[kForm4FirstBay + variant];
    if (bay.command == 0) bay.command = 1;
  }
  boss.counter2 = (boss.counter2 + 1) % kBayTableSteps;
}

// One bullet of a muzzle table: x and y offsets; a pair fires at y - dy,
// then at y + dy.
struct Shot {
  int type;  // 0: none
  short x, y;
  bool pair;
};

constexpr Shot kNone = {0, 0, 0, false};

double MuzzleSpeed(int type) { return ScaleBulletSpeed(type == BulletTypePointed ? 2.4 : 2.8); }

void FireShot(const Actor& boss, const Shot& s) {
  if (s.type == 0) return;
  const double speed = MuzzleSpeed(s.type);
  if (s.pair) {
    SpawnEnemyBullet(s.type, kAngleLeft, speed, boss.posX + s.x, boss.posY - s.y, 1);
    SpawnEnemyBullet(s.type, kAngleLeft, speed, boss.posX + s.x, boss.posY + s.y, 1);
  } else {
    SpawnEnemyBullet(s.type, kAngleLeft, speed, boss.posX + s.x, boss.posY + s.y, 1);
  }
}

// Each step fires up to two shots.
constexpr Shot kBatteryMuzzles[kMuzzleSteps][2] = {
    {{BulletTypePointed, -73, 3, true}, kNone},
    {{BulletTypeTwin, -118, -24, false}, kNone},
    {{BulletTypeTwin, -118, 24, false}, kNone},
    {{BulletTypeTwin, -90, -37, false}, kNone},
    {{BulletTypeTwin, -90, 37, false}, kNone},
    {{BulletTypePointed, -73, 3, true}, kNone},
    {kNone, kNone},
    {{BulletTypeTwin, -118, -24, false}, {BulletTypeTwin, -90, 37, false}},
};

constexpr Shot kBayMuzzles[kMuzzleSteps] = {
    {BulletTypePointed, -73, 3, true}, {BulletTypeTwin, -118, 24, true}, kNone,
    {BulletTypeTwin, -90, 37, true},   kNone,
    {BulletTypePointed, -73, 3, true}, kNone,
    {BulletTypeTwin, -118, 24, true},
};

void NextMuzzleStep(Actor& boss) { boss.counter3 = (boss.counter3 + 1) % kMuzzleSteps; }

void FireBayMuzzles(Actor& boss) {
  if (!IsOnBeat(boss.frameCounter, ScaleIntervalByHalfRank, 21, 7, boss.rankAtSpawn)) return;
  FireShot(boss, kBayMuzzles[boss.counter3]);
  NextMuzzleStep(boss);
}

void FireBatteryMuzzles(Actor& boss) {
  if (!IsOnBeat(boss.frameCounter, ScaleIntervalByRank, 14, 7, boss.rankAtSpawn)) return;
  for (const Shot& s : kBatteryMuzzles[boss.counter3]) FireShot(boss, s);
  NextMuzzleStep(boss);
}

void RunBays(Actor& boss) {
  StartFormCoreTimeOut(boss, boss.parts2[kFormCore]);
  boss.counter0 += 1;
  if (boss.counter0 > kBayPhaseFrames) ChangePhase(boss, Stage5Form4PhaseOpening);
  Steer(boss, 80, 1.0);
  OpenBays(boss);
  FireBayMuzzles(boss);
}

// The battery ends only once the upper half has run its command down.
void RunBattery(Actor& boss) {
  StartFormCoreTimeOut(boss, boss.parts2[kFormCore]);
  boss.counter0 += 1;
  if (boss.counter0 > kBatteryFiresUntil && boss.parts1[kForm4UpperHalf].command == 0) {
    ChangePhase(boss, Stage5Form4PhaseClosing);
  }
  Steer(boss, 70, 1.6);
  FireBatteryMuzzles(boss);
}

constexpr BossPhase kPhases[] = {
    {Stage5Form4PhaseBays, RunBays},
    {Stage5Form4PhaseBattery, RunBattery},
};

void StartLasers(Actor& boss) {
  if (boss.phase == Stage5Form4PhaseBays || boss.frameCounter <= kLasersFrom) return;
  if (!IsOnBeat(boss.frameCounter, ScaleIntervalFlat, 240, 30, boss.rankAtSpawn)) return;
  boss.parts2[kForm4UpperEmitter].command = kLaserStart;
  boss.parts2[kForm4LowerEmitter].command = kLaserStart;
}

}  // namespace

void Stage5BossForm4(short slot) {
  RunStage5Form(slot, SetUpForm4, kPhases, static_cast<short>(std::size(kPhases)), StartLasers);
}

// ---- Hull halves ------------------------------------------------------------

namespace {

double Side(const ActorPart& p) { return p.variant == 0 ? -1 : 1; }

// Steps of the battery table: x offset and the distance from the half's
// centre line outward; a step fires one or two points.
struct HalfPoint {
  short x, out;
};

constexpr HalfPoint kNoPoint = {0, 0};
constexpr HalfPoint kHalfMuzzles[kMuzzleSteps][2] = {
    {{-12, 60}, kNoPoint}, {{-10, 77}, kNoPoint}, {{-15, 43}, kNoPoint}, {{-9, 98}, kNoPoint},
    {{-16, 22}, kNoPoint}, {{-12, 60}, kNoPoint}, {{-9, 98}, {-15, 43}}, {{-10, 77}, {-16, 22}},
};

void FireHalf(const Actor& boss, ActorPart& p) {
  if (p.frameCounter % ScaleIntervalByHalfRank(12, boss.rankAtSpawn) != 0) return;
  for (const HalfPoint& point : kHalfMuzzles[p.counter1]) {
    if (point.out == 0) break;
    SpawnEnemyBullet(BulletTypeTwin, kAngleLeft, ScaleBulletSpeed(3.6), p.posX + point.x,
                     p.posY + Side(p) * point.out, 1);
  }
  p.counter1 = static_cast<int16_t>((p.counter1 + 1) % kMuzzleSteps);
  p.command = kHalfFiredCommand;
}

short OpenTurn(const ActorPart& p) { return p.variant == 0 ? kHalfOpenTurn : WrapAngle(-kHalfOpenTurn); }

void TurnHalf(ActorPart& p, short target, short step) {
  p.baseAngle = static_cast<int16_t>(TurnAngleToward(target, p.baseAngle, step));
}

void SlideHalf(ActorPart& p, short across) {
  p.offsetAcross = ApproachValue(p.offsetAcross, 2, Side(p) * across);
}

// The halves turn once their wait is over, the upper one also in the
// battery phase.
void TurnOpen(const Actor& boss, ActorPart& p) {
  const bool upper = p.variant == 0;
  if (p.counter0 > kHalfWait || (upper && boss.phase == Stage5Form4PhaseBattery)) TurnHalf(p, OpenTurn(p), 4);
}

// Slide out, wait, turn; the upper half's turn ends the opening.
void OpenHalf(Actor& boss, ActorPart& p) {
  const bool upper = p.variant == 0;
  SlideHalf(p, kHalfOpen);
  if (p.offsetAcross != Side(p) * kHalfOpen) return;
  p.counter0 = static_cast<int16_t>(p.counter0 + 1);
  if (upper && p.counter0 == kHalfWait + 1) RequestSoundEffect(SoundEffectMech);
  TurnOpen(boss, p);
  if (upper && p.baseAngle == kHalfOpenTurn) boss.phase = Stage5Form4PhaseBattery;
}

// The upper half starts the battery before the lower one has run in that
// frame: the lower half makes its last turn here, its wait not yet
// cleared, so both reach their angles together.
void RunHalfBattery(Actor& boss, ActorPart& p) {
  TurnOpen(boss, p);
  p.counter0 = 0;
  if (boss.counter0 >= kBatteryFiresFrom && boss.counter0 <= kBatteryFiresUntil) FireHalf(boss, p);
  if (boss.counter0 > kBatteryFiresUntil) p.command = ApproachShort(p.command, 1, 0);
}

// Turn back, wait, slide in; either half shut ends the closing.
void CloseHalf(Actor& boss, ActorPart& p) {
  TurnHalf(p, 0, 8);
  if (p.baseAngle != 0) return;
  if (boss.phase == Stage5Form4PhaseClosing) p.counter0 = static_cast<int16_t>(p.counter0 + 1);
  if (p.counter0 > kHalfWait || boss.phase == Stage5Form4PhaseBays) SlideHalf(p, kHalfShut);
  if (boss.phase == Stage5Form4PhaseClosing && AbsoluteValue(p.offsetAcross) == kHalfShut) {
    boss.phase = Stage5Form4PhaseBays;
  }
}

void MoveHalf(Actor& boss, ActorPart& p) {
  switch (boss.phase) {
    case Stage5Form4PhaseOpening:
      OpenHalf(boss, p);
      break;
    case Stage5Form4PhaseBattery:
      RunHalfBattery(boss, p);
      break;
    case Stage5Form4PhaseBays:
      // The wait counts only while opening and closing.
      p.counter0 = 0;
      CloseHalf(boss, p);
      break;
    case Stage5Form4PhaseClosing:
      CloseHalf(boss, p);
      break;
    default:
      p.counter0 = 0;
      break;
  }
}

}  // namespace

void Stage5BossHullHalfPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 192, .drawMarginY = 192, .frame = p.variant});
    static constexpr HitCircle kCircles[6] = {{8, -143, -39}, {16, -111, -41}, {28, -65, -37},
                                           {25, -12, -39}, {12, 27, -21},   {7, -94, -12}};
    SetPartCircles(parts, index, kCircles, 6, p.variant != 0);
  }
  if (p.state == ActorStateActive) {
    p.angle = static_cast<int16_t>(WrapAngle(boss.angle + p.baseAngle));
    SyncPartToOwner(pool, slot, parts, index, 1);
    MoveHalf(boss, p);
    p.state = boss.state;
  }
  ExplodeIfDestroyed(p);
}

// ---- Torpedo bays -----------------------------------------------------------

namespace {

constexpr short kBayDoorFrames = 4;  // frames past the first: shut to open
constexpr short kTorpedoAt = 6;       // frames fully open before the torpedo leaves
constexpr short kBayOpenFrames = 12;
constexpr short kTorpedoRunSteps = 3;

short FirstDoorFrame(const ActorPart& p) { return p.variant < 4 ? 0 : 5; }

void ShutBay(ActorPart& p) {
  p.counter0 = 0;
  if (p.frameCounter % 3 == 0 && p.frame > FirstDoorFrame(p)) p.frame -= 1;
}

// The doors open a frame every third count; held open, the torpedo leaves
// on the sixth frame, coded with the bay and the running count.
void OpenBay(ActorPart& p) {
  p.command = static_cast<int16_t>(p.command + 1);
  if (p.command % 3 == 0) p.frame += 1;
  const short open = static_cast<short>(FirstDoorFrame(p) + kBayDoorFrames);
  if (p.frame < open) return;
  p.frame = open;
  p.counter0 = static_cast<int16_t>(p.counter0 + 1);
  if (p.counter0 == kTorpedoAt) {
    SpawnActorC(p.posX, p.posY, PoolCTypeTorpedo, static_cast<short>(p.variant * 10 + p.counter1));
  }
  p.counter1 = static_cast<int16_t>((p.counter1 + 1) % kTorpedoRunSteps);
  if (p.counter0 >= kBayOpenFrames) p.command = 0;
}

}  // namespace

void Stage5BossTorpedoBayPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 16, .drawMarginY = 16, .frame = FirstDoorFrame(p)});
  }
  if (p.state == ActorStateActive) {
    p.angle = static_cast<int16_t>(WrapAngle(boss.angle + parts[p.linkedPart].baseAngle));
    // Its half went first in this walk; a freed half takes the bay along.
    if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return;
    // A turning or open half shuts its bays.
    if (p.command > 0 && p.angle != 0) p.command = 0;
    if (p.command <= 0) {
      ShutBay(p);
    } else {
      OpenBay(p);
    }
    p.state = boss.state;
  }
  if (p.state >= ActorStateDestroyed) p.state = ActorStateFree;
}

// ---- Laser emitters ---------------------------------------------------------

// A dying body cuts a running laser to a short fading beam.
void Stage5BossLaserEmitterPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPart(parts, index, {.hitPoints = 0, .drawMarginX = 0, .drawMarginY = 0, .frame = -1});
  if (p.state >= ActorStateActive) {
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    static const LaserCycle kLaser = CommonLaserCycle(0, 0);
    RunLaserStep(pool, slot, parts, index, kLaser);
    p.state = boss.state;
  }
  if (p.state > ActorStateActive) FadeDyingPart(p);
  p.drawOffsetY = boss.drawOffsetY;
}
