/*
 * Runs the per-frame handlers of the projectiles in actor pool C, each called with its slot. Every
 * handler follows the same states: on ActorStateSpawned, Launch sets up the body and plays the
 * launch sound, then the handler sets speed, heading and counters; on ActorStateActive it moves,
 * tests terrain or solids, animates and may set ActorStateDestroyed; a destroyed projectile spawns
 * debris, sometimes enemy bullets, and frees its slot in the same call. Projectiles moved with
 * MoveWithView fly relative to the screen, those moved with MoveInWorld fly in world space. The
 * homing, target, bomb and torpedo handlers are also destroyed while a screen shake is active.
 */
#include "engine/missiles.h"

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/collisions.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "engine/solid_actors.h"
#include "engine/stage_traits.h"
#include "engine/terrain.h"

namespace {

// Slots index gActorPoolC.
Actor& ActorC(short slot) { return gActorPoolC[slot]; }

// Set-up shared by every projectile: they score nothing when shot down,
// start from rest and ignore the vertical loop.
void Launch(short slot, BodySetUp body, short launchSound) {
  Actor& a = ActorC(slot);
  // Overrides whatever the caller passed, so shooting a projectile down never scores.
  body.scores = false;
  SetUpBody(gActorPoolC, slot, body);
  a.velX = a.velY = 0;
  a.heading = 0;
  // Each projectile handler starts with the loop flag off.
  a.cullWrapAware = 0;
  a.footHeight = 0;
  RequestSoundEffect(launchSound);
}

// Three circles in a row along the body.
void SetRowOfCircles(short slot, short radius, short spacing) {
  // Along the body's x axis: for radius 5 and spacing 8 the circles sit at -8, 0 and +8.
  SetActorHitCircle(gActorPoolC, slot, 0, radius, static_cast<short>(-spacing), 0);
  SetActorHitCircle(gActorPoolC, slot, 1, radius, 0, 0);
  SetActorHitCircle(gActorPoolC, slot, 2, radius, spacing, 0);
}

// Frames 0 to 3 once (ignition), then 4 to 7 in a loop.
void Animate(Actor& a) {
  // Ignition frames advance every 2nd frame, the loop every 3rd.
  if (a.frame < 4) {
    if (a.frameCounter % 2 == 0) ++a.frame;
  } else if (a.frameCounter % 3 == 0) {
    ++a.frame;
    if (a.frame > 7) a.frame = 4;
  }
}

// Every big explosion clears these.
void TestScreenShake(Actor& a) {
  // Checked after movement, so the projectile still moves on the frame it is cleared.
  if (gScreenShake.active > 0) a.state = ActorStateDestroyed;
}

void MoveInWorld(Actor& a) {
  a.posX += a.velX;
  a.posY += a.velY;
}

void MoveWithView(Actor& a) {
  // Adding the scroll step makes velocity relative to the screen.
  a.posX += a.velX + gScrollStepX;
  a.posY += a.velY + gScrollStepY;
}

void SetVelocityFromAngle(Actor& a, int angle) {
  // Velocity depends on speed, so set speed before calling this.
  a.velX = a.speed * gCosineTable[WrapAngle(angle)];
  a.velY = a.speed * gSineTable[WrapAngle(angle)];
}

bool Bursts(Actor& a) {
  // Callers free the slot when this returns true; the debris comes first so it uses the last
  // position.
  if (a.state != ActorStateDestroyed) return false;
  SpawnDebrisBurst(a.posX, a.posY);
  return true;
}

// Stage 1's rocks are found by their first circle, not their boxes.
bool TouchesStage1SolidActor(const Actor& a) {
  // Only while gSolidActorTimer is positive are pool B solids tested at all.
  if (gSolidActorTimer <= 0) return false;
  for (const Actor& b : gActorPoolB) {
    // Only pool B actors that are solid, active and have hit geometry count.
    if (b.solid == 0 || b.state != ActorStateActive || b.hitKind == HitKindNone) continue;
    // The projectile is treated as a circle of radius 8 against the solid's first circle.
    if (CirclesOverlap(a.posX, a.posY, b.posX, b.posY, 8, b.hitRadius[0])) return true;
  }
  return false;
}

void SteerLevelling(Actor& a) {
  // Vertical speed moves 0.05 per frame toward 2.4 down or up, whichever side the player is on.
  a.velY = ApproachValue(a.velY, 0.05, gPlayerY > a.posY ? 2.4 : -2.4);
}

}  // namespace

