// Stage 1's background scenery in pool D: the invisible pool-A triggers
// that place it, distant flak bursts and sky glows that drift as far
// background, and the sky band that runs leftward over the last stretch.
//
// Fields here:
//   drifting objects (flak, glow): aux1, aux2 the anchor, where the object
//     would be had the view not moved; velX, velY the view's left and top
//     at the set-up.
//   flak: speed and heading of the unseen shell; aux3, aux4 this frame's
//     step along the heading.
//   glow: blend its alpha (0..255); counter0 the fade step (+32 brightening,
//     -4 fading); counter1 the frames to wait before the next glow.
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/stage_script.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage1/stage1_types.h"

namespace {

constexpr short kAnySlot = -1;

// Flak: frames 1-7 while the shell slows from 3.5 to a stop, then the
// burst, frames 8-15.
constexpr int kFlakFirstBurstFrame = 8;
constexpr int kFlakLastFrame = 15;

constexpr int kGlowBrighten = 32;
constexpr int kGlowFade = -4;

// The sky band: eight pieces 160 px apart, wrapping over 1280 px.
constexpr double kSkyStripScreenY = 265;
constexpr double kSkyStripWrap = 1280;

void FreeSelf(Actor& a) { a.state = ActorStateFree; }

void SetUpSkyStrip(short slot) {
  BodySetUp body;
  body.hitKind = HitKindNone;
  body.cullMarginX = 322;
  body.cullMarginY = 80;
  body.drawMarginX = 240;
  body.drawMarginY = 140;
  SetUpBody(gActorPoolD, slot, body);
  Actor& a = gActorPoolD[slot];
  a.velX = a.velY = a.speed = 0;
  a.airFrames = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
}

}  // namespace

void Stage1InitParallaxScenery(short slot) {
  Actor& a = gActorPoolD[slot];
  if (a.state != ActorStateSpawned) return;
  a.state = ActorStateActive;
  a.frameCounter = 0;
  a.frame = -1;
  a.phase = 0;
  a.aux1 = a.posX;
  a.aux2 = a.posY;
  a.cullMarginX = a.cullMarginY = 12800;
  a.drawMarginX = a.drawMarginY = 0;
  a.velX = -gScreenOffsetX;
  a.velY = -gScreenOffsetY;
}

// Three quarters of the view's travel since the set-up: the object crosses
// the screen at a quarter of the scroll speed.
void Stage1MoveParallaxScenery(short slot) {
  Actor& a = gActorPoolD[slot];
  if (a.state != ActorStateActive) return;
  a.posX = a.aux1 + (-gScreenOffsetX - a.velX) * 3 / 4;
  a.posY = a.aux2 + (-gScreenOffsetY - a.velY) * 3 / 4;
}

void Stage1SceneryTrigger(short slot) {
  Actor& a = gActorPoolA[slot];
  SpawnActorD(a.posX, a.posY, Stage1PoolDTypeEmptyScenery, 0, kAnySlot);
  FreeSelf(a);
}

void Stage1SkyFlashTrigger(short slot) {
  Actor& a = gActorPoolA[slot];
  SpawnActorD(a.posX, a.posY, Stage1PoolDTypeSkyFlash, 0, kAnySlot);
  FreeSelf(a);
}

void Stage1SkyStripSpawner(short slot) {
  for (double x = 960; x >= -160; x -= 160) {
    SpawnActorD(ScreenToWorldX(x), ScreenToWorldY(kSkyStripScreenY), Stage1PoolDTypeSkyStrip, 0,
                kAnySlot);
  }
  FreeSelf(gActorPoolA[slot]);
}

void Stage1EmptyScenery(short slot) { FreeSelf(gActorPoolD[slot]); }

void Stage1DistantFlak(short slot) {
  Actor& a = gActorPoolD[slot];
  if (a.state == ActorStateSpawned) {
    a.speed = RuntimeRandom() % 6 + 10;
    a.heading = a.angle;
  }
  Stage1InitParallaxScenery(slot);
  Stage1MoveParallaxScenery(slot);
  if (a.state != ActorStateActive) return;

  a.speed -= 0.1;
  if (a.speed <= 0) {
    if (a.frame < kFlakFirstBurstFrame) a.frame = kFlakFirstBurstFrame;
    a.speed = 0;
    if (a.frameCounter % 2 == 0) ++a.frame;
    if (a.frame > kFlakLastFrame) {
      FreeSelf(a);
      return;
    }
  } else {
    // The last threshold that holds wins; above 3.5 nothing shows.
    static const double kSlowerThan[7] = {3.5, 3, 2.5, 2, 1.5, 1, 0.5};
    for (int i = 0; i < 7; ++i) {
      if (a.speed <= kSlowerThan[i]) a.frame = i + 1;
    }
  }
  // The anchor travels, so the burst shows on the next frame's position.
  a.aux3 = gCosineTable[WrapAngle(a.heading)] * a.speed;
  a.aux4 = gSineTable[WrapAngle(a.heading)] * a.speed;
  a.aux1 += a.aux3;
  a.aux2 += a.aux4;
  if (a.posY < -8) FreeSelf(a);
}

void Stage1SkyFlash(short slot) {
  Actor& a = gActorPoolD[slot];
  if (a.state == ActorStateSpawned) {
    a.counter0 = kGlowBrighten;
    a.counter1 = RuntimeRandom() % 280;
    a.blend = 0;
  }
  Stage1InitParallaxScenery(slot);
  a.frame = 0;
  a.drawMarginX = 240;
  a.drawMarginY = 80;
  Stage1MoveParallaxScenery(slot);
  if (a.state != ActorStateActive) return;

  if (a.counter1 > 0) --a.counter1;
  if (a.counter1 != 0) return;
  a.blend = static_cast<int16_t>(a.blend + a.counter0);
  if (a.blend > 255) {
    a.blend = 255;
    a.counter0 = kGlowFade;
  }
  if (a.counter0 < 0 && a.blend <= 0) {
    a.blend = 0;
    a.counter0 = kGlowBrighten;
    a.counter1 = RuntimeRandom() % 80 + 200;
  }
}

// Runs leftward at twice the scroll speed (the script sets the background
// speed to the negated scroll step) and wraps 1280 px on once it is 320 px
// past the view's left edge, inside its cull margin of 322.
void Stage1SkyStrip(short slot) {
  Actor& a = gActorPoolD[slot];
  if (a.state == ActorStateSpawned) {
    SetUpSkyStrip(slot);
    return;
  }
  if (a.state != ActorStateActive) return;
  a.posX += 2 * gBackLayerSpeed + gScrollStepX;
  if (a.posX <= ScreenToWorldX(0) - 320) a.posX += kSkyStripWrap;
}
