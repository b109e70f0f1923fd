/*
 * Holds the four fixed actor pools A to D, spawns records into them and updates them once per
 * frame. UpdateActors walks pool D when it is live, then C, B and A; each live record gets its
 * type handler, then its two part arrays, flash decay, vertical wrapping and a test against the
 * player's shots. Spawning takes a free slot searching up from a hint or down from the top, and
 * ResetActor fills defaults that the type's first handler call completes with SetUpBody and
 * InitPart. The other functions are movement and part-placement helpers the handlers call: terrain
 * walking and gravity, homing, weaving, arc clamping, easing parts onto their owner or parent
 * part, and terrain deaths.
 */
#include "engine/actors.h"

#include <cmath>
#include <cstring>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/handler_tables.h"
#include "engine/hit_geometry.h"
#include "engine/items.h"
#include "engine/map_spawn.h"
#include "engine/power_on.h"
#include "engine/rank_score.h"
#include "engine/solid_actors.h"
#include "engine/stage_traits.h"
#include "engine/stage_script.h"
#include "engine/terrain.h"
#include "engine/weapons.h"

Actor gActorPoolA[kPoolACount];
Actor gActorPoolB[kPoolBCount];
Actor gActorPoolC[kPoolCCount];
Actor gActorPoolD[kPoolDCount];
// Both resets put it back to -1.
short gActiveBossType = -1;

// Puts every global of this file back to the value the program starts with.
void ResetActorsAtPowerOn() {
  // Zeroes every pool record, parts included.
  std::memset(&gActorPoolA, 0, sizeof gActorPoolA);
  std::memset(&gActorPoolB, 0, sizeof gActorPoolB);
  std::memset(&gActorPoolC, 0, sizeof gActorPoolC);
  std::memset(&gActorPoolD, 0, sizeof gActorPoolD);
  gActiveBossType = -1;
}

// Also clears items, popups, both kinds of shot, effects, the red flash and the screen shake.
void ClearAllPools() {
  gActiveBossType = -1;
  std::memset(gActorPoolA, 0, sizeof gActorPoolA);
  std::memset(gActorPoolB, 0, sizeof gActorPoolB);
  std::memset(gActorPoolC, 0, sizeof gActorPoolC);
  std::memset(gActorPoolD, 0, sizeof gActorPoolD);
  std::memset(gItems, 0, sizeof gItems);
  std::memset(gPopups, 0, sizeof gPopups);
  std::memset(gEnemyBullets, 0, sizeof gEnemyBullets);
  std::memset(gPlayerShots, 0, sizeof gPlayerShots);
  std::memset(gEffects, 0, sizeof gEffects);
  gRedFlash = 0;
  gRedFlashStep = 0;
  std::memset(&gScreenShake, 0, sizeof gScreenShake);
}

