// The stage-6 boss's cores, its shell with the hatch, and its lamps. Only
// the cores can be hurt; the body reads their states to run its phases.
//
// Fields by part. Cores: command a Stage6BossCoreCommand (asleep, awake,
// open) or, above 0, the time-out count of the closing; frame 5 closed to
// 0 open, -1 once dead; counter0 the main core's frames since it received
// its hit points (the body reads it); counter1 the side core's release
// (the body writes kStage6SideCoreRelease). Shell and hatch: variant 0 the
// shell, 1 the hatch; the hatch's command counts its opening. Lamp: blend
// 0 (unlit) to 255; counter0 the flash countdown; frame the colour.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"
#include "stages/stage6/boss.h"
#include "stages/stage6/stage6_handlers.h"

namespace {

constexpr int kClosedFrame = 5;

void FollowBodyAngle(const Actor& boss, ActorPart& p) {
  p.angle = static_cast<int16_t>(WrapAngle(boss.angle + p.baseAngle));
}

// Hit points, maximum and score together: a core scores what it takes.
void GiveCoreHitPoints(ActorPart& core, int base) {
  core.hitPoints = core.maxHitPoints = core.scoreValue = ScaleHitPoints(base);
}

// Closed and not yet hittable; it scores nothing until it has hit points.
void SetUpCore(ActorPart* parts, short index, const PartSetUp& setUp) {
  SetUpPart(parts, index, setUp);
  parts[index].scoreValue = 0;
}

}  // namespace

// ---- Main core -----------------------------------------------------------

namespace {

constexpr int kMainCoreHitPoints = 15000;
constexpr int kMainCoreHitPointsHard = 22500;
// The core frees itself this many frames after it died.
constexpr int kMainCoreDeadFrames = 2;

bool OnBeat(const Actor& boss, const ActorPart& p, short cycle, short beat) {
  const short r = boss.rankAtSpawn;
  return p.frameCounter % ScaleIntervalFlat(cycle, r) == ScaleIntervalFlat(beat, r);
}

// Opens while the body keeps it open, closes when the body shuts it.
void OpenOrClose(ActorPart& core) {
  core.counter0 = static_cast<int16_t>(core.counter0 + 1);
  if (core.hitKind != HitKindShootableHarmful) {
    if (core.frameCounter % 4 == 0 && core.frame < kClosedFrame) ++core.frame;
  } else if (core.counter0 % 4 == 0 && core.frame > 0) {
    --core.frame;
  }
}

void RunMainCore(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& core = parts[index];
  Actor& boss = pool[slot];
  if (core.command == kStage6CoreAsleep) {
    core.command = kStage6CoreAwake;
    GiveCoreHitPoints(core, GetDifficulty() > DifficultyNormal ? kMainCoreHitPointsHard : kMainCoreHitPoints);
  } else if (core.command == kStage6CoreAwake) {
    OpenOrClose(core);
  }
  FollowBodyAngle(boss, core);
  SyncPartToOwner(pool, slot, parts, index, 1);
  if (core.command > 0) StepBossCoreTimeOut(core);
  if (core.frame != 0) return;
  // Fully open, it charges the flame cannon twice a cycle.
  if (OnBeat(boss, core, 360, 120) || OnBeat(boss, core, 540, 300)) {
    boss.parts2[kStage6BossFlameCannon].command = kStage6FlameCannonCharge;
    RequestSoundEffect(SoundEffectEnergyCharge);
  }
}

}  // namespace

void Stage6BossCorePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& core = parts[index];
  core.frameCounter = NextFrameCount(core.frameCounter);
  if (core.state == ActorStateSpawned) {
    SetUpCore(parts, index,
              {.radius = 24, .circleX = -4, .hitKind = HitKindShootableHarmful, .drawMarginX = 40,
               .drawMarginY = 40, .frame = kClosedFrame});
  }
  if (core.state == ActorStateActive) RunMainCore(pool, slot, parts, index);
  // The body sees the dead core and dies with it.
  if (core.state == ActorStateDestroyed) {
    core.state = ActorStateDying;
    SpawnLargeExplosion(core.posX, core.posY, 1, -1);
    core.frameCounter = 0;
  }
  if (core.state == ActorStateDying) {
    core.frame = -1;
    FollowBodyAngle(pool[slot], core);
    PlacePartOnOwner(pool, slot, parts, index, 0);
    core.frameCounter += 1;
    if (core.frameCounter > kMainCoreDeadFrames) core.state = ActorStateFree;
  }
}

// ---- Side cores ----------------------------------------------------------

namespace {

constexpr int kSideCoreHitPoints = 4200;
// A sleeping side core wakes once it is left of this screen x.
constexpr double kSideCoreWakeScreenX = 560;

void RunSideCore(ActorPart* parts, short index) {
  ActorPart& core = parts[index];
  SyncPartToPart(parts, kStage6BossShell, parts, index);
  if (core.command == kStage6CoreAsleep && core.posX < ScreenToWorldX(kSideCoreWakeScreenX)) {
    core.command = kStage6CoreAwake;
    GiveCoreHitPoints(core, kSideCoreHitPoints);
  }
  if (core.command == kStage6CoreAwake) {
    core.counter0 = static_cast<int16_t>(core.counter0 + 1);
    if (core.counter0 % 4 == 0 && core.frame > 0) --core.frame;
    if (core.frame == 0) core.command = kStage6CoreOpen;
  }
  if (core.command > 0) StepBossCoreTimeOut(core);
}

}  // namespace