void HomingMissile(short slot) {
  Actor& a = ActorC(slot);
  if (a.state == ActorStateSpawned) {
    Launch(slot,
           {.hitPoints = 20, .radius = 5, .cullMarginX = 480, .cullMarginY = 480,
            .drawMarginX = 16, .drawMarginY = 16},
           SoundEffectEnemyShot5);
    // Starts at scaled 6.4 and, from the next frame, slows 0.1 per frame toward scaled 2.4.
    a.speed = ScaleBulletSpeed(6.4);
    a.heading = a.angle;
  } else if (a.state == ActorStateActive) {
    const double oldX = a.posX;
    const double oldY = a.posY;
    a.speed = ApproachValue(a.speed, 0.1, ScaleBulletSpeed(2.4));
    // Homes for the first 480 frames, then turns away instead.
    if (a.frameCounter <= 480) {
      HomeTowardPlayer(gActorPoolC, slot, 4);
    } else {
      TurnAwayFromScreenMiddle(gActorPoolC, slot, 4);
    }
    // The previous position lets the terrain test see the whole step.
    TestTerrainAndSolids(a, oldX, oldY);
    Animate(a);
    TestScreenShake(a);
  }
  if (Bursts(a)) a.state = ActorStateFree;
}

// Launched moving right whatever its angle; it brakes, then runs right
// while drifting toward the player's height.
void LevellingMissile(short slot) {
  Actor& a = ActorC(slot);
  if (a.state == ActorStateSpawned) {
    Launch(slot,
           {.hitPoints = 5, .cullMarginX = 480, .cullMarginY = 480,
            .drawMarginX = 28, .drawMarginY = 28},
           SoundEffectEnemyShot5);
    SetRowOfCircles(slot, 5, 8);
    // speed here sets only the trail rate; movement comes from velX and velY.
    const int draw = RuntimeRandom();
    a.speed = 7.2 + draw % 2;
    a.velX = 8.0;
    a.velY = 0;
    a.heading = a.angle;
    a.counter0 = a.counter1 = 0;
  } else if (a.state == ActorStateActive) {
    const double oldX = a.posX;
    const double oldY = a.posY;
    MoveWithView(a);
    // counter0 0 is braking, 1 is the run.
    if (a.counter0 == 0) {
      a.velX = ApproachValue(a.velX, 0.2, 0);
      SteerLevelling(a);
      // velX falls from 8 by 0.2 per frame, so braking lasts 40 frames.
      if (a.velX == 0) a.counter0 = 1;
    } else if (a.counter0 == 1) {
      // Accelerates to 5.6 at 0.05 per frame, 112 frames from rest.
      a.velX = ApproachValue(a.velX, 0.05, 5.6);
      // Keeps drifting toward the player's height only while the player is still to its right.
      if (gPlayerX > a.posX) SteerLevelling(a);
    }
    const int aim = ClampAngleToArc(AngleToPoint(0, 0, a.velX, a.velY), 960, 64, 0);
    // The drawn angle turns 1 unit every 4 frames, lagging the true direction.
    if (a.frameCounter % 4 == 0) a.angle = static_cast<int16_t>(TurnAngleToward(aim, a.angle, 1));
    TestTerrainEdge(a, oldX, oldY);
    // Stage traits pick the circle test against rocks or the point test against solid actors.
    if (CurrentStageTraits().missilesMeetSolidsByCircle) {
      if (TouchesStage1SolidActor(a)) a.state = ActorStateDestroyed;
    } else if (IsPointInSolidActor(a.posX, a.posY, 1, -1)) {
      a.state = ActorStateDestroyed;
    }
    Animate(a);
    const int every = a.speed >= 4 ? 2 : 4;
    if (a.frameCounter % every == 0 && a.frameCounter > 16) {
      // Trail puffs start 22 px behind the nose along the drawn angle, after frame 16.
      const double x = RotateOffsetX(a.posX, -22, 0, a.angle);
      const double y = RotateOffsetY(a.posY, -22, 0, a.angle);
      const int spin = RuntimeRandom() % 1024;
      SpawnEffect(EffectTypeMissileTrail, x, y, spin, 0, 0);
    }
  }
  if (Bursts(a)) a.state = ActorStateFree;
}

