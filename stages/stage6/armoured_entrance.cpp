// Stage 6's armoured entrance, a heavy column the player must shoot through,
// and the gates that stage 6 puts after the two common wave spawners: a
// wave runs only where the scroll is fast.
//
// Entrance: no field of its own; it only takes damage and blows up.
// Gates: none either; they read the scroll target and free the spawner.
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/hit_geometry.h"
#include "stages/stage6/stage6_handlers.h"

namespace {

// A column 240 px tall.
constexpr HitCircle kEntranceCircles[] = {
    {20, 16, -100}, {33, 7, -56}, {40, 0, 0}, {33, 7, 56}, {20, 16, 100}};
constexpr double kEntranceShiftX = 22;
constexpr double kEntranceShiftY = 20;
constexpr double kEntranceBurstSpread = 70;

// Below this target the stretch is slow and its waves are left out.
constexpr double kFastScroll = 1.5;

void SetUpEntrance(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 1000, .cullMarginX = 80, .cullMarginY = 80, .drawMarginX = 40,
             .drawMarginY = 120});
  SetActorCircles(gActorPoolA, slot, kEntranceCircles, 5);
  a.velX = a.velY = a.speed = 0;
  a.airFrames = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = a.counter2 = a.counter3 = 0;
  a.posX += kEntranceShiftX;
  a.posY += kEntranceShiftY;
}

void BlowUpEntrance(Actor& a) {
  SpawnMediumExplosion(a.posX, a.posY, 1, -1);
  SpawnSmallExplosion(a.posX, a.posY - kEntranceBurstSpread, 1, -1);
  SpawnSmallExplosion(a.posX, a.posY + kEntranceBurstSpread, 1, -1);
  RequestSoundEffect(SoundEffectEnemyDeath2);
  a.state = ActorStateFree;
}

}  // namespace

void Stage6ArmouredEntrance(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) SetUpEntrance(slot);
  // Active, it waits for the shots; the engine counts them down.
  if (a.state == ActorStateDestroyed) BlowUpEntrance(a);
}

void Stage6FastScrollWaveGate(short slot) {
  if (gScrollSpeedTarget < kFastScroll) gActorPoolA[slot].state = ActorStateFree;
}

void Stage6FastScrollWaveGateB(short slot) { Stage6FastScrollWaveGate(slot); }
