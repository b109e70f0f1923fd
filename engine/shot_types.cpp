/*
 * Runs each player shot type for one frame, on a slot of gPlayerShots, and gShotHandlers maps a
 * type index to its routine. Every routine follows one state flow. ShotStateSpawned sets speed,
 * damage, hit radius and margins, then switches to ShotStateFlying. While flying, the routine
 * moves the shot with the scroll, tests terrain, steps the animation and writes hit points.
 * ShotStateVanishing goes to StepShotVanish, and ShotStateFree ends the shot. Shells, waves and
 * charge missiles call TurnIntoExplosion, which respawns the same slot as an explosion type, and
 * those explosion routines share StartExplosion. The generic fields (counter0..2, aux1..4, work,
 * angle) mean different things in each routine.
 */
#include "engine/shot_types.h"

#include <cstdlib>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/solid_actors.h"
#include "engine/terrain.h"
#include "engine/weapons.h"

// The position in this list is the handler's index. If kShotHandlerCount exceeds the eighteen
// entries, the remaining entries are null pointers.
const ShotHandler gShotHandlers[kShotHandlerCount] = {
    StraightShot,      SpreadShot,        BladeShot,        ShellShot,
    ShellBurstShot,    WallCrawlerShot,   FanShot,          TurningShot,
    HomingShot,        OrbiterShot,       WaveShot,         WaveFlashShot,
    ChargeMissileShot, ChargeMissileBlastShot, ChargeBeamShot, ChargeBallShot,
    ShieldBurstShot,   OrbiterBulletShot,
};

namespace {

// Tier-indexed tables stay in range whatever a record holds.
int TierOf(const PlayerShot& s) { return s.tier <= 0 ? 0 : (s.tier >= 2 ? 2 : s.tier); }

// Picks by tier clamped to 0..2, so tier 5 selects t2 and tier -1 selects t0.
template <typename T>
T ByTier(const PlayerShot& s, T t0, T t1, T t2) {
  const int tier = TierOf(s);
  return tier == 0 ? t0 : (tier == 1 ? t1 : t2);
}

void SetVelocity(PlayerShot& s, int angle, double speed) {
  // Angles run over 1024 steps, and WrapAngle keeps the index inside the tables. As the routines
  // below use them, 0 points right, 256 down, 512 left and 768 up.
  const int a = WrapAngle(angle);
  s.velX = speed * gCosineTable[a];
  s.velY = speed * gSineTable[a];
}

// Shots move with the screen.
void Move(PlayerShot& s) {
  s.posX += s.velX + gScrollStepX;
  s.posY += s.velY + gScrollStepY;
}

// Explosions have no velocity of their own and only drift with the scroll.
void MoveWithScroll(PlayerShot& s) {
  s.posX += gScrollStepX;
  s.posY += gScrollStepY;
}

// With the velocity the shot has now; a touched wall starts the vanish.
void WallTest(PlayerShot& s) {
  // A non-negative probe result counts as contact. The shot is not moved here, so callers check
  // the state again before Move and a touching shot stays where it is.
  if (ProbeTerrainMove(s.posX + s.velX + gScrollStepX, s.posY + s.velY + gScrollStepY, s.posX,
                       s.posY, 1) >= 0) {
    s.state = ShotStateVanishing;
  }
}

// The cast through int truncates toward zero before narrowing to 16 bits.
int16_t Truncate(double v) { return static_cast<int16_t>(static_cast<int>(v)); }

void SetHitPoint(PlayerShot& s) {
  // Writes only hit point 0; FanShot and ChargeBeamShot write their extra points themselves.
  s.hitX[0] = Truncate(s.posX);
  s.hitY[0] = Truncate(s.posY);
}

void StepFrame(PlayerShot& s, int every) {
  // Only advances the frame; each caller clamps it or wraps it afterwards.
  if (s.age % every == 0) s.animFrame = static_cast<int16_t>(s.animFrame + 1);
}

// A straight or orbiter bullet launched at the outer angles turns twice as fast.
int16_t TurnRateFor(int launchAngle) { return (launchAngle == 64 || launchAngle == 960) ? 8 : 4; }

// Shells, waves and missiles end as an explosion in their own slot.
void TurnIntoExplosion(short slot, int type) {
  // The explosion reuses this slot, so it inherits the tier and position. The assignments after
  // the call give every explosion the same starting values.
  PlayerShot& s = gPlayerShots[slot];
  SpawnPlayerShot(slot, type, 0, s.tier, s.posX, s.posY, 0);
  s.state = ShotStateSpawned;
  s.blend = 1;
  s.age = 4;
  s.animFrame = 0;
  s.scale = 0.2;
  s.flashFrame = 100;
}

// The shared prologue of the explosions: no flash, never consumed by a hit.
// False while the shot is not active.
bool StartExplosion(PlayerShot& s, int baseRadius, int damage) {
  // The setup runs only on the spawn frame. Any state ordered at or above ShotStateFlying is set
  // back to flying, so an explosion never takes the vanish step.
  s.flashFrame = 100;
  if (s.state == ShotStateSpawned) {
    s.vanishOnHit = 0;
    s.state = ShotStateFlying;
    s.speed = 0;
    s.hitRadius[0] = static_cast<int16_t>(baseRadius);
    s.damage = damage;
    s.imageTier = 0;
    s.blend = 1;
    s.cullMargin = 1600;
  }
  if (s.state < ShotStateFlying) return false;
  s.state = ShotStateFlying;
  return true;
}

void SetExplosionRadius(PlayerShot& s, int baseRadius) {
  // With scale 0.5 and base 60, the hit radius is 30.
  s.hitRadius[0] = static_cast<int16_t>(static_cast<int>(s.scale * baseRadius));
}

// Growth of the shell burst by tier; the shield burst uses tier 0's.
void GrowBurst(PlayerShot& s, int tier) {
  // Tier 2 adds 0.14 while the scale is below 1.4. From the 0.2 set by TurnIntoExplosion that
  // takes 9 frames and ends at about 1.46, one step past the limit.
  static constexpr double kSteps[3] = {0.08, 0.11, 0.14};
  static constexpr double kLimits[3] = {0.8, 1.1, 1.4};
  if (s.scale < kLimits[tier]) s.scale += kSteps[tier];
}

}  // namespace

void StraightShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  StepShotMuzzleFlash(slot);
  if (s.state == ShotStateSpawned) {
    s.state = ShotStateFlying;
    // The firing weapon's level sets the speed, not the shot's tier.
    const short* power = MainWeaponPowerOrNull();
    const short level = power != nullptr ? *power : 0;
    s.speed = level >= 8 ? 15 : (level >= 4 ? 12 : 9);
    s.drawMargin = ByTier<int16_t>(s, 38, 43, 48);
    s.hitRadius[0] = 7;
    s.damage = ByTier(s, 11, 13, 15);
    SetVelocity(s, s.heading, s.speed);
    s.angle = 0;
    // counter0 holds the turn rate. Each flying frame bends the heading toward 0, straight right,
    // by that much.
    s.counter0 = TurnRateFor(s.heading);
  }
  if (s.state == ShotStateFlying) {
    WallTest(s);
    if (s.state == ShotStateFlying) {
      s.heading = static_cast<int16_t>(TurnAngleToward(0, s.heading, s.counter0));
      SetVelocity(s, s.heading, s.speed);
      Move(s);
      StepFrame(s, 3);
      // The launch animation runs once and then holds on frame 4.
      if (s.animFrame > 4) s.animFrame = 4;
      SetHitPoint(s);
    }
  }
  if (s.state == ShotStateVanishing) StepShotVanish(slot, 3);
}

void SpreadShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  StepShotMuzzleFlash(slot);
  if (s.state == ShotStateSpawned) {
    s.state = ShotStateFlying;
    s.drawMargin = ByTier<int16_t>(s, 28, 33, 38);
    s.hitRadius[0] = 4;
    s.speed = ByTier(s, 10, 13, 16);
    s.damage = ByTier(s, 11, 14, 17);
    SetVelocity(s, s.heading, s.speed);
  }
  if (s.state == ShotStateFlying) {
    WallTest(s);
    if (s.state == ShotStateFlying) {
      Move(s);
      StepFrame(s, 3);
      if (s.animFrame > 4) s.animFrame = 4;
      SetHitPoint(s);
    }
  }
  if (s.state == ShotStateVanishing) StepShotVanish(slot, 3);
}

// The blade follows the ship, reaching out 18 px a frame after a short wind-up.
void BladeShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  StepShotMuzzleFlash(slot);
  if (s.state == ShotStateSpawned) {
    s.state = ShotStateFlying;
    s.speed = 18;
    s.drawMargin = 60;
    s.hitRadius[0] = 7;
    s.damage = ByTier(s, 55, 59, 63);
    // counter1 keeps the spawn damage. Each flying frame restores damage from it, after a frame
    // off view has set damage to 0.
    s.counter1 = static_cast<int16_t>(s.damage);
    s.angle = 0;
    s.velX = 18;
    s.velY = 0;
    // aux3 and aux4 are the blade's base offset from the ship; aux1 and aux2 are its growing
    // reach.
    s.aux3 = 24;
    s.aux1 = s.aux2 = 0;
    s.passThroughKills = 1;
    s.cullMargin = 80;
    s.posX = gPlayerX + 24;
    s.posY = gPlayerY;
    s.animFrame = 0;
    s.offsetX = 24;
  }
  if (s.state == ShotStateFlying) {
    s.damage = s.counter1;
    // Reach grows only once animFrame is past 3. The first frames are the wind-up, and during them
    // the blade stays at its base offset.
    if (s.animFrame > 3) {
      s.aux1 += s.velX;
      s.aux2 += s.velY;
    }
    // The new point is the offset alone, without the ship's position.
    if (ProbeTerrainMove(s.aux3 + s.aux1, s.aux4 + s.aux2, s.posX, s.posY, 1) >= 0) {
      s.state = ShotStateVanishing;
    }
    if (s.state == ShotStateFlying) {
      s.posX = gPlayerX + s.aux3 + s.aux1;
      s.posY = gPlayerY + s.aux4 + s.aux2;
      if (IsOffView(s.posX, s.posY, 16, 0)) s.damage = 0;
      const double screenX = WorldToScreenX(s.posX);
      const double screenY = WorldToScreenY(s.posY);
      // Past these screen bounds the slot is freed at once, without the vanish animation.
      if (screenX > 656 || screenY < -16 || screenY > 416) {
        s.state = ShotStateFree;
        return;
      }
    }
    s.animFrame = static_cast<int16_t>(s.animFrame + 1);
    // After the wind-up, frames cycle through 4 to 7, changing every second stage frame.
    if (s.animFrame > 3) s.animFrame = static_cast<int16_t>((gStageFrame / 2) % 4 + 4);
    SetHitPoint(s);
  }
  if (s.state == ShotStateVanishing) StepShotVanish(slot, 3);
}

void ShellShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  StepShotMuzzleFlash(slot);
  if (s.state == ShotStateSpawned) {
    s.state = ShotStateFlying;
    s.drawMargin = 32;
    s.hitRadius[0] = ByTier<int16_t>(s, 5, 6, 7);
    s.speed = ByTier(s, 14, 15, 16);
    // aux2 is the braking per frame, half the tier value. At tier 1 it is 0.75, so a shell fired
    // straight right at 15 stops 20 frames after age 14 and then vanishes. Only velX is braked.
    s.aux2 = ByTier(s, 1.4, 1.5, 1.6) / 2;
    s.damage = 1;
    SetVelocity(s, s.heading, s.speed);
  }
  if (s.state == ShotStateFlying) {
    WallTest(s);
    if (s.state == ShotStateFlying) Move(s);
    // Animation and braking still run on the frame a wall test started the vanish.
    StepFrame(s, 3);
    if (s.animFrame > 4) s.animFrame = 4;
    if (s.age > 14) {
      s.velX -= s.aux2;
      if (s.velX <= 0) {
        s.velX = 0;
        s.state = ShotStateVanishing;
      }
    }
    SetHitPoint(s);
  }
  if (s.state == ShotStateVanishing) {
    StepShotVanish(slot, 3);
    // subState makes the burst effect and the explosion happen only once. After that the slot
    // holds a spawned shell burst record.
    if (s.subState == 0) {
      s.subState = 1;
      SpawnEffect(EffectTypeDriftingBurst, s.posX, s.posY, 0, 0, 0);
      TurnIntoExplosion(slot, ShotTypeShellBurst);
    }
  }
}

void ShellBurstShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  constexpr int kRadius = 50;
  // Spawn damage is 16, 18 or 21 by tier (16 * 4 / 3 truncates to 21). Later frames lower it
  // through animFrame.
  if (!StartExplosion(s, kRadius, ByTier(s, 12, 14, 16) * 4 / 3)) return;
  s.drawMargin = 84;
  GrowBurst(s, TierOf(s));
  SetExplosionRadius(s, kRadius);
  if (s.age % 4 == 0) {
    s.animFrame = static_cast<int16_t>(s.animFrame + 1);
    // Damage drops at frame 2, falls to 1 at frame 3, and the slot is freed once the frame passes
    // 3.
    if (s.animFrame == 2) s.damage = ByTier(s, 6, 7, 8);
    if (s.animFrame == 3) s.damage = 1;
  }
  if (s.animFrame > 3) {
    s.state = ShotStateFree;
    return;
  }
  MoveWithScroll(s);
  SetHitPoint(s);
}

// Flies along its launch slant until it lands on a floor or ceiling, then
// crawls along it; a wall ends it.
void WallCrawlerShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  StepShotMuzzleFlash(slot);
  if (s.state == ShotStateSpawned) {
    s.state = ShotStateFlying;
    s.hitRadius[0] = 9;
    s.speed = ByTier(s, 5.6, 6.0, 6.4);
    s.damage = ByTier(s, 44, 46, 48);
    s.drawMargin = 32;
    const int a = WrapAngle(s.heading);
    s.aux1 = s.speed * gCosineTable[a];
    s.aux2 = s.speed * gSineTable[a];
    // counter0 is the vertical sign (-1 up, 1 down) and counter1 the horizontal sign. work counts
    // frames in the air and is 0 while crawling.
    s.counter0 = static_cast<int16_t>(s.aux2 < 0 ? -1 : 1);
    s.counter1 = static_cast<int16_t>(s.aux1 < 0 ? -1 : 1);
    s.work = 1;
    s.counter2 = 0;
  }
  if (s.state == ShotStateFlying) {
    const bool crawling = s.work <= 0;
    const bool right = s.counter1 > 0;
    const bool down = s.counter0 >= 0;
    // In the air the sprite turns toward a fixed diagonal for the launch quadrant. While crawling
    // it turns toward the surface heading.
    const int target = crawling ? s.heading : (right ? (down ? 96 : 928) : (down ? 416 : 608));
    s.angle = static_cast<int16_t>(TurnAngleToward(target, s.angle, 32));

    if (crawling) {
      // A crawling shot moves at half speed along counter1 and 1 px a frame toward its surface,
      // which keeps it pressed on.
      s.velX = s.counter1 * (s.speed / 2) + gScrollStepX;
      s.velY = s.counter0;
    } else {
      s.velX = s.aux1 + gScrollStepX;
      s.velY = s.aux2 + gScrollStepY;
    }

    double x = s.posX + s.velX;
    double y = s.posY + s.velY;
    short surfaceAngle = 0;
    double scratch = 0;
    const double below = s.velY > 0 ? s.hitRadius[0] : 0;
    const double above = s.velY < 0 ? s.hitRadius[0] : 0;
    // Solid actors' surfaces are tried first, and terrain only when they return 0. As this routine
    // reads the result, a units digit of 1 means landed and a value of 10 or more means a wall.
    int result = FollowSolidPartSurface(x, y, s.work, below, above, s.posX, s.posY, s.velX,
                                        scratch, surfaceAngle);
    if (result == 0) {
      result = FollowTerrainSurface(x, y, s.work, below, above, s.posX, s.posY, s.velX, scratch,
                                    surfaceAngle);
    }
    s.posX = x;
    s.posY = y;
    // Facing left, the heading is the surface angle turned by half a circle.
    s.heading = static_cast<int16_t>(s.counter1 > 0 ? surfaceAngle
                                                    : WrapAngle(surfaceAngle + 512));
    if (result % 10 == 1) {
      s.work = 0;
      s.velY = 0;
    } else {
      s.work = static_cast<int16_t>(s.work + 1);
    }
    if (result < 10) {
      s.counter2 = 0;
    } else {
      // A wall: one nudge off it, then give up.
      s.counter2 = static_cast<int16_t>(s.counter2 + 1);
      // A wall hit while moving left, or on a second frame in a row, vanishes the shot. Otherwise
      // the shot is pushed 2 px back on each axis.
      if (s.counter2 > 1 || s.velX < 0) {
        s.state = ShotStateVanishing;
      } else {
        s.posY += s.counter0 <= 0 ? 2 : -2;
        s.posX += s.counter1 <= 0 ? 2 : -2;
      }
    }
    StepFrame(s, 3);
    if (s.animFrame > 7) s.animFrame = 4;
    SetHitPoint(s);
  }
  if (s.state == ShotStateVanishing) StepShotVanish(slot, 3);
}

