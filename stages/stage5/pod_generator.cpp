// The pod generator: an invisible spot on the map that opens a hatch
// (pool D), places a column of rising pods at once and then releases one
// more pod every 80 px of its pace. The pods rise through the world, the
// looping map carrying them round; each has a gun on either side and opens
// the one facing the player for a single shot on its beat.
//
// Generator: param the column (n pods, 30 two flagged pods, 29 none);
// velY the pace 1.6, aux1 its sum since the last pod.
// Pod: angle at spawn the removal flag, 0 after the set-up; counter2 1 for
// a flagged pod, which is removed in the world bands -40..-20 and
// 920..940; aux1 the height risen; phase the frames in view.
// Pod gun: the index picks the side (0 left, frames 0..3; 1 right, frames
// 4..7); command 1 from the pod opens it, counted up to the shot at 15.
// Hatch: frame 0..3, one step every 4 frames.
#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/enemy_bullets.h"
#include "engine/fmf_map.h"
#include "engine/frame_count.h"
#include "engine/rank_score.h"
#include "engine/terrain.h"
#include "stages/common/part_steps.h"
#include "stages/stage5/stage5_handlers.h"
#include "stages/stage5/stage5_types.h"

namespace {

// A copy decoded at the trailing edge lies left of the screen's middle.
constexpr double kLeftmostScreenX = 320;
constexpr double kPace = 1.6;
constexpr double kPodSpacing = 80;
constexpr double kHatchAbove = 48;
constexpr short kParamHatchOnly = 29;
constexpr short kParamFlaggedPair = 30;
constexpr short kFlaggedPairPods = 2;

constexpr double kRiseSpeed = -1.6;
constexpr double kRiseBeforeTerrain = 40;
constexpr short kInViewBeforeFiring = 32;
constexpr double kFastScroll = 4;
constexpr int kPodLastFrame = 5;

// The two world bands in which a flagged pod is removed.
constexpr double kUpperBandTop = -40;
constexpr double kUpperBandBottom = -20;
constexpr double kLowerBandTop = 920;
constexpr double kLowerBandBottom = 940;

constexpr short kLeftGun = 0;
constexpr short kRightGun = 1;
constexpr short kGunShotAt = 15;
constexpr double kMuzzleSide = 10;
constexpr double kMuzzleUp = 2;
constexpr double kShotSpeed = 2.5;

// Each side's closed and open frames and the arc its shot keeps to.
struct GunSide {
  int closedFrame, openFrame;
  double muzzleX;
  int arcFrom, arcTo;
};
constexpr GunSide kGunSides[] = {
    {0, 3, -kMuzzleSide, 432, 592},
    {4, 7, kMuzzleSide, 944, 80},
};

constexpr int kHatchLastFrame = 3;

void PlacePod(double x, double y, short flagged) {
  SpawnActorB(x, y, Stage5PoolBTypeRisingPod, flagged, -1, 0);
}

void SetUpGenerator(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.posX < ScreenToWorldX(kLeftmostScreenX)) {
    a.state = ActorStateFree;
    return;
  }
  SetUpBody(gActorPoolB, slot,
            {.hitKind = HitKindNone, .cullMarginX = 40, .cullMarginY = 3960, .frame = -1});
  a.velX = 0;
  a.velY = kPace;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.aux1 = a.aux2 = 0;
  a.posX += 20;
  SpawnActorD(a.posX, a.posY - kHatchAbove, Stage5PoolDTypeGeneratorHatchAnimation, 0, -1);
  if (a.param == kParamHatchOnly) {
    a.state = ActorStateFree;
    return;
  }
  const short flagged = a.param >= kParamFlaggedPair ? 1 : 0;
  const short pods = a.param == kParamFlaggedPair ? kFlaggedPairPods : a.param;
  for (short i = 0; i < pods; ++i) {
    double y = a.posY - kPodSpacing * i;
    // Above the map's top the column goes on from its bottom.
    if (y <= 0) y += gMapHeight * 40;
    PlacePod(a.posX, y, flagged);
  }
}

void RunGenerator(Actor& a) {
  a.aux1 += a.velY;
  if (a.aux1 >= kPodSpacing) {
    PlacePod(a.posX, a.posY, a.param >= kParamFlaggedPair ? 1 : 0);
    a.aux1 = 0;
  }
}

