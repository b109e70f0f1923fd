// Stage 5's own bullets: the fixed cannons' double shot, the boss's curving
// flame, dash missile and turning missile, and the smoke puff the turning
// missile leaves (stage 6 lays the same puffs behind its missiles).
//
// Fields by type. Double shot: the generic mover's. Curving flame: work0
// the signed drift (the spawn angle, 769..1023 read as -255..-1), work1 0
// while braking and 1 once speeding up again, aux1 the vertical pull per
// frame, aux2 the braking step; heading stays left, angle 0. Dash missile:
// work0 the turns made (3 at most), work1 frames since the last turn, aux1
// the cruise speed, aux2 its acceleration step. Turning missile: work0 1
// once turned, work1 frames of flight, aux1 the cruise speed, aux2 its
// acceleration step. Smoke puff: animFrame its age step.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "stages/common/missile_steps.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

// ---- Double shot ----------------------------------------------------------

// The generic mover rides the scroll; taking the step back keeps the shot
// on its course over the terrain. Its first terrain hit keeps that frame's
// step, so it then vanishes where it struck.
void Stage5DoubleShotBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  RunTwinBullet(slot, SoundEffectEnemyShot3);
  if (b.state == BulletStateFlying) {
    b.posX -= gScrollStepX;
    b.posY -= gScrollStepY;
  }
}

// ---- Curving flame --------------------------------------------------------

namespace {

// Spawn angles above this one stand for negative drifts.
constexpr int kLastPositiveDrift = 768;

void SetUpCurvingFlame(EnemyBullet& b) {
  b.state = BulletStateFlying;
  b.drawMargin = 16;
  b.hitRadius[0] = 7;
  b.rotates = 1;
  b.blend = 0;
  b.work0 = static_cast<int16_t>(b.angle > kLastPositiveDrift ? b.angle - 1024 : b.angle);
  b.angle = 0;
  b.aux1 = b.speed / 600 * b.work0;
  b.aux2 = b.speed / 45;
  b.velX = b.velY = 0;
  b.heading = kAngleLeft;
  b.work1 = 0;
}

// A flame that touches terrain still makes this frame's move.
void FlyCurvingFlame(EnemyBullet& b) {
  if (HitsWallMovingWithScreen(b)) b.state = BulletStateVanishing;
  if (b.work1 == 0) {
    b.speed -= b.aux2;
    if (b.speed < 0) {
      b.speed = 0;
      b.work1 = 1;
    }
  } else {
    b.speed += b.aux2 / 3;
    b.velY += b.aux1;
  }
  b.velX = -b.speed;
  MoveWithScreen(b);
  StepFlyingFrames(b);
}

// ---- Dash missile ---------------------------------------------------------

constexpr int16_t kDashTurns = 3;
constexpr int16_t kDashTurnClock = 44;  // frames between turns, turn frame excluded
constexpr int16_t kDashWait = 16;       // standing frames after a turn
constexpr int16_t kDashFirstClock = 26;

void SetUpDashMissile(EnemyBullet& b) {
  b.state = BulletStateFlying;
  b.drawMargin = 32;
  b.hitRadius[0] = 3;
  b.rotates = 1;
  b.blend = 0;
  b.velX = b.velY = 0;
  b.work0 = 0;
  b.work1 = kDashFirstClock;
  b.aux1 = b.speed;
  b.aux2 = b.speed / 16;
  b.animFrame = 6;
}

// Far from the player's height it turns steeply, level with it nearly
// straight on; the last turn always points left.
int16_t DashHeading(const EnemyBullet& b) {
  if (b.work0 == kDashTurns) return kAngleLeft;
  const bool above = b.posY < gPlayerY;
  const double d = AbsoluteValue(gPlayerY - b.posY);
  if (d > 90) return above ? 288 : 736;
  if (d < 20) return above ? 416 : 608;
  return above ? 352 : 672;
}

void FlyDashMissile(EnemyBullet& b) {
  b.angle = 0;
  b.work1 = static_cast<int16_t>(b.work1 + 1);
  if (b.work1 > kDashTurnClock && b.work0 < kDashTurns) {
    b.work0 = static_cast<int16_t>(b.work0 + 1);
    b.work1 = 0;
    b.speed = 0;
    b.heading = DashHeading(b);
  }
  if (b.work0 > 0 && b.speed < b.aux1 && b.work1 >= kDashWait) {
    b.speed = ApproachValue(b.speed, b.aux2, b.aux1);
  }
  SetVelocity(b, b.heading, b.speed);
  MoveWithScreen(b);
  if (b.age % 3 == 0) b.animFrame = static_cast<int16_t>(b.animFrame + 1);
  // Late in its flight the turn clock slows to 7 steps in 8 frames.
  if (b.age > 90 && b.age % 8 == 0 && b.work1 > 0) b.work1 = static_cast<int16_t>(b.work1 - 1);
  if (b.speed > 0) {
    if (b.animFrame < 6 || b.animFrame > 7) b.animFrame = 6;
    b.angle = b.heading;
  } else if (b.animFrame > 5) {
    b.animFrame = 4;
  }
}

// ---- Turning missile ------------------------------------------------------

constexpr int16_t kTurnAfter = 20;

// Once past the player's column it stops, turns up or down toward the
// player's height and speeds up again; it lays smoke while it moves.
void FlyTurningMissile(EnemyBullet& b) {
  b.angle = 0;
  b.work1 = static_cast<int16_t>(b.work1 + 1);
  if (b.work1 > kTurnAfter && b.work0 == 0 && gPlayerX >= b.posX) {
    b.work0 = 1;
    b.speed = 0;
    b.heading = static_cast<int16_t>(b.posY < gPlayerY ? kAngleDown : kAngleUp);
  } else if (b.work0 == 1 && b.speed < b.aux1) {
    b.speed = ApproachValue(b.speed, b.aux2, b.aux1);
  }
  MoveSmokingMissile(b, Stage5BulletTypeMissileSmokePuff);
}

}  // namespace

void Stage5CurvingFlameBullet(short slot) {
  RunOwnBullet(gEnemyBullets[slot], SetUpCurvingFlame, FlyCurvingFlame, SoundEffectEnemyShot2);
}

void Stage5DashMissileBullet(short slot) {
  RunOwnBullet(gEnemyBullets[slot], SetUpDashMissile, FlyDashMissile, SoundEffectEnemyShot3);
}

void Stage5TurningMissileBullet(short slot) {
  RunOwnBullet(gEnemyBullets[slot], SetUpSmokingMissile, FlyTurningMissile,
               SoundEffectEnemyShot10);
}

// It keeps its place on the screen and is harmless from its first call:
// every spawn starts at frame 4.
void Stage5SmokePuffBullet(short slot) {
  RunScreenPuff(gEnemyBullets[slot],
                {.drawMargin = 64, .ageStep = 6, .firstHarmlessFrame = 4, .lastFrame = 5});
}