namespace {

constexpr short kPoolIndexA = 0;
constexpr short kPoolIndexB = 1;
constexpr short kPoolIndexC = 2;
constexpr short kPoolIndexD = 3;

// Decays a hit flash by 16 per call: 40 becomes 24, then 8, then 0; zero or negative values pass
// through unchanged.
int16_t LowerFlash(int16_t flash) {
  if (flash <= 0) return flash;
  return static_cast<int16_t>(flash > 16 ? flash - 16 : 0);
}

// Bookkeeping every live part gets from the walk, around its kind handler.
// The count is read anew for each entry: a handler may add parts.
void WalkParts(Actor* pool, short slot, ActorPart* parts, const int16_t& count, int capacity) {
  // The loop also stops at capacity, so a count raised past the array is never followed.
  const Actor& owner = pool[slot];
  for (int i = 0; i < count && i < capacity; ++i) {
    ActorPart& part = parts[i];
    if (part.state == ActorStateFree) continue;
    // Parts take the owner's facing sign before their handler runs.
    part.facingSign = owner.facingSign;
    // The last frame's beam length is kept and the current one zeroed, so the handler rebuilds it
    // this frame.
    part.beamLengthPrev = part.beamLength;
    part.beamLength = 0;
    // A part whose linked part is still being set up skips its handler, but the bookkeeping after
    // it still runs.
    if (IsPartLinkReady(parts, static_cast<short>(i), static_cast<short>(capacity))) {
      if (PartHandler handler = GetPartHandler(part.kind)) {
        handler(pool, slot, parts, static_cast<short>(i));
      }
    }
    // Cleared on every update so DrawBeam draws this part's beam once again.
    part.beamDrawn = 0;
    // Recoil eases back 0.5 per frame, so 2 returns to 0 after 4 frames.
    if (part.recoil > 0) {
      part.recoil -= 0.5;
      if (part.recoil <= 0) part.recoil = 0;
    }
    part.damageFlash = LowerFlash(part.damageFlash);
  }
}

short SpawnActorAB(Actor* pool, short count, double x, double y, int type, short angle,
                   short hint, short exact) {
  short slot;
  if (hint < 0) {
    slot = FindFreeActorSlot(pool, count, -1, 0);
  } else if (exact == 1) {
    slot = hint < count ? hint : -1;
  } else {
    slot = FindFreeActorSlot(pool, count, hint, 1);
  }
  if (slot < 0) return -1;
  InitActorAt(pool, slot, type, x, y);
  pool[slot].angle = angle;
  return slot;
}

// Terrain results 1 and 11 mean the probe ended on a surface.
bool IsOnSurface(short result) { return result == 1 || result == 11; }

// Shortest turn between two angles, 0 to 512.
int TurnDistance(int a, int b) {
  // For angles 1000 and 10 the wrapped difference is 990, so the turn is 1024 - 990 = 34.
  const int d = WrapAngle(a - b);
  return d > 512 ? 1024 - d : d;
}

// Parts move by the same amount, so their layout around the body is kept.
void MoveActorAndParts(Actor& actor, double dy) {
  actor.posY += dy;
  for (ActorPart& part : actor.parts1) {
    if (part.state != ActorStateFree) part.posY += dy;
  }
  for (ActorPart& part : actor.parts2) {
    if (part.state != ActorStateFree) part.posY += dy;
  }
}

void WalkOnSurface(Actor& a, short turnStep, double gravity, bool ceiling) {
  // The body and second angle turn toward the ground slope found on the last frame.
  if (turnStep > 0) {
    a.angle = static_cast<int16_t>(TurnAngleToward(a.groundAngle, a.angle, turnStep));
    a.angle2 = static_cast<int16_t>(TurnAngleToward(a.groundAngle, a.angle2, turnStep));
  }
  a.velY += gravity;
  // The move uses the old velX; the new speed takes effect from the next frame.
  double x = a.posX + a.velX;
  double y = a.posY + a.velY;
  a.velX = a.speed;
  // groundAngle is zeroed so that the slope passed in starts at 0 and receives what
  // FollowTerrainSurface finds.
  a.groundAngle = 0;
  // A floor walker probes footHeight downward, a ceiling walker the same distance upward.
  const double down = ceiling ? 0.0 : a.footHeight;
  const double up = ceiling ? a.footHeight : 0.0;
  short slope = a.groundAngle;
  const short result = FollowTerrainSurface(x, y, a.airFrames, down, up, a.posX, a.posY, a.velX,
                                            a.groundSpeed, slope);
  a.groundAngle = slope;
  a.posX = x;
  a.posY = y;
  // On a surface vertical speed drops to 0; in the air it keeps the gravity built up and airFrames
  // counts the frames.
  if (IsOnSurface(result)) {
    a.airFrames = 0;
    a.velY = 0;
  } else {
    a.airFrames = static_cast<int16_t>(a.airFrames + 1);
  }
}

void HomeToward(Actor& a, int target, short step) {
  // Turns at most step toward the target, then sets velocity from the tables and adds the scroll
  // step so the actor keeps pace with the scrolling view.
  a.heading = static_cast<int16_t>(TurnAngleToward(target, a.heading, step));
  a.velX = a.speed * gCosineTable[a.heading];
  a.velY = a.speed * gSineTable[a.heading];
  a.posX += a.velX + gScrollStepX;
  a.posY += a.velY + gScrollStepY;
  a.angle = a.heading;
}

}  // namespace

void UpdateActors() {
  // These timers count down once per frame, before any pool is walked.
  if (gSolidActorTimer > 0) --gSolidActorTimer;
  if (gSolidPartTimer > 0) --gSolidPartTimer;
  // Pool D is walked only while it is live, and first; then C, B and A.
  if (IsPoolDLive()) UpdateActorPool(gActorPoolD, kPoolIndexD, kPoolDCount);
  UpdateActorPool(gActorPoolC, kPoolIndexC, kPoolCCount);
  UpdateActorPool(gActorPoolB, kPoolIndexB, kPoolBCount);
  UpdateActorPool(gActorPoolA, kPoolIndexA, kPoolACount);
}