void SetUpPod(short slot) {
  Actor& a = gActorPoolB[slot];
  SetUpBody(gActorPoolB, slot,
            {.hitPoints = 10, .radius = 16, .cullMarginX = 80, .cullMarginY = 3960,
             .drawMarginX = 32, .drawMarginY = 32});
  a.velX = a.velY = a.speed = 0;
  a.counter2 = a.angle != 0 ? 1 : 0;
  a.heading = a.angle = 0;
  a.phase = 0;
  a.counter0 = a.counter1 = 0;
  a.angle2 = 0;
  a.aux1 = a.aux2 = 0;
  InitPart(a.parts2, kLeftGun, Stage5PartKindPodGun, 0, 0, 0, 0);
  InitPart(a.parts2, kRightGun, Stage5PartKindPodGun, 0, 0, 0, 0);
  a.partCount2 = 2;
  a.velY = kRiseSpeed;
}

bool InRemovalBand(double y) {
  return (y >= kUpperBandTop && y <= kUpperBandBottom) ||
         (y >= kLowerBandTop && y <= kLowerBandBottom);
}

void RunPod(Actor& a) {
  if (a.counter2 == 1 && InRemovalBand(a.posY)) a.state = ActorStateDying;
  const double oldX = a.posX;
  const double oldY = a.posY;
  // World coordinates: no scroll step.
  a.posY += a.velY;
  a.aux1 += AbsoluteValue(a.velY);
  if (a.frameCounter % 4 == 0 && ++a.frame > kPodLastFrame) a.frame = 0;
  CountFramesOnScreen(a);
  if (a.phase > kInViewBeforeFiring && IsRankTiming(a, 80, 20) && gScrollSpeed < kFastScroll &&
      IsAboveEasyOrHighRank()) {
    a.parts2[a.posX > gPlayerX ? kLeftGun : kRightGun].command = 1;
  }
  // Clear of the hatch it rose from before the terrain counts.
  if (a.aux1 > kRiseBeforeTerrain && ProbeTerrainMove(a.posX, a.posY, oldX, oldY, 1) >= 0) {
    a.state = ActorStateDying;
  }
}

void FireGun(const ActorPart& p, const GunSide& side) {
  const double x = p.posX + side.muzzleX;
  const double y = p.posY - kMuzzleUp;
  const int aim = ClampAngleToArc(AngleToPoint(x, y, gPlayerX, gPlayerY), side.arcFrom, side.arcTo, 0);
  SpawnEnemyBullet(BulletTypeSmallRound, aim, ScaleBulletSpeed(kShotSpeed), x, y, 1);
}

void RunPodGun(ActorPart& p, const GunSide& side) {
  if (p.command <= 0) {
    if (p.frameCounter % 3 == 0 && p.frame > side.closedFrame) --p.frame;
    return;
  }
  ++p.command;
  if (p.command % 3 == 0 && p.frame < side.openFrame) ++p.frame;
  if (p.command == kGunShotAt) {
    FireGun(p, side);
    p.command = 0;
  }
}

}  // namespace

void Stage5PodGenerator(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpGenerator(slot);
  } else if (a.state == ActorStateActive) {
    RunGenerator(a);
  }
  // In state 3 it only stops releasing pods; the walk frees it off view.
}

void Stage5RisingPod(short slot) {
  Actor& a = gActorPoolB[slot];
  if (a.state == ActorStateSpawned) {
    SetUpPod(slot);
  } else if (a.state == ActorStateActive) {
    RunPod(a);
  }
  if (DieWithTinyExplosion(a)) return;
  // Terrain and the removal bands take it without an explosion.
  if (a.state == ActorStateDying) a.state = ActorStateFree;
}

void Stage5PodGunPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const GunSide& side = kGunSides[index == kLeftGun ? kLeftGun : kRightGun];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitPoints = 0, .drawMarginX = 24, .drawMarginY = 16, .frame = side.closedFrame});
  }
  if (FollowOwnerOrFade(pool, slot, parts, index)) RunPodGun(p, side);
}

void Stage5GeneratorHatchAnimation(short slot) {
  Actor& a = gActorPoolD[slot];
  if (a.state == ActorStateSpawned) {
    SetUpStillAnimation(slot, {.hitKind = HitKindNone, .cullMarginX = 80, .cullMarginY = 80,
                               .drawMarginX = 64, .drawMarginY = 32});
  } else if (a.state == ActorStateActive) {
    if (a.frameCounter % 4 == 0 && ++a.frame > kHatchLastFrame) a.frame = 0;
  }
}
