/*
 * Sets the hit circles and boxes of actors and parts, places a circle in the world, and steps the
 * motion of parts hung on an actor: wheels, cranked walker legs, swinging limbs, jointed and
 * stomping legs, and parts swung on an arc. Every leg updater first runs a shared step that
 * advances the frame counter, syncs the part to its owner or a linked part, and turns its base
 * angle like a rolling wheel. It then derives the drawn angle and frame from that base angle. Knee
 * parts keep their bend in counter0 between frames and read whatever their linked part holds when
 * they run. Setting a solid box renews the solid-part timer.
 */
#include "engine/hit_geometry.h"

#include <cmath>

#include "core/sound.h"
#include "engine/angles.h"
#include "engine/collisions.h"
#include "engine/effects.h"
#include "engine/frame_count.h"
#include "engine/power_on.h"
#include "engine/stage_script.h"

// Both timers are set to kSolidTimerFrames by the Mark functions, and the part timer also by
// SetPartSolidBox. This file only sets and resets them.
short gSolidActorTimer;
short gSolidPartTimer;

// Puts every global of this file back to the value the program starts with.
void ResetHitGeometryAtPowerOn() {
  gSolidActorTimer = 0;
  gSolidPartTimer = 0;
}

void ResetHitGeometryAtStageStart() {
  gSolidActorTimer = 0;
  gSolidPartTimer = 0;
}

namespace {

constexpr short kSolidTimerFrames = 16;

bool IsCircleIndex(short i) { return i >= 0 && i < 6; }

// A box reuses the first two circle offsets as its negative and positive edges, so setting circle
// 0 or 1 afterwards overwrites the box. For example, halfWidth 8 gives x edges of -8 and 8.
void SetBoxEdges(ActorPart& p, short halfWidth, short halfHeight) {
  p.hitOffsetX[0] = static_cast<int16_t>(-halfWidth);
  p.hitOffsetX[1] = halfWidth;
  p.hitOffsetY[0] = static_cast<int16_t>(-halfHeight);
  p.hitOffsetY[1] = halfHeight;
}

bool IsMoving(const Actor& owner) { return owner.groundSpeed != 0; }

// The bend of a knee: rises while the leg swings through its window and the
// owner walks, falls otherwise; true on the frame it comes back down to 0.
bool StepBend(int16_t& bend, bool bending, int rise, int limit, int fall) {
  // With rise 3 and limit 96, bend climbs 0, 3, …, 96 in 32 frames. The check happens before the
  // add, so a limit that isn't a multiple of rise is passed by less than one rise.
  if (bending) {
    if (bend < limit) bend = static_cast<int16_t>(bend + rise);
    return false;
  }
  // Falling from 96 by 4 takes 24 frames. Only the frame that reaches 0 reports true, which gives
  // the legs one footfall per lift.
  if (bend <= 0) return false;
  bend = static_cast<int16_t>(bend - fall);
  if (bend > 0) return false;
  bend = 0;
  return true;
}

}  // namespace

void ClearActorHitCircles(Actor* pool, short slot) {
  Actor& a = pool[slot];
  for (int i = 0; i < 6; ++i) a.hitRadius[i] = a.hitOffsetX[i] = a.hitOffsetY[i] = 0;
}

void SetActorHitCircle(Actor* pool, short slot, short i, short radius, short dx, short dy) {
  if (!IsCircleIndex(i)) return;
  Actor& a = pool[slot];
  a.hitRadius[i] = radius;
  a.hitOffsetX[i] = dx;
  a.hitOffsetY[i] = dy;
}

void ClearPartHitCircles(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  for (int i = 0; i < 6; ++i) p.hitRadius[i] = p.hitOffsetX[i] = p.hitOffsetY[i] = 0;
}

// Offsets along go to dx and offsets across go to dy. Entries past the sixth are dropped, and a
// count of 0 or less only clears.
void SetActorCircles(Actor* pool, short slot, const HitCircle* circles, int count) {
  ClearActorHitCircles(pool, slot);
  for (short i = 0; i < count && i < 6; ++i) {
    SetActorHitCircle(pool, slot, i, circles[i].radius, circles[i].along, circles[i].across);
  }
}