// Slots are taken in order, so a record spawned above the one being walked
// runs in the same frame and one spawned below it from the next frame on.
void UpdateActorPool(Actor* pool, short poolIndex, short count) {
  // Handed by reference to every collision call in this walk.
  short shotEnd = -1;  // worked out by the first actor that meets the shots
  for (short slot = 0; slot < count; ++slot) {
    Actor& a = pool[slot];
    if (a.state < ActorStateSpawned) continue;
    a.frameCounter = NextFrameCount(a.frameCounter);
    // A part count beyond its array frees the actor before anything reads the parts.
    if (a.partCount1 > kParts1Count || a.partCount2 > kParts2Count) {
      a.state = ActorStateFree;
      continue;
    }
    // Only actors set up as active or later are culled; a freshly spawned record stays until its
    // handler has set its margins.
    if (a.state >= ActorStateActive && IsOffViewXY(a.posX, a.posY, a.cullMarginX, a.cullMarginY,
                                                   a.cullWrapAware, 0)) {
      a.state = ActorStateFree;
      continue;
    }
    const double oldY = a.posY;
    // Once a boss is dead everything but the scenery is destroyed.
    if (poolIndex != kPoolIndexD && gStageClearTimer > 0 && a.state < ActorStateDestroyed) {
      // Pool D is exempt, and records already destroyed keep their state.
      a.state = ActorStateDestroyed;
    }
    // A negative type frees the slot without a handler call.
    if (a.type < 0) {
      a.state = ActorStateFree;
      continue;
    }
    // The handler is looked up by pool and type; when none is found the actor just gets the
    // bookkeeping below.
    if (ActorHandler handler = GetActorHandler(poolIndex, a.type)) handler(slot);
    // The bullet-clearing shockwave takes pools B and C with it, not pool A.
    if ((poolIndex == kPoolIndexB || poolIndex == kPoolIndexC) && gClearBulletsFlag == 1 &&
        (a.state == ActorStateSpawned || a.state == ActorStateActive)) {
      // Only records still spawned or active are caught; ones already destroyed keep their state.
      a.state = ActorStateDestroyed;
    }
    // A map copy from an edge its type does not accept lives for one call.
    if (a.spawnEdge * a.allowedEdge == -1) {
      // The product is -1 only when one value is 1 and the other -1; ResetActor's defaults of 0
      // and 1 never match.
      a.state = ActorStateFree;
      continue;
    }
    if (a.state == ActorStateFree) continue;
    // facing 0 gives +1, facing 2 gives -1, and any other facing gives 0.
    a.facingSign = static_cast<int16_t>(a.facing == 0 ? 1 : (a.facing == 2 ? -1 : 0));
    WalkParts(pool, slot, a.parts1, a.partCount1, kParts1Count);
    WalkParts(pool, slot, a.parts2, a.partCount2, kParts2Count);
    a.damageFlash = LowerFlash(a.damageFlash);
    // Wrapping is tested only when posY changed since before the handler ran.
    if (a.posY != oldY) WrapActorVertically(pool, slot);
    CollideActorWithShotsBelow(pool, slot, shotEnd);
  }
}

short FindFreeActorSlot(const Actor* pool, short count, short hint, short downward) {
  // Upward search starts after the hint, so hint -1 starts at slot 0. A start past the end checks
  // only the last slot: with count 10 and hint 12, only slot 9.
  if (count <= 0) return -1;
  if (downward == 0) {
    int start = hint + 1;
    if (start < 0) start = 0;
    if (start >= count) {
      return pool[count - 1].state == ActorStateFree ? static_cast<short>(count - 1) : -1;
    }
    for (int i = start; i < count; ++i) {
      if (pool[i].state == ActorStateFree) return static_cast<short>(i);
    }
    return -1;
  }
  // Downward search starts below the hint, or at the top slot when the hint is out of range; hint
  // 5 checks 4 down to 0, and hint 0 finds nothing.
  const int start = (hint >= 0 && hint < count) ? hint - 1 : count - 1;
  for (int i = start; i >= 0; --i) {
    if (pool[i].state == ActorStateFree) return static_cast<short>(i);
  }
  return -1;
}