// A volley spreads vertically, stops, then flies right; the angle argument
// is the piece's index in the fan.
void FanShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  // No muzzle flash step here; flashFrame only counts up.
  s.flashFrame = static_cast<int16_t>(s.flashFrame + 1);
  if (s.state == ShotStateSpawned) {
    s.drawMargin = 20;
    s.state = ShotStateFlying;
    s.hitRadius[0] = s.hitRadius[1] = 8;
    s.hitPointCount = 2;
    s.damage = 43;
    // The index sign chooses down (256) or up (768). Index 3 starts at 6.6 and loses 0.33 a frame,
    // reaching 0 in about 20 frames.
    const int16_t index = s.angle;
    s.counter0 = index;
    s.counter1 = 0;
    s.counter2 = 1;
    s.speed = std::abs(index) * 2.2;
    s.aux1 = s.speed / 20;
    s.heading = static_cast<int16_t>(index < 0 ? 768 : 256);
    SetVelocity(s, s.heading, s.speed);
    s.angle = 0;
    s.flashAngle = s.heading;
  }
  if (s.state == ShotStateFlying) {
    WallTest(s);
    if (s.counter1 == 0) {
      // Phase 0 slows the shot toward 0 by aux1, and phase 1 begins once the speed is 0.
      s.speed = ApproachValue(s.speed, s.aux1, 0);
      if (s.speed == 0) s.counter1 = 1;
      StepFrame(s, 3);
      if (s.animFrame > 4) s.animFrame = 4;
    } else if (s.counter1 == 1) {
      // Phase 1 flies right, speeding toward 7.6 by 0.4 steps. The animation swings back and forth
      // between frames 5 and 7.
      s.speed = ApproachValue(s.speed, 0.4, 7.6);
      s.heading = 0;
      if (s.age % 3 == 0) s.animFrame = static_cast<int16_t>(s.animFrame + s.counter2);
      if (s.animFrame > 6) {
        s.counter2 = -1;
      } else if (s.animFrame <= 5) {
        s.counter2 = 1;
      }
    }
    SetVelocity(s, s.heading, s.speed);
    Move(s);
    const int16_t x = Truncate(s.posX);
    const int16_t y = Truncate(s.posY);
    // Two hit points 8 px apart horizontally cover the shot's length.
    s.hitX[0] = static_cast<int16_t>(x - 8);
    s.hitY[0] = y;
    s.hitX[1] = x;
    s.hitY[1] = y;
  }
  if (s.state == ShotStateVanishing) StepShotVanish(slot, 6);
}

