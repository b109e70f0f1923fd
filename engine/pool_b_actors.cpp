/*
 * Runs the pool-B actors: gun walkers on floor or ceiling, swoopers, weaving wave flyers and
 * formation escorts, interceptors, homing flyers and ambush dashers. Each handler sets its actor
 * up on the Spawned call and steps it while Active, and most end with DieWithTinyExplosion.
 * Weavers take their direction from the angle that SpawnActorB passed, copying it into counter0.
 * The homing flyer and the ambush dasher wait hidden, with no hit kind, until the view reaches
 * them, and ShotGate's map parameter moves that point 40 px left per step.
 */
#include "engine/pool_b_actors.h"

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/hit_geometry.h"
#include "engine/map_spawn.h"
#include "engine/part_kinds.h"
#include "engine/rank_score.h"
#include "engine/solid_actors.h"
#include "engine/stage_traits.h"
#include "engine/terrain.h"

namespace {

Actor& ActorB(short slot) { return gActorPoolB[slot]; }

// A negative map parameter counts as 0.
short ShotGate(short param) { return param < 0 ? 0 : param; }

// ---- Gun walkers ----

void SetUpWalker(short slot, bool ceiling) {
  Actor& a = ActorB(slot);
  // frameCounter keeps counting from the spawn: it times the leaving.
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 8, .radius = 16, .cullMarginX = 120, .cullMarginY = 600,
             .drawMarginX = 32, .drawMarginY = 24, .keepsFrameCounter = true});
  a.velX = a.velY = 0;
  a.speed = 3.2;
  a.airFrames = 0;
  a.heading = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = 0;
  // The 23 px foot height matches the height the body is placed at on the floor or ceiling below.
  a.footHeight = 23;
  a.posX = NearerEdgeEntryX(a.posX);
  if (ceiling) {
    HangFromCeiling(a.posX, a.posY, 23);
  } else {
    StandOnFloor(a.posX, a.posY, 23);
  }
  const int legKind = ceiling ? PartKindCeilingLeg : PartKindFloorLegOrRotor;
  // Two legs, at base angles 256 and 768; the second draws from frame set 1.
  InitPart(a.parts1, 0, legKind, 0, 0, 256, 0);
  InitPart(a.parts2, 0, legKind, 0, 0, 768, 0);
  a.parts2[0].frameSet = 1;
  a.partCount1 = 1;
  a.partCount2 = 1;
}

void RunWalker(short slot, bool ceiling) {
  Actor& a = ActorB(slot);
  const int level = a.facing == 0 ? 512 : 0;
  if (a.counter0 == 0 && a.angle == level) UpdateTurnPose(gActorPoolB, slot);
  SteerBesidePlayer(a, 3.2);
  StopOnMatchingCurrent(gActorPoolB, slot, 0, ceiling ? 1 : 0);
  // A shot cycle starts on the rank beat only while facing is 0 or 2.
  if (IsRankTiming(a, 120, 80) && (a.facing == 0 || a.facing == 2)) a.counter0 = 1;

  const int levelNow = a.facing == 0 ? 512 : 0;
  // counter0 runs 1 to 50: the gun turns toward its aim until 39, fires at 40, 44 and 48, and the
  // cycle ends at 50.
  if (a.counter0 > 0) {
    ++a.counter0;
    int aim = AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY);
    if (a.facing == 0) {
      // The aim is clamped to the arc on the walker's facing side, a different arc for floor and
      // ceiling.
      aim = ceiling ? ClampAngleToArc(aim, 320, 512, 0) : ClampAngleToArc(aim, 512, 704, 0);
    } else if (a.facing == 2) {
      aim = ceiling ? ClampAngleToArc(aim, 0, 192, 0) : ClampAngleToArc(aim, 832, 0, 0);
    }
    KeepGunOnFacingSide(a);
    if (a.counter0 < 40) a.angle = static_cast<int16_t>(TurnAngleToward(aim, a.angle, 8));
  } else {
    a.angle = static_cast<int16_t>(TurnAngleToward(levelNow, a.angle, 8));
    KeepGunOnFacingSide(a);
  }
  if ((a.counter0 == 40 || a.counter0 == 44 || a.counter0 == 48) && IsAboveEasyOrHighRank()) {
    // Shots leave 30 px along the gun and 8 px across, mirrored by facing and by ceiling.
    double across = a.facing == 0 ? 8 : -8;
    if (ceiling) across = -across;
    SpawnEnemyBullet(BulletTypePointed, a.angle, ScaleBulletSpeed(4.0),
                     RotateOffsetX(a.posX, 30, across, a.angle),
                     RotateOffsetY(a.posY, 30, across, a.angle), 1);
  }
  if (a.counter0 == 50) a.counter0 = 0;

  if (ceiling) {
    WalkOnCeiling(gActorPoolB, slot, 0);
  } else {
    WalkOnFloor(gActorPoolB, slot, 0);
  }
  if (a.facing == 1) a.angle = 0;
  // The body bobs up to 4 px with the cosine of the second leg's base angle.
  a.drawOffsetY = static_cast<int16_t>(
      AbsoluteValue(4 * gCosineTable[WrapAngle(a.parts2[0].baseAngle)]));
}

