/*
 * Runs the pool of enemy bullets. A spawn call takes the lowest or highest free slot, and
 * SpawnInto resets it to the Spawned state. On its first update the type's handler in
 * gBulletHandlers sets the bullet up, then moves it through Flying and Vanishing back to Free.
 * Each frame UpdateEnemyBullets ages every live slot, calls its handler, recomputes the four
 * rotated hit points, culls bullets off view, turns harmful flying bullets into vanishing ones
 * while gClearBulletsFlag is 1, and collides them. Lasers are driven per part by RunLaserStep from
 * the part's command counter. It spawns warning pieces, charge particles, a muzzle ring and beam
 * segments, all bound to the part. The segments share the part's beamCutAge and beamLength so that
 * they agree on where the beam ends.
 */
#include "engine/enemy_bullets.h"

#include <cstring>
#include <cstdlib>
#include <type_traits>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/effects.h"
#include "engine/frame_count.h"
#include "engine/handler_tables.h"
#include "engine/power_on.h"
#include "engine/terrain.h"

// The pools are cleared with memset.
static_assert(std::is_trivially_copyable_v<EnemyBullet>);

EnemyBullet gEnemyBullets[kEnemyBulletCount];

// Puts every global of this file back to the value the program starts with.
void ResetEnemyBulletsAtPowerOn() {
  // Zeroing is valid because of the static_assert above: a trivially copyable struct has no
  // constructor that memset would bypass.
  std::memset(&gEnemyBullets, 0, sizeof gEnemyBullets);
}

namespace {

// Used for three things: to drop a bullet whose spawn point is far off view, and as the default
// cull margin and draw margin a spawn gives each slot.
constexpr int kSpawnCullMargin = 60;
// Value meaning "no cut yet". RunLaserStep writes it to beamCutAge at the start of a cycle, and
// RunBeamSegment only honours a cut below it.
constexpr int16_t kNoBeamCut = 9999;

}  // namespace

// The angle is wrapped before it indexes the tables, so an angle out of range cannot read past
// them. Example: speed 16 gives velX = 16 × cos and velY = 16 × sin of the wrapped angle.
void SetVelocity(EnemyBullet& b, int angle, double speed) {
  const int a = WrapAngle(angle);
  b.velX = speed * gCosineTable[a];
  b.velY = speed * gSineTable[a];
}

bool IsFarOffView(const EnemyBullet& b) { return IsOffView(b.posX, b.posY, kSpawnCullMargin, 0); }

// Bullets move with the screen.
void MoveWithScreen(EnemyBullet& b) {
  b.posX += b.velX + gScrollStepX;
  b.posY += b.velY + gScrollStepY;
}

// The move this frame, scroll included, against the terrain.
bool HitsWallMovingWithScreen(const EnemyBullet& b) {
  // The probe runs from the current position to the next one, and any result of 0 or more counts
  // as a wall. This variant adds the scroll step, so it tests the same move that MoveWithScreen
  // makes.
  return ProbeTerrainMove(b.posX + b.velX + gScrollStepX, b.posY + b.velY + gScrollStepY, b.posX,
                          b.posY, 1) >= 0;
}

bool HitsWallMovingInWorld(const EnemyBullet& b) {
  return ProbeTerrainMove(b.posX + b.velX, b.posY + b.velY, b.posX, b.posY, 1) >= 0;
}

// Advances on every third age and loops frames 4 to 7. Example: frame 7 at an age of 21 becomes 8,
// and then 4.
void StepFlyingFrames(EnemyBullet& b) {
  if (b.age % 3 == 0) b.animFrame = static_cast<int16_t>(b.animFrame + 1);
  if (b.animFrame > 7) b.animFrame = 4;
}

// Frames 8 to 11, then the slot is free.
void StepVanish(EnemyBullet& b) {
  // The jump to 8 lets a vanish start cleanly from any flying frame. Because frames advance every
  // third age, frames 8 to 11 take roughly 12 frames before the slot is freed.
  if (b.animFrame < 8) b.animFrame = 8;
  if (b.age % 3 == 0) b.animFrame = static_cast<int16_t>(b.animFrame + 1);
  if (b.animFrame > 11) b.state = BulletStateFree;
}

// setUp runs only on the Spawned frame and must leave the state at Flying for fly to run in that
// same frame. The sound is requested only when the bullet survives the far-off-view check.
void RunOwnBullet(EnemyBullet& b, void (*setUp)(EnemyBullet&), void (*fly)(EnemyBullet&),
                  short sound) {
  if (b.state == BulletStateSpawned) {
    setUp(b);
    if (IsFarOffView(b)) {
      b.state = BulletStateFree;
      return;
    }
    RequestSoundEffect(sound);
  }
  if (b.state == BulletStateFlying) fly(b);
  if (b.state == BulletStateVanishing) StepVanish(b);
}