// Position, velocity, hit points, circles, counters and parts are left to
// the type's first handler call; only the part counts are cleared.
void ResetActor(Actor* pool, short slot, int type, short param) {
  Actor& a = pool[slot];
  // The record starts as spawned with frame counter 1, waiting for its handler to set it up.
  a.state = ActorStateSpawned;
  a.frameCounter = 1;
  a.type = type;
  a.facing = 0;
  a.facingSign = 1;
  a.solid = 0;
  a.playerSideTimer = 0;
  a.angle = 0;
  a.angle2 = 0;
  a.phase = 0;
  a.airFrames = 0;
  a.cullMarginX = a.cullMarginY = 0;
  a.drawMarginX = a.drawMarginY = 0;
  // New actors take part in vertical wrapping unless a handler turns it off.
  a.cullWrapAware = 1;
  a.partCount1 = a.partCount2 = 0;
  a.hitKind = HitKindShootableHarmful;
  a.damageFlash = 0;
  a.drawOffsetY = 0;
  a.aux3 = a.aux4 = 0;
  // 256 means normal blend and unchanged brightness in the drawing passes.
  a.blend = 256;
  a.brightness = 256;
  a.scoreValue = 0;
  a.footHeight = 1.0;
  a.spawnEdge = 0;
  // With allowedEdge 1, only a record marked with spawnEdge -1 is dropped after its first call.
  a.allowedEdge = 1;
  a.param = param;
  // The rank at spawn is kept so IsRankTiming keeps the same rhythm after the rank changes.
  a.rankAtSpawn = gTimeRank;
}

void InitActorAt(Actor* pool, short slot, int type, double x, double y) {
  ResetActor(pool, slot, type, 0);
  pool[slot].posX = x;
  // The spawn height is adjusted for the vertical loop before the handler sees it.
  pool[slot].posY = AdjustSpawnYForLoop(y);
}

short SpawnActorA(double x, double y, int type, short angle, short hint, short exact) {
  return SpawnActorAB(gActorPoolA, kPoolACount, x, y, type, angle, hint, exact);
}

short SpawnActorB(double x, double y, int type, short angle, short hint, short exact) {
  return SpawnActorAB(gActorPoolB, kPoolBCount, x, y, type, angle, hint, exact);
}

short SpawnActorC(double x, double y, int type, short angle) {
  // Pool C takes the first free slot from 0 up and has no hint.
  const short slot = FindFreeActorSlot(gActorPoolC, kPoolCCount, -1, 0);
  if (slot < 0) return -1;
  InitActorAt(gActorPoolC, slot, type, x, y);
  gActorPoolC[slot].angle = angle;
  return slot;
}

short SpawnActorD(double x, double y, int type, short angle, short hint) {
  // Pool D searches upward from the slot after the hint.
  const short slot = FindFreeActorSlot(gActorPoolD, kPoolDCount, hint, 0);
  if (slot < 0) return -1;
  InitActorAt(gActorPoolD, slot, type, x, y);
  gActorPoolD[slot].angle = angle;
  return slot;
}

short MoveActorToTopSlot(Actor* pool, short count, short slot) {
  Actor& old = pool[slot];
  // The old slot is freed first, so the downward search can return it.
  old.state = ActorStateFree;
  const short b = FindFreeActorSlot(pool, count, -1, 1);
  // The move succeeds only into a higher slot other than 0; on failure -1 is returned and the old
  // slot stays free. A higher slot is reached later in the same pool walk.
  if (b <= 0 || b <= slot) return -1;
  const double x = old.posX;
  const double y = old.posY;
  const int16_t edge = old.spawnEdge;
  // Only type, position and spawn edge carry over; the record starts set up anew.
  ResetActor(pool, b, old.type, 0);
  pool[b].posX = x;
  pool[b].posY = y;
  pool[b].spawnEdge = edge;
  return b;
}

void SetUpBody(Actor* pool, short slot, const BodySetUp& body) {
  Actor& a = pool[slot];
  // The actor becomes active, which from then on makes it subject to view culling in
  // UpdateActorPool.
  a.state = ActorStateActive;
  if (!body.keepsFrameCounter) a.frameCounter = 0;
  // Scoring bodies are worth their scaled hit points.
  a.hitPoints = a.maxHitPoints = ScaleHitPoints(body.hitPoints);
  a.scoreValue = body.scores ? a.hitPoints : 0;
  // Old circles are cleared; circle 0 is set only for a positive radius.
  ClearActorHitCircles(pool, slot);
  if (body.radius > 0) SetActorHitCircle(pool, slot, 0, body.radius, body.circleX, body.circleY);
  a.hitKind = body.hitKind;
  a.cullMarginX = body.cullMarginX;
  a.cullMarginY = body.cullMarginY;
  a.drawMarginX = body.drawMarginX;
  a.drawMarginY = body.drawMarginY;
  a.frame = body.frame;
}