void Walker(short slot, bool ceiling) {
  Actor& a = ActorB(slot);
  if (a.state == ActorStateSpawned) {
    SetUpWalker(slot, ceiling);
  } else if (a.state == ActorStateActive) {
    RunWalker(slot, ceiling);
  }
  DieWithTinyExplosion(a);
}

// ---- Weaving flyer and escort ----

void SetUpWeaver(short slot, double speed, int cull, double accelDivisor) {
  Actor& a = ActorB(slot);
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 8, .radius = 9, .cullMarginX = cull, .cullMarginY = cull,
             .drawMarginX = 16, .drawMarginY = 16});
  a.velX = a.velY = 0;
  a.speed = speed;
  a.angle = 0;
  a.heading = 0;
  a.phase = 0;
  a.counter1 = 0;
  a.angle2 = 0;
  a.aux1 = a.aux2 = 0;
  a.footHeight = 0;
  a.posY += GetMapParamYOffset(a.param);
  a.velY = a.counter0 * a.speed;
  a.aux1 = -a.velY / accelDivisor;
  a.aux2 = AbsoluteValue(a.velY);
}

// The first half of the weavers' step: flight and animation.
void MoveWeaver(Actor& a, double velX) {
  a.velX = velX;
  Weave(a);
  a.posX += a.velX;
  a.posY += a.velY;
  // Frames count up for a positive counter0 and down otherwise, one step every 3 frames.
  const int step = (a.frameCounter / 3) % 6;
  a.frame = a.counter0 > 0 ? step : 5 - step;
}

// A shot at the player only while the player lies ahead, within 128
// steps of straight left.
void FireWeaver(const Actor& a) {
  if (a.phase <= 32 || !IsRankTiming(a, 50, 20)) return;
  const double x = a.posX - 11;
  const double y = a.posY + 2;
  const int aim = AngleToPoint(x, y, gPlayerX, gPlayerY);
  // Fires only when the aim from the muzzle falls within 384 to 640.
  if (aim >= 384 && aim <= 640 && IsAboveEasyOrHighRank()) {
    SpawnEnemyBullet(BulletTypeSmallRound, aim, ScaleBulletSpeed(4.0), x, y, 1);
  }
}

}  // namespace

void FloorWalker(short slot) { Walker(slot, false); }

void CeilingWalker(short slot) { Walker(slot, true); }

// These come from the trailing edge: the leading-edge copy of the map cell
// lives for one call only.
void FloorWalkerFromBehind(short slot) {
  ActorB(slot).allowedEdge = -1;
  FloorWalker(slot);
}

void CeilingWalkerFromBehind(short slot) {
  ActorB(slot).allowedEdge = -1;
  CeilingWalker(slot);
}

