// Flame vents set into the walls, which blow bursts of flame across the
// passage once the view has brought them high enough; the firefall, the
// same map object with parameter 30, which drops huge fire pillars from the
// top of the screen for 960 frames; the pillars; and the vents' flames.
//
// Vent and firefall fields: param the activation height in cells (30: the
// firefall); counter1 the frames since activation (0 not yet active);
// counter0 the step of the running burst (vent) or the pillars dropped
// plus 1 (firefall), 0 between bursts; heading and angle the direction a
// vent blows. Pillar: frame 1 for the first of a firefall; blend follows
// the firefall's glow (gStageCountdown). Flame: angle a random sprite
// angle; work0 the pulse direction; animFrame the flame's size step.
#include <algorithm>

#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "engine/terrain.h"
#include "stages/stage3/stage3_handlers.h"
#include "stages/stage3/stage3_types.h"

namespace {

constexpr short kFirefallParam = 30;
// Vents west of this world x blow right, the others left.
constexpr double kBlowSideX = 9200;
constexpr int kCell = 40;

constexpr SoundEffect kVentSound = SoundEffectStageSlot3;
constexpr SoundEffect kPillarSound = SoundEffectStageSlot4;

// A burst counts 24 even frames; from step 12 on its flames are fast.
constexpr int kBurstEnd = 24;
constexpr int kFastFromStep = 12;
constexpr double kFastFlameSpeed = 16;
constexpr double kSlowFlameSpeed = 1;

// The firefall drops a pillar every 8 frames up to this frame of its life;
// its glow fades over the last 64 of them.
constexpr int kFirefallLength = 960;
constexpr int kPillarInterval = 8;
constexpr int kGlowFull = 255;
// Below this glow a pillar no longer harms; at 0 it is gone.
constexpr int kHarmlessGlow = 64;

constexpr int kBlendAdditive = 256;

enum PillarFrame : int {
  PillarFrameFollowing = 0,
  PillarFrameFirst = 1,
};

bool IsFirefall(const Actor& a) { return a.param == kFirefallParam; }

void SetUpVent(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 5, .hitKind = HitKindNone, .cullMarginX = 60, .cullMarginY = 2000,
             .frame = -1});
  a.velX = a.velY = 0;
  a.counter0 = a.counter1 = a.counter2 = a.counter3 = 0;
  // A vent sits on its cell's edge against the wall and on its floor line.
  if (!IsFirefall(a)) {
    a.posX += a.posX < kBlowSideX ? -20 : 20;
    a.posY += 20;
  }
  a.heading = a.angle = static_cast<int16_t>(a.posX < kBlowSideX ? kAngleRight : kAngleLeft);
}

// Activated once high enough on the screen, then a burst on every beat.
void TimeBursts(Actor& a) {
  if (a.counter1 == 0) {
    const int cells = a.param < kFirefallParam ? a.param : 0;
    if (WorldToScreenY(a.posY) <= cells * kCell) a.counter1 = 1;
  }
  if (a.counter1 <= 0) return;
  if (a.counter0 == 0) {
    const short r = a.rankAtSpawn;
    if (a.counter1 == 1 || a.counter1 % ScaleIntervalFlat(120, r) == ScaleIntervalByRank(10, r)) {
      a.counter0 = 1;
    }
  }
  ++a.counter1;
}

void Blow(Actor& a) {
  if (a.frameCounter % 2 == 0) {
    if (a.counter0 == 1) RequestSoundEffect(kVentSound);
    ++a.counter0;
    if (a.counter0 >= kFastFromStep) {
      SpawnEnemyBullet(Stage3BulletTypeFlame, a.heading, kFastFlameSpeed, a.posX, a.posY, 0);
    } else if (a.frameCounter % 8 == 0) {
      SpawnEnemyBullet(Stage3BulletTypeFlame, a.heading, kSlowFlameSpeed, a.posX, a.posY, 0);
    }
  }
  if (a.counter0 > kBurstEnd) {
    a.counter0 = 0;
    // Passed out of the top: nothing more to blow at.
    if (WorldToScreenY(a.posY) < 0) a.state = ActorStateFree;
  }
}

void DropPillars(Actor& a) {
  if (a.frameCounter % kPillarInterval == 0 && a.frameCounter <= kFirefallLength) {
    a.posY = ScreenToWorldY(0);
    const short s = SpawnActorB(a.posX, a.posY, Stage3PoolBTypeFallingFirePillar, kAngleDown, -1, 0);
    if (s >= 0) {
      gActorPoolB[s].frame = a.counter0 == 1 ? PillarFrameFirst : PillarFrameFollowing;
      if (a.counter0 == 1) RequestSoundEffect(kPillarSound);
      ++a.counter0;
    }
  }
  gStageCountdown = std::clamp((kFirefallLength - a.frameCounter) * 4, 0, kGlowFull);
}

}  // namespace

