// Stage 1's opening: the carrier that launches the ship under bombardment
// and two sweeping lasers, then sinks; and the laser emitter part that the
// off-screen emitters and the robot walker carry. Every part here but the
// emitter is decoration: it cannot be damaged, hit or touched.
//
// Carrier: frame on deck, sinking or sunk; counter0 1 once it sinks (till
// then the view creeps at 0.5); its volleys follow gStageFrame.
// Off-screen emitter: counter0 1 once its laser cycle has started.
// Emitter part: command the laser count.
// Launched ship: variant its frame; aux1 its lowering speed (2, eased to 0).
// Hatch: counter0 1 while it opens (frames 6 to 75 of its count), then 0.
// Impact point (no link): command 1 while its volley runs; frame 1 once hit.
// Shell: variant its delay (2, 8 or 14); counter1 the frames left before it
// flies in, -1 once it landed; aux1 its distance out along baseAngle.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/stage_script.h"
#include "stages/common/part_steps.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage1/stage1_types.h"

namespace {

// Carrier frames.
constexpr int kCarrierOnDeck = 0;
constexpr int kCarrierSinking = 1;
constexpr int kCarrierSunk = 2;

constexpr short kLaserStart = 120;

void SpawnSceneryAtScreen(double x, double y) {
  SpawnActorD(ScreenToWorldX(x), ScreenToWorldY(y), Stage1PoolDTypeEmptyScenery, 0, -1);
}

void StartVolley(Actor& carrier, int point) { carrier.parts2[point].command = 1; }

void SetUpCarrier(short slot) {
  Actor& a = gActorPoolA[slot];
  // Nothing of the carrier can be hit or touched.
  SetUpBody(gActorPoolA, slot,
            {.hitKind = HitKindNone, .cullMarginX = 440, .cullMarginY = 4000, .drawMarginX = 400,
             .drawMarginY = 144, .frame = kCarrierOnDeck});
  a.velX = a.velY = a.speed = 0;
  a.airFrames = 0;
  a.heading = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;

  InitPart(a.parts1, 0, Stage1PartKindJetFlame, -32, 0, 0, 0);
  a.parts1[0].linkedPart = 1;
  InitPart(a.parts1, 1, Stage1PartKindLaunchedShip, -128, 48, 0, 0);
  InitPart(a.parts1, 2, Stage1PartKindCarrierHatch, -128, 124, 0, 0);
  InitPart(a.parts1, 3, Stage1PartKindCarrierThruster, -320, 120, 0, 0);
  InitPart(a.parts1, 4, Stage1PartKindCarrierThruster, -266, 120, 0, 0);
  InitPart(a.parts1, 5, Stage1PartKindCarrierThruster, 10, 114, 0, 0);
  InitPart(a.parts1, 6, Stage1PartKindCarrierThruster, 64, 114, 0, 0);
  a.partCount1 = 7;

  // Four impact points, then three shells for each, coming in from below.
  static const double kPointAlong[4] = {-399, -290, 55, 142};
  static const double kPointAcross[4] = {16, 48, 56, 33};
  static const short kShellAngle[4] = {64, 32, 48, 16};
  static const short kShellDelay[3] = {2, 8, 14};
  for (short k = 0; k < 4; ++k) {
    InitPart(a.parts2, k, Stage1PartKindBombardment, kPointAlong[k], kPointAcross[k], 0, 0);
  }
  for (short k = 0; k < 4; ++k) {
    for (short s = 0; s < 3; ++s) {
      const short index = static_cast<short>(4 + k * 3 + s);
      InitPart(a.parts2, index, Stage1PartKindBombardment, 0, 0, kShellAngle[k], 0);
      a.parts2[index].linkedPart = k;
      a.parts2[index].variant = kShellDelay[s];
    }
  }
  a.partCount2 = 16;

  // Restarts come at checkpoint 1 from now on, so the launch is not played
  // again; a map without one keeps checkpoint 0 rather than send a restart
  // past its last checkpoint (a continue there would clear the stage).
  if (gCheckpointIndex == 0 && gCheckpointCount > 1) gCheckpointIndex = 1;
  SpawnActorD(ScreenToWorldX(640), ScreenToWorldY(400), Stage1PoolDTypeEmptyScenery, 0, -1);
  SpawnActorD(ScreenToWorldX(320), ScreenToWorldY(0), Stage1PoolDTypeSkyFlash, 0, -1);
}

void RunCarrierTimeline(Actor& a) {
  switch (gStageFrame) {
    case 2:
      SpawnActorA(0, 0, Stage1PoolATypeOffscreenLaserHigh, 0, -1, 1);
      break;
    case 10:
      SpawnSceneryAtScreen(200, 400);
      StartVolley(a, 1);
      break;
    case 20:
      SpawnSceneryAtScreen(640, 400);
      break;
    case 30:
      SpawnSceneryAtScreen(480, 400);
      StartVolley(a, 3);
      break;
    case 40:
      SpawnSceneryAtScreen(160, 400);
      break;
    case 50:
    case 130:
    case 175:
      StartVolley(a, 0);
      break;
    case 70:
      StartVolley(a, 2);
      SpawnActorA(0, 0, Stage1PoolATypeOffscreenLaserLow, 0, -1, 1);
      break;
    case 90:
    case 155:
      StartVolley(a, 1);
      break;
    case 110:
    case 165:
      StartVolley(a, 3);
      break;
    case 150:
    case 185:
      StartVolley(a, 2);
      break;
    case 170:
      a.counter0 = 1;
      for (int i = 2; i <= 6; ++i) a.parts1[i].state = ActorStateDestroyed;
      a.frame = kCarrierSinking;
      break;
    default:
      break;
  }
}

void SinkCarrier(Actor& a) {
  a.posX += a.velX + gScrollStepX;
  a.posY += a.velY + gScrollStepY;
  // One frame behind the scroll, so it stays put in the world horizontally.
  a.velX = -gScrollStepX;
  a.velY += static_cast<double>(0.009375f);
  if (a.frameCounter % 32 == 0) {
    const int r1 = RuntimeRandom();
    const int r2 = RuntimeRandom();
    SpawnLargeExplosion(a.posX + r2 % 720 - 360, a.posY + r1 % 160, 1, -1);
  }
}

void BlowUpCarrier(Actor& a) {
  gScreenFade = 255;
  StartScreenShake(64);
  a.frame = kCarrierSunk;
  const double y = a.posY + 80;
  SpawnHugeExplosion(a.posX - 320, y, 1);
  SpawnMediumExplosion(a.posX - 240, y, 1, -1);
  SpawnHugeExplosion(a.posX - 160, y, 1);
  SpawnHugeExplosion(a.posX, y, 1);
  SpawnHugeExplosion(a.posX + 160, y, 1);
  SpawnMediumExplosion(a.posX + 240, y, 1, -1);
  for (ActorPart& p : a.parts2) {
    if (&p - a.parts2 >= 16) break;
    p.state = ActorStateFree;
  }
}

void SetUpOffscreenEmitter(short slot, short angle, double screenY) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitKind = HitKindNone, .cullMarginX = 120, .cullMarginY = 80, .frame = -1});
  a.velX = a.velY = a.speed = 0;
  a.airFrames = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.angle = angle;
  InitPart(a.parts1, 0, Stage1PartKindLaserEmitter, 0, 0, angle, 0);
  a.partCount1 = 1;
  // Spawned at the world origin: put it in its place now, so that the cull
  // test before its first step does not free it wherever the view is.
  a.posX = ScreenToWorldX(720);
  a.posY = ScreenToWorldY(screenY);
}