void Swooper(short slot) {
  Actor& a = ActorB(slot);
  if (a.state == ActorStateSpawned) {
    SetUpBody(gActorPoolB, slot,
              {.hitPoints = 8, .radius = 10, .cullMarginX = 80, .cullMarginY = 80,
               .drawMarginX = 16, .drawMarginY = 16});
    a.velX = a.velY = 0;
    a.speed = 3.2;
    a.angle = 0;
    a.heading = 512;
    a.phase = 0;
    a.counter0 = a.counter1 = 0;
    a.angle2 = 512;
    a.aux1 = a.aux2 = 0;
    a.footHeight = 0;
    a.posY += GetMapParamYOffset(a.param);
  } else if (a.state == ActorStateActive) {
    const double oldX = a.posX;
    const double oldY = a.posY;
    FlyAlongHeading(a);
    if (a.counter0 == 0) {
      if (a.posX < ScreenToWorldX(440)) {
        a.counter0 = 1;
        // Past screen x 440 it turns toward 128 when the player is below it, toward 896 otherwise.
        a.angle2 = static_cast<int16_t>(gPlayerY > a.posY ? 128 : 896);
      }
    } else if (a.counter0 == 1) {
      ++a.counter1;
      // After 64 frames of that turn it heads back toward 512 for good.
      if (a.counter1 > 64) {
        a.counter0 = 3;
        a.angle2 = 512;
      }
    }
    // Turning 16 steps a frame, it speeds toward 2.0 once on course and slows toward 0.8 while
    // still turning.
    a.heading = static_cast<int16_t>(TurnAngleToward(a.angle2, a.heading, 16));
    if (a.heading == a.angle2) {
      a.speed = ApproachValue(a.speed, 0.4, 2.0);
    } else {
      a.speed = ApproachValue(a.speed, 0.1, 0.8);
    }
    a.frame = (a.frameCounter / 3) % 8;
    TestTerrainEdge(a, oldX, oldY);
  }
  DieWithTinyExplosion(a);
}

void WaveFlyer(short slot) {
  Actor& a = ActorB(slot);
  if (a.state == ActorStateSpawned) {
    a.counter0 = a.angle;  // -3 or +3 from a spawner, 0 from the map
    SetUpWeaver(slot, 1.2, 80, 20);
  } else if (a.state == ActorStateActive) {
    const double oldX = a.posX;
    const double oldY = a.posY;
    MoveWeaver(a, -a.speed);
    CountFramesOnScreen(a);
    FireWeaver(a);
    TestTerrainEdge(a, oldX, oldY);
  }
  DieWithTinyExplosion(a);
}

// Repeats its leader's weave one frame later, so the formation holds.
void FormationEscort(short slot) {
  Actor& a = ActorB(slot);
  if (a.state == ActorStateSpawned) {
    // A map-placed escort, with angle 0, weaves with 3.
    a.counter0 = a.angle != 0 ? a.angle : 3;
    a.posX += 20;
    // The escort's divisor of 15 matches the leader's aux1 of -velY / 15, unlike the wave flyer's
    // 20.
    SetUpWeaver(slot, 1.0, 240, 15);
  } else if (a.state == ActorStateActive) {
    const double oldX = a.posX;
    const double oldY = a.posY;
    MoveWeaver(a, -a.speed * CurrentStageTraits().formationSpeedFactor);
    CountFramesOnScreen(a);
    FireWeaver(a);
    TestTerrainEdge(a, oldX, oldY);
  }
  DieWithTinyExplosion(a);
}

