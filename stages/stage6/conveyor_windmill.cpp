// The conveyor tower: five solid plates travelling round a 600-px loop,
// each with two spike pistons that stab on a stage-wide beat (never on
// easy) and a small turret that fires short aimed bursts and comes back
// when its plate wraps. And the windmill: a hub with three or four blades
// that turn steadily and kill on contact.
//
// Tower: its parameter (0 to 3) sets the plates' motion.
// Plate: offsetAcross its travelling y offset; command the frames left of
// its wrap signal (8 when it wraps, counted down).
// Piston: frame 0 (retracted) to 6; counter0 the stab (0 idle, 1 to 23
// running); counter1 the frames since the stab ended.
// Tower turret: variant 1 the turret, 0 the base under it; counter0 the
// burst (0 idle, 1 to 49 running); command, while destroyed, a copy of the
// linked part's command.
// Windmill: its parameter (0 to 3) picks blades, turning and position.
// Blade: variant 0 short, 1 long; angle its turning angle.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/holder_steps.h"
#include "stages/common/part_steps.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"

namespace {

constexpr int kCullMargin = 160;

// Tower layout in parts2.
constexpr short kPlateCount = 5;
constexpr short kFirstPiston = 5;
constexpr short kFirstTurret = 15;
constexpr short kFirstTurretBase = 20;
constexpr short kTowerPartCount = 25;
constexpr double kPlateSpacing = 120;
constexpr double kFirstPlateAcross = -120;
constexpr double kPistonAlong = 52;
constexpr double kPistonAcross = -10;
constexpr double kTurretAcross = -28;
constexpr short kTurretVariant = 1;
constexpr short kBaseVariant = 0;

// Plates: speed per frame by the tower's parameter (negative up), and the
// loop they wrap round.
constexpr short kMotionCount = 4;
constexpr double kPlateSpeeds[kMotionCount] = {-0.8, 0.8, -1.6, 1.6};
constexpr double kLoopTop = -240;
constexpr double kLoopBottom = 360;
constexpr double kLoopLength = 600;
constexpr short kWrapSignal = 8;

// Pistons stab together on the stage frame, at a fixed rank.
constexpr short kPistonBeatPeriod = 120;
constexpr short kPistonBeatPhase = 30;
constexpr short kPistonBeatRank = 50;
constexpr short kStabEnd = 24;
constexpr int kStepFrames = 3;
constexpr int kLastStabFrame = 6;
constexpr int kStabLoopFrame = 3;

// By frame 1, 2 and 3 or more: the spike's circles.
constexpr HitCircle kSpikeCircles[3][5] = {
    {{4, 0, -21}, {5, 0, -21}, {6, 0, -21}, {6, 0, -21}, {6, 0, -10}},
    {{4, 0, -33}, {5, 0, -33}, {6, 0, -21}, {6, 0, -21}, {6, 0, -10}},
    {{4, 0, -52}, {5, 0, -44}, {6, 0, -33}, {6, 0, -21}, {6, 0, -10}},
};

// Tower turret.
constexpr int kTowerTurretHitPoints = 8;
constexpr short kBurstPeriod = 240;
constexpr short kBurstPhase = 80;
constexpr int kTowerTurretTurnStep = 8;
constexpr int kAimFrom = kAngleLeft;
constexpr int kAimTo = 704;
constexpr short kAimingEnd = 40;
constexpr short kBurstShots[] = {40, 44, 48};
constexpr short kBurstEnd = 50;
constexpr double kBurstShotSpeed = 4;
// Back when its plate's wrap signal has counted down to this.
constexpr short kTurretReturnSignal = 6;

// Windmill.
constexpr short kLayoutCount = 4;
constexpr short kParamOffCourse = 1;
// Blades on easy and normal, and on hard and insane.
constexpr short kBladeCounts[2] = {3, 4};

struct WindmillLayout {
  short angles[2][4];  // by the same two tiers
  short variant;
  short turn;  // +1 or -1: the direction the blades turn
  double shiftX, shiftY;
};

constexpr WindmillLayout kLayouts[kLayoutCount] = {
    {{{0, 341, 682}, {0, 256, 512, 768}}, 1, 1, 100, 20},
    {{{0, 341, 682}, {0, 256, 512, 768}}, 1, -1, 20, 100},
    {{{0, 341, 682}, {0, 256, 512, 768}}, 0, 1, 20, 140},
    {{{512, 853, 170}, {0, 256, 512, 768}}, 0, -1, 20, 140},
};

constexpr HitCircle kBladeCircles[] = {{4, 10, 0}, {4, 30, 0}, {4, 50, 0},
                                       {4, 70, 0}, {4, 90, 0}, {4, 110, 0}};
constexpr int kShortBladeCircles = 4;
constexpr int kLongBladeCircles = 6;

bool IsHardOrAbove() { return gDifficulty >= DifficultyHard; }

void SetUpTower(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpHolder(slot, kCullMargin);
  a.posX += 40;
  a.posY += 20;
  ActorPart* parts = a.parts2;
  for (short i = 0; i < kPlateCount; ++i) {
    InitPart(parts, i, Stage6PartKindConveyorSegment, 0, kPlateSpacing * i + kFirstPlateAcross, 0,
             0);
    for (short side = 0; side < 2; ++side) {
      const short piston = static_cast<short>(kFirstPiston + 2 * i + side);
      InitPart(parts, piston, Stage6PartKindSpikePiston, side == 0 ? -kPistonAlong : kPistonAlong,
               kPistonAcross, 0, 0);
      parts[piston].linkedPart = i;
    }
    const short turret = static_cast<short>(kFirstTurret + i);
    InitPart(parts, turret, Stage6PartKindTowerTurret, 0, kTurretAcross, 0, 0);
    parts[turret].variant = kTurretVariant;
    parts[turret].linkedPart = i;
    const short base = static_cast<short>(kFirstTurretBase + i);
    InitPart(parts, base, Stage6PartKindTowerTurret, 0, 0, 0, 0);
    parts[base].variant = kBaseVariant;
    parts[base].linkedPart = turret;
  }
  a.partCount2 = kTowerPartCount;
}

void RunPlate(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (p.command > 0) --p.command;
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  MarkSolidPartsPresent();
  const short motion = pool[slot].param;
  if (motion >= 0 && motion < kMotionCount) p.offsetAcross += kPlateSpeeds[motion];
  if (p.offsetAcross < kLoopTop) {
    p.offsetAcross += kLoopLength;
    p.command = kWrapSignal;
  }
  if (p.offsetAcross > kLoopBottom) {
    p.offsetAcross -= kLoopLength;
    p.command = kWrapSignal;
  }
}

void SetUpPiston(ActorPart* parts, short index) {
  SetUpPart(parts, index, {.drawMarginX = 16, .drawMarginY = 96});
  parts[index].blend = kAdditiveFullBlend;
}

void ShapeSpike(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (p.frame <= 0) {
    ClearPartHitCircles(parts, index);
    p.hitKind = HitKindNone;
    return;
  }
  const int shape = p.frame < kStabLoopFrame ? p.frame - 1 : 2;
  SetPartCircles(parts, index, kSpikeCircles[shape], 5, false);
  p.hitKind = HitKindHarmfulOnly;
}

void RunPiston(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return;
  if (gStageFrame % ScaleIntervalFlat(kPistonBeatPeriod, kPistonBeatRank) ==
      ScaleIntervalFlat(kPistonBeatPhase, kPistonBeatRank)) {
    p.counter0 = GetDifficulty() == DifficultyEasy ? 0 : 1;
  }
  if (p.counter0 == 0) {
    ++p.counter1;
    if (p.counter1 % kStepFrames == 0 && p.frame > 0) --p.frame;
  } else {
    ++p.counter0;
    if (p.counter0 % kStepFrames == 0 && ++p.frame > kLastStabFrame) p.frame = kStabLoopFrame;
    if (p.counter0 == kStabEnd) {
      p.counter0 = 0;
      p.counter1 = 0;
    }
  }
  ShapeSpike(parts, index);
}

void SetUpTowerTurret(ActorPart* parts, short index) {
  const bool turret = parts[index].variant == kTurretVariant;
  SetUpPart(parts, index,
            {.hitPoints = kTowerTurretHitPoints, .radius = static_cast<short>(turret ? 24 : 0),
             .hitKind = static_cast<int16_t>(turret ? HitKindShootableHarmful : HitKindNone),
             .drawMarginX = 32, .drawMarginY = 32, .frame = parts[index].variant});
}

void RunBurst(Actor* pool, short slot, ActorPart& p) {
  const short rank = pool[slot].rankAtSpawn;
  if (p.frameCounter % ScaleIntervalByRank(kBurstPeriod, rank) ==
      ScaleIntervalByRank(kBurstPhase, rank)) {
    p.counter0 = 1;
  }
  if (p.counter0 == 0) {
    p.angle = static_cast<int16_t>(TurnAngleToward(kAngleLeft, p.angle, kTowerTurretTurnStep));
    return;
  }
  ++p.counter0;
  const int aim = ClampAngleToArc(AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY), kAimFrom,
                                  kAimTo, 0);
  // Still facing right: turned to the left at once.
  if (p.angle > kAngleUp || p.angle < kAngleDown) {
    p.angle = static_cast<int16_t>(WrapAngle(kHalfTurn - p.angle));
  }
  if (p.counter0 < kAimingEnd) {
    p.angle = static_cast<int16_t>(TurnAngleToward(aim, p.angle, kTowerTurretTurnStep));
  }
  for (short shot : kBurstShots) {
    if (p.counter0 != shot) continue;
    SpawnEnemyBullet(BulletTypePointed, p.angle, ScaleBulletSpeed(kBurstShotSpeed),
                     RotateOffsetX(p.posX, 30, 8, p.angle), RotateOffsetY(p.posY, 30, 8, p.angle),
                     1);
  }
  if (p.counter0 == kBurstEnd) p.counter0 = 0;
}