// One laser cycle from 80 px beyond the right edge, then it goes.
void OffscreenEmitter(short slot, short angle, double screenY) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpOffscreenEmitter(slot, angle, screenY);
    return;
  }
  if (a.state != ActorStateActive) return;
  a.posX = ScreenToWorldX(720);
  a.posY = ScreenToWorldY(screenY);
  if (a.counter0 == 0) {
    a.parts1[0].command = kLaserStart;
    a.counter0 = 1;
  } else if (a.parts1[0].command == 0) {
    a.state = ActorStateFree;
  }
}

}  // namespace

void Stage1Mothership(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpCarrier(slot);
  } else if (a.state == ActorStateActive) {
    RunCarrierTimeline(a);
    if (a.counter0 > 0 && a.frame == kCarrierSinking) SinkCarrier(a);
    if (a.posY >= ScreenToWorldY(270) && a.frame == kCarrierSinking) BlowUpCarrier(a);
  }
  // The view creeps until the carrier starts to sink, whatever the map asks.
  if (a.counter0 == 0) gScrollSpeed = 0.5;
}

// Both point left and a little upward.
void Stage1OffscreenLaserHigh(short slot) { OffscreenEmitter(slot, kAngleLeft + 32, 120); }

void Stage1OffscreenLaserLow(short slot) { OffscreenEmitter(slot, kAngleLeft + 64, 200); }

// The common laser cycle, 50 frames of warning and 70 steps of beam. The
// off-screen emitters show no warning and step their beam every second
// frame.
void Stage1LaserEmitterPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& owner = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPart(parts, index, {.hitPoints = 0, .frame = -1});
  if (p.state >= ActorStateActive) {
    p.angle = owner.angle;
    SyncPartToOwner(pool, slot, parts, index, 1);
    LaserCycle cycle = CommonLaserCycle(0, 0);
    if (owner.type >= Stage1PoolATypeOffscreenLaserHigh) {
      cycle.noWarning = true;
      cycle.beamStepsEverySecondFrame = true;
    }
    RunLaserStep(pool, slot, parts, index, cycle);
    if (p.state >= ActorStateDestroyed) p.state = ActorStateFree;
  }
  p.drawOffsetY = owner.drawOffsetY;
}