// Flies up or down until it reaches the height of the first target found in
// its quadrant, then turns and flies along it. The angle argument is the
// quadrant: 3 up-right, 5 down-right, 7 up-left, 9 down-left.
void TurningShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  StepShotMuzzleFlash(slot);
  if (s.state == ShotStateSpawned) {
    s.state = ShotStateFlying;
    // targetSearchMode starts as the quadrant code. A value of d + 1 is read below as a found
    // target with targetY set.
    s.targetSearchMode = s.angle;
    s.speed = 9;
    s.hitRadius[0] = 7;
    s.damage = ByTier(s, 17, 19, 21);
    s.drawMargin = ByTier<int16_t>(s, 16, 24, 32);
    s.counter1 = s.angle;
    s.angle = static_cast<int16_t>((s.counter1 == 3 || s.counter1 == 7) ? 768 : 256);
    SetVelocity(s, s.angle, s.speed);
    s.counter0 = 0;
    s.aux1 = 0;
    s.passThroughKills = 1;
    s.blend = 1;
    s.alpha = 255;
  }
  if (s.state == ShotStateFlying) {
    const int d = s.counter1;
    const bool rising = d == 3 || d == 7;
    const bool upward = d == 3 || d == 9;  // the turn animation runs forward
    if (s.counter0 == 0) {
      // aux1 sums vertical travel. Until 8 px have been travelled, the search is reset every
      // frame.
      if (s.aux1 < 8) {
        // A target seen before the shot has moved is forgotten.
        s.targetSearchMode = static_cast<int16_t>(d);
      } else if (s.targetSearchMode == d + 1) {
        // Rising means y is falling, so the target is reached once the shot is at or above it. The
        // shot then snaps to the target's height.
        const bool reached = rising ? s.targetY >= s.posY : s.targetY <= s.posY;
        if (reached) {
          s.angle = static_cast<int16_t>(d <= 5 ? 0 : 512);
          s.posY = s.targetY;
        }
      }
      if (s.angle == 0 || s.angle == 512) s.counter0 = 1;
    }
    WallTest(s);
    if (s.counter0 > 0) s.counter0 = static_cast<int16_t>(s.counter0 + 1);
    // The turn holds the shot still while the animation steps to frame 4. From 5 upward (5, 6, 7,
    // wrapping to 4) or from 7 downward, it takes four frames, and then counter0 jumps to 17.
    if (s.counter0 >= 1 && s.counter0 <= 16) {
      s.velX = s.velY = 0;
      if (s.counter0 == 2) {
        s.animFrame = static_cast<int16_t>(upward ? 5 : 7);
      } else {
        s.animFrame = static_cast<int16_t>(s.animFrame + (upward ? 1 : -1));
        if (s.animFrame > 7) s.animFrame = 4;
      }
      static constexpr int16_t kTurnAngles[4] = {768, 512, 0, 256};  // d 3, 5, 7, 9
      // (d - 3) / 2 maps the codes 3, 5, 7 and 9 to table entries 0 to 3.
      s.angle = kTurnAngles[(d - 3) / 2 & 3];
      if (s.animFrame == 4) {
        s.angle = static_cast<int16_t>(d <= 5 ? 0 : 512);
        s.counter0 = 17;
        SetVelocity(s, s.angle, s.speed);
      }
    } else {
      // Codes 3 and 5 fly right after the turn; 7 and 9 fly left.
      if (s.counter0 > 16) s.angle = static_cast<int16_t>(d <= 6 ? 0 : 512);
      SetVelocity(s, s.angle, s.speed);
      StepFrame(s, 3);
      if (s.animFrame > 4) s.animFrame = 4;
    }
    s.aux1 += AbsoluteValue(s.velY);
    if (s.state == ShotStateFlying) Move(s);
    SetHitPoint(s);
  }
  if (s.state == ShotStateVanishing) StepShotVanish(slot, 3);
}

// Homing shot and charge missile share their steering; they differ in these.
namespace {

// The launch values that differ between the two seekers; StartSeeker copies them into the record.
struct SeekerTraits {
  double speed;
  int turnRate;
  int damage;
  int16_t hitRadius;
  int16_t drawMargin;
};

// Steers toward the target the hit code kept last frame, for 60 frames.
void SteerSeeker(PlayerShot& s, int turnRate) {
  // From age 60 on, steering stops and the shot keeps its last heading.
  if (s.age >= 60) {
    s.targetSearchMode = 1;
  } else if (s.targetSearchMode == 2) {
    const int toward = AngleToPoint(s.posX, s.posY, s.targetX, s.targetY);
    s.heading = static_cast<int16_t>(TurnAngleToward(toward, s.heading, turnRate));
  }
  SetVelocity(s, s.heading, s.speed);
  WallTest(s);
  Move(s);
}

void StartSeeker(PlayerShot& s, const SeekerTraits& traits) {
  s.state = ShotStateFlying;
  s.targetSearchMode = 1;
  s.angle = 0;
  s.speed = traits.speed;
  SetVelocity(s, s.heading, s.speed);
  s.counter0 = 0;
  s.flashAngle = s.heading;
  s.blend = 1;
  s.damage = traits.damage;
  s.hitRadius[0] = traits.hitRadius;
  s.drawMargin = traits.drawMargin;
}

}  // namespace

void HomingShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  StepShotMuzzleFlash(slot);
  // Turn rates are in 1024ths of a circle per frame, so a half turn at tier 0 takes about 22
  // frames.
  const int turnRate = ByTier(s, 24, 36, 48);
  if (s.state == ShotStateSpawned) {
    StartSeeker(s, {ByTier(s, 12.0, 18.0, 24.0), turnRate, ByTier(s, 4, 6, 7), 4,
                    ByTier<int16_t>(s, 16, 20, 24)});
    s.alpha = 255;
  }
  if (s.state == ShotStateFlying) {
    SteerSeeker(s, turnRate);
    StepFrame(s, 3);
    if (s.animFrame > 7) s.animFrame = 4;
    SetHitPoint(s);
  }
  if (s.state == ShotStateVanishing) StepShotVanish(slot, 6);
  // Each frame's actor walk picks a fresh nearest target.
  s.targetSearchMode = 1;
}

void ChargeMissileShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  s.flashFrame = 100;
  if (s.state == ShotStateSpawned) {
    // Hit radius is 16, 20 or 24 by tier; damage on contact is 1.
    StartSeeker(s, {9.0, 16, 1, static_cast<int16_t>(16 + 4 * TierOf(s)),
                    ByTier<int16_t>(s, 20, 26, 32)});
    s.animFrame = 0;
  }
  if (s.state == ShotStateFlying) {
    SteerSeeker(s, 16);
    StepFrame(s, 3);
    if (s.animFrame > 3) s.animFrame = 0;
    if (s.age % 2 == 0) {
      // Every second frame a debris effect is spawned at a random angle. Tier 2 uses the large
      // debris, and tier 1 passes 1 as the last argument.
      const int angle = RuntimeRandom() % 1024;
      const int tier = TierOf(s);
      SpawnEffect(tier == 2 ? EffectTypeDebrisLarge : EffectTypeDebris, s.posX, s.posY, angle, 0,
                  tier == 1 ? 1 : 0);
    }
    SetHitPoint(s);
  }
  if (s.state == ShotStateVanishing) {
    StepShotVanish(slot, 3);
    if (s.subState == 0) {
      s.subState = 1;
      TurnIntoExplosion(slot, ShotTypeChargeMissileBlast);
      // Returning leaves the new blast record as TurnIntoExplosion set it.
      return;
    }
  }
  s.targetSearchMode = 1;
}

// Circles the ship at 108 px while the active sub weapon is 5 at its tier
// and SHOT is held; fades out for good otherwise.
void OrbiterShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  s.flashFrame = 100;
  if (s.state == ShotStateSpawned) {
    s.vanishOnHit = 0;
    s.state = ShotStateFlying;
    s.speed = 15;
    s.blend = 1;
    s.alpha = 0;
    s.animFrame = 0;
    s.counter0 = s.counter1 = s.counter2 = 0;
    s.angle = 0;
    s.aux1 = s.aux2 = 0;
    s.cullMargin = 1600;
    s.drawMargin = 12;
    s.hitRadius[0] = 8;
  }
  if (s.state != ShotStateFlying) return;
  // Damage is 1 only while the orbiter is at least half opaque and on view.
  s.damage = (s.alpha < 128 || IsOffView(s.posX, s.posY, 16, 0)) ? 0 : 1;
  const int a = WrapAngle(s.heading);
  // heading advances 16 a frame, so aux1 and aux2 trace a full circle of radius 108 every 64
  // frames.
  s.aux1 = 108 * gCosineTable[a];
  s.aux2 = 108 * gSineTable[a];
  if (s.counter0 == 1) {
    // counter0 of 1 makes alpha approach 0 in steps of 32 and then frees the slot; otherwise alpha
    // approaches 255.
    s.alpha = ApproachShort(s.alpha, 32, 0);
    if (s.alpha == 0) {
      s.state = ShotStateFree;
      return;
    }
  } else {
    s.alpha = ApproachShort(s.alpha, 32, 255);
  }
  s.heading = static_cast<int16_t>(WrapAngle(s.heading + 16));
  const short* subPower = ActiveSubWeaponPowerOrNull();
  // Nothing sets counter0 back to 0, so once any of these conditions holds the orbiter fades out
  // for good.
  if (PowerTier(subPower) != s.tier || gFireLatch == 0 || gStageFrame < 2 || gDeathTimer > 0 ||
      subPower == nullptr || ActiveSubWeapon() != 5) {
    s.counter0 = 1;
  }
  // aux3 and aux4 add a fixed offset to the orbit's centre.
  s.posX = gPlayerX + (s.aux3 + s.aux1);
  s.posY = gPlayerY + (s.aux4 + s.aux2);
  StepFrame(s, 3);
  if (s.animFrame > 5) s.animFrame = 0;
  SetHitPoint(s);
  s.angle = 0;
}

// Curves away from the ship's line; barely hurts itself, its flash does.
// The angle argument is the direction code 1, 2, -2 or -1.
void WaveShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  StepShotMuzzleFlash(slot);
  if (s.state == ShotStateSpawned) {
    const int16_t code = s.angle;
    // Codes 1, 2 and -2 start at 128, 384 and 640; any other code starts at 896. A positive code
    // bends the path downward each frame by aux1, and any other code bends it upward.
    const int start = code == 1 ? 128 : (code == 2 ? 384 : (code == -2 ? 640 : 896));
    s.state = ShotStateFlying;
    s.damage = 1;
    s.hitRadius[0] = 9;
    s.counter0 = code;
    s.drawMargin = 16;
    s.angle = static_cast<int16_t>(start);
    s.speed = ByTier(s, 3.2, 4.0, 4.8);
    // velX is the cosine times speed times 9/8, so tier 1 uses 4.5; velY uses the separate tier
    // factor.
    s.velY = gSineTable[start] * ByTier(s, 2.4, 2.8, 3.2);
    s.aux1 = ByTier<double>(s, 0.1125f, 0.13125f, 0.15f);
    s.velX = gCosineTable[start] * s.speed * 9 / 8;
  }
  if (s.state == ShotStateFlying) {
    if (s.counter0 > 0) {
      s.velY += s.aux1;
    } else {
      s.velY -= s.aux1;
    }
    WallTest(s);
    if (s.state == ShotStateFlying) Move(s);
    StepFrame(s, 3);
    if (s.animFrame > 4) s.animFrame = 4;
    SetHitPoint(s);
    // The sprite angle follows the velocity's direction.
    s.angle = static_cast<int16_t>(AngleToPoint(0, 0, s.velX, s.velY));
  }
  if (s.state == ShotStateVanishing) {
    StepShotVanish(slot, 3);
    if (s.subState == 0) {
      s.subState = 1;
      TurnIntoExplosion(slot, ShotTypeWaveFlash);
    }
  }
}

void WaveFlashShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  constexpr int kRadius = 60;
  const bool first = s.state == ShotStateSpawned;
  // Damage starts at 11. Scale is set to 0.5 after StartExplosion, replacing TurnIntoExplosion's
  // 0.2, and grows by 0.1 while it is below 1.
  if (!StartExplosion(s, kRadius, 11)) return;
  if (first) s.scale = 0.5;
  s.drawMargin = 32;
  if (s.scale < 1) s.scale += 0.1;
  SetExplosionRadius(s, kRadius);
  if (s.age % 3 == 0) {
    s.animFrame = static_cast<int16_t>(s.animFrame + 1);
    // Damage goes from 11 to 8 at frame 2 and to 5 at frame 3, never below 3. The slot is freed
    // after frame 3.
    if (s.animFrame == 2 || s.animFrame == 3) s.damage -= 3;
    if (s.damage < 3) s.damage = 3;
  }
  if (s.animFrame > 3) {
    s.state = ShotStateFree;
    return;
  }
  SetHitPoint(s);
  MoveWithScroll(s);
}

void ChargeMissileBlastShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  constexpr int kRadius = 112;
  const bool first = s.state == ShotStateSpawned;
  if (!StartExplosion(s, kRadius, 44)) return;
  const int tier = TierOf(s);
  if (first) {
    s.scale = 0.1;
    RequestSoundEffect(SoundEffectChargeWeapon0Second);
  }
  s.drawMargin = ByTier<int16_t>(s, 76, 102, 128);
  // Tier 0 grows 0.06 a frame until past 0.6; tier 2 grows 0.1 until past about 1.0.
  if (s.scale < 0.6 + 0.2 * tier) s.scale += 0.06 + 0.02 * tier;
  SetExplosionRadius(s, kRadius);
  if (s.age % 3 == 0) {
    s.animFrame = static_cast<int16_t>(s.animFrame + 1);
    // Every third frame of age takes 4 off the damage, with a floor of 0. After eight steps it is
    // 12, and then the slot is freed.
    s.damage -= 4;
    if (s.damage < 0) s.damage = 0;
  }
  if (s.animFrame > 7) {
    s.state = ShotStateFree;
    return;
  }
  SetHitPoint(s);
  MoveWithScroll(s);
}

// Two walls of eight circles racing away from the ship, fading as they go.
void ChargeBeamShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  s.flashFrame = 100;
  if (s.state == ShotStateSpawned) {
    s.vanishOnHit = 0;
    s.state = ShotStateFlying;
    s.speed = 0;
    for (int i = 0; i < 8; ++i) s.hitRadius[i] = 2;
    s.hitPointCount = 8;
    s.damage = 18;
    s.blend = 1;
    s.alpha = 255;
    s.cullMargin = 64;
    s.velX = s.velY = 0;
    s.scale = 0.1;
    s.counter2 = 1;
    s.drawMargin = ByTier<int16_t>(s, 96, 240, 200);
  }
  if (s.state < ShotStateFlying) return;
  s.state = ShotStateFlying;
  // The beam starts at rest and gains 0.1 speed a frame along its heading.
  s.speed += 0.1;
  SetVelocity(s, s.heading, s.speed);
  if (s.scale < 1) s.scale += 0.15;

  // At scale 1 and tier 0, the radius is 19, gap 22 and half 11. The eight points sit at y0 -77,
  // -55, -33, -11, +11, +33, +55 and +77.
  const int radiusFactor = ByTier(s, 19, 21, 23);
  const int spacingFactor = ByTier(s, 22, 31, 45);
  const int16_t radius = static_cast<int16_t>(static_cast<int>(s.scale * radiusFactor));
  const int gap = static_cast<int>(s.scale * spacingFactor);
  const int half = gap / 2;
  const int x = static_cast<int>(s.posX);
  const int y0 = static_cast<int>(s.posY);
  const int ys[8] = {y0 + half - 4 * gap, y0 + half - 3 * gap, y0 + half - 2 * gap, y0 - half,
                     y0 + half,           y0 + 2 * gap - half, y0 + 3 * gap - half, y0 + 4 * gap - half};
  for (int i = 0; i < 8; ++i) {
    s.hitRadius[i] = radius;
    // The points are written before Move, so they trail the drawn beam by one frame's motion.
    s.hitX[i] = static_cast<int16_t>(x);
    s.hitY[i] = static_cast<int16_t>(ys[i]);
  }
  Move(s);

  // The animation swings back and forth between frames 2 and 4.
  if (s.age % 3 == 0) s.animFrame = static_cast<int16_t>(s.animFrame + s.counter2);
  if (s.counter2 > 0 && s.animFrame > 4) {
    s.counter2 = -1;
    s.animFrame = 4;
  } else if (s.counter2 < 0 && s.animFrame < 3) {
    s.counter2 = 1;
    s.animFrame = 2;
  }

  // Alpha falls 1 a frame from 255 and damage follows it. At alpha 28 damage reaches 1, so the
  // beam lives about 227 flying frames.
  s.alpha = static_cast<int16_t>(s.alpha - 1);
  if (s.alpha < 2) {
    s.state = ShotStateFree;
    return;
  }
  s.damage = s.alpha * 18 / 255;
  if (s.damage < 2) s.state = ShotStateFree;
}

