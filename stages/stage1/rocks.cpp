// Stage 1's rocks: the solid boulder that bursts into ten thrown fragments
// with a long screen shake, the fragments, and the loose rocks that hang
// until a shake shakes them down (at once, or 19 or 39 frames after the
// shake has died away).
//
// Boulder: angle 0 (param 1) or 512 turns its sprite; nothing else moves.
// Fragments: heading the direction they were thrown.
// Loose rocks 16 and 17: counter1 the frames since the screen last shook.
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/stage1/stage1_handlers.h"
#include "stages/stage1/stage1_types.h"

namespace {

const double kRockGravity = static_cast<double>(0.15f);

void SetUpBoulder(short slot) {
  Actor& a = gActorPoolB[slot];
  // Shots hit it without effect; touching it kills.
  SetUpBody(gActorPoolB, slot,
            {.radius = 30, .cullMarginX = 80, .cullMarginY = 320, .drawMarginX = 32,
             .drawMarginY = 40});
  a.velX = a.velY = a.speed = 0;
  a.heading = 0;
  a.angle = a.param == 1 ? kAngleRight : kAngleLeft;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = a.aux2 = 0;
  a.solid = 1;
  a.posX += 22;
}

// The ten fragments, in the order they are thrown; each takes the lowest
// free slot, and one that finds none is not thrown.
struct FragmentThrow {
  double dx, dy;
  int type;
  short angle;
};
constexpr FragmentThrow kBoulderFragments[10] = {
    {-16, 0, Stage1PoolBTypeRockFragment, 832},
    {0, -16, Stage1PoolBTypeRockFragment, 896},
    {16, 0, Stage1PoolBTypeQuickRockFragment, 840},
    {0, 16, Stage1PoolBTypeQuickRockFragment, 780},
    {16, 0, Stage1PoolBTypeQuickRockFragment, 856},
    {0, -16, Stage1PoolBTypeRockFragment, 816},
    {-16, 0, Stage1PoolBTypeRockFragment, 880},
    {0, 16, Stage1PoolBTypeQuickRockFragment, 824},
    {-16, 0, Stage1PoolBTypeQuickRockFragment, 764},
    {0, -16, Stage1PoolBTypeQuickRockFragment, 840},
};

void BurstBoulder(Actor& a) {
  // The first fragment may take the boulder's own slot.
  const double x = a.posX;
  const double y = a.posY;
  SpawnFlash(x, y);
  SpawnSmallFlash(x, y - 80);
  SpawnSmallFlash(x, y + 80);
  RequestSoundEffect(SoundEffectEnemyDeath2);
  a.state = ActorStateFree;
  for (const FragmentThrow& f : kBoulderFragments) {
    SpawnActorB(x + f.dx, y + f.dy, f.type, f.angle, -1, 1);
  }
  StartScreenShake(64);
}

// What fragments and loose rocks share: nine hit points, one small circle,
// and margins that free them soon after they leave the view.
void SetUpRock(short slot, int drawMargin) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 9, .radius = 11, .cullMarginX = 40, .cullMarginY = 40,
             .drawMarginX = drawMargin, .drawMarginY = drawMargin});
  a.counter0 = a.counter1 = 0;
  a.phase = 0;
  a.angle2 = 0;
  a.aux1 = a.aux2 = 0;
  a.footHeight = 0;
}

void SetUpFragment(short slot, double speed, int drawMargin) {
  Actor& a = gActorPoolB[slot];
  SetUpRock(slot, drawMargin);
  a.speed = speed;
  a.heading = a.angle;
  a.angle = 0;
  // Thrown half again as far as high.
  const int h = WrapAngle(a.heading);
  a.velX = gCosineTable[h] * a.speed * 1.5;
  a.velY = gSineTable[h] * a.speed;
}

void SetUpLooseRock(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpRock(slot, 16);
  a.velX = a.velY = 0;
  a.angle = a.heading = 0;
}

// Falls through the world with no terrain test.
void MoveRock(Actor& a) {
  a.posX += a.velX;
  a.posY += a.velY;
}

bool DieWithSmallFlash(Actor& a) {
  if (a.state != ActorStateDestroyed) return false;
  SpawnEffect(EffectTypeFlashSmall2, a.posX, a.posY, 0, 0, 0);
  RequestSoundEffect(SoundEffectEnemyDeath2);
  a.state = ActorStateFree;
  return true;
}

void Fragment(short slot, double speed, int drawMargin) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpFragment(slot, speed, drawMargin);
  } else if (a.state == ActorStateActive) {
    a.velY += kRockGravity;
    MoveRock(a);
  }
  DieWithSmallFlash(a);
}

// A late rock waits until the screen has been still for the given frames;
// a new shake in the meantime restarts the wait.
void LooseRock(short slot, int stillFrames) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpLooseRock(slot);
  } else if (a.state == ActorStateActive) {
    const bool shaking = gScreenShake.amplitude > 0;
    if (stillFrames == 0) {
      if (shaking) a.velY += kRockGravity;
    } else {
      if (shaking) a.counter1 = 1;
      if (a.counter1 > 0) ++a.counter1;
      if (a.counter1 > stillFrames) a.velY += kRockGravity;
    }
    MoveRock(a);
  }
  DieWithSmallFlash(a);
}

}  // namespace

void Stage1Boulder(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpBoulder(slot);
  } else if (a.state == ActorStateActive) {
    MarkSolidActorsPresent();
  }
  if (a.state == ActorStateDestroyed) BurstBoulder(a);
}

void Stage1RockFragment(short slot) { Fragment(slot, 4.8, 24); }

void Stage1QuickRockFragment(short slot) { Fragment(slot, 6.4, 16); }

void Stage1LooseRock(short slot) { LooseRock(slot, 0); }

void Stage1LooseRockLate(short slot) { LooseRock(slot, 20); }

void Stage1LooseRockLast(short slot) { LooseRock(slot, 40); }
