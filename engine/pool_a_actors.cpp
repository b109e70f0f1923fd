/*
 * Runs the pool-A actors placed by the map. Each public handler sets its actor up on the Spawned
 * call and steps it while Active, and most end with a Die call that turns Destroyed into an
 * explosion and a free slot. Turrets aim within their half circle and fire on a rank-timed beat.
 * Hatches open, launch hatch fighters into pool A one slot below themselves, then close. The
 * spawners and the formation leader create pool-B actors, and item carriers and leaders drop an
 * item chosen by their map parameter.
 */
#include "engine/pool_a_actors.h"

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/hit_geometry.h"
#include "engine/items.h"
#include "engine/map_spawn.h"
#include "engine/part_kinds.h"
#include "engine/pool_b_actors.h"
#include "engine/rank_score.h"
#include "engine/solid_actors.h"
#include "engine/stage_traits.h"
#include "engine/terrain.h"

namespace {

Actor& ActorA(short slot) { return gActorPoolA[slot]; }

// Map parameters 33 to 53 pick one of the seven items; a lower one drops
// nothing (the remainder of 26, 19, ... would be 0, a valid item).
void DropParamItem(const Actor& a) {
  // Parameters 33 to 39 give items 0 to 6 and later ones repeat: 40 gives (40 - 33) % 7 = 0, and
  // 53 gives 20 % 7 = 6.
  if (a.param < 33) return;
  const int type = (a.param - 33) % 7;
  SpawnItem(static_cast<short>(type), a.posX, a.posY);
}

// ---- Turrets ----

void SetUpTurret(short slot, short heading, short angle, int yNudge) {
  Actor& a = ActorA(slot);
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 12, .radius = 9, .circleY = 4, .cullMarginX = 40, .cullMarginY = 40,
             .drawMarginX = 20, .drawMarginY = 20});
  a.velX = a.velY = a.speed = 0;
  a.airFrames = 0;
  a.heading = heading;
  a.angle = angle;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  // yNudge is +1 for floor turrets and -1 for ceiling turrets, added on top of the map parameter's
  // offset.
  a.posY += GetMapParamYOffset(a.param) + yNudge;
}

void FireTurret(Actor& a) {
  // The bullet starts 16 px out along the gun's heading, so it leaves from the muzzle, not the
  // body.
  SpawnEnemyBullet(BulletTypePointed, a.heading, ScaleBulletSpeed(3.6),
                   RotateOffsetX(a.posX, 16, 0, a.heading), RotateOffsetY(a.posY, 16, 0, a.heading),
                   1);
}

bool TurretMayFire(const Actor& a) {
  // Besides the 32 frames in view and the rank beat, a scroll of 4.4 px a frame or faster keeps
  // turrets silent.
  return a.phase > 32 && IsRankTiming(a, 40, 20) && gScrollSpeed < 4.4 &&
         IsAboveEasyOrHighRank();
}

// ---- Hatches ----

// A hatch moves to the highest free slot so that its fighters, launched
// below it, are walked before it.
void SetUpHatch(short slot, short angle, double yShift) {
  // When no slot can be taken the set-up is skipped.
  const short b = MoveActorToTopSlot(gActorPoolA, kPoolACount, slot);
  if (b < 0) return;
  Actor& a = ActorA(b);
  SetUpBody(gActorPoolA, b,
            {.hitPoints = 90, .radius = 24, .circleY = 8, .cullMarginX = 120, .cullMarginY = 40,
             .drawMarginX = 40, .drawMarginY = 32});
  a.velX = a.velY = a.speed = 0;
  a.airFrames = 0;
  a.heading = 0;
  a.angle = angle;
  // Circles 1 and 2 sit 20 px either side of centre, covering both cells the hatch spans.
  SetActorHitCircle(gActorPoolA, b, 1, 16, -20, 16);
  SetActorHitCircle(gActorPoolA, b, 2, 16, 20, 16);
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.posX += 20;  // a hatch spans two cells
  a.posY += yShift;
}