namespace {

// Strictly inside the visible screen: a point on its edge is refused.
bool IsOnScreen(double x, double y) {
  // The 640 × 400 screen rectangle is converted to world coordinates, so the test follows the
  // camera.
  return ScreenToWorldX(0) < x && x < ScreenToWorldX(640) && ScreenToWorldY(0) < y &&
         y < ScreenToWorldY(400);
}

// Velocity, blend, rotation and the owner references keep what the slot
// held: the type handler sets what it uses.
short SpawnInto(short slot, int type, int angle, double speed, double x, double y) {
  // A full pool gives -1, which is passed straight back. Callers can hand it to Bind, which
  // ignores it.
  if (slot < 0) return -1;
  EnemyBullet& b = gEnemyBullets[slot];
  const int16_t a = static_cast<int16_t>(angle);
  b.type = type;
  b.state = BulletStateSpawned;
  b.age = 0;
  b.heading = a;
  b.angle = a;
  b.posX = x;
  b.posY = y;
  b.speed = speed;
  b.animFrame = 4;
  b.work0 = b.work1 = 0;
  b.aux1 = b.aux2 = 0;
  b.muzzleX = b.muzzleY = 0;
  b.muzzleAlong = b.muzzleAcross = 0;
  b.ownerSlot = -1;
  b.ownerPart = -1;
  b.harmful = 1;
  b.passesWalls = 0;
  b.beamTipX = b.beamTipY = -9999;
  b.beamImage = -1;
  b.beamHalfWidth = -1;
  b.flashX = x;
  b.flashY = y;
  b.flashAngle = a;
  b.flashFrame = 0;
  b.scale = 100;
  b.alpha = 255;
  // All four hit points start with radius -1 and zero offsets. Each handler sets only the points
  // it uses; for example, the twin bullet sets points 1 and 2.
  for (int j = 0; j < 4; ++j) {
    b.hitRadius[j] = -1;
    b.pointX[j] = b.pointY[j] = 0;
    b.pointOffsetX[j] = b.pointOffsetY[j] = 0;
  }
  b.cullMargin = kSpawnCullMargin;
  b.drawMargin = kSpawnCullMargin;
  b.collides = 1;
  return slot;
}

}  // namespace

// Frees the bullet when it has no owner part. SpawnInto resets ownerPart to -1 but leaves
// ownerParts, so a bullet never passed to BindBulletToPart is caught by the index test.
ActorPart* OwnerPartOrFree(EnemyBullet& b) {
  if (b.ownerParts == nullptr || b.ownerPart < 0) {
    b.state = BulletStateFree;
    return nullptr;
  }
  return &b.ownerParts[b.ownerPart];
}

namespace {

// The owner part's position (y plus its draw offset) plus the muzzle
// offsets turned by the bullet's angle.
void PlaceMuzzle(EnemyBullet& b, const ActorPart& part) {
  b.muzzleX = RotateOffsetX(part.posX, b.muzzleAlong, b.muzzleAcross, b.angle);
  b.muzzleY = RotateOffsetY(part.posY + part.drawOffsetY, b.muzzleAlong, b.muzzleAcross, b.angle);
}

// A flashFrame of 99 already passes the flashFrame >= 4 test in UpdateEnemyBullets, so the spark
// is culled as soon as it leaves the view.
void StartGenericTrailSpark(EnemyBullet& b) {
  b.state = BulletStateFlying;
  b.hitRadius[0] = 4;
  b.rotates = 1;
  b.flashFrame = 99;
  b.blend = 1;
  b.alpha = 255;
}

// A spark left behind: never hurts, shows frames 4 and 5 and goes.
void RunTrailSpark(EnemyBullet& b) {
  // The spark only moves with the scroll. It starts at frame 4 and steps every 6 frames, so it
  // lives about 12 frames. harmful is cleared before the same frame's collision, which also keeps
  // the clear flag from ever vanishing it.
  if (b.state == BulletStateSpawned) {
    StartGenericTrailSpark(b);
    if (IsFarOffView(b)) {
      b.state = BulletStateFree;
      return;
    }
  }
  if (b.state == BulletStateFlying) {
    b.posX += gScrollStepX;
    b.posY += gScrollStepY;
    b.harmful = 0;
    if (b.age % 6 == 0) b.animFrame = static_cast<int16_t>(b.animFrame + 1);
    if (b.animFrame > 5) b.state = BulletStateFree;
  }
}

}  // namespace