void Stage6BossShellCorePart(Actor*, short, ActorPart* parts, short index) {
  ActorPart& core = parts[index];
  core.frameCounter = NextFrameCount(core.frameCounter);
  if (core.state == ActorStateSpawned) {
    SetUpCore(parts, index,
              {.radius = 19, .circleX = -3, .hitKind = HitKindShootableHarmful, .drawMarginX = 60,
               .drawMarginY = 40, .frame = kClosedFrame});
    core.command = kStage6CoreAsleep;
  }
  if (core.state == ActorStateActive) RunSideCore(parts, index);
  if (core.state == ActorStateDestroyed) {
    core.state = ActorStateDying;
    SpawnLargeExplosion(core.posX, core.posY, 1, -1);
  }
  // Dead, it waits hidden until the body lets both go.
  if (core.state == ActorStateDying) {
    core.frame = -1;
    if (core.counter1 <= kStage6SideCoreFreedAt) core.state = ActorStateFree;
  }
}

// ---- Shell and hatch -----------------------------------------------------

namespace {

constexpr HitCircle kShellCircles[] = {
    {160, -33, -328}, {140, 107, -170}, {50, 25, 0}, {140, 107, 107}, {160, -33, 328},
};
constexpr HitCircle kHatchCircles[] = {
    {23, 28, -64}, {23, 28, -32}, {23, 28, 0}, {23, 28, 32}, {23, 28, 64},
};

// The hatch waits 120 frames after the body's order, then opens a frame
// every 12 and is gone once open.
constexpr int kHatchWait = 120;
constexpr int kHatchStep = 12;
constexpr int kHatchOpenFrame = 6;

// The break: a huge explosion somewhere on the shell every 16 frames, a
// shockwave at the end.
constexpr int kBreakStep = 16;
constexpr int kBreakFrames = 160;

void OpenHatch(ActorPart& hatch) {
  if (hatch.command <= 0) return;
  hatch.command = static_cast<int16_t>(hatch.command + 1);
  if (hatch.command > kHatchWait && hatch.command % kHatchStep == 0) ++hatch.frame;
  if (hatch.frame >= kHatchOpenFrame) hatch.state = ActorStateFree;
}

void BreakShell(ActorPart& shell) {
  if (shell.frameCounter % kBreakStep == 0) {
    const int dy = RuntimeRandom() % 201 - 100;
    const int dx = RuntimeRandom() % 201 - 100;
    SpawnHugeExplosion(shell.posX + dx, shell.posY + dy, 1);
  }
  if (shell.frameCounter <= kBreakFrames) return;
  SpawnEffect(EffectTypeShockwave, shell.posX, shell.posY, 0, 0, 0);
  StartScreenShake(60);
  SpawnHugeExplosion(shell.posX, shell.posY, 1);
  shell.state = ActorStateFree;
}

}  // namespace

void Stage6BossShellPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const bool hatch = p.variant == kStage6BossHatchVariant;
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 140, .drawMarginY = 200, .frame = p.variant});
    if (hatch) {
      SetPartCircles(parts, index, kHatchCircles, sizeof kHatchCircles / sizeof kHatchCircles[0], false);
    } else {
      SetPartCircles(parts, index, kShellCircles, sizeof kShellCircles / sizeof kShellCircles[0], false);
    }
  }
  if (p.state == ActorStateActive) {
    SyncPartToOwner(pool, slot, parts, index, 1);
    if (hatch) OpenHatch(p);
  }
  if (p.state == ActorStateDestroyed) {
    if (hatch) {
      p.state = ActorStateFree;
      return;
    }
    p.frameCounter = 0;
    p.state = ActorStateDying;
  }
  // Broken loose, the shell no longer follows the body.
  if (p.state == ActorStateDying) BreakShell(p);
}

// ---- Lamps ---------------------------------------------------------------

namespace {

constexpr int16_t kLampLit = 2;
constexpr int16_t kLampFullBlend = 255;
constexpr int kLampCycle = 120;
constexpr int kLampFlashFrames = 30;
constexpr int kLampColours = 4;

void LightLamp(ActorPart& lamp) {
  if (lamp.command == kStage6BossGo) {
    lamp.frame = lamp.variant;
    lamp.command = kLampLit;
  }
  if (lamp.command != kLampLit) return;
  lamp.blend = static_cast<int16_t>(lamp.blend + 2 > kLampFullBlend ? kLampFullBlend : lamp.blend + 2);
  // The lamps flash in turn, a quarter cycle apart.
  if (lamp.frameCounter % kLampCycle == lamp.variant * 30) lamp.counter0 = kLampFlashFrames;
  if (lamp.counter0 <= 0) return;
  if (lamp.counter0 % 6 == 0) lamp.frame = (lamp.frame + 1) % kLampColours;
  lamp.counter0 = static_cast<int16_t>(lamp.counter0 - 1);
}

}  // namespace

void Stage6BossLampPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& lamp = parts[index];
  lamp.frameCounter = NextFrameCount(lamp.frameCounter);
  if (lamp.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 32, .drawMarginY = 32, .frame = 4});
    lamp.blend = 0;
  }
  if (lamp.state == ActorStateActive) {
    SyncPartToOwner(pool, slot, parts, index, 1);
    LightLamp(lamp);
  }
  // They go up with the body.
  if (lamp.state >= ActorStateDestroyed) {
    PlacePartOnOwner(pool, slot, parts, index, 0);
    lamp.state = ActorStateFree;
    SpawnLargeExplosion(lamp.posX, lamp.posY, 1, -1);
  }
}
