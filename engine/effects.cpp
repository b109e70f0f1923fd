/*
 * Runs a fixed pool of short-lived visual effects such as explosions, smoke, flashes, debris,
 * glows, sparks, a shockwave and light rays, plus the screen shake. SpawnEffect puts a record in
 * the lowest free slot with state 1. On the next update pass, UpdateEffectPool advances its age
 * and calls the handler that gEffectHandlers gives for its type. That first call finishes the
 * setup and sets state 2; later calls animate it until the handler sets state 0, which frees the
 * slot. The Spawn*Explosion helpers build bursts of many pieces from fixed random draws. The
 * shockwave also raises gClearBulletsFlag for as long as it lives.
 */
#include "engine/effects.h"

#include <cstring>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/power_on.h"
#include "engine/stage_script.h"
#include "engine/stage_traits.h"
#include "platform/kit.h"

// Slot state 0 is free, 1 is waiting for its first handler call, 2 is running; negative states are
// skipped by the update pass.
Effect gEffects[kEffectCount];
// The amplitude carries over between shakes and decays by 1 per update once a shake ends.
ScreenShake gScreenShake;
// Set to 1 when a shockwave is set up and back to 0 when it fades out, or on power-on or stage
// start.
uint8_t gClearBulletsFlag;

// Puts every global of this file back to the value the program starts with.
void ResetEffectsAtPowerOn() {
  std::memset(&gEffects, 0, sizeof gEffects);
  std::memset(&gScreenShake, 0, sizeof gScreenShake);
  gClearBulletsFlag = 0;
}

// Only the flag is reset; effects still in the pool keep running.
void ResetEffectsAtStageStart() { gClearBulletsFlag = 0; }

// Indexed by the effect type after SpawnEffect has removed the slowing offset. Types outside the
// table are never dispatched, but those effects still drift.
const ActorHandler gEffectHandlers[kEffectHandlerCount] = {
    ExplosionLargeEffect,  // 0
    ExplosionMediumEffect,
    ExplosionSmallEffect,
    ExplosionTinyEffect,
    PlayerExplosionEffect,
    SmokeEffect,  // 5
    SmallSmokeEffect,
    SmallSmokeEffect,
    DriftingBurstEffect,
    EmptyTypeHandler,
    FlashEffect,  // 10
    SmallFlashEffect,
    SmallFlashEffect,
    EmptyTypeHandler,
    EmptyTypeHandler,
    EmptyTypeHandler,  // 15
    DebrisEffect,
    LargeDebrisEffect,
    EmptyTypeHandler,
    EmptyTypeHandler,
    EmptyTypeHandler,  // 20
    EmptyTypeHandler,
    EmptyTypeHandler,
    EmptyTypeHandler,
    EmptyTypeHandler,
    EmptyTypeHandler,  // 25
    MissileTrailEffect,
    EmptyTypeHandler,
    PickupGlowEffect,
    PickupGlowAltEffect,
    PickupGlowAltEffect,  // 30
    HitSparkEffect,
    ShockwaveEffect,
    LightRayEffect,
    EmptyTypeHandler,
};