void SetPartCircles(ActorPart* parts, short index, const HitCircle* circles, int count,
                    bool mirrored) {
  ClearPartHitCircles(parts, index);
  for (short i = 0; i < count && i < 6; ++i) {
    const short across = mirrored ? static_cast<short>(-circles[i].across) : circles[i].across;
    SetPartHitCircle(parts, index, i, circles[i].radius, circles[i].along, across);
  }
}

void SetPartHitCircle(ActorPart* parts, short index, short i, short radius, short dx, short dy) {
  if (!IsCircleIndex(i)) return;
  ActorPart& p = parts[index];
  p.hitRadius[i] = radius;
  p.hitOffsetX[i] = dx;
  p.hitOffsetY[i] = dy;
}

// Unlike the push box, a solid box renews gSolidPartTimer, so solid parts count as present for 16
// more frames each time one is set.
void SetPartSolidBox(ActorPart* parts, short index, short halfWidth, short halfHeight) {
  SetBoxEdges(parts[index], halfWidth, halfHeight);
  parts[index].hitKind = HitKindSolidBox;
  gSolidPartTimer = kSolidTimerFrames;
}

void SetPartPushBox(ActorPart* parts, short index, short halfWidth, short halfHeight) {
  SetBoxEdges(parts[index], halfWidth, halfHeight);
  parts[index].hitKind = HitKindPushBox;
}

void MarkSolidActorsPresent() { gSolidActorTimer = kSolidTimerFrames; }
void MarkSolidPartsPresent() { gSolidPartTimer = kSolidTimerFrames; }

void GetActorHitCircleCentre(const Actor* pool, short slot, short i, double& x, double& y) {
  const Actor& a = pool[slot];
  x = RotateFacingOffsetX(a.facingSign, a.posX, a.hitOffsetX[i], a.hitOffsetY[i], a.angle);
  y = RotateFacingOffsetY(a.facingSign, a.posY, a.hitOffsetX[i], a.hitOffsetY[i], a.angle) +
      a.drawOffsetY;
}

void GetPartHitCircleCentre(const ActorPart* parts, short index, short i, double& x, double& y) {
  const ActorPart& p = parts[index];
  x = RotateFacingSideOffsetX(p.facingSign, p.posX, p.hitOffsetX[i], p.hitOffsetY[i], p.angle);
  y = RotateFacingSideOffsetY(p.facingSign, p.posY, p.hitOffsetX[i], p.hitOffsetY[i], p.angle) +
      p.drawOffsetY;
}

// When s is -1 the first offset is negated: 10 along reaches the rotation as -10. The Side forms
// negate the second offset instead.
double RotateFacingOffsetX(int s, double x, double a, double b, int angle) {
  return RotateOffsetX(x, s * a, b, angle);
}

double RotateFacingOffsetY(int s, double y, double a, double b, int angle) {
  return RotateOffsetY(y, s * a, b, angle);
}

double RotateFacingSideOffsetX(int s, double x, double a, double b, int angle) {
  return RotateOffsetX(x, a, s * b, angle);
}

double RotateFacingSideOffsetY(int s, double y, double a, double b, int angle) {
  return RotateOffsetY(y, a, s * b, angle);
}

namespace {

// Inline for the wheels and legs below, which run it for every part.
inline void TurnLikeWheel(short radius, int16_t& angle, double speed, short reverse) {
  if (speed == 0 || radius == 0) return;
  // The step count grows with speed, shrinks with radius, and is at least 1. Speed 3 on radius 20
  // gives 3/3*9*1+1 = 10, and on radius 10 gives 19. The sign of speed, flipped by reverse, picks
  // the direction.
  int steps = static_cast<int>(std::fabs(speed) / 3 * 9 * (20.0 / radius)) + 1;
  if (reverse != 0) steps = -steps;
  angle = static_cast<int16_t>(speed > 0 ? WrapAngle(angle + steps) : WrapAngle(angle - steps));
}

}  // namespace

void RotateBySpeed(short radius, int16_t& angle, double speed, short reverse) {
  TurnLikeWheel(radius, angle, speed, reverse);
}