// Grows to its limit, then fades; its damage fades with it.
void ChargeBallShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  constexpr int kRadius = 106;
  const bool first = s.state == ShotStateSpawned;
  // The damage passed here uses alpha as it stands at spawn; it is recomputed from alpha every
  // frame below.
  if (!StartExplosion(s, kRadius, 15 * s.alpha / 255)) return;
  if (first) {
    s.animFrame = 0;
    s.scale = 0.1;
  }
  // Tier 0 grows 0.5 a frame from 0.1, reaching 5 after 10 frames. Only then does alpha fall, by 8
  // a frame, until it drops below 1.
  if (s.scale < ByTier(s, 5.0, 6.0, 7.0)) {
    s.scale += ByTier(s, 0.5, 0.55, 0.6);
  } else {
    s.alpha = static_cast<int16_t>(s.alpha - 8);
    if (s.alpha < 1) {
      s.state = ShotStateFree;
      return;
    }
  }
  s.damage = 15 * s.alpha / 255;
  if (s.age % 4 == 0) {
    s.animFrame = static_cast<int16_t>(s.animFrame + 1);
    if (s.animFrame > 5) s.animFrame = 0;
  }
  MoveWithScroll(s);
  // At scale 5 the hit radius is 530.
  SetExplosionRadius(s, kRadius);
  SetHitPoint(s);
}

void ShieldBurstShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  constexpr int kRadius = 77;
  const bool first = s.state == ShotStateSpawned;
  // Damage stays at 6 for the whole burst.
  if (!StartExplosion(s, kRadius, 6)) return;
  if (first) {
    s.animFrame = 0;
    RequestSoundEffect(SoundEffectShieldHit);
  }
  // Uses tier 0's growth whatever the shot's tier.
  GrowBurst(s, 0);
  SetExplosionRadius(s, kRadius);
  if (s.age % 4 == 0) s.animFrame = static_cast<int16_t>(s.animFrame + 1);
  if (s.animFrame > 5) {
    s.state = ShotStateFree;
    return;
  }
  // The burst is re-centred on the ship each frame instead of drifting with the scroll.
  s.posX = gPlayerX;
  s.posY = gPlayerY;
  SetHitPoint(s);
}

// Pierces: at most one damaging hit every four frames while passing through,
// and shrinks away after a few frames.
void OrbiterBulletShot(short slot) {
  PlayerShot& s = gPlayerShots[slot];
  if (s.state == ShotStateSpawned) {
    s.state = ShotStateFlying;
    s.vanishOnHit = 0;
    // piercing together with vanishOnHit of 0 keeps the bullet alive through its hits.
    s.piercing = 1;
    s.speed = 14;
    s.drawMargin = 38;
    s.hitRadius[0] = 18;
    s.damage = 21;
    s.scale = 1.0;
    SetVelocity(s, s.heading, s.speed);
    s.angle = 0;
    s.counter0 = TurnRateFor(s.heading);
    s.counter2 = 4;
    s.animFrame = 0;
  }
  if (s.state == ShotStateFlying) {
    s.heading = static_cast<int16_t>(TurnAngleToward(0, s.heading, s.counter0));
    SetVelocity(s, s.heading, s.speed);
    Move(s);
    StepFrame(s, 3);
    if (s.animFrame > 4) s.animFrame = 3;
    SetHitPoint(s);
    // From age 6 the scale shrinks 0.04 a frame, and the slot is freed after about 23 frames.
    // Radius and damage follow the scale: 50 percent gives a radius of 9 and damage of 10, and
    // neither falls below 1.
    if (s.age > 5) {
      s.scale -= 0.04;
      if (s.scale < 0.1) s.state = ShotStateFree;
    }
    const int percent = static_cast<int>(s.scale * 100);
    s.hitRadius[0] = static_cast<int16_t>(percent * 18 / 100 < 1 ? 1 : percent * 18 / 100);
    s.damage = percent * 21 / 100 < 1 ? 1 : percent * 21 / 100;
  }
  // counter2 counts frames since the last spark. A pending spark is drawn only if more than 3
  // frames have passed, yet both the count and the flag are cleared either way.
  if (s.sparkPending == 1) {
    if (s.counter2 > 3) SpawnEffect(EffectTypeHitSpark, s.posX, s.posY, 0, 0, 0);
    s.counter2 = 0;
    s.sparkPending = 0;
  } else {
    s.counter2 = static_cast<int16_t>(s.counter2 + 1);
  }
}