namespace {

// The shockwave overwrites whatever effect lives in this slot when the pool is full.
constexpr short kLastEffectSlot = kEffectCount - 1;

// The first call of a handler completes the record; later calls animate it.
bool SetUpOnFirstCall(Effect& e) {
  // Only ResetEffect sets state 1, so the setup branch of every handler runs exactly once per
  // spawn.
  if (e.state != 1) return false;
  e.state = 2;
  return true;
}

// A piece's draws come before its spawn, so they happen even when the pool
// is full. Per piece: distance, heading, speed, angle.
struct PieceBurst {
  int count;
  int type;
  int distanceBase;    // distance = base + sign x (draw % range)
  int distanceSign;
  int distanceRange;
  bool halveDistance;  // integer halving
  int speedRange;
  int speedBase;
  double speedDivisor;
};

// Example for the first large-explosion burst: base 0, sign 1, range 16 gives a distance of 0 to
// 15, and the speed is (0..31 + 64) / 10, so 6.4 to 9.5. For the debris burst, base 10, sign -1,
// range 3 gives 10, 9 or 8, which halves to 5, 4 or 4.
void SpawnPieces(double x, double y, const PieceBurst& burst) {
  for (int i = 0; i < burst.count; ++i) {
    int distance = RuntimeRandom() % burst.distanceRange;
    distance = burst.distanceBase + burst.distanceSign * distance;
    if (burst.halveDistance) distance /= 2;
    const int heading = RuntimeRandom() % 1024;
    const int speedDraw = RuntimeRandom() % burst.speedRange;
    const double speed = (speedDraw + burst.speedBase) / burst.speedDivisor;
    const int angle = RuntimeRandom() % 1024;
    SpawnSlowingEffect(burst.type, x + distance * gCosineTable[heading],
                       y + distance * gSineTable[heading], angle, heading, speed);
  }
}

// Per puff: speed, heading, angle, y offset, x offset, type.
struct SmokeBurst {
  int count;
  int speedRange;
  int speedBase;
  double speedDivisor;
  int xRange;          // x offset = draw % range - range / 2
  int firstType;
  int typeRange;
};

// Example for the large explosion's smoke: the speed is (0..31 + 64) / 12, about 5.3 to 7.9. The x
// offset is 0..120 - 60, so -60 to 60, and the y offset is -20 to 20. The type is one of the 3
// types starting at firstType.
void SpawnSmokePuffs(double x, double y, const SmokeBurst& smoke) {
  for (int i = 0; i < smoke.count; ++i) {
    const int speedDraw = RuntimeRandom() % smoke.speedRange;
    const double speed = (speedDraw + smoke.speedBase) / smoke.speedDivisor;
    const int heading = RuntimeRandom() % 1024;
    const int angle = RuntimeRandom() % 1024;
    const int dy = RuntimeRandom() % 41 - 20;
    const int dx = RuntimeRandom() % smoke.xRange - smoke.xRange / 2;
    const int type = smoke.firstType + RuntimeRandom() % smoke.typeRange;
    SpawnSlowingEffect(type, x + dx, y + dy, angle, heading, speed);
  }
}

void SpawnCentrePiece(int type, double x, double y) {
  const int angle = RuntimeRandom() % 1024;
  SpawnEffect(type, x, y, angle, 0, 0);
}

// A sound of -1 selects the preset's own sound; any other value overrides it.
void RequestPresetSound(short sound, short own) {
  RequestSoundEffect(sound == -1 ? own : sound);
}

// A zero or negative box size would make the remainder undefined; the draw
// is still made so the sequence stays the same.
int DrawWithin(int n) {
  const int draw = RuntimeRandom();
  return n > 0 ? draw % n : 0;
}

// The centre lands uniformly in a box around (x, y). For example, width 40 gives dx of 0..39 - 20,
// so -20 to 19. The draws come in the order angle, height, width.
void SpawnExplosionInBox(int type, short sound, double x, double y, int width, int height) {
  const int angle = RuntimeRandom() % 1024;
  const int dy = DrawWithin(height);
  const int dx = DrawWithin(width);
  SpawnEffect(type, x + dx - width / 2, y + dy - height / 2, angle, 0, 0);
  RequestSoundEffect(sound);
}

void SetUpExplosion(Effect& e, short drawMargin) {
  e.drawMargin = drawMargin;
  // Gives 2 to 5, used by StepDebrisEffect as the length of frames 0 and 1.
  e.frameRate = static_cast<int16_t>(2 + RuntimeRandom() % 4);
}

void SetUpSmoke(Effect& e, short drawMargin) {
  e.blend = 2;
  e.alpha = 255;
  e.frame = 0;
  e.drawMargin = drawMargin;
}

void SetUpPickupGlow(Effect& e) {
  e.blend = 1;
  e.alpha = 192;
  e.frame = 0;
  e.drawMargin = 64;
}

void RunExplosion(short slot, short drawMargin, int rate) {
  Effect& e = gEffects[slot];
  if (SetUpOnFirstCall(e)) {
    SetUpExplosion(e, drawMargin);
    return;
  }
  // Ends when frame 12 is reached. The speed of the first two frames varies per explosion through
  // frameRate.
  StepDebrisEffect(slot, rate, 12, e.frameRate);
}

void RunSmoke(short slot, short drawMargin) {
  Effect& e = gEffects[slot];
  if (SetUpOnFirstCall(e)) {
    SetUpSmoke(e, drawMargin);
    return;
  }
  // Six frames loop every 4 calls; the smoke ends only when its alpha runs out.
  StepSmokeEffect(slot, 4, 6);
}

void RunFlash(short slot, short drawMargin) {
  Effect& e = gEffects[slot];
  if (SetUpOnFirstCall(e)) {
    e.drawMargin = drawMargin;
    return;
  }
  // Advances one frame every 4 ages and frees the slot at frame 6.
  StepEffectFrames(slot, 4, 6);
}

// The glow sticks to the ship.
void RunPickupGlow(short slot) {
  Effect& e = gEffects[slot];
  if (SetUpOnFirstCall(e)) {
    SetUpPickupGlow(e);
    return;
  }
  StepEffectFrames(slot, 5, 4);
  // This is set after the step, and DriftEffect still adds the scroll and background speed
  // afterward in the same pass.
  e.posX = gPlayerX - 12;
  e.posY = gPlayerY;
}

void ThrowLightRays(const Effect& e) {
  // The spin goes into heading, which LightRayEffect adds to the angle every call. The first ray
  // turns by -5 to 5 per call, the second by -3 to 3.
  int spin = RuntimeRandom() % 11 - 5;
  int angle = RuntimeRandom() % 1024;
  SpawnEffect(EffectTypeLightRay, e.posX, e.posY, angle, spin, 0);
  spin = RuntimeRandom() % 7 - 3;
  angle = RuntimeRandom() % 1024;
  SpawnEffect(EffectTypeLightRay, e.posX, e.posY, angle, spin, 0);
}

}  // namespace