void ArtilleryShell(short slot) {
  Actor& a = ActorC(slot);
  if (a.state == ActorStateSpawned) {
    Launch(slot,
           {.hitPoints = 5, .radius = 5, .cullMarginX = 120, .cullMarginY = 800,
            .drawMarginX = 16, .drawMarginY = 16},
           SoundEffectEnemyShot5);
    a.phase = 0;
    a.counter0 = a.counter1 = 0;
    a.aux1 = a.aux2 = 0;
    // Unscaled, unlike the guided missiles.
    a.speed = 4.8;
    SetVelocityFromAngle(a, a.angle);
    // Starts mid-ignition and uses its own 3-frame animation below, so it goes 2, 3, then loops
    // 4..7.
    a.frame = 2;
  } else if (a.state == ActorStateActive) {
    const double oldX = a.posX;
    const double oldY = a.posY;
    MoveInWorld(a);
    // Gravity adds 0.05 down per frame in world space.
    a.velY += static_cast<double>(0.05f);
    // The picture follows the arc of the velocity.
    a.angle = static_cast<int16_t>(AngleToPoint(0, 0, a.velX, a.velY));
    if (a.frameCounter % 3 == 0) {
      ++a.frame;
      if (a.frame > 7) a.frame = 4;
    }
    TestTerrainAndSolids(a, oldX, oldY);
  }
  if (Bursts(a)) a.state = ActorStateFree;
}

// Flies to the screen point where the player was at launch.
void TargetMissile(short slot) {
  Actor& a = ActorC(slot);
  if (a.state == ActorStateSpawned) {
    Launch(slot,
           {.hitPoints = 20, .radius = 6, .cullMarginX = 480, .cullMarginY = 480,
            .drawMarginX = 32, .drawMarginY = 32},
           SoundEffectEnemyShot5);
    a.speed = ScaleBulletSpeed(6.4);
    a.heading = a.angle;
    a.counter0 = a.counter1 = 0;
    // Stored as a screen point, so the target stays on the same place on screen while the view
    // scrolls.
    a.aux1 = WorldToScreenX(gPlayerX);
    a.aux2 = WorldToScreenY(gPlayerY);
  } else if (a.state == ActorStateActive) {
    const double oldX = a.posX;
    const double oldY = a.posY;
    const double targetX = ScreenToWorldX(a.aux1);
    const double targetY = ScreenToWorldY(a.aux2);
    // Heading turns at most 16 units per frame toward the target.
    a.heading = static_cast<int16_t>(
        TurnAngleToward(AngleToPoint(a.posX, a.posY, targetX, targetY), a.heading, 16));
    SetVelocityFromAngle(a, a.heading);
    MoveWithView(a);
    a.angle = a.heading;
    TestTerrainEdge(a, oldX, oldY);
    Animate(a);
    // Bursts within 40 px of the target (40² = 1600).
    if (DistanceSquared(a.posX, a.posY, targetX, targetY) < 1600) a.state = ActorStateDestroyed;
    TestScreenShake(a);
  }
  if (Bursts(a)) {
    // The burst fires one bullet onward along its last angle.
    SpawnEnemyBullet(20, a.angle, ScaleBulletSpeed(2.4), a.posX, a.posY, 0);
    a.state = ActorStateFree;
  }
}

void TimedBomb(short slot) {
  Actor& a = ActorC(slot);
  if (a.state == ActorStateSpawned) {
    Launch(slot,
           {.hitPoints = 20, .radius = 9, .cullMarginX = 480, .cullMarginY = 480,
            .drawMarginX = 32, .drawMarginY = 32},
           SoundEffectEnemyShot5);
    // Drifts left 1.6 px per frame relative to the screen.
    a.velX = -1.6;
    a.velY = 0;
    a.heading = a.angle;
    a.counter0 = a.counter1 = 0;
  } else if (a.state == ActorStateActive) {
    // Its height stays fixed in the world, even in a vertical scroll.
    a.posX += a.velX + gScrollStepX;
    Animate(a);
    // Bursts on its own after frame 192 if not shot first.
    if (a.frameCounter > 192) a.state = ActorStateDestroyed;
    TestScreenShake(a);
  }
  if (Bursts(a)) {
    const double speed = ScaleBulletSpeed(1.6);
    // Six angles 170 or 171 units apart, so the ring is spread evenly.
    static const int kAngles[6] = {85, 256, 427, 597, 768, 939};
    for (int angle : kAngles) {
      SpawnEnemyBullet(BulletTypeSmallRound, angle, speed, a.posX, a.posY, 0);
    }
    a.state = ActorStateFree;
  }
}