// One segment of a beam: strung 16 px apart along the emitter's current
// angle, the oldest farthest out; older segments than a cut vanish.
void RunBeamSegment(short slot, const BeamLook& look) {
  // Relies on part state written by RunLaserStep: command, beamFiring, beamCutAge, beamLength and
  // beamLengthPrev.
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = look.drawMargin;
  ActorPart* owner = OwnerPartOrFree(b);
  if (owner == nullptr) return;
  ActorPart& part = *owner;
  if (b.state == BulletStateSpawned) {
    b.state = BulletStateFlying;
    b.rotates = 1;
    b.blend = 1;
    b.speed = 16;
    b.scale = 100;
    b.beamImage = look.image;
    b.beamHalfWidth = look.halfWidth;
    b.hitRadius[0] = look.hitRadius;
  }
  // A command of 0 ends the beam, and every segment frees itself on its next update.
  if (part.command == 0) {
    b.state = BulletStateFree;
    return;
  }
  // Once a segment has hit a wall, every segment at least as old as that one is dropped, so the
  // beam ends at the wall.
  if (part.beamCutAge < kNoBeamCut && b.age >= part.beamCutAge) {
    b.state = BulletStateFree;
    return;
  }
  // An animFrame of -1 from RunLaserStep marks a segment with no sprite of its own. Only the
  // others animate, stepping every second frame through 4 to 7.
  if (b.animFrame >= 0) {
    if (b.age % 2 == 0) b.animFrame = static_cast<int16_t>(b.animFrame + 1);
    if (b.animFrame > 7) b.animFrame = 4;
  }
  // The last 15 frames of a cycle the beam fades and does no harm.
  b.alpha = static_cast<int16_t>(8 * std::abs(part.command));
  if (b.alpha < 128) b.harmful = 0;
  if (b.state == BulletStateFlying) {
    if (part.beamFiring == 1) b.angle = static_cast<int16_t>(WrapAngle(part.angle));
    SetVelocity(b, b.angle, 16);
    PlaceMuzzle(b, part);
    // The probe is skipped on the first frames, while the position may still be the spawn point of
    // 0,0 rather than a point on the beam.
    if (b.age >= 2 && HitsWallMovingInWorld(b)) b.state = BulletStateVanishing;
    if (part.beamFiring == 1) {
      // While firing, the position is rebuilt from the muzzle each frame. Example: age 3 at speed
      // 16 puts the segment 48 px out along the part's angle.
      b.posX = b.muzzleX + b.velX * b.age;
      b.posY = b.muzzleY + b.velY * b.age;
    } else {
      b.posX += b.velX;
      b.posY += b.velY;
    }
  }
  // State is above Flying only when the wall probe set Vanishing. The first such segment lowers
  // the part's cut age to its own age and sets beamCut.
  if (b.state > BulletStateFlying) {
    // Freed, but it still carries the drawn beam up to the cut this frame.
    if (b.state == BulletStateVanishing && b.age < part.beamCutAge) {
      part.beamCutAge = static_cast<int16_t>(b.age);
      part.beamCut = 1;
    }
    b.state = BulletStateFree;
  }
  // Each segment draws from the muzzle out to beamLengthPrev steps. Example: a value of 10 at
  // speed 16 puts the tip 160 px from the muzzle.
  b.beamTipX = b.muzzleX + b.velX * part.beamLengthPrev;
  b.beamTipY = b.muzzleY + b.velY * part.beamLengthPrev;
  b.flashX = b.muzzleX;
  b.flashY = b.muzzleY;
  // The muzzle flash cycles 0 to 3 only on a segment's first two ages. A value of 100 keeps it
  // past the cull threshold of 4.
  b.flashFrame = static_cast<int16_t>(b.age <= 2 ? (gStageFrame / 2) % 4 : 100);
  // The oldest segment so far records its age as beamLength. Its alpha is negated after harmful
  // has already been decided from the positive value.
  if (part.beamLength < b.age) {
    part.beamLength = static_cast<int16_t>(b.age);
    b.alpha = static_cast<int16_t>(-std::abs(b.alpha));
  }
}

namespace {

short Bind(short slot, Actor* pool, short owner, ActorPart* parts, short index,
           const LaserCycle& c, short work0, short cullMargin) {
  // BindBulletToPart ignores a slot of -1, and a cull margin of 0 keeps the 60 px default from
  // SpawnInto.
  BindBulletToPart(slot, owner, index, c.muzzleAlong, c.muzzleAcross, pool, parts, work0);
  if (slot >= 0 && cullMargin != 0) gEnemyBullets[slot].cullMargin = cullMargin;
  return slot;
}

}  // namespace

// Lowest free slot first, or -1 when all slots are taken.
short FindFreeBulletSlot() {
  for (short slot = 0; slot < kEnemyBulletCount; ++slot) {
    if (gEnemyBullets[slot].state == BulletStateFree) return slot;
  }
  return -1;
}

// Takes the highest free slot. A bullet placed above the slot now being updated still runs in the
// same frame's walk.
short FindFreeBulletSlotFromTop() {
  for (short slot = kEnemyBulletCount - 1; slot >= 0; --slot) {
    if (gEnemyBullets[slot].state == BulletStateFree) return slot;
  }
  return -1;
}