// Returns the lowest slot with state 0, or -1 when all kEffectCount slots are in use.
short FindFreeEffectSlot() {
  for (short slot = 0; slot < kEffectCount; ++slot) {
    if (gEffects[slot].state == 0) return slot;
  }
  return -1;
}

// Type, position and motion are left alone here; SpawnEffect fills them in right after.
void ResetEffect(short slot) {
  Effect& e = gEffects[slot];
  e.state = 1;
  e.age = 0;
  e.frame = 0;
  e.slowPhase = 0;
  e.frameRate = 0;
  e.blend = 0;
  e.alpha = 255;
  e.scale = 1.0;
  e.heading = 0;
}

// A full pool drops the effect, except the shockwave: it must appear to
// clear the bullets after a boss, so it takes the last slot.
short SpawnEffect(int type, double x, double y, int angle, int heading, double speed) {
  short slot = FindFreeEffectSlot();
  if (slot < 0) {
    // Every other type is dropped silently, and the caller gets -1.
    if (type != EffectTypeShockwave) return -1;
    slot = kLastEffectSlot;
  }
  ResetEffect(slot);
  Effect& e = gEffects[slot];
  // Types at or above kSlowingEffectOffset mark a slowing effect. The offset is removed so the
  // table index stays within the handler range.
  e.slowing = type >= kSlowingEffectOffset ? 1 : 0;
  if (e.slowing != 0) type -= kSlowingEffectOffset;
  e.type = type;
  e.slowPhase = 0;
  e.frameRate = 0;
  e.posX = x;
  e.posY = y;
  e.angle = static_cast<int16_t>(angle);
  e.heading = static_cast<int16_t>(heading);
  e.speed = speed;
  // The heading is wrapped before it indexes the 1024-entry tables, so callers may pass any
  // integer.
  e.velX = speed * gCosineTable[WrapAngle(heading)];
  e.velY = speed * gSineTable[WrapAngle(heading)];
  e.growth = 0;
  // A slowing effect loses 1/32 of its starting speed per step. For example, speed 6.4 drops by
  // 0.2 and stops after 32 steps.
  e.deceleration = e.slowing != 0 ? speed / 32 : 0;
  e.drawMargin = 60;
  return slot;
}

short SpawnSlowingEffect(int type, double x, double y, int angle, int heading, double speed) {
  return SpawnEffect(type + kSlowingEffectOffset, x, y, angle, heading, speed);
}

void UpdateEffects() {
  UpdateEffectPool();
  UpdateScreenShake();
}

void UpdateEffectPool() {
  for (short slot = 0; slot < kEffectCount; ++slot) {
    Effect& e = gEffects[slot];
    if (e.state <= 0) continue;
    // The age advances before the handler runs, so even the setup call sees an aged record.
    e.age = NextFrameCount(e.age);
    // Effects spawned during this loop into a higher slot are handled in the same pass; those in a
    // lower slot wait until the next one.
    if (e.type >= 0 && e.type < kEffectHandlerCount) gEffectHandlers[e.type](slot);
    DriftEffect(slot);
  }
}