void Interceptor(short slot) {
  Actor& a = ActorB(slot);
  if (a.state == ActorStateSpawned) {
    SetUpBody(gActorPoolB, slot,
              {.hitPoints = 25, .radius = 18, .cullMarginX = 240, .cullMarginY = 240,
               .drawMarginX = 32, .drawMarginY = 32});
    a.velX = a.velY = 0;
    a.speed = 6.4;
    a.counter0 = 0;
    // counter1 is 32 at difficulty 0 and 8 at difficulty 3; firing begins once counter0 passes
    // half of it.
    a.counter1 = (3 - gDifficulty) * 8 + 8;
    a.footHeight = 0;
    a.posX += 20;
    a.posY += GetMapParamYOffset(a.param);
    a.heading = static_cast<int16_t>(AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY));
    a.angle = a.heading;
  } else if (a.state == ActorStateActive) {
    const double oldX = a.posX;
    const double oldY = a.posY;
    CountFramesOnScreen(a);
    if (a.counter0 == 0) {
      // Inside screen x 640 it brakes to a stop, then counter0 starts.
      if (WorldToScreenX(a.posX) < 640) {
        a.speed = ApproachValue(a.speed, 0.1, 0);
        if (a.speed == 0) a.counter0 = 1;
      }
    } else if (a.counter0 <= 55) {
      a.speed = ApproachValue(a.speed, 0.02, 0);
      // Two shots every 8 frames, 27 px ahead and 18 px either side.
      if (a.counter0 > a.counter1 / 2 && a.phase > 32 && a.frameCounter % 8 == 0 &&
          IsAboveEasyOrHighRank()) {
        const double speed = ScaleBulletSpeed(3.8);
        SpawnEnemyBullet(BulletTypePointed, a.angle, speed, RotateOffsetX(a.posX, 27, -18, a.angle),
                         RotateOffsetY(a.posY, 27, -18, a.angle), 1);
        SpawnEnemyBullet(BulletTypePointed, a.angle, speed, RotateOffsetX(a.posX, 27, 18, a.angle),
                         RotateOffsetY(a.posY, 27, 18, a.angle), 1);
      }
      ++a.counter0;
    } else {
      // From counter0 56 on it speeds back to 6.4 and turns away from the screen middle instead of
      // homing.
      a.speed = ApproachValue(a.speed, 0.2, 6.4);
    }
    if (a.counter0 < 56) {
      HomeTowardPlayer(gActorPoolB, slot, 5);
    } else {
      TurnAwayFromScreenMiddle(gActorPoolB, slot, 5);
    }
    if (a.frameCounter % 2 == 0) {
      ++a.frame;
      if (a.frame > 5) a.frame = 0;
    }
    TestTerrainAndSolids(a, oldX, oldY);
  }
  DieWithTinyExplosion(a);
}

void HomingFlyer(short slot) {
  Actor& a = ActorB(slot);
  if (a.state == ActorStateSpawned) {
    // Hidden and harmless until it comes out.
    SetUpBody(gActorPoolB, slot,
              {.hitPoints = 5, .radius = 9, .hitKind = HitKindNone, .cullMarginX = 240,
               .cullMarginY = 240, .drawMarginX = 32, .drawMarginY = 32, .frame = -1});
    a.velX = a.velY = 0;
    a.heading = a.angle = 0;
    a.counter0 = 0;
    a.footHeight = 0;
    // Speed is 2.4 plus 0.4 per difficulty step, from 2.4 at difficulty 0 to 3.6 at difficulty 3.
    a.speed = 2.4 + 0.4 * gDifficulty;
    a.posX += 20;
    a.posY += GetMapParamYOffset(a.param);
    a.heading = static_cast<int16_t>(AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY));
    a.angle = a.heading;
  } else if (a.state == ActorStateActive) {
    const int p = ShotGate(a.param);
    // Parameter 0 reveals the flyer on its first active frame.
    if (p == 0) a.hitKind = HitKindShootableHarmful;
    const double oldX = a.posX;
    const double oldY = a.posY;
    CountFramesOnScreen(a);
    if (a.hitKind == HitKindNone) {
      a.phase = 0;
      a.frameCounter = 0;
      a.speed = 0;
      // With parameter 2 it comes out at screen x 520, 80 px later than with 0.
      if (WorldToScreenX(a.posX) <= 600 - 40 * p) {
        a.hitKind = HitKindShootableHarmful;
        // It jumps 40 px away from screen y 200 and then heads onward in that same direction.
        if (WorldToScreenY(a.posY) < 200) {
          a.posY -= 40;
          a.heading = 256;
        } else {
          a.posY += 40;
          a.heading = 768;
        }
        a.speed = 2.4 + 0.4 * gDifficulty;
      }
    } else if (a.frameCounter > 560) {
      a.phase = 0;
      TurnAwayFromScreenMiddle(gActorPoolB, slot, 4);
    } else {
      HomeTowardPlayer(gActorPoolB, slot, 4);
    }
    if (a.phase > 32 && IsRankTiming(a, 60, 55) && IsAboveEasyOrHighRank()) {
      SpawnEnemyBullet(BulletTypeSmallRound, a.angle, ScaleBulletSpeed(3.8),
                       RotateOffsetX(a.posX, 16, 0, a.angle),
                       RotateOffsetY(a.posY, 16, 0, a.angle), 1);
    }
    TestTerrainAndSolids(a, oldX, oldY);
    if (a.hitKind == HitKindShootableHarmful) a.frame = (a.frameCounter / 3) % 6;
  }
  DieWithTinyExplosion(a);
}