// The caller raises the part count and writes variant, circles and hit points.
void InitPart(ActorPart* parts, short index, int kind, double offsetAlong, double offsetAcross,
              short angle, int frame) {
  ActorPart& p = parts[index];
  // The part starts as spawned, so parts linked to it wait until its handler has set it up.
  p.state = ActorStateSpawned;
  p.frameCounter = 1;
  p.kind = kind;
  p.offsetAlong = offsetAlong;
  p.offsetAcross = offsetAcross;
  p.angle = angle;
  p.baseAngle = angle;
  p.frame = frame;
  // Margin -1 turns off view culling for the part in DrawPart.
  p.drawMarginX = p.drawMarginY = -1;
  p.hitPoints = p.maxHitPoints = 0;
  p.scoreValue = 0;
  p.recoil = 0;
  p.hitKind = HitKindNone;
  p.counter0 = p.counter1 = 0;
  p.command = 0;
  p.aux1 = p.aux2 = p.aux3 = p.aux4 = 0;
  p.drawOffsetY = 0;
  p.damageFlash = 0;
  p.beamCut = 0;
  p.beamCutAge = 9999;
  p.beamLength = p.beamLengthPrev = 0;
  p.beamDrawn = 0;
  p.beamFiring = 0;
  p.frameSet = 0;
  p.unlockValue = 0;
  // -1 means no linked part; IsPartLinkReady treats it as ready.
  p.linkedPart = -1;
  p.variant = 0;
  p.blend = 256;
  p.brightness = 256;
}

short PartArraySize(const Actor& owner, const ActorPart* parts) {
  // Decided by which array the pointer is, not by any count.
  return parts == owner.parts1 ? kParts1Count : kParts2Count;
}

// A part waits while the part it hangs from is still being set up.
bool IsPartLinkReady(const ActorPart* parts, short index, short size) {
  const int link = parts[index].linkedPart;
  // A link outside the array counts as ready.
  if (link < 0 || link >= size) return true;
  return parts[link].state != ActorStateSpawned;
}

void EasePartOnOwner(Actor* pool, short slot, ActorPart* parts, short index, double divisor,
                     short extraAngle) {
  ActorPart& p = parts[index];
  double x;
  double y;
  // When PartTargetOnOwner returns false or divisor is 0, the part is placed straight onto x and
  // y.
  if (!PartTargetOnOwner(pool[slot], p, extraAngle, x, y) || divisor == 0) {
    p.posX = x;
    p.posY = y;
    return;
  }
  // Each call closes 1/divisor of the gap: with divisor 4, a part at 60 heading for 100 moves to
  // 70.
  p.posX += (x - p.posX) / divisor;
  p.posY += (y - p.posY) / divisor;
}

short EaseSyncPartToOwner(Actor* pool, short slot, ActorPart* parts, short index, double divisor,
                          short copyFacing) {
  const Actor& owner = pool[slot];
  ActorPart& p = parts[index];
  // Facing is copied only when copyFacing is 1; otherwise it is 0.
  p.facing = copyFacing == 1 ? owner.facing : 0;
  EasePartOnOwner(pool, slot, parts, index, divisor, 0);
  return CopyPartState(owner.state, p);
}

// The parent's angle is already mirrored, so a mirrored child flips its
// offset across the axis, not along it.
short SyncPartToPart(ActorPart* parentParts, short parentIndex, ActorPart* parts, short index) {
  const ActorPart& parent = parentParts[parentIndex];
  ActorPart& p = parts[index];
  p.facing = parent.facing;
  // Facing 1 uses only the along offset and ignores offsetAcross and recoil.
  if (p.facing == 1) {
    p.posX = RotateOffsetX(parent.posX, p.offsetAlong, 0, parent.angle);
    p.posY = RotateOffsetY(parent.posY, p.offsetAlong, 0, parent.angle);
  } else {
    const double across = p.facing == 2 ? -p.offsetAcross : p.offsetAcross;
    const int a = WrapAngle(p.angle);
    // Recoil pulls the part back along its own angle.
    p.posX = RotateOffsetX(parent.posX, p.offsetAlong, across, parent.angle) -
             p.recoil * gCosineTable[a];
    p.posY = RotateOffsetY(parent.posY, p.offsetAlong, across, parent.angle) -
             p.recoil * gSineTable[a];
  }
  return CopyPartState(parent.state, p);
}