// Lowered from the deck to screen y 192, eased to rest, then handed to the
// player, which also starts the stage music.
void Stage1LaunchedShipPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 32, .drawMarginY = 32});
    p.frame = p.variant;
    p.aux1 = 2.0;
  }
  if (p.state != ActorStateActive) return;
  if (p.posY < ScreenToWorldY(192)) {
    p.offsetAcross += p.aux1;
    SyncPartToOwner(pool, slot, parts, index, 1);
    return;
  }
  p.aux1 = ApproachValue(p.aux1, 0.04, 0);
  p.posY += p.aux1;
  p.posX += gScrollStepX;
  if (p.aux1 <= 0) {
    p.state = ActorStateFree;
    gSpeedChangeFlash = 3;
    gPlayerX = p.posX;
    gPlayerY = p.posY;
    gPlayerControllable = 1;
    gMusicPhase = MusicTrackMain;
  }
}

void Stage1JetFlamePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 48, .drawMarginY = 48});
    p.blend = 511;
  }
  if (p.state == ActorStateActive) {
    SyncPartToPart(parts, p.linkedPart, parts, index);
    if (p.frameCounter % 4 == 0) p.frame = (p.frame + 1) % 4;
  }
  if (p.state >= ActorStateDestroyed) p.state = ActorStateFree;
  // It goes with the ship it hangs from.
  const int linked = p.linkedPart;
  if (linked >= 0 && linked < PartArraySize(pool[slot], parts) &&
      (parts[linked].state == ActorStateFree || parts[linked].state >= ActorStateDestroyed)) {
    p.state = ActorStateFree;
  }
}

void Stage1CarrierHatchPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPart(parts, index, {.drawMarginX = 96, .drawMarginY = 32});
  if (ExplodeIfDestroyed(p)) return;
  if (p.state != ActorStateActive) return;
  SyncPartToOwner(pool, slot, parts, index, 1);
  if (p.frameCounter == 6) p.counter0 = 1;
  if (p.frameCounter == 76) p.counter0 = 0;
  if (p.frameCounter % 4 == 0) {
    if (p.counter0 == 1) {
      if (p.frame < 5) ++p.frame;
    } else if (p.frame > 0) {
      --p.frame;
    }
  }
}

void Stage1CarrierThrusterPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 32, .drawMarginY = 128});
    p.blend = 511;
  }
  if (ExplodeIfDestroyed(p)) return;
  if (p.state != ActorStateActive) return;
  SyncPartToOwner(pool, slot, parts, index, 1);
  p.frame = (p.frame + 1) % 4;
}

// An impact point (no link) or a shell hanging from one. A shell waits
// 800 px out along its base angle and flies in at 16 px a frame.
void Stage1BombardmentPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.drawMarginX = 53, .drawMarginY = 37});
    p.aux1 = 0;
    if (p.linkedPart == 0) p.angle = static_cast<int16_t>(WrapAngle(p.angle + kHalfTurn));
  }
  if (ExplodeIfDestroyed(p)) return;
  if (p.state != ActorStateActive) return;

  if (p.linkedPart < 0) {
    SyncPartToOwner(pool, slot, parts, index, 1);
    if (pool[slot].frame == kCarrierSinking && p.frameCounter % 6 == 0) {
      const int r1 = RuntimeRandom();
      const int r2 = RuntimeRandom();
      SpawnEffect(EffectTypeExplosionMedium, p.posX, p.posY, r2 % 1024, r1 % 64 + 736, 4.0);
    }
    return;
  }

  ActorPart& point = parts[p.linkedPart];
  SyncPartToPart(parts, p.linkedPart, parts, index);
  if (point.command == 0) {
    p.aux1 = 800;
    p.frame = 6;
    p.counter1 = p.variant;
  }
  if (point.command == 1) {
    if (p.counter1 > 0) {
      --p.counter1;
      if (p.counter1 == 0) RequestSoundEffect(SoundEffectEnemyShot2);
    }
    if (p.counter1 == 0) {
      p.aux1 -= 16;
      if (p.aux1 <= 0) {
        p.aux1 = 0;
        p.counter1 = -1;
        point.frame = 1;
        RequestSoundEffect(SoundEffectEnemyDeath1);
        const int spin = RuntimeRandom() % 1024;
        SpawnEffect(EffectTypeExplosionLarge, p.posX, p.posY, spin, 0, 0);
        StartScreenShake(4);
        p.frame = 6;
        if (p.variant > 10) point.command = 0;
      } else if (p.frameCounter % 3 == 0) {
        ++p.frame;
        if (p.frame > 5) p.frame = 2;
      }
    }
  }
  p.offsetAlong = gCosineTable[WrapAngle(p.baseAngle)] * p.aux1;
  p.offsetAcross = gSineTable[WrapAngle(p.baseAngle)] * p.aux1;
}