// The spawn angle is a launch code: tens pick the release direction and
// the base run, units lengthen the run by 30 px each.
void Torpedo(short slot) {
  Actor& a = ActorC(slot);
  if (a.state == ActorStateSpawned) {
    // Negative launch codes count as 0.
    const int code = a.angle < 0 ? 0 : a.angle;
    Launch(slot,
           {.hitPoints = 240, .cullMarginX = 480, .cullMarginY = 960,
            .drawMarginX = 32, .drawMarginY = 32},
           SoundEffectEnemyShot5);
    SetRowOfCircles(slot, 4, 6);
    a.speed = 6.4;
    a.velX = a.velY = 0;
    // Adds 0 to 89 px of run at random.
    const int jitter = RuntimeRandom() % 90;
    // Run length in px: for code 42, (3 - 0) * 90 + 2 * 30 - 60 = 270, plus jitter; for code 12,
    // 180 plus jitter.
    a.counter0 = (3 - (code / 10) % 4) * 90 + (code % 10) * 30 + jitter - 60;
    // Tens of 4 or more release one way (256), below 4 the other (768).
    a.heading = static_cast<int16_t>(code / 10 >= 4 ? 256 : 768);
    a.angle = a.heading;
    a.phase = 0;
    // counter1 holds the turn-away heading, the opposite of the release one.
    a.counter1 = a.angle == 256 ? 768 : 256;
    a.aux1 = a.aux2 = 0;
  } else if (a.state == ActorStateActive) {
    SetVelocityFromAngle(a, a.heading);
    MoveWithView(a);
    switch (a.phase) {
      case 0:  // release
        a.speed = ApproachValue(a.speed, 0.1, 3.2);
        // Release ends after 24 px of vertical travel.
        a.aux1 += AbsoluteValue(a.velY);
        if (a.aux1 > 24) a.phase = 1;
        break;
      case 1:  // level off to the left
        a.speed = ApproachValue(a.speed, 0.1, 3.2);
        // Turns 6 units per frame toward 512, then runs.
        a.heading = static_cast<int16_t>(TurnAngleToward(512, a.heading, 6));
        a.aux1 = 0;
        if (a.heading == 512) a.phase = 2;
        break;
      case 2:  // run
        a.speed = ApproachValue(a.speed, 0.1, 3.2);
        a.aux1 += AbsoluteValue(a.velX);
        // The run is measured in px of horizontal travel.
        if (a.aux1 > a.counter0) a.phase = 3;
        break;
      default:  // turn away, slow while turning
        // While turning it slows toward 0.2; once aligned it speeds up slowly to 3.2.
        if (a.heading == a.counter1) {
          a.speed = ApproachValue(a.speed, 0.02, 3.2);
        } else {
          a.speed = ApproachValue(a.speed, 0.1, 0.2);
        }
        // Velocity this frame used the heading from the previous frame, so the turn shows one
        // frame later.
        a.heading = static_cast<int16_t>(TurnAngleToward(a.counter1, a.heading, 6));
        break;
    }
    a.angle = a.heading;
    Animate(a);
    TestScreenShake(a);
  }
  if (Bursts(a)) a.state = ActorStateFree;
}

// counter0 holds the strength (0 to 2) its launcher wrote after spawning it.
void Grenade(short slot) {
  Actor& a = ActorC(slot);
  if (a.state == ActorStateSpawned) {
    Launch(slot,
           {.hitPoints = 8000, .cullMarginX = 120, .cullMarginY = 800,
            .drawMarginX = 32, .drawMarginY = 32},
           SoundEffectEnemyShot4);
    SetRowOfCircles(slot, 4, 6);
    a.phase = 0;
    a.counter1 = 0;
    a.aux1 = a.aux2 = 0;
    // Strength 0 gives 6.4, 1 gives 4.8, 2 gives 3.2.
    a.speed = 3.2 + (2 - a.counter0) * 1.6;
    // Cleared after use so it can't carry over.
    a.counter0 = 0;
    SetVelocityFromAngle(a, a.angle);
  } else if (a.state == ActorStateActive) {
    const double oldX = a.posX;
    const double oldY = a.posY;
    MoveInWorld(a);
    // Same gravity and angle rule as the artillery shell.
    a.velY += static_cast<double>(0.05f);
    a.angle = static_cast<int16_t>(AngleToPoint(0, 0, a.velX, a.velY));
    Animate(a);
    TestTerrainAndSolids(a, oldX, oldY);
  }
  if (a.state == ActorStateDestroyed) {
    // The fragments fly straight up however it hit.
    for (int speed = 5; speed <= 11; ++speed) {
      // Seven bullets at speeds 5 to 11 share one angle, spreading out along one line.
      SpawnEnemyBullet(17, 768, speed, a.posX, a.posY, 0);
    }
    SpawnDebrisBurst(a.posX, a.posY);
    a.state = ActorStateFree;
  }
}