// A crank shows its middle frame while it points nearly straight up or down.
int StepFrameByAngle(int frame, int angle) {
  // Angle 256 keeps the frame, 500 gives frame+1, and 100 or 900 gives frame-1.
  if ((angle >= 192 && angle <= 320) || (angle >= 704 && angle <= 832)) return frame;
  if (angle >= 321 && angle <= 703) return frame + 1;
  return frame - 1;
}

// Catches a limb's spin as it passes a half turn, so a step starts exactly
// at 0 or 512.
bool SnapAngleOnHalfTurn(int previous, int16_t& angle) {
  // Crossing 512 from either side lands the angle on 512; for example, previous 500 and now 520.
  if (previous < 512 && angle >= 512 && angle < 768) {
    angle = 512;
    return true;
  }
  if (previous > 512 && angle > 256 && angle <= 512) {
    angle = 512;
    return true;
  }
  // Without this check, a limb resting at 0 would pass the last test on every frame and restart
  // its step timer while standing still.
  if (previous == 0) return false;
  if (previous > 896 && angle >= 0 && angle < 256) {
    angle = 0;
    return true;
  }
  if (previous < 128 && (angle == 0 || angle > 768)) {
    angle = 0;
    return true;
  }
  return false;
}

namespace {

// The wheel step, shared with the walker legs; kept in this file so that
// the legs run it (and the placing) without a call per part.
// A wheel's first frame: active, with neither hit points nor circles.
// Apart from the step below, which it would only make longer.
void ActivateWheelPart(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.state = ActorStateActive;
  p.hitPoints = p.maxHitPoints = 0;
  ClearPartHitCircles(parts, index);
  // Zeroing counter0 starts a knee's bend at 0, and zeroing command clears a thigh's step timer.
  p.command = p.counter0 = p.counter1 = 0;
}

// The counter steps first, then a spawned wheel is activated within the same frame. A sync
// returning 0 ends the step, and only an active wheel turns by its owner's ground speed.
[[gnu::always_inline]] inline void StepWheelPart(short radius, Actor* pool, short slot,
                                                 ActorPart* parts, short index, short reverse) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) ActivateWheelPart(parts, index);
  if (p.state < ActorStateActive) return;
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
  if (p.state == ActorStateActive) TurnLikeWheel(radius, p.baseAngle, pool[slot].groundSpeed, reverse);
}

}  // namespace

void UpdateWheelPart(short radius, Actor* pool, short slot, ActorPart* parts, short index,
                     short reverse) {
  StepWheelPart(radius, pool, slot, parts, index, reverse);
}

void UpdateWalkerLegPart(Actor* pool, short slot, ActorPart* parts, short index, short radius,
                         short crank, short ceilingFlag) {
  StepWheelPart(radius, pool, slot, parts, index, 0);
  ActorPart& p = parts[index];
  if (p.state != 2) return;
  const int base = WrapAngle(p.baseAngle);
  p.angle = 0;
  if (p.facing == 1) {
    p.frame = -1;
  } else {
    // Facing 2 starts at 4 and other facings at 1, plus 6 when frameSet isn't 1. Facing 0 with
    // frameSet 1 therefore shows frames 0 to 2.
    const int first = (p.facing == 2 ? 4 : 1) + (p.frameSet != 1 ? 6 : 0);
    p.frame = StepFrameByAngle(first, base);
  }
  p.posX += crank * gCosineTable[base];
  if (!IsMoving(pool[slot])) return;
  // Lift builds through the back half turn: base 600 gives 4, 700 gives 6 and 1000 gives 2. It is
  // subtracted from posY, or added for a ceiling walker.
  int lift = 0;
  if (base > 512) lift += 2;
  if (base > 576 && base < 960) lift += 2;
  if (base > 640 && base < 896) lift += 2;
  p.posY += ceilingFlag != 0 ? lift : -lift;
}