// Hidden until the part it hangs from signals a return: for a turret its
// plate's wrap, for a base its turret's copy of it.
void WaitForReturn(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.command = parts[p.linkedPart].command;
  p.frame = -1;
  if (p.command != kTurretReturnSignal) return;
  SyncPartToPart(parts, p.linkedPart, parts, index);
  p.state = ActorStateActive;
  p.hitPoints = p.maxHitPoints = ScaleHitPoints(kTowerTurretHitPoints);
  p.frame = p.variant;
}

void SetUpWindmill(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitKind = HitKindNone, .cullMarginX = kCullMargin, .cullMarginY = kCullMargin,
             .drawMarginX = 16, .drawMarginY = 16});
  a.velX = a.velY = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = a.aux2 = 0;
  // Any other parameter leaves a bare hub: a count past what was built
  // would walk whatever the slot's last actor left in its part entries.
  a.partCount1 = 0;
  if (a.param < 0 || a.param >= kLayoutCount) return;
  const WindmillLayout& layout = kLayouts[a.param];
  const int tier = IsHardOrAbove() ? 1 : 0;
  for (short i = 0; i < kBladeCounts[tier]; ++i) {
    InitPart(a.parts1, i, Stage6PartKindWindmillBlade, 0, 0, layout.angles[tier][i], 0);
    a.parts1[i].variant = layout.variant;
  }
  a.partCount1 = kBladeCounts[tier];
  a.posX += layout.shiftX;
  a.posY += layout.shiftY;
}