// The angle is wrapped before it is stored. Only an onScreenOnly of exactly 1 rejects points
// outside the visible screen, and that rejection returns -1 without taking a slot.
short SpawnEnemyBullet(int type, int angle, double speed, double x, double y, short onScreenOnly) {
  const int a = WrapAngle(angle);
  if (onScreenOnly == 1 && !IsOnScreen(x, y)) return -1;
  return SpawnInto(FindFreeBulletSlot(), type, a, speed, x, y);
}

short SpawnEnemyBulletFromTop(int type, int angle, double speed, double x, double y,
                              short onScreenOnly) {
  const int a = WrapAngle(angle);
  if (onScreenOnly == 1 && !IsOnScreen(x, y)) return -1;
  return SpawnInto(FindFreeBulletSlotFromTop(), type, a, speed, x, y);
}

void BindBulletToPart(short slot, short ownerSlot, short ownerPart, double muzzleAlong,
                      double muzzleAcross, Actor* ownerPool, ActorPart* ownerParts, short work0) {
  // Ignores a failed spawn (-1) and any slot out of range. It must be called right after the
  // spawn, before the bullet's first update, or OwnerPartOrFree frees the bullet.
  if (slot < 0 || slot >= kEnemyBulletCount) return;
  EnemyBullet& b = gEnemyBullets[slot];
  b.muzzleAlong = muzzleAlong;
  b.muzzleAcross = muzzleAcross;
  b.ownerSlot = ownerSlot;
  b.ownerPart = ownerPart;
  b.ownerPool = ownerPool;
  b.ownerParts = ownerParts;
  b.work0 = work0;
}

// A puff never plays vanish frames: Vanishing, for example from the clear flag, frees it at once.
// steps.ageStep must not be zero, because it is used as a modulus.
void RunScreenPuff(EnemyBullet& b, const PuffSteps& steps) {
  if (b.state == BulletStateSpawned) {
    b.state = BulletStateFlying;
    b.drawMargin = steps.drawMargin;
    b.hitRadius[0] = 4;
    b.rotates = 1;
    b.flashFrame = 99;
    b.blend = 1;
    b.alpha = 255;
    if (IsFarOffView(b)) {
      b.state = BulletStateFree;
      return;
    }
  }
  if (b.state == BulletStateVanishing) {
    b.state = BulletStateFree;
    return;
  }
  if (b.state != BulletStateFlying) return;
  b.posX += gScrollStepX;
  b.posY += gScrollStepY;
  if (b.age % steps.ageStep == 0) b.animFrame = static_cast<int16_t>(b.animFrame + 1);
  if (b.animFrame >= steps.firstHarmlessFrame) b.harmful = 0;
  if (b.animFrame > steps.lastFrame) b.state = BulletStateFree;
}

// Velocity is fixed once, from heading, on the spawn frame. With upright set to 1 the drawn angle
// is zeroed while motion still follows heading. A sound below 0 plays nothing.
void RunGenericBullet(short slot, short hitRadius0, short sound, short upright) {
  EnemyBullet& b = gEnemyBullets[slot];
  if (b.state == BulletStateSpawned) {
    b.state = BulletStateFlying;
    b.hitRadius[0] = hitRadius0;
    b.rotates = 1;
    b.blend = 0;
    b.heading = b.angle;
    if (upright == 1) b.angle = 0;
    SetVelocity(b, b.heading, b.speed);
    if (IsFarOffView(b)) {
      b.state = BulletStateFree;
      return;
    }
    if (sound >= 0) RequestSoundEffect(sound);
  }
  if (b.state == BulletStateFlying) {
    // The wall probe runs before the move, so the bullet vanishes on the open side of the wall
    // rather than inside it.
    if (b.passesWalls == 0 && HitsWallMovingWithScreen(b)) b.state = BulletStateVanishing;
    MoveWithScreen(b);
    StepFlyingFrames(b);
  }
  if (b.state == BulletStateVanishing) StepVanish(b);
}