// With the usual background speed of minus the scroll step this keeps an
// effect in its place in the world.
void DriftEffect(short slot) { gEffects[slot].posX += gScrollStepX + gBackLayerSpeed; }

void StepEffectFrames(short slot, int rate, int lastFrame) {
  Effect& e = gEffects[slot];
  // A rate of 0 never advances the frame, so such an effect never reaches lastFrame.
  if (rate > 0 && e.age % rate == 0) ++e.frame;
  if (e.frame >= lastFrame) e.state = 0;
  e.posX += e.velX;
  e.posY += e.velY;
}

// With rate 5: frames 2 to 6 last 5 frames each, 7 to 10 four, 11 three.
void StepDebrisEffect(short slot, int rate, int lastFrame, int firstRate) {
  Effect& e = gEffects[slot];
  // Frames 0 and 1 use firstRate. Later frames use rate, one less after frame 6 and two less after
  // frame 10.
  int length = firstRate;
  if (e.frame > 1) {
    length = rate;
    if (e.frame > 6) --length;
    if (e.frame > 10) --length;
  }
  // The age is reset on each advance, so every frame lasts its own length counted from its start.
  if (length > 0 && e.age % length == 0) {
    ++e.frame;
    e.age = 0;
  }
  if (e.frame >= lastFrame) e.state = 0;
  e.posX += e.velX;
  e.posY += e.velY;
  if (e.slowing == 0) return;
  // Brakes to a stop, rests, then drifts slowly backward.
  e.velX = e.speed * gCosineTable[WrapAngle(e.heading)];
  e.velY = e.speed * gSineTable[WrapAngle(e.heading)];
  if (e.slowPhase == 0) {
    e.speed -= e.deceleration;
    if (e.speed <= 0) {
      e.speed = 0;
      e.slowPhase = 1;
      // After the stop the deceleration is halved. In the example above, 0.2 becomes 0.1, so once
      // the rest ends the speed goes negative by 0.1 per call and the cosine and sine reverse the
      // motion.
      e.deceleration /= 2;
    }
  } else {
    ++e.slowPhase;
    // The rest lasts until slowPhase passes 24.
    if (e.slowPhase > 24) e.speed -= e.deceleration;
  }
}

void StepSmokeEffect(short slot, int rate, int frameCount) {
  Effect& e = gEffects[slot];
  // Frames wrap back to 0 at frameCount, so smoke cycles its animation rather than ending on it.
  if (rate > 0 && e.age % rate == 0) {
    ++e.frame;
    if (e.frame >= frameCount) e.frame = 0;
  }
  // From an alpha of 255, the 3-per-call fade alone takes 85 calls after the age passes 16. A
  // stopped puff also loses 16 per call, so it vanishes far sooner.
  if (e.age > 16) e.alpha = static_cast<int16_t>(e.alpha - 3);
  if (e.speed <= 0) e.alpha = static_cast<int16_t>(e.alpha - 16);
  if (e.alpha < 1) {
    e.alpha = 0;
    e.state = 0;
  }
  e.posX += e.velX;
  e.posY += e.velY;
  // Unlike debris, the speed is clamped at 0 here, so smoke never drifts backward.
  e.velX = e.speed * gCosineTable[WrapAngle(e.heading)];
  e.velY = e.speed * gSineTable[WrapAngle(e.heading)];
  e.speed -= e.deceleration;
  if (e.speed < 0) e.speed = 0;
}

void ExplosionLargeEffect(short slot) {
  // This forces the large explosion upright, even when SpawnExplosionInBox gave it a random angle.
  if (gEffects[slot].state == 1) gEffects[slot].angle = 0;
  RunExplosion(slot, 100, 5);
}

void ExplosionMediumEffect(short slot) { RunExplosion(slot, 48, 5); }
void ExplosionSmallEffect(short slot) { RunExplosion(slot, 24, 4); }
void ExplosionTinyEffect(short slot) { RunExplosion(slot, 18, 4); }

