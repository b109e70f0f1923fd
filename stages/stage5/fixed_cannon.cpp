// Stage 5's fixed cannon: a small gun fixed to the map that fires a double
// shot to the left. It keeps time by the stage frame at rank 0, so every
// cannon in view fires together, every 110, 65, 35 or 21 frames from easy
// to insane, once it has been 32 frames in view.
//
// Cannon: frame the parameter (its picture); phase the frames in view.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/enemy_bullets.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

constexpr HitCircle kCircles[] = {{12, 0, 0}, {10, -16, 0}};

// All cannons share one beat whatever the rank.
constexpr short kBeatRank = 0;
constexpr double kMuzzleX = -40;

void SetUpCannon(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 9, .cullMarginX = 80, .cullMarginY = 80, .drawMarginX = 40,
             .drawMarginY = 20, .frame = a.param});
  a.angle = kAngleRight;
  SetActorCircles(gActorPoolA, slot, kCircles, 2);
  a.velX = a.velY = a.speed = 0;
  a.airFrames = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.posX += 30;
}

void RunCannon(Actor& a) {
  CountFramesOnScreen(a);
  if (a.phase > 32 &&
      gStageFrame % ScaleIntervalByRank(24, kBeatRank) == ScaleIntervalByRank(12, kBeatRank)) {
    SpawnEnemyBullet(Stage5BulletTypeDoubleShot, kAngleLeft, ScaleBulletSpeed(4), a.posX + kMuzzleX,
                     a.posY, 1);
  }
}

}  // namespace

void Stage5FixedCannon(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpCannon(slot);
  } else if (a.state == ActorStateActive) {
    RunCannon(a);
  }
  DieWithTinyExplosion(a);
}