// A bullet spawned during the walk into a higher slot runs in the same frame.
void UpdateEnemyBullets() {
  // Slots are walked in ascending order, so handlers that spawn into higher slots, or into any
  // slot from the top, see those bullets updated in this same pass.
  for (short slot = 0; slot < kEnemyBulletCount; ++slot) {
    EnemyBullet& b = gEnemyBullets[slot];
    if (b.state <= BulletStateFree) continue;
    b.age = NextFrameCount(b.age);
    // Type 22 steps its muzzle flash every 4 ages and all other types every 2.
    if (b.age % (b.type == 22 ? 4 : 2) == 0) b.flashFrame = static_cast<int16_t>(b.flashFrame + 1);
    // A type with no handler frees the slot instead of indexing past gBulletHandlers.
    if (b.type < 0 || b.type >= kBulletHandlerCount) {
      b.state = BulletStateFree;
      continue;
    }
    gBulletHandlers[b.type](slot);
    // The hit points are rebuilt after the handler so that collision uses this frame's position
    // and angle. Example: offset (6,0) at angle 0 sits 6 px along the axis.
    for (int j = 0; j < 4; ++j) {
      b.pointX[j] = RotateOffsetX(b.posX, b.pointOffsetX[j], b.pointOffsetY[j], b.angle);
      b.pointY[j] = RotateOffsetY(b.posY, b.pointOffsetX[j], b.pointOffsetY[j], b.angle);
    }
    // Off-view culling waits until flashFrame reaches 4. A new bullet of any type but 22 starts at
    // 0, so it survives about 8 frames outside its margin.
    if (IsOffView(b.posX, b.posY, b.cullMargin, 0) && b.flashFrame >= 4) b.state = BulletStateFree;
    // Only flying bullets that can hurt are turned to vanishing. Sparks, warnings and particles
    // with harmful cleared are left alone.
    if (gClearBulletsFlag == 1 && b.state == BulletStateFlying && b.harmful == 1) {
      b.state = BulletStateVanishing;
    }
    CollideEnemyBullet(slot);
  }
}

// Clearing angle after every run keeps the sprite upright on each frame, not only the spawn frame.
void PlainBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 8;
  RunGenericBullet(slot, 4, -1, 1);
  b.angle = 0;
}

void PointedBullet(short slot) {
  gEnemyBullets[slot].drawMargin = 8;
  RunGenericBullet(slot, 3, -1, 0);
}

void RoundBullet(short slot) {
  gEnemyBullets[slot].drawMargin = 16;
  RunGenericBullet(slot, 10, SoundEffectEnemyShot2, 1);
}

// Two more points 6 px ahead and behind along its axis.
void RunTwinBullet(short slot, short sound) {
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 32;
  b.hitRadius[1] = b.hitRadius[2] = 3;
  b.pointOffsetX[1] = 6;
  b.pointOffsetX[2] = -6;
  b.pointOffsetY[1] = b.pointOffsetY[2] = 0;
  RunGenericBullet(slot, 3, sound, 0);
}

void TwinBullet(short slot) { RunTwinBullet(slot, SoundEffectEnemyShot3); }

// Blend is set after the generic run, which forces it to 0 on the spawn frame, so additive
// blending wins. A trail spark follows every second frame, on screen only.
void LargeBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 32;
  b.alpha = 255;
  RunGenericBullet(slot, 7, SoundEffectEnemyShot10, 0);
  b.blend = 1;
  if (b.state == BulletStateFlying && b.age % 2 == 0) {
    SpawnEnemyBullet(BulletTypeTrailSpark, b.angle, 0, b.posX, b.posY, 1);
  }
}

void TrailSparkBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 32;
  RunTrailSpark(b);
}

// Turns toward the ship, less and less after 90 frames.
void HomingBullet(short slot) {
  // work1 is the turn per frame. It starts at 8 and drops by 1 at ages 96, 104 and so on, reaching
  // 0 at 152, after which the bullet flies straight.
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 32;
  b.blend = 1;
  b.alpha = 255;
  if (b.state == BulletStateSpawned) {
    b.state = BulletStateFlying;
    b.hitRadius[0] = 4;
    b.rotates = 1;
    b.velX = b.velY = 0;
    b.work1 = 8;
    RequestSoundEffect(SoundEffectEnemyShot10);
    if (IsFarOffView(b)) {
      b.state = BulletStateFree;
      return;
    }
  }
  if (b.state == BulletStateFlying) {
    if (HitsWallMovingWithScreen(b)) b.state = BulletStateVanishing;
    const int toward = AngleToPoint(b.posX, b.posY, gPlayerX, gPlayerY);
    b.angle = static_cast<int16_t>(TurnAngleToward(toward, b.angle, b.work1));
    SetVelocity(b, b.angle, b.speed);
    MoveWithScreen(b);
    if (b.age % 3 == 0) b.animFrame = static_cast<int16_t>(b.animFrame + 1);
    if (b.age > 90 && b.age % 8 == 0 && b.work1 > 0) b.work1 = static_cast<int16_t>(b.work1 - 1);
    if (b.animFrame > 7) b.animFrame = 4;
    if (b.age % 2 == 0) SpawnEnemyBullet(BulletTypeTrailSpark2, b.angle, 0, b.posX, b.posY, 1);
  }
  if (b.state == BulletStateVanishing) StepVanish(b);
}

void TrailSpark2Bullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 32;
  RunTrailSpark(b);
}