void PlayerExplosionEffect(short slot) {
  Effect& e = gEffects[slot];
  if (SetUpOnFirstCall(e)) {
    e.drawMargin = 48;
    return;
  }
  // With a first rate of 3 and a rate of 4, frames 2 to 6 last 4 calls each, frames 7 to 10 last
  // 3, and frame 11 lasts 2.
  StepDebrisEffect(slot, 4, 12, 3);
}

void SmokeEffect(short slot) { RunSmoke(slot, 19); }
void SmallSmokeEffect(short slot) { RunSmoke(slot, 12); }

// No movement of its own: with the drift it keeps its place on the screen.
void DriftingBurstEffect(short slot) {
  Effect& e = gEffects[slot];
  if (SetUpOnFirstCall(e)) {
    SetUpExplosion(e, 18);
    return;
  }
  // Frames 0 and 1 use the random frameRate of 2 to 5. Frames 2 to 6 last 4, frames 7 to 10 last
  // 3, and frame 11 lasts 2. The slot is freed on reaching frame 12.
  int length = e.frameRate;
  if (e.frame >= 11) {
    length = 2;
  } else if (e.frame >= 7) {
    length = 3;
  } else if (e.frame >= 2) {
    length = 4;
  }
  if (length > 0 && e.age % length == 0) {
    ++e.frame;
    e.age = 0;
  }
  if (e.frame > 11) e.state = 0;
  // This cancels the background part of DriftEffect, so the net move per pass is gScrollStepX in x
  // and gScrollStepY in y; the velocity is never applied.
  e.posX -= gBackLayerSpeed;
  e.posY += gScrollStepY;
}

void FlashEffect(short slot) { RunFlash(slot, 48); }
void SmallFlashEffect(short slot) { RunFlash(slot, 32); }

void DebrisEffect(short slot) {
  Effect& e = gEffects[slot];
  if (SetUpOnFirstCall(e)) {
    e.velX = e.velY = 0;
    // A positive spawn speed only selects the variant: frames 6 to 11 instead of 0 to 5. The
    // velocity is zeroed, so the piece moves only with the drift.
    e.frame = static_cast<int16_t>(e.speed > 0 ? 6 : 0);
    e.drawMargin = static_cast<int16_t>(e.speed > 0 ? 26 : 20);
    return;
  }
  StepEffectFrames(slot, 3, e.speed > 0 ? 12 : 6);
}

void LargeDebrisEffect(short slot) {
  Effect& e = gEffects[slot];
  if (SetUpOnFirstCall(e)) {
    e.velX = e.velY = 0;
    e.frame = static_cast<int16_t>(e.speed > 0 ? 6 : 0);
    e.drawMargin = 32;
    return;
  }
  // The variant with positive speed plays its 6 frames every 2 calls instead of every 3.
  if (e.speed > 0) {
    StepEffectFrames(slot, 2, 12);
  } else {
    StepEffectFrames(slot, 3, 6);
  }
}

void MissileTrailEffect(short slot) {
  Effect& e = gEffects[slot];
  if (SetUpOnFirstCall(e)) {
    e.drawMargin = 32;
    return;
  }
  // The first call only sets the margin to 32; from the second call on it stays at 16.
  e.drawMargin = 16;
  StepEffectFrames(slot, 4, 8);
}

void PickupGlowEffect(short slot) { RunPickupGlow(slot); }
void PickupGlowAltEffect(short slot) { RunPickupGlow(slot); }

// Stays where the shot hit, on the screen.
void HitSparkEffect(short slot) {
  Effect& e = gEffects[slot];
  if (SetUpOnFirstCall(e)) {
    e.blend = 1;
    e.angle = static_cast<int16_t>(RuntimeRandom() % 1024);
    e.alpha = 128;
    e.drawMargin = 24;
    return;
  }
  // Six frames at one per 3 ages; the slot is freed on reaching frame 6.
  if (e.age % 3 == 0) ++e.frame;
  if (e.frame > 5) e.state = 0;
  e.posX -= gBackLayerSpeed;
}