void RunHatch(short slot, int stage5Type, short launchAngle) {
  Actor& a = ActorA(slot);
  CountFramesOnScreen(a);
  if (ScreenToWorldX(60) < a.posX &&
      a.frameCounter % ScaleIntervalFlat(160, 0) == ScaleIntervalFlat(20, 0)) {
    a.counter0 = 80;
    // A hatch to the right of the player launches left-going fighters, and one to its left
    // launches right-going ones.
    a.counter1 = a.posX > gPlayerX ? PoolATypeHatchFighterLeft : PoolATypeHatchFighterRight;
  }
  // On stages with this trait the launch type is always stage5Type, 15 or 16, replacing the
  // side-based choice.
  if (CurrentStageTraits().hatchesLaunchOwnType) a.counter1 = stage5Type;
  if (a.counter0 > 0) --a.counter0;
  // counter0 counts down from 80; the frame rises at ticks 76, 72, 68 and 64 to reach 4, then a
  // fighter leaves every 8 frames until counter0 falls to 4.
  if (a.counter0 > 4) {
    if (a.counter0 % 4 == 0) ++a.frame;
    if (a.frame >= 4) {
      a.frame = 4;
      if (a.phase > 32 && a.frameCounter % ScaleIntervalFlat(8, 0) == ScaleIntervalFlat(4, 0)) {
        // Floor hatches pass launchAngle 768 and ceiling hatches 256.
        SpawnActorA(a.posX, a.posY, a.counter1, launchAngle, static_cast<short>(slot - 1), 0);
      }
    }
  }
  // Once counter0 reaches 0 the doors close one frame every 4 ticks.
  if (a.counter0 == 0 && a.frame > 0 && a.frameCounter % 4 == 0) --a.frame;
  // Circle 0 switches between the closed and the open shape, following the door frame.
  if (a.frame == 0) {
    SetActorHitCircle(gActorPoolA, slot, 0, 24, 0, 8);
  } else {
    SetActorHitCircle(gActorPoolA, slot, 0, 16, 0, 16);
  }
}

void DieWithMediumExplosion(Actor& a) {
  if (a.state != ActorStateDestroyed) return;
  SpawnMediumExplosion(a.posX, a.posY, 1, -1);
  a.state = ActorStateFree;
}

// ---- Hatch fighters ----

void SetUpFighter(short slot, short angle, short rotorVariant) {
  Actor& a = ActorA(slot);
  SetUpRotorCraft(slot, angle, rotorVariant);
  // counter0 keeps the launch heading for RunFighter's test against 768.
  a.counter0 = a.heading;
  a.footHeight = 0;
}

void RunFighter(short slot, short levelHeading) {
  Actor& a = ActorA(slot);
  const double oldX = a.posX;
  const double oldY = a.posY;
  FlyAlongHeading(a);
  // aux1 adds up the vertical travel since launch; braking waits until it passes 40 px either way.
  a.aux1 += a.velY;
  // Brake once clear of the hatch and level with the player.
  if (a.counter1 == 0 && AbsoluteValue(a.aux1) > 40) {
    // A fighter launched at 768 brakes once the player is level with it or below it; one launched
    // otherwise brakes once the player is level with it or above it.
    const bool level = a.counter0 == 768 ? gPlayerY >= a.posY : gPlayerY <= a.posY;
    if (level) a.counter1 = 1;
  }
  if (a.counter1 == 1) {
    // counter1 runs 0 while climbing, 1 while braking to a stop, and 2 and up in level flight.
    a.speed = ApproachValue(a.speed, 0.2, 0);
    if (a.speed == 0) {
      a.heading = levelHeading;
      a.counter1 = 2;
    }
  }
  if (a.counter1 >= 2) {
    ++a.counter1;
    if (a.counter1 <= 80) {
      // Level flight eases to 3.2 until counter1 passes 80, then to 8.0 in steps of 0.05.
      a.speed = ApproachValue(a.speed, 0.2, 3.2);
    } else {
      a.speed = ApproachValue(a.speed, 0.05, 8.0);
    }
  }
  RunRotorCraftGun(a, oldX, oldY, IsAboveEasyOrHighRank());
}

void MoveWithView(Actor& a) {
  a.posX += gScrollStepX;
  a.posY += gScrollStepY;
}

}  // namespace

void SetUpSpawner(short slot) {
  Actor& a = ActorA(slot);
  SetUpBody(gActorPoolA, slot,
            {.hitKind = HitKindNone, .cullMarginX = 40, .cullMarginY = 40, .frame = -1});
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.posX += 20;
  a.posY += GetMapParamYOffset(a.param);
}

void SetUpRotorCraft(short slot, short angle, short rotorVariant) {
  Actor& a = ActorA(slot);
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 8, .radius = 9, .cullMarginX = 120, .cullMarginY = 480,
             .drawMarginX = 25, .drawMarginY = 25});
  a.velX = a.velY = 0;
  a.speed = 3.2;
  // heading takes the spawn angle before angle is replaced by the body angle; swapping the two
  // lines would lose it.
  a.heading = a.angle;
  a.angle = angle;
  // PartKindFloorLegOrRotor with a variant of 100 or more makes FloorLegOrRotorPart run the part
  // as a rotor instead of a leg.
  InitPart(a.parts1, 0, PartKindFloorLegOrRotor, 0, 0, 256, 0);
  a.parts1[0].variant = rotorVariant;
  a.partCount1 = 1;
  a.phase = 0;
  a.counter1 = 0;
  a.angle2 = 0;
  a.aux1 = a.aux2 = 0;
}