void AmbushDasher(short slot) {
  Actor& a = ActorB(slot);
  if (a.state == ActorStateSpawned) {
    // No ambush from a boss's warning on.
    if (gMusicPhase != 0) {
      a.state = ActorStateFree;
      return;
    }
    SetUpBody(gActorPoolB, slot,
              {.hitPoints = 8, .radius = 11, .hitKind = HitKindNone, .cullMarginX = 80,
               .cullMarginY = 80, .drawMarginX = 16, .drawMarginY = 16, .frame = -1});
    a.velX = a.velY = a.speed = 0;
    a.angle = a.heading = 0;
    a.phase = 0;
    a.counter1 = 0;
    a.angle2 = 0;
    a.footHeight = 0;
    a.posY += GetMapParamYOffset(a.param);
    return;
  }
  if (a.state == ActorStateActive) {
    const int p = ShotGate(a.param);
    const double oldX = a.posX;
    const double oldY = a.posY;
    // The velocity follows the heading through the lookup tables at the current speed.
    a.velX = a.speed * gCosineTable[WrapAngle(a.heading)];
    a.velY = a.speed * gSineTable[WrapAngle(a.heading)];
    if (a.counter1 == 0) {
      a.frameCounter = 0;
      // frameCounter is held at 0 until the reveal, so the opening animation is timed from that
      // point.
      if (WorldToScreenX(a.posX) <= 600 - 40 * p) a.counter1 = 1;
    }
    if (a.counter1 == 1) {
      // The frame rises from -1 by one every 8 frames; at 8 the dasher is open and harmful.
      if (a.frameCounter % 8 == 0) ++a.frame;
      if (a.frame >= 8) a.counter1 = 2;
    } else if (a.counter1 >= 2) {
      a.hitKind = HitKindShootableHarmful;
      if (a.frameCounter % 4 == 0) {
        ++a.frame;
        // The open dasher loops frames 8 to 11.
        if (a.frame > 11) a.frame = 8;
      }
      if (a.counter1 == 2) {
        // The player's position is read once here, so the dash runs straight.
        a.heading = static_cast<int16_t>(AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY));
        a.speed = 3.2;
        a.counter1 = 3;
      }
      // Once open, it is freed when twice its cull margins outside the view.
      if (IsOffViewXY(a.posX, a.posY, 2 * a.cullMarginX, 2 * a.cullMarginY, 0, 0)) {
        a.state = ActorStateFree;
        return;
      }
    }
    a.posX += a.velX;
    a.posY += a.velY;
    // After aiming it also rides the scroll, so the dash is measured against the view.
    if (a.counter1 > 2) {
      a.posX += gScrollStepX;
      a.posY += gScrollStepY;
    }
    TestTerrainAndSolids(a, oldX, oldY);
  }
  DieWithTinyExplosion(a);
  // The boss has come: an open ambusher explodes on its next call, a
  // hidden one just goes.
  if (a.state == ActorStateActive && gMusicPhase != 0) {
    if (a.hitKind == HitKindShootableHarmful) {
      a.state = ActorStateDestroyed;
    } else if (a.frame == -1) {
      a.state = ActorStateFree;
    }
  }
}