// Grows ever faster, throws light rays while small, fades once large; while
// it lives the bullets and the lesser actors are destroyed.
void ShockwaveEffect(short slot) {
  Effect& e = gEffects[slot];
  if (SetUpOnFirstCall(e)) {
    e.frame = 0;
    e.blend = 1;
    e.scale = 0.1;
    e.alpha = 255;
    e.growth = 0;
    gClearBulletsFlag = 1;
    e.drawMargin = 640;
    return;
  }
  // The scale after n calls is 0.1 + 0.005 × n(n+1)/2. It stays below 1.0 for 18 calls (0.955) and
  // passes 1.2 at call 21 (1.255).
  e.growth += 0.005;
  e.scale += e.growth;
  // Rays are thrown only on calls with an even age, and only while the scale is below 1.0, in
  // stages whose traits enable them.
  if (CurrentStageTraits().shockwaveLightRays && e.age % 2 == 0 && e.scale < 1.0) {
    ThrowLightRays(e);
  }
  // Past 1.2 the alpha falls by 3 per call, so the fade from 255 takes 85 calls.
  if (e.scale > 1.2) {
    e.alpha = static_cast<int16_t>(e.alpha - 3);
    if (e.alpha <= 0) {
      e.alpha = 0;
      e.state = 0;
      // The flag drops only here. A shockwave whose slot is taken over before it fades leaves the
      // flag set.
      gClearBulletsFlag = 0;
    }
  }
}

void LightRayEffect(short slot) {
  Effect& e = gEffects[slot];
  if (SetUpOnFirstCall(e)) {
    e.frame = 0;
    e.blend = 1;
    e.scale = 1.5;
    e.alpha = 255;
    e.drawMargin = 640;
    return;
  }
  // The angle advances by the spin stored in heading, wrapped into the 1024-step circle.
  e.angle = static_cast<int16_t>(WrapAngle(e.angle + e.heading));
  if (e.age % 3 == 0) ++e.frame;
  if (e.frame > 5) e.state = 0;
}

void SpawnLargeExplosion(double x, double y, short smoke, short sound) {
  // The second burst halves the distance and doubles the divisor, so its pieces lie nearer and
  // move at half the speed.
  SpawnPieces(x, y, {6, EffectTypeExplosionMedium, 0, 1, 16, false, 32, 64, 10.0});
  SpawnPieces(x, y, {4, EffectTypeExplosionMedium, 0, 1, 16, true, 32, 64, 20.0});
  SpawnEffect(EffectTypeExplosionLarge, x, y, 0, 0, 0);
  // The puffs span 121 pixels in x and take one of 3 types starting at EffectTypeSmoke.
  if (smoke != 0) SpawnSmokePuffs(x, y, {10, 32, 64, 12.0, 121, EffectTypeSmoke, 3});
  RequestPresetSound(sound, SoundEffectEnemyDeath0);
}

// Five harmless shards fly out from the corners and the centre.
void SpawnHugeExplosion(double x, double y, short smoke) {
  SpawnLargeExplosion(x, y, smoke, -1);
  // Each corner shard draws its angle from its own quarter of the 1024-step circle; the centre
  // shard may take any direction.
  int angle = RuntimeRandom() % 256;
  SpawnEnemyBullet(BulletTypeShard, angle, 5.2, x - 60, y + 60, 1);
  angle = 256 + RuntimeRandom() % 256;
  SpawnEnemyBullet(BulletTypeShard, angle, 5.2, x + 60, y + 60, 1);
  angle = RuntimeRandom() % 1024;
  SpawnEnemyBullet(BulletTypeShard, angle, 5.2, x, y, 1);
  angle = 512 + RuntimeRandom() % 256;
  SpawnEnemyBullet(BulletTypeShard, angle, 5.2, x - 60, y - 60, 1);
  angle = 768 + RuntimeRandom() % 256;
  SpawnEnemyBullet(BulletTypeShard, angle, 5.2, x + 60, y - 60, 1);
  RequestSoundEffect(SoundEffectEnemyDeath0);
}

void SpawnMediumExplosion(double x, double y, short smoke, short sound) {
  SpawnPieces(x, y, {6, EffectTypeExplosionSmall, 0, 1, 12, false, 24, 48, 10.0});
  SpawnPieces(x, y, {3, EffectTypeExplosionMedium, 0, 1, 12, true, 24, 48, 20.0});
  SpawnCentrePiece(EffectTypeExplosionMedium, x, y);
  if (smoke != 0) SpawnSmokePuffs(x, y, {8, 24, 48, 12.0, 81, EffectTypeSmoke, 3});
  RequestPresetSound(sound, SoundEffectEnemyDeath1);
}