int ClampAngleToArc(int angle, int from, int to, int base) {
  // With base 0, from -100 and to 100, lo is 924 and hi is 100; hi is unwrapped to 1124 when the
  // arc crosses 0.
  const int lo = WrapAngle(base + from);
  const int hi = WrapAngle(base + to);
  const int hiUnwrapped = hi < lo ? hi + 1024 : hi;
  // In that example angle 50 is inside, since 50 + 1024 = 1074 is within 1124. Angle 500 is 424
  // from lo and 400 from hi, so it clamps to 100.
  if ((lo <= angle && angle <= hiUnwrapped) || angle + 1024 <= hiUnwrapped) return angle;
  // A tie goes to the far end.
  return TurnDistance(angle, lo) < TurnDistance(angle, hi) ? lo : hi;
}

void UpdatePlayerSideTimer(Actor* pool, short slot) {
  Actor& a = pool[slot];
  // Positive while the player is at or left of the actor, negative while right of it; switching
  // sides restarts the count at 1 or -1.
  if (gPlayerX <= a.posX) {
    if (a.playerSideTimer < 0) a.playerSideTimer = 0;
    ++a.playerSideTimer;
  } else {
    if (a.playerSideTimer > 0) a.playerSideTimer = 0;
    --a.playerSideTimer;
  }
}

// Frames 0 to 3 turn the walker from facing left to facing right, one frame
// every second frame, once the player has stayed on the other side.
void UpdateTurnPose(Actor* pool, short slot) {
  // A turn starts after more than 16 frames on one side, but a walker already between frames 0 and
  // 3 finishes its turn right away.
  UpdatePlayerSideTimer(pool, slot);
  Actor& a = pool[slot];
  const bool evenFrame = a.frameCounter % 2 == 0;
  if (gPlayerX <= a.posX) {
    if ((a.playerSideTimer > 16 || a.frame < 3) && a.frame > 0 && evenFrame) --a.frame;
  } else {
    if ((a.playerSideTimer < -16 || a.frame > 0) && a.frame < 3 && evenFrame) ++a.frame;
  }
  // The middle frames 1 and 2 give facing 1, which UpdateActorPool turns into a facing sign of 0.
  a.facing = a.frame == 0 ? 0 : (a.frame == 3 ? 2 : 1);
}

void WrapActorVertically(Actor* pool, short slot) {
  Actor& a = pool[slot];
  const double screenY = WorldToScreenY(a.posY);
  // The margin counts only while the actor is at least drawMarginY past the playfield's bottom row
  // on screen.
  const double m =
      (screenY >= a.drawMarginY + 400 && !(screenY < -a.drawMarginY)) ? a.drawMarginY : 0;
  // Nothing wraps for actors that turned wrapping off, or while no wrap bottom is set.
  if (a.cullWrapAware == 0 || gWrapYBottom <= 0) return;
  // With top 0 and bottom 2000, loop is 1600 and middle is 1000; while the view's middle row is at
  // or above 1000, an actor above 0 drops by 1600 and one below 1600 rises by 1600.
  const double loop = gWrapYBottom - 400 - gWrapYTop;
  const double middle = gWrapYTop + (gWrapYBottom - gWrapYTop) / 2;
  if (ScreenToWorldY(200) <= middle) {
    if (a.posY < gWrapYTop - m) {
      MoveActorAndParts(a, loop);
    } else if (a.posY > gWrapYBottom - 400 + m) {
      MoveActorAndParts(a, -loop);
    }
  } else {
    if (a.posY < gWrapYTop + 400 - m) {
      MoveActorAndParts(a, loop);
    } else if (a.posY > gWrapYBottom + m) {
      MoveActorAndParts(a, -loop);
    }
  }
}

void WalkOnFloor(Actor* pool, short slot, short turnStep) {
  // The float literal widened keeps the float's rounding of 0.15, not the exact double.
  WalkOnSurface(pool[slot], turnStep, static_cast<double>(0.15f), false);
}

void WalkOnCeiling(Actor* pool, short slot, short turnStep) {
  WalkOnSurface(pool[slot], turnStep, -static_cast<double>(0.15f), true);
}