void SetUpBlade(ActorPart* parts, short index) {
  const bool longBlade = parts[index].variant == 1;
  SetUpPart(parts, index,
            {.hitKind = HitKindShootableHarmful, .drawMarginX = 120, .drawMarginY = 120,
             .frame = parts[index].variant});
  SetPartCircles(parts, index, kBladeCircles, longBlade ? kLongBladeCircles : kShortBladeCircles,
                 false);
}

void RunBlade(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  const int step = IsHardOrAbove() ? 4 : 3;
  p.angle = static_cast<int16_t>(WrapAngle(p.angle + step * kLayouts[pool[slot].param].turn));
}

}  // namespace

void Stage6ConveyorTower(short slot) {
  if (gActorPoolB[slot].state == ActorStateSpawned) {
    SetUpTower(slot);
    return;
  }
  FreeHolderIfDestroyed(slot);
}

void Stage6ConveyorSegmentPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 60, .drawMarginY = 20});
    SetPartSolidBox(parts, index, 60, 5);
  }
  if (p.state == ActorStateActive) RunPlate(pool, slot, parts, index);
}

void Stage6SpikePistonPart(Actor*, short, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPiston(parts, index);
  if (p.state == ActorStateActive) RunPiston(parts, index);
}

void Stage6TowerTurretPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpTowerTurret(parts, index);
  if (p.state == ActorStateActive && SyncPartToPart(parts, p.linkedPart, parts, index) != 0 &&
      p.state == ActorStateActive && p.variant == kTurretVariant) {
    RunBurst(pool, slot, p);
  }
  if (p.state == ActorStateDestroyed) {
    SpawnTinyExplosion(p.posX, p.posY, 1);
    p.state = ActorStateDying;
  }
  if (p.state == ActorStateDying) WaitForReturn(parts, index);
}

void Stage6Windmill(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state != ActorStateSpawned) return;
  // It belongs to a stretch that scrolls another way.
  if (a.param == kParamOffCourse && gScrollAngle == 0) {
    a.state = ActorStateFree;
    return;
  }
  SetUpWindmill(slot);
}

void Stage6WindmillBladePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpBlade(parts, index);
  if (p.state == ActorStateActive) RunBlade(pool, slot, parts, index);
}