void SpawnSmallExplosion(double x, double y, short smoke, short sound) {
  SpawnPieces(x, y, {6, EffectTypeExplosionSmall, 0, 1, 8, false, 18, 36, 10.0});
  SpawnPieces(x, y, {5, EffectTypeExplosionSmall, 0, 1, 8, true, 18, 36, 20.0});
  if (smoke != 0) SpawnSmokePuffs(x, y, {8, 18, 36, 12.0, 41, EffectTypeSmokeSmall, 2});
  RequestPresetSound(sound, SoundEffectEnemyDeath2);
}

void SpawnTinyExplosion(double x, double y, short smoke) {
  SpawnPieces(x, y, {3, EffectTypeExplosionTiny, 0, 1, 8, false, 18, 36, 20.0});
  // The tiny preset has no sound parameter and always requests SoundEffectEnemyDeath2.
  SpawnPieces(x, y, {2, EffectTypeExplosionSmall, 0, 1, 8, true, 18, 36, 40.0});
  SpawnCentrePiece(EffectTypeExplosionSmall, x, y);
  if (smoke != 0) SpawnSmokePuffs(x, y, {4, 18, 36, 24.0, 41, EffectTypeSmokeSmall, 2});
  RequestSoundEffect(SoundEffectEnemyDeath2);
}

void SpawnDebrisBurst(double x, double y) {
  // The distances are 10, 9 or 8, halved to 5 or 4 in the second burst, so the pieces form a ring
  // rather than a filled disc.
  SpawnPieces(x, y, {3, EffectTypeExplosionTiny, 10, -1, 3, false, 16, 32, 20.0});
  SpawnPieces(x, y, {2, EffectTypeExplosionTiny, 10, -1, 3, true, 16, 32, 40.0});
  SpawnCentrePiece(EffectTypeExplosionTiny, x, y);
  RequestSoundEffect(SoundEffectEnemyDeath2);
}

void SpawnFlash(double x, double y) {
  SpawnEffect(EffectTypeFlash, x, y, 0, 0, 0);
  RequestSoundEffect(SoundEffectEnemyDeath1);
}

void SpawnSmallFlash(double x, double y) {
  SpawnEffect(EffectTypeFlashSmall, x, y, 0, 0, 0);
  RequestSoundEffect(SoundEffectEnemyDeath1);
}

void SpawnLargeExplosionInBox(double x, double y, int width, int height) {
  SpawnExplosionInBox(EffectTypeExplosionLarge, SoundEffectEnemyDeath0, x, y, width, height);
}

void SpawnMediumExplosionInBox(double x, double y, int width, int height) {
  SpawnExplosionInBox(EffectTypeExplosionMedium, SoundEffectEnemyDeath1, x, y, width, height);
}

void SpawnSmallExplosionInBox(double x, double y, int width, int height) {
  SpawnExplosionInBox(EffectTypeExplosionSmall, SoundEffectEnemyDeath2, x, y, width, height);
}

// A new shake keeps the amplitude it finds, so one started soon after
// another starts strong.
void StartScreenShake(int frames) {
  gScreenShake.active = 1;
  gScreenShake.elapsed = 0;
  gScreenShake.duration = frames;
}

void UpdateScreenShake() {
  ScreenShake& s = gScreenShake;
  if (s.active == 0) {
    if (s.amplitude > 0) --s.amplitude;
    return;
  }
  // From 0 the amplitude climbs 2, 4, 6, 8 over the first calls. From an odd leftover such as 7,
  // it can reach 9.
  if (s.amplitude < 8) s.amplitude += 2;
  s.offsetX = static_cast<int32_t>(RandomPlusMinus(s.amplitude));
  s.offsetY = static_cast<int32_t>(RandomPlusMinus(s.amplitude));
  ++s.elapsed;
  // With duration 10 the shake runs 11 updates: the eleventh raises elapsed to 11 and ends it.
  if (s.elapsed > s.duration) {
    s.active = 0;
    s.offsetX = 0;
    s.offsetY = 0;
  }
}

// Maps a draw out of 10000 linearly onto the span from -x to x. A draw of 0 gives -x, and a draw
// of 5000 gives 0.
double RandomPlusMinus(int x) { return KitRandom(10000) * (2.0 * x) / 10000.0 - x; }