// One piece of the line that shows where a beam will go: it sits on the
// muzzle, then steps out by its speed every frame while the part fires.
void LaserWarningBullet(short slot) {
  // Spawned by RunLaserStep at speed 15, so each piece steps 15 px further out per frame once
  // work1 becomes 4.
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 16;
  ActorPart* owner = OwnerPartOrFree(b);
  if (owner == nullptr) return;
  const ActorPart& part = *owner;
  if (b.state == BulletStateSpawned) {
    b.state = BulletStateFlying;
    b.hitRadius[0] = 4;
    b.rotates = 1;
    b.blend = 1;
    b.alpha = 32;
    b.work0 = b.work1 = 0;
    b.harmful = 0;
    b.flashFrame = 99;
  }
  if (b.state == BulletStateFlying) {
    if (part.state != ActorStateActive) {
      b.state = BulletStateVanishing;
      return;
    }
    if (part.beamFiring == 1) b.angle = static_cast<int16_t>(WrapAngle(part.angle));
    SetVelocity(b, b.angle, b.speed);
    PlaceMuzzle(b, part);
    // work0 counts the frames since work1 became 4 on the first even age. It is the piece's
    // distance in steps from the muzzle while the part fires.
    if (b.work1 == 4) b.work0 = static_cast<int16_t>(b.work0 + 1);
    if (part.beamFiring == 1) {
      b.posX = b.muzzleX + b.velX * b.work0;
      b.posY = b.muzzleY + b.velY * b.work0;
    } else {
      b.posX += b.velX;
      b.posY += b.velY;
    }
    if (HitsWallMovingInWorld(b)) b.state = BulletStateVanishing;
    if (b.age % 2 == 0) b.work1 = 4;
    // Frames 0 to 2 show before work1 is set and frames 4 to 6 after, flickering with the stage
    // frame.
    b.animFrame = static_cast<int16_t>(b.work1 + (gStageFrame / 2) % 3);
  }
  if (b.state == BulletStateVanishing) StepVanish(b);
}

void WideLaserBeamBullet(short slot) { RunBeamSegment(slot, {1, 40, 8, 48}); }

void LaserBeamBullet(short slot) { RunBeamSegment(slot, {0, 25, 5, 48}); }

void LaserChargeBullet(short slot) { RunChargeParticle(slot, 6); }

// Starts 72 px out in a random direction and falls into the muzzle,
// growing from nothing.
void RunChargeParticle(short slot, short firstFrame) {
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 8;
  ActorPart* owner = OwnerPartOrFree(b);
  if (owner == nullptr) return;
  const ActorPart& part = *owner;
  if (b.state == BulletStateSpawned) {
    b.state = BulletStateFlying;
    b.hitRadius[0] = 4;
    b.rotates = 1;
    if (b.work0 == 0) b.work0 = 100;
    b.work1 = static_cast<int16_t>(RuntimeRandom() % 1024);
    b.harmful = 0;
    b.flashFrame = 99;
    b.scale = 0;
    b.animFrame = static_cast<int16_t>(b.work0 >= 0 ? firstFrame : 0);
    b.beamHalfWidth = static_cast<int16_t>(b.animFrame + 5);
    b.blend = 1;
    b.work0 = static_cast<int16_t>(std::abs(b.work0));
    b.velX = b.work0 * 90 / 100;
    b.velY = 0.1;
    b.alpha = 255;
    b.collides = 0;
  } else if (b.state == BulletStateVanishing) {
    b.state = BulletStateFree;
    return;
  }
  if (b.state != BulletStateFlying) return;
  // Once the radius reaches zero the particle is set to vanish, and its next update frees it.
  if (b.velX <= 0 || part.state != ActorStateActive) {
    b.state = BulletStateVanishing;
    return;
  }
  if (part.beamFiring == 1) {
    b.angle = static_cast<int16_t>(WrapAngle(part.angle));
    PlaceMuzzle(b, part);
  }
  b.scale = ApproachShort(b.scale, static_cast<short>(b.work0 * 10 / 100), b.work0);
  if (b.age % 3 == 0 && b.animFrame < b.beamHalfWidth) b.animFrame = static_cast<int16_t>(b.animFrame + 1);
  const int direction = WrapAngle(b.work1);
  b.posX = b.muzzleX + b.velX * gCosineTable[direction];
  b.posY = b.muzzleY + b.velX * gSineTable[direction];
  // Worked numbers with work0 80: every is 1, so the radius goes 72, 71.9, 71.5, 70.8 as velY
  // grows 0.1, 0.4, 0.7.
  b.velX -= b.velY;
  // Falls back to 1 when work0 is 0 or above 100, where 100 / work0 would be a zero divisor.
  const int every = b.work0 > 0 && 100 / b.work0 > 0 ? 100 / b.work0 : 1;
  if (b.age % every == 0) b.velY += 0.3;
}