// x is not advanced here; velX goes to FollowTerrainSurface as the move's horizontal speed.
void StepWithGravity(Actor* pool, short slot, short turnFlag, short upwardFlag) {
  Actor& a = pool[slot];
  // The body turns toward the ground slope by 8 per frame, or snaps to 0 without turnFlag.
  a.angle = turnFlag != 0 ? static_cast<int16_t>(TurnAngleToward(a.groundAngle, a.angle, 8)) : 0;
  const double gravity = static_cast<double>(0.075f);
  a.velY += upwardFlag != 0 ? -gravity : gravity;
  double x = a.posX;
  double y = a.posY + a.velY;
  // The foot is probed only in the direction of vertical motion; the slope found is thrown away.
  const double down = a.velY > 0 ? a.footHeight : 0.0;
  const double up = a.velY < 0 ? a.footHeight : 0.0;
  short scratchAngle = 0;
  const short result = FollowTerrainSurface(x, y, a.airFrames, down, up, a.posX, a.posY, a.velX,
                                            a.groundSpeed, scratchAngle);
  a.posX = x;
  a.posY = y;
  if (IsOnSurface(result)) {
    a.airFrames = 0;
    a.velY = 0;
  } else {
    a.airFrames = static_cast<int16_t>(a.airFrames + 1);
  }
}

bool IsOnMatchingCurrent(Actor* pool, short slot, short currentKind, short ceilingFlag) {
  const Actor& a = pool[slot];
  const double height = ceilingFlag != 0 ? -a.footHeight : a.footHeight;
  const short direction = GetCurrentDirection(a.posX, a.posY, height, currentKind);
  // Direction -1 matches zero or negative speed and 1 matches zero or positive speed, so a stopped
  // actor matches both.
  return (direction == -1 && a.speed <= 0) || (direction == 1 && a.speed >= 0);
}

void StopOnMatchingCurrent(Actor* pool, short slot, short currentKind, short ceilingFlag) {
  // Speed is set to 0 only on a matching current; otherwise it is left as it is.
  if (IsOnMatchingCurrent(pool, slot, currentKind, ceilingFlag)) pool[slot].speed = 0;
}

void HomeTowardPlayer(Actor* pool, short slot, short step) {
  Actor& a = pool[slot];
  HomeToward(a, AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY), step);
}

void TurnAwayFromScreenMiddle(Actor* pool, short slot, short step) {
  Actor& a = pool[slot];
  // Above screen row 200 the heading is turned toward 896, otherwise toward 128, each 128 units
  // from angle 0.
  HomeToward(a, WorldToScreenY(a.posY) < 200 ? 896 : 128, step);
}

void ApproachTargetY(Actor* pool, short slot, double targetY, short upwardFlag, double maxSpeed,
                     double divisor) {
  Actor& a = pool[slot];
  // The target counts as ahead only in the chosen direction.
  const bool approaching = upwardFlag != 0 ? targetY < a.posY : targetY > a.posY;
  if (approaching) {
    const double target = upwardFlag != 0 ? -maxSpeed : maxSpeed;
    // With maxSpeed 2 and divisor 4, velY moves 0.5 per call toward ±2, and once the target is not
    // ahead it eases toward 0 by 0.25.
    a.velY = ApproachValue(a.velY, maxSpeed / divisor, target);
  } else {
    a.velY = ApproachValue(a.velY, maxSpeed / (2 * divisor), 0);
  }
}

// phase counts the consecutive frames spent within the cull margins.
void CountFramesOnScreen(Actor& a) {
  a.phase = static_cast<int16_t>(a.phase + 1);
  // Any frame outside the cull margins starts the count over at 0.
  if (IsOffViewXY(a.posX, a.posY, a.cullMarginX, a.cullMarginY, 0, 0)) a.phase = 0;
}

bool IsRankTiming(const Actor& a, short period, short at) {
  // Both the period and the offset are scaled by the rank the actor spawned with.
  return a.frameCounter % ScaleIntervalByRank(period, a.rankAtSpawn) ==
         ScaleIntervalByRank(at, a.rankAtSpawn);
}

void TestTerrainEdge(Actor& a, double oldX, double oldY) {
  // A non-negative probe result means the move from the old position crossed terrain.
  if (ProbeTerrainMove(a.posX, a.posY, oldX, oldY, 1) >= 0) a.state = ActorStateDestroyed;
}

void TestTerrainAndSolids(Actor& a, double oldX, double oldY) {
  TestTerrainEdge(a, oldX, oldY);
  // The terrain test comes first; either test alone destroys the actor.
  if (IsPointInSolidActor(a.posX, a.posY, 1, -1)) a.state = ActorStateDestroyed;
}

// Tiny explosion with smoke, then the slot is free.
bool DieWithTinyExplosion(Actor& a) {
  // Does nothing and returns false unless the actor is destroyed.
  if (a.state != ActorStateDestroyed) return false;
  SpawnTinyExplosion(a.posX, a.posY, 1);
  a.state = ActorStateFree;
  return true;
}