void UpdateSwingLimbPart(short radius, Actor* pool, short slot, ActorPart* parts, short index,
                         int lo, int hi, short copyFacing, short reverse) {
  ActorPart& p = parts[index];
  const Actor& owner = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  // A link past the part's own array names no part: nothing is followed.
  const bool onOwner = p.linkedPart < 0;
  if (p.state >= 2 && (onOwner || p.linkedPart < PartArraySize(owner, parts))) {
    const short alive = onOwner ? SyncPartToOwner(pool, slot, parts, index, copyFacing)
                                : SyncPartToPart(parts, p.linkedPart, parts, index);
    if (alive == 0) return;
    if (p.state == 2 && onOwner) {
      RotateBySpeed(radius, p.baseAngle, owner.groundSpeed, reverse);
      // A triangle wave over the spin: lo at 0, hi at 512.
      const int t = p.baseAngle <= 512 ? p.baseAngle : 1024 - p.baseAngle;
      // With lo 0 and hi 128, a base of 256 or 768 both give 64.
      const int swing = lo + static_cast<int>((hi - lo) / 512.0 * t);
      p.angle = static_cast<int16_t>(swing);
      // The swing is reflected: 64 becomes 448.
      if (owner.facing == 2 && copyFacing == 1) p.angle = static_cast<int16_t>(WrapAngle(512 - swing));
    }
  }
  p.drawOffsetY = owner.drawOffsetY;
}

void UpdateJointedLegPart(Actor* pool, short slot, ActorPart* parts, short index, short radius,
                          int lo, int hi, int kneeOffset, short shakeFrames, short stepTimer) {
  ActorPart& p = parts[index];
  // Read before the swing step, so the snap compares the spin before and after this frame's turn.
  const int previous = p.baseAngle;
  UpdateSwingLimbPart(radius, pool, slot, parts, index, lo, hi, 1, 0);
  if (p.facing == 1) {
    p.frame = -1;
    return;
  }
  p.frame = p.variant + (p.frameSet == 1 ? 0 : 6) + (p.facing == 2 ? 3 : 0);
  if (p.variant == 0) {
    // Thigh: counts its step down and restarts it at each half turn.
    if (p.command > 0) --p.command;
    if (SnapAngleOnHalfTurn(previous, p.baseAngle)) p.command = stepTimer;
    return;
  }
  if (p.linkedPart < 0 || p.linkedPart >= PartArraySize(pool[slot], parts)) return;
  const ActorPart& linked = parts[p.linkedPart];
  if (p.variant == 1) {
    // Shin: bends at the knee while the foot is off the ground.
    int16_t bend = p.state == 2 ? p.counter0 : 0;
    // The shin copies the thigh's spin so its bend window follows the thigh. counter1 keeps the
    // knee angle without the bend.
    p.baseAngle = linked.baseAngle;
    const bool moving = IsMoving(pool[slot]);
    bool bending;
    if (p.facing == 0) {
      p.angle = static_cast<int16_t>(WrapAngle(linked.angle + kneeOffset + bend));
      p.counter1 = static_cast<int16_t>(WrapAngle(linked.angle + kneeOffset));
      bending = p.baseAngle > 576 && p.baseAngle < 960 && moving;
    } else {
      p.angle = static_cast<int16_t>(WrapAngle(linked.angle - kneeOffset - bend));
      p.counter1 = static_cast<int16_t>(WrapAngle(linked.angle - kneeOffset));
      bending = p.baseAngle > 64 && p.baseAngle < 448 && moving;
    }
    if (StepBend(bend, bending, 3, 96, 4)) {
      StartScreenShake(shakeFrames);
      RequestSoundEffect(SoundEffectMech2);
    }
    p.counter0 = bend;
  } else if (p.variant == 2) {
    p.baseAngle = linked.baseAngle;
    p.angle = 256;
  }
}