void LaserMuzzleRingBullet(short slot) { RunMuzzleRing(slot, 4); }

// Grows where it appeared, plays its frames and goes; it never checks its part.
void RunMuzzleRing(short slot, short firstFrame) {
  // The muzzle is placed once, guarded by work1, so the ring stays where it appeared.
  // beamHalfWidth holds the last frame, firstFrame + 3.
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 52;
  ActorPart* owner = OwnerPartOrFree(b);
  if (owner == nullptr) return;
  const ActorPart& part = *owner;
  if (b.state == BulletStateSpawned) {
    b.state = BulletStateFlying;
    b.hitRadius[0] = 4;
    b.rotates = 1;
    if (b.work0 == 0) b.work0 = 100;
    b.work1 = 0;
    b.harmful = 0;
    b.flashFrame = 99;
    b.scale = 100;
    b.animFrame = static_cast<int16_t>(b.work0 >= 0 ? firstFrame : 0);
    b.beamHalfWidth = static_cast<int16_t>(b.animFrame + 3);
    b.blend = 1;
    b.work0 = static_cast<int16_t>(std::abs(b.work0));
    b.collides = 0;
  }
  if (b.state != BulletStateFlying) return;
  if (b.work1 == 0) {
    b.work1 = 1;
    if (part.beamFiring == 1) b.angle = static_cast<int16_t>(WrapAngle(part.angle));
    PlaceMuzzle(b, part);
  }
  b.posX = b.muzzleX;
  b.posY = b.muzzleY;
  // The scale grows by work0/10 per frame. Example with work0 80: from 100 it reaches 320 after 28
  // frames, and only then do frames start to advance every 4 ages.
  b.scale = static_cast<int16_t>(b.scale + b.work0 * 10 / 100);
  if (b.scale >= b.work0 * 4 && b.age % 4 == 0) b.animFrame = static_cast<int16_t>(b.animFrame + 1);
  if (b.animFrame > b.beamHalfWidth) b.state = BulletStateFree;
}

// Rides on its part's muzzle while the part fires, growing to 60 percent.
void PartFollowerBullet(short slot) {
  // Stays only while its part is active and firing, and otherwise frees itself in the same frame.
  // The parity of the spawn angle picks frame 0 or 1.
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 37;
  ActorPart* owner = OwnerPartOrFree(b);
  if (owner == nullptr) return;
  const ActorPart& part = *owner;
  if (b.state == BulletStateSpawned) {
    b.state = BulletStateFlying;
    b.hitRadius[0] = 4;
    b.rotates = 1;
    b.work0 = b.work1 = 0;
    b.harmful = 0;
    b.flashFrame = 99;
    b.scale = 0;
    b.animFrame = static_cast<int16_t>(b.angle % 2 != 0 ? 1 : 0);
    b.blend = 1;
    b.collides = 0;
  }
  if (b.state == BulletStateFlying) {
    if (part.state != ActorStateActive) {
      b.state = BulletStateVanishing;
      return;
    }
    if (part.beamFiring == 1) {
      b.angle = static_cast<int16_t>(WrapAngle(part.angle));
      PlaceMuzzle(b, part);
      b.posX = b.muzzleX;
      b.posY = b.muzzleY;
      // Grows 4 per frame, so it reaches the cap of 60 after 15 frames.
      b.scale = static_cast<int16_t>(b.scale + 4 > 60 ? 60 : b.scale + 4);
    } else {
      b.state = BulletStateVanishing;
    }
  }
  if (b.state == BulletStateVanishing) b.state = BulletStateFree;
}

// Invisible and harmless: flies through the world trailing explosions.
void ShardBullet(short slot) {
  // Moves without the scroll and points along its own velocity. It is freed on a wall or after age
  // 75, and leaves a medium explosion at a random angle every 4 ages.
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 0;
  b.animFrame = -1;
  if (b.state == BulletStateSpawned) {
    b.state = BulletStateFlying;
    b.hitRadius[0] = 4;
    b.rotates = 1;
    b.blend = 0;
    b.flashFrame = 99;
    SetVelocity(b, b.angle, b.speed);
    if (IsFarOffView(b)) {
      b.state = BulletStateFree;
      return;
    }
    b.harmful = 0;
    b.collides = 0;
  }
  b.posX += b.velX;
  b.posY += b.velY;
  b.angle = static_cast<int16_t>(AngleToPoint(0, 0, b.velX, b.velY));
  if (HitsWallMovingInWorld(b) || b.age > 75) b.state = BulletStateFree;
  if (b.age % 4 == 0) {
    const int angle = RuntimeRandom() % 1024;
    SpawnEffect(EffectTypeExplosionMedium, b.posX, b.posY, angle, 0, 0);
  }
}