// Small explosion with smoke, then the slot is free.
bool DieWithSmallExplosion(Actor& a) {
  // Like the tiny variant, only a destroyed actor is freed.
  if (a.state != ActorStateDestroyed) return false;
  SpawnSmallExplosion(a.posX, a.posY, 1, -1);
  a.state = ActorStateFree;
  return true;
}

bool BounceOffTerrainRim(Actor& a, double oldX, double oldY) {
  const double r = a.hitRadius[0];
  static const double kRimX[4] = {-1, 1, 0, 0};
  static const double kRimY[4] = {0, 0, -1, 1};
  // Rim points are probed left, right, top and bottom at the first hit radius; the first hit
  // reflects the heading off that surface and puts the actor back at its old position.
  for (int k = 0; k < 4; ++k) {
    const double dx = kRimX[k] * r;
    const double dy = kRimY[k] * r;
    const short surface = ProbeTerrainMove(a.posX + dx, a.posY + dy, oldX + dx, oldY + dy, 1);
    if (surface < 0) continue;
    a.heading = static_cast<int16_t>(ReflectAngle(a.heading, surface));
    a.posX = oldX;
    a.posY = oldY;
    return true;
  }
  return false;
}

void FlyAlongHeading(Actor& a) {
  // WrapAngle keeps the heading inside the tables.
  a.velX = a.speed * gCosineTable[WrapAngle(a.heading)];
  a.velY = a.speed * gSineTable[WrapAngle(a.heading)];
  a.posX += a.velX;
  a.posY += a.velY;
}

// The vertical weave of the flyers and escorts: velY swings between the
// limits by aux1 per frame.
void Weave(Actor& a) {
  // With aux1 0.1 and aux2 2, velY climbs 0.1 per frame to 2, is clamped, and aux1 flips to -0.1.
  const double limit = AbsoluteValue(a.aux2);
  a.velY += a.aux1;
  if (a.velY <= -limit) {
    a.velY = -limit;
    a.aux1 = -a.aux1;
  }
  if (a.velY >= limit) {
    a.velY = limit;
    a.aux1 = -a.aux1;
  }
}

double NearerEdgeEntryX(double x) {
  // The point 30 pixels beyond the nearer screen edge; an actor exactly at the middle counts as
  // right.
  return x >= ScreenToWorldX(320) ? ScreenToWorldX(640) + 30 : ScreenToWorldX(0) - 30;
}

void SteerBesidePlayer(Actor& a, double topSpeed) {
  // Every 8 frames aux1 is set 240 pixels from the player, on the side away from the player's half
  // of the screen.
  if (a.frameCounter % 8 == 1) {
    a.aux1 = ScreenToWorldX(320) < gPlayerX ? gPlayerX - 240 : gPlayerX + 240;
  }
  // A positive counter0 brakes the actor toward a stop.
  if (a.counter0 > 0) {
    a.speed = ApproachValue(a.speed, 0.4, 0);
  } else if (a.frameCounter > 600) {
    // The first frame past 600 only picks the way out.
    if (a.counter1 == 0) {
      // counter1 1 means the actor was right of the middle, which below sets a target speed of
      // -topSpeed.
      a.counter1 = ScreenToWorldX(320) < a.posX ? 1 : 2;
    } else {
      a.speed = ApproachValue(a.speed, 0.4, a.counter1 == 1 ? -topSpeed : topSpeed);
    }
  } else if (AbsoluteValue(a.posX - a.aux1) < 40) {
    // Within 40 pixels of the chosen point the actor brakes; otherwise it speeds toward it.
    a.speed = ApproachValue(a.speed, 0.4, 0);
  } else {
    a.speed = ApproachValue(a.speed, 0.4, a.aux1 < a.posX ? -topSpeed : topSpeed);
  }
}

void KeepGunOnFacingSide(Actor& a) {
  const int g = a.angle;
  // facing 0 mirrors angles above 768 or below 256, and facing 2 mirrors angles between 256 and
  // 768.
  const bool wrong = (a.facing == 0 && (g > 768 || g < 256)) ||
                     (a.facing == 2 && g > 256 && g < 768);
  // Mirrored as 512 - g: 100 becomes 412, and 600 becomes -88, wrapped to 936.
  if (wrong) a.angle = static_cast<int16_t>(WrapAngle(512 - g));
}