void Stage3FlameVent(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpVent(slot);
    return;
  }
  if (a.state != ActorStateActive) return;
  TimeBursts(a);
  if (a.counter0 <= 0) return;
  if (IsFirefall(a)) {
    DropPillars(a);
  } else {
    Blow(a);
  }
}

void Stage3FallingFirePillar(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    // The firefall has chosen the frame already.
    SetUpBody(gActorPoolB, slot,
              {.hitPoints = -1, .hitKind = HitKindHarmfulOnly, .cullMarginX = 640,
               .cullMarginY = 200, .drawMarginX = 280, .drawMarginY = 160, .frame = a.frame});
    a.velX = a.velY = 0;
    a.heading = a.angle = kAngleDown;
    SetActorHitCircle(gActorPoolB, slot, 0, 224, -120, 0);
    a.phase = 0;
    a.counter0 = a.counter1 = a.counter2 = a.counter3 = 0;
    a.aux1 = a.aux2 = 0;
    a.posX += 48;
    a.posY -= 160;
    return;
  }
  // It cannot be hit; a shockwave or the stage's end takes it at once
  // rather than leave it standing where it stopped.
  if (a.state != ActorStateActive) {
    a.state = ActorStateFree;
    return;
  }
  a.posY += 24;
  StartScreenShake(8);
  a.blend = static_cast<int16_t>(kBlendAdditive + gStageCountdown);
  if (a.blend < kBlendAdditive + kHarmlessGlow) a.hitKind = HitKindNone;
  if (a.blend <= kBlendAdditive) a.state = ActorStateFree;
}

// ---- Flames ------------------------------------------------------------------

namespace {

constexpr int kNoFlash = 99;
constexpr int16_t kFlameAlpha = 192;
constexpr int kTerrainFromAge = 16;
// Flames slower than this grow and vanish; faster ones pulse.
constexpr double kPulseSpeed = 4;
constexpr int kLastFlameFrame = 7;
constexpr int kPulseTop = 4;
constexpr int kPulseBottom = 2;

void SetUpFlame(EnemyBullet& b) {
  b.state = BulletStateFlying;
  b.hitRadius[0] = 24;
  b.rotates = 1;
  SetVelocity(b, b.heading, b.speed);
  b.cullMargin = 1000;
  b.drawMargin = 48;
  b.animFrame = 0;
  b.flashFrame = kNoFlash;
  b.blend = 1;
  b.alpha = kFlameAlpha;
  b.angle = static_cast<int16_t>(RuntimeRandom() % 1024);
  b.work0 = 1;
}

void FlyFlame(EnemyBullet& b) {
  if (b.age > kTerrainFromAge) {
    const double aheadX = b.posX + b.velX + gScrollStepX;
    const double aheadY = b.posY + b.velY + gScrollStepY;
    if (ProbeTerrainMove(aheadX, aheadY, b.posX, b.posY, 1) >= 0) b.state = BulletStateVanishing;
  }
  b.posX += b.velX;
  b.posY += b.velY;
  if (b.age % 4 != 0) return;
  if (b.speed < kPulseSpeed) {
    if (++b.animFrame > kLastFlameFrame) b.state = BulletStateFree;
    return;
  }
  b.animFrame = static_cast<int16_t>(b.animFrame + b.work0);
  if (b.animFrame > kPulseTop) {
    b.animFrame = kPulseTop;
    b.work0 = -1;
  } else if (b.work0 < 0 && b.animFrame < kPulseBottom) {
    b.animFrame = kPulseBottom;
    b.work0 = 1;
  }
}

// Slows to a quarter of its pace while it flares out.
void BurnOut(EnemyBullet& b) {
  b.posX += b.velX / 4;
  b.posY += b.velY / 4;
  if (++b.animFrame > kLastFlameFrame) b.state = BulletStateFree;
}

}  // namespace

void Stage3FlameBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  if (b.state == BulletStateSpawned) SetUpFlame(b);
  if (b.state == BulletStateFlying) {
    FlyFlame(b);
    return;
  }
  if (b.state == BulletStateVanishing) b.state = BulletStateBurningOut;
  if (b.state == BulletStateBurningOut) BurnOut(b);
}
