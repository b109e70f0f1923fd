// The dart fighter of stages 4 and 5: it flies in from the right, brakes
// near the right edge, turns toward where the player was when it stopped,
// backs away and fires one spread.
//
// counter0: 0 flying in and braking, then the attack frames counted from 1;
// aux1, aux2: the aim point, the player's position when it stopped;
// frame: 0 to 5, also the attack's clock (the spread leaves at frame 3).
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/hit_geometry.h"
#include "engine/map_spawn.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "stages/stage4/stage4_handlers.h"

namespace {

// Nothing enters this early after a stage start or a respawn.
constexpr int kFirstFrameAllowed = 200;
// Twice the cull margins: a fighter spawned farther off is never seen.
constexpr int kSpawnDiscardMargin = 240;

constexpr double kEntrySpeed = 7.2;
constexpr double kBrake = 0.15;
constexpr double kBrakeLine = 600;
// Past the section flag the fighter stops a little farther right.
constexpr double kSectionBrakeLine = 630;

constexpr int kAimFrames = 24;
constexpr int kTurnStep = 12;
constexpr double kBackingSpeed = -4.8;
constexpr double kBackingStep = 0.1;
constexpr int kFrameStepInterval = 4;
constexpr int kFiringFrame = 3;
constexpr int kLastFrame = 5;

constexpr double kMuzzleAhead = 4;
constexpr double kSpreadSpeed = 2.8;

void SetUpFighter(short slot) {
  Actor& a = gActorPoolB[slot];
  if (gStageFrame < kFirstFrameAllowed) {
    a.state = ActorStateFree;
    return;
  }
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 24, .radius = 9, .cullMarginX = 120, .cullMarginY = 120,
             .drawMarginX = 16, .drawMarginY = 16});
  a.speed = kEntrySpeed;
  a.counter0 = 0;
  // From the cell centre to its right edge.
  a.posX += 20;
  a.posY += GetMapParamYOffset(a.param);
  a.angle = kAngleLeft;
  a.velX = a.speed * gCosineTable[kAngleLeft];
  a.velY = a.speed * gSineTable[kAngleLeft];
  if (IsOffViewXY(a.posX, a.posY, kSpawnDiscardMargin, kSpawnDiscardMargin, 0, 0)) {
    a.state = ActorStateFree;
  }
}

// Three bullets on hard and insane, two on normal (and easy at high rank),
// none otherwise.
void FireSpread(const Actor& a) {
  static const int kWideSpread[] = {-32, 0, 32};
  static const int kNarrowSpread[] = {-16, 16};
  const int* offsets = nullptr;
  int count = 0;
  if (GetDifficulty() >= DifficultyHard) {
    offsets = kWideSpread;
    count = 3;
  } else if (IsAboveEasyOrHighRank()) {
    offsets = kNarrowSpread;
    count = 2;
  }
  const double x = RotateOffsetX(a.posX, kMuzzleAhead, 0, a.angle);
  const double y = RotateOffsetY(a.posY, kMuzzleAhead, 0, a.angle);
  for (int i = 0; i < count; ++i) {
    SpawnEnemyBullet(BulletTypePointed, WrapAngle(a.angle + offsets[i]),
                     ScaleBulletSpeed(kSpreadSpeed), x, y, 1);
  }
}

void Attack(Actor& a) {
  // The aim point moves with the world when a looping section wraps.
  ApplyWrapShift(a.aux1, a.aux2);
  if (a.counter0 < kAimFrames) {
    a.angle = static_cast<int16_t>(
        TurnAngleToward(AngleToPoint(a.posX, a.posY, a.aux1, a.aux2), a.angle, kTurnStep));
  } else {
    if (a.speed > kBackingSpeed) a.speed -= kBackingStep;
    if (a.counter0 % kFrameStepInterval == 0) {
      ++a.frame;
      if (a.frame == kFiringFrame) FireSpread(a);
      if (a.frame > kLastFrame) a.frame = kLastFrame;
    }
  }
  ++a.counter0;
}

void RunFighter(Actor& a) {
  const double oldX = a.posX;
  const double oldY = a.posY;
  if (a.counter0 == 0) {
    const double brakeLine = gStageSection != 0 ? kSectionBrakeLine : kBrakeLine;
    if (WorldToScreenX(a.posX) < brakeLine) a.speed = ApproachValue(a.speed, kBrake, 0);
    if (a.speed == 0) {
      a.counter0 = 1;
      a.aux1 = gPlayerX;
      a.aux2 = gPlayerY;
    }
  } else {
    Attack(a);
  }
  const int angle = WrapAngle(a.angle);
  a.velX = a.speed * gCosineTable[angle];
  a.velY = a.speed * gSineTable[angle];
  a.posX += a.velX + gScrollStepX;
  a.posY += a.velY + gScrollStepY;
  TestTerrainAndSolids(a, oldX, oldY);
}

}  // namespace

void Stage4DartFighter(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpFighter(slot);
  } else if (a.state == ActorStateActive) {
    RunFighter(a);
  }
  DieWithTinyExplosion(a);
}