void RunRotorCraftGun(Actor& a, double oldX, double oldY, bool mayFire) {
  a.angle = static_cast<int16_t>(
      TurnAngleToward(WrapAngle(AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY)), a.angle, 8));
  CountFramesOnScreen(a);
  if (a.phase > 32 && IsRankTiming(a, 50, 20) && mayFire) {
    SpawnEnemyBullet(BulletTypeSmallRound, a.angle, ScaleBulletSpeed(4.0),
                     RotateOffsetX(a.posX, 25, 0, a.angle), RotateOffsetY(a.posY, 25, 0, a.angle),
                     1);
  }
  // Needs the position from before this frame's move, which callers pass as oldX and oldY.
  TestTerrainAndSolids(a, oldX, oldY);
}

void FloorTurret(short slot) {
  Actor& a = ActorA(slot);
  if (a.state == ActorStateSpawned) {
    SetUpTurret(slot, 640, 0, 1);
  } else if (a.state == ActorStateActive) {
    // The gun never points below the turret's horizon.
    const int aim = AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY);
    a.heading = static_cast<int16_t>(TurnAimWithinHalf(aim, a.heading, 8, true));
    // Heading 0 counts as 1024 so that frames run up across the wrap: 512 gives frame 0, 640 gives
    // 128 / 36 = 3, and 1024 gives 14.
    int frame = a.heading == 0 ? 1024 : a.heading;
    frame = (frame - 512) / 36;
    a.frame = frame < 0 ? 0 : (frame > 14 ? 14 : frame);
    CountFramesOnScreen(a);
    // Fires only while the player is less than 40 px below the turret.
    if (gPlayerY - 40 < a.posY && TurretMayFire(a)) FireTurret(a);
  }
  DieWithTinyExplosion(a);
}

void CeilingTurret(short slot) {
  Actor& a = ActorA(slot);
  if (a.state == ActorStateSpawned) {
    SetUpTurret(slot, 384, 512, -1);
  } else if (a.state == ActorStateActive) {
    const int aim = AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY);
    a.heading = static_cast<int16_t>(TurnAimWithinHalf(aim, a.heading, 8, false));
    // Heading 512 gives frame 14, and the set-up heading 384 gives 14 - 128 / 36 = 11.
    const int frame = 14 - (512 - a.heading) / 36;
    a.frame = frame < 0 ? 0 : (frame > 14 ? 14 : frame);
    CountFramesOnScreen(a);
    // Fires only while the player is less than 40 px above the turret.
    if (a.posY < gPlayerY + 40 && TurretMayFire(a)) FireTurret(a);
  }
  DieWithTinyExplosion(a);
}

void FloorHatch(short slot) {
  Actor& a = ActorA(slot);
  if (a.state == ActorStateSpawned) {
    SetUpHatch(slot, 0, -10);
    return;
  }
  if (a.state == ActorStateActive) RunHatch(slot, 15, 768);
  DieWithMediumExplosion(a);
}

void CeilingHatch(short slot) {
  Actor& a = ActorA(slot);
  if (a.state == ActorStateSpawned) {
    SetUpHatch(slot, 512, 10);
    return;
  }
  if (a.state == ActorStateActive) RunHatch(slot, 16, 256);
  DieWithMediumExplosion(a);
}

void HatchFighterLeft(short slot) {
  Actor& a = ActorA(slot);
  if (a.state == ActorStateSpawned) {
    SetUpFighter(slot, 512, 100);
  } else if (a.state == ActorStateActive) {
    RunFighter(slot, 512);
  }
  DieWithTinyExplosion(a);
}

void HatchFighterRight(short slot) {
  Actor& a = ActorA(slot);
  if (a.state == ActorStateSpawned) {
    SetUpFighter(slot, 0, 101);
  } else if (a.state == ActorStateActive) {
    RunFighter(slot, 0);
  }
  DieWithTinyExplosion(a);
}

// Six swoopers, one every 16 frames. Destroyed by the stage-clear rule it
// simply stops.
void SwooperSpawner(short slot) {
  Actor& a = ActorA(slot);
  if (a.state == ActorStateSpawned) {
    SetUpSpawner(slot);
    return;
  }
  if (a.state != ActorStateActive) return;
  // counter0 counts the spawns; the slot is freed right after the sixth.
  if (a.frameCounter % 16 == 0) {
    SpawnActorB(a.posX, a.posY, PoolBTypeSwooper, 0, -1, 1);
    ++a.counter0;
    if (a.counter0 == 6) a.state = ActorStateFree;
  }
  // Moving with the scroll holds the spawner at one screen position, so every wave leaves from the
  // same place in view.
  MoveWithView(a);
}

