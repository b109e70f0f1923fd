// The effect pool, its handlers, the explosion presets, the boss-death
// shockwave and the screen shake.
#pragma once

#include <cstdint>

#include "engine/handler_tables.h"

enum EffectType : int {
  EffectTypeExplosionLarge = 0,
  EffectTypeExplosionMedium = 1,
  EffectTypeExplosionSmall = 2,
  EffectTypeExplosionTiny = 3,
  EffectTypePlayerExplosion = 4,
  EffectTypeSmoke = 5,
  EffectTypeSmokeSmall = 6,
  EffectTypeSmokeSmall2 = 7,
  EffectTypeDriftingBurst = 8,
  EffectTypeFlash = 10,
  EffectTypeFlashSmall = 11,
  EffectTypeFlashSmall2 = 12,
  EffectTypeDebris = 16,
  EffectTypeDebrisLarge = 17,
  EffectTypeMissileTrail = 26,
  EffectTypePickupGlowRed = 28,
  EffectTypePickupGlowGreen = 29,
  EffectTypePickupGlowYellow = 30,
  EffectTypeHitSpark = 31,
  EffectTypeShockwave = 32,
  EffectTypeLightRay = 33,
};

// Added to a type to spawn a piece that brakes to a stop.
constexpr int kSlowingEffectOffset = 100;

struct Effect {
  int32_t state;          // 0 free, 1 spawned, 2 live
  int32_t age;
  int32_t type;           // image = type x 12 + frame
  int16_t frame;
  int16_t slowPhase;
  int16_t frameRate;      // frames per step of the first two explosion frames
  int16_t angle;
  int16_t heading;        // the light ray's spin per frame
  double posX, posY;
  double speed;
  double velX, velY;
  double growth;
  int16_t blend;          // 0 normal, 1 additive, 2 alpha
  int16_t alpha;
  double scale;
  double deceleration;
  uint8_t slowing;
  int16_t drawMargin;
};

// Every drawing routine adds offsetX/offsetY; the HUD and some stage
// objects read amplitude and duration.
struct ScreenShake {
  int32_t active;
  int32_t elapsed;
  int32_t duration;
  int32_t amplitude;
  int32_t offsetX;
  int32_t offsetY;
};

constexpr int kEffectCount = 256;
constexpr int kEffectHandlerCount = 35;

extern Effect gEffects[kEffectCount];
extern ScreenShake gScreenShake;
// Set while a shockwave lives: enemy bullets and pool-B and pool-C actors die.
extern uint8_t gClearBulletsFlag;

extern const ActorHandler gEffectHandlers[kEffectHandlerCount];

short FindFreeEffectSlot();
void ResetEffect(short slot);
short SpawnEffect(int type, double x, double y, int angle, int heading, double speed);
short SpawnSlowingEffect(int type, double x, double y, int angle, int heading, double speed);

void UpdateEffects();
void UpdateEffectPool();
void DriftEffect(short slot);

void StepEffectFrames(short slot, int rate, int lastFrame);
void StepDebrisEffect(short slot, int rate, int lastFrame, int firstRate);
void StepSmokeEffect(short slot, int rate, int frameCount);

// The handlers of gEffectHandlers.
void ExplosionLargeEffect(short slot);
void ExplosionMediumEffect(short slot);
void ExplosionSmallEffect(short slot);
void ExplosionTinyEffect(short slot);
void PlayerExplosionEffect(short slot);
void SmokeEffect(short slot);
void SmallSmokeEffect(short slot);
void DriftingBurstEffect(short slot);
void FlashEffect(short slot);
void SmallFlashEffect(short slot);
void DebrisEffect(short slot);
void LargeDebrisEffect(short slot);
void MissileTrailEffect(short slot);
void PickupGlowEffect(short slot);
void PickupGlowAltEffect(short slot);
void HitSparkEffect(short slot);
void ShockwaveEffect(short slot);
void LightRayEffect(short slot);

// Explosion presets at a world position; a sound of -1 takes the preset's own.
void SpawnLargeExplosion(double x, double y, short smoke, short sound);
void SpawnHugeExplosion(double x, double y, short smoke);
void SpawnMediumExplosion(double x, double y, short smoke, short sound);
void SpawnSmallExplosion(double x, double y, short smoke, short sound);
void SpawnTinyExplosion(double x, double y, short smoke);
void SpawnDebrisBurst(double x, double y);
void SpawnFlash(double x, double y);
void SpawnSmallFlash(double x, double y);
void SpawnLargeExplosionInBox(double x, double y, int width, int height);
void SpawnMediumExplosionInBox(double x, double y, int width, int height);
void SpawnSmallExplosionInBox(double x, double y, int width, int height);

void StartScreenShake(int frames);
void UpdateScreenShake();
// A value in -x..x from the kit's own random source, so that the shake stays
// out of the replayed game logic.
double RandomPlusMinus(int x);