// Accelerates over 32 frames through the world; the scroll carries it off.
void WorldFixedBullet(short slot) {
  // heading keeps the direction while the drawn angle stays 0. aux1 is the target speed and aux2
  // the gain per frame. Example: speed 8 gives 0.25 per frame and full speed after 32 frames.
  EnemyBullet& b = gEnemyBullets[slot];
  b.drawMargin = 16;
  if (b.state == BulletStateSpawned) {
    b.state = BulletStateFlying;
    b.hitRadius[0] = 4;
    b.rotates = 1;
    b.blend = 0;
    b.heading = b.angle;
    b.angle = 0;
    b.aux1 = b.speed;
    b.aux2 = b.speed / 32;
    b.speed = 0;
    b.velX = b.velY = 0;
    if (IsFarOffView(b)) {
      b.state = BulletStateFree;
      return;
    }
  }
  if (b.state == BulletStateFlying) {
    // The probe includes the scroll step although the move does not.
    if (HitsWallMovingWithScreen(b)) b.state = BulletStateVanishing;
    SetVelocity(b, b.heading, b.speed);
    b.posX += b.velX;
    b.posY += b.velY;
    StepFlyingFrames(b);
    if (b.speed < b.aux1) {
      b.speed += b.aux2;
      if (b.speed > b.aux1) b.speed = b.aux1;
    }
  }
  if (b.state == BulletStateVanishing) StepVanish(b);
}

// Gives every laser that uses it the same warning, beam, charge and muzzle-ring bullet types and
// the same shot sound. Only the muzzle offsets differ.
LaserCycle CommonLaserCycle(double muzzleAlong, double muzzleAcross) {
  return {120, 70, 0, BulletTypeLaserWarning, BulletTypeLaserBeam, BulletTypeLaserCharge,
          BulletTypeLaserMuzzleRing, SoundEffectEnemyShot6, muzzleAlong, muzzleAcross, 0, 0};
}

namespace {

// A countdown steps down; a count-up climbs to its end, and a command
// written above the end comes back down to it.
int16_t StepCommand(const ActorPart& p, const LaserCycle& c) {
  // Examples for a count-up from 0 to 10: 5 becomes 6, and 12 becomes 11. A countdown always steps
  // by -1.
  const bool climbs = c.start < c.end && p.command <= c.end;
  return static_cast<int16_t>(p.command + (climbs ? 1 : -1));
}

}  // namespace

// A bullet the full pool cannot take is skipped; the countdown goes on.
void RunLaserStep(Actor* pool, short slot, ActorPart* parts, short index, const LaserCycle& c) {
  ActorPart& p = parts[index];
  const bool countsUp = c.start < c.end;
  const int lineAngle = c.linesSpawnAtAngleZero ? 0 : p.angle;
  // Reaching the start value resets the cut and the lengths, so a new cycle is not clipped by the
  // last one's wall hit.
  if (p.command == c.start) {
    p.beamCutAge = kNoBeamCut;
    p.beamLength = 0;
    p.beamLengthPrev = 0;
  }
  if (countsUp ? p.command < c.switchValue : p.command > c.switchValue) {
    if (!c.noWarning) {
      p.beamFiring = 1;
      // The spawn at 0,0 skips the screen test. The bound handler moves the bullet onto the muzzle
      // in its first update.
      Bind(SpawnEnemyBullet(c.warningType, lineAngle, 15, 0, 0, 0), pool, slot, parts, index, c, 0,
           c.lineCullMargin);
      if (p.frameCounter % 2 == 0) {
        Bind(SpawnEnemyBullet(c.chargeType, 0, 0, 0, 0, 0), pool, slot, parts, index, c, 80,
             c.particleCullMargin);
      }
    }
    p.command = StepCommand(p, c);
    return;
  }
  if (countsUp ? p.command == c.end : p.command <= c.end) {
    p.beamFiring = 0;
    return;
  }
  if (p.command == c.switchValue) {
    RequestSoundEffect(c.sound);
    if (!c.noWarning) {
      Bind(SpawnEnemyBullet(c.ringType, 0, 0, 0, 0, 0), pool, slot, parts, index, c, 80,
           c.particleCullMargin);
    }
  }
  p.beamFiring = 1;
  const short beam = SpawnEnemyBullet(c.beamType, lineAngle, 15, 0, 0, 0);
  if (beam >= 0) {
    // Only every third segment shows a sprite of its own.
    gEnemyBullets[beam].animFrame =
        static_cast<int16_t>(p.frameCounter % 3 != 0 ? -1 : 4 + (p.frameCounter / 3) % 4);
  }
  Bind(beam, pool, slot, parts, index, c, 0, c.lineCullMargin);
  // With that flag set, the command steps only on even frameCounter values, so the beam phase
  // lasts twice as many frames.
  if (!c.beamStepsEverySecondFrame || p.frameCounter % 2 == 0) p.command = StepCommand(p, c);
}