// Six mirrored pairs, one every 10 frames; it keeps going even after the
// stage-clear rule has destroyed it.
void WaveFlyerSpawner(short slot) {
  Actor& a = ActorA(slot);
  if (a.state == ActorStateSpawned) {
    SwooperSpawner(slot);
    return;
  }
  if (a.frameCounter % 10 == 0) {
    // Angles -3 and 3 become the flyers' counter0, so the pair weaves in mirror.
    SpawnActorB(a.posX, a.posY, PoolBTypeWaveFlyer, -3, -1, 1);
    SpawnActorB(a.posX, a.posY, PoolBTypeWaveFlyer, 3, -1, 1);
    ++a.counter0;
    if (a.counter0 == 6) a.state = ActorStateFree;
  }
  MoveWithView(a);
}

void ItemCarrier(short slot) {
  Actor& a = ActorA(slot);
  if (a.state == ActorStateSpawned) {
    SetUpBody(gActorPoolA, slot,
              {.hitPoints = 16, .radius = 12, .cullMarginX = 40, .cullMarginY = 40,
               .drawMarginX = 32, .drawMarginY = 32});
    a.velX = a.velY = a.speed = 0;
    a.airFrames = 0;
    a.heading = 0;
    a.phase = 0;
    a.counter0 = a.counter1 = 0;
    a.posY += GetMapParamYOffset(a.param);
  } else if (a.state == ActorStateActive) {
    // Six frames, each shown for 6 frames, a 36-frame cycle.
    a.frame = (a.frameCounter / 6) % 6;
  }
  // The item is dropped only when DieWithTinyExplosion returns true.
  if (DieWithTinyExplosion(a)) DropParamItem(a);
}

void FormationLeader(short slot) {
  Actor& a = ActorA(slot);
  if (a.state == ActorStateSpawned) {
    SetUpBody(gActorPoolA, slot,
              {.hitPoints = 16, .radius = 16, .cullMarginX = 120, .cullMarginY = 120,
               .drawMarginX = 32, .drawMarginY = 32});
    SetActorHitCircle(gActorPoolA, slot, 1, 8, 0, -16);
    SetActorHitCircle(gActorPoolA, slot, 2, 8, 0, 16);
    a.velX = a.velY = 0;
    a.speed = 1.0;
    // counter0 is +2 when the leader is above the player and -2 otherwise, so velY = counter0 *
    // speed starts it toward the player.
    a.counter0 = a.posY < gPlayerY ? 2 : -2;
    a.angle = a.heading = 0;
    a.phase = 0;
    a.counter1 = 0;
    a.angle2 = 0;
    a.aux1 = a.aux2 = 0;
    a.footHeight = 0;
    a.posX += 60;
    a.posY += GetMapParamYOffset(a.param);
    a.velY = a.counter0 * a.speed;
    // With velY 2, aux1 is -2 / 15, about -0.133, and aux2 is 2.
    a.aux1 = -a.velY / 15;
    a.aux2 = AbsoluteValue(a.velY);
    // Escorts only for a leader entering from the right edge.
    if (WorldToScreenX(a.posX) > 600 && !(a.posX >= CurrentStageTraits().formationNoEscortsFromX)) {
      const short dir = static_cast<short>(a.counter0);
      // Escorts are placed before the leader's last 20 px shift and add 20 themselves in their
      // set-up, so the formation's offsets hold.
      SpawnActorB(a.posX - 40, a.posY - 20, PoolBTypeFormationEscort, dir, -1, 1);
      SpawnActorB(a.posX - 40, a.posY + 20, PoolBTypeFormationEscort, dir, -1, 1);
      SpawnActorB(a.posX, a.posY - 60, PoolBTypeFormationEscort, dir, -1, 1);
      SpawnActorB(a.posX, a.posY + 60, PoolBTypeFormationEscort, dir, -1, 1);
      SpawnActorB(a.posX + 40, a.posY - 20, PoolBTypeFormationEscort, dir, -1, 1);
      SpawnActorB(a.posX + 40, a.posY + 20, PoolBTypeFormationEscort, dir, -1, 1);
    }
    a.posX += 20;
  } else if (a.state == ActorStateActive) {
    const double oldX = a.posX;
    const double oldY = a.posY;
    // The leader drifts left at its speed of 1.0 times the stage's formation factor.
    a.velX = -a.speed * CurrentStageTraits().formationSpeedFactor;
    Weave(a);
    a.posX += a.velX;
    a.posY += a.velY;
    const int step = (a.frameCounter / 3) % 6;
    // Frames count up for a positive counter0 and down for a negative one.
    a.frame = a.counter0 > 0 ? step : 5 - step;
    TestTerrainEdge(a, oldX, oldY);
  }
  if (DieWithTinyExplosion(a)) DropParamItem(a);
}