void UpdateStompingLegPart(Actor* pool, short slot, ActorPart* parts, short index, short radius,
                           int lo, int hi, short bendLimit, short bendLimit2, int swingOffset,
                           short shakeFrames, short stepTimer, short reverse) {
  ActorPart& p = parts[index];
  // Odd variants reflect the range: lo 64 and hi 192 become 448 and 320.
  if (p.variant % 2 != 0) {
    lo = WrapAngle(512 - lo);
    hi = WrapAngle(512 - hi);
  }
  const int previous = p.baseAngle;
  UpdateSwingLimbPart(radius, pool, slot, parts, index, lo, hi, 0, reverse);
  // Forced to 1 after the sync, so these parts' circle offsets across are never mirrored.
  p.facingSign = 1;
  if (p.frame < 0 || p.variant > 11 || p.variant < 0) return;
  const int role = p.variant % 6;  // 6 to 11 are the second leg
  if (role <= 1) {
    if (p.command > 0) --p.command;
    if (SnapAngleOnHalfTurn(previous, p.baseAngle)) p.command = stepTimer;
    return;
  }
  if (p.linkedPart < 0 || p.linkedPart >= PartArraySize(pool[slot], parts)) return;
  const ActorPart& linked = parts[p.linkedPart];
  int16_t bend = p.state == 2 ? p.counter0 : 0;
  p.baseAngle = linked.baseAngle;
  const bool moving = IsMoving(pool[slot]);
  const bool frontWindow = p.baseAngle > 64 && p.baseAngle < 448 && moving;
  const bool backWindow = p.baseAngle > 576 && p.baseAngle < 960 && moving;
  switch (role) {
    case 2:
      p.angle = static_cast<int16_t>(WrapAngle(bend - linked.angle + 1024));
      p.counter1 = static_cast<int16_t>(WrapAngle(1024 - linked.angle));
      if (StepBend(bend, frontWindow, 4, bendLimit, 8)) {
        StartScreenShake(shakeFrames);
        if (shakeFrames > 0) RequestSoundEffect(SoundEffectQuake);
      } else if (frontWindow && shakeFrames > 0 && bend >= 2 && bend <= 5) {
        RequestSoundEffect(SoundEffectMech3);
      }
      break;
    case 3:
      p.angle = static_cast<int16_t>(WrapAngle(1024 - linked.angle - bend));
      p.counter1 = static_cast<int16_t>(WrapAngle(1024 - linked.angle));
      if (StepBend(bend, backWindow, 4, bendLimit, 8)) StartScreenShake(shakeFrames);
      break;
    case 4:
      p.angle = static_cast<int16_t>(WrapAngle(swingOffset + bend));
      StepBend(bend, frontWindow, 4, bendLimit2, 8);
      break;
    default:
      p.angle = static_cast<int16_t>(WrapAngle(512 - swingOffset - bend));
      StepBend(bend, backWindow, 4, bendLimit2, 8);
      break;
  }
  p.counter0 = bend;
}

// Swings slowly at first: the step starts at -4 (one angle step every fourth
// frame) and rises by one every rampEvery frames.
void SwingPartOnArc(ActorPart* parts, short index, double radius, short rampEvery,
                    int targetAngle) {
  ActorPart& p = parts[index];
  // At counter 0 or 1, before the step, the start position and the cosine and sine of the start
  // angle are saved in aux1-aux4 as the arc's anchor.
  if (p.frameCounter <= 1) {
    p.command = -4;
    const int a = WrapAngle(p.angle);
    p.aux1 = p.posX;
    p.aux3 = p.posY;
    p.aux2 = gCosineTable[a];
    p.aux4 = gSineTable[a];
  }
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.command >= 0) {
    p.angle = static_cast<int16_t>(TurnAngleToward(targetAngle, p.angle, p.command));
  } else if (p.frameCounter % -p.command == 0) {
    p.angle = static_cast<int16_t>(TurnAngleToward(targetAngle, p.angle, 1));
  }
  if (rampEvery > 0 && p.frameCounter % rampEvery == 0) {
    ++p.command;
    // Skips 0, which would take the first branch with a step of 0. Both -1 and 1 move one unit per
    // frame.
    if (p.command == 0) p.command = 1;
  }
  const int a = WrapAngle(p.angle);
  // Positions are offsets from the anchor, so the start angle leaves the part where it was. fabs
  // keeps the y offset on one side whichever way the part swings.
  p.posX = p.aux1 - (gCosineTable[a] - p.aux2) * radius;
  p.posY = p.aux3 + std::fabs(p.aux4 - gSineTable[a]) * radius;
}
