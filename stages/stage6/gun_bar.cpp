// The boss's escorts: the rotating gun bar and the floor and ceiling
// missile crawlers, with the crawlers' levelling missile. The boss spawns
// all three at world (0, 0); they place themselves on the screen, hold
// screen positions while the scroll stands and leave when the boss clears
// their entry of the stage work table.
//
// Gun bar (invisible hub at screen (180, 200)): angle the bar's turn;
// aux1 the pods' radius R (80..180), aux2 its step; phase -1 waiting for
// the scroll to stop, then the turn sense (0 up, 1 down); counter0 the
// turn-speed code (-3..32), counter1 1 while the code rises (the turn
// slowing toward a reversal).
// Gun pod: blend the fade-in; counter0 0 while up, from -1 down the frames
// since it went down; counter1 the ring's interval base; aux1 frames since
// the last ring. Pods 0 and 1 are the ring guns on the bar's ends, pods 2
// and 3 the twin guns riding on them.
// Crawler: phase 0 roaming, 80 firing; aux1 the next missile's speed; aux2
// the horizontal step on the screen.
// Levelling missile: work0 1 once levelled, work1 frames of flight, aux1
// the launch speed, aux2 its acceleration step.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "stages/common/missile_steps.h"
#include "stages/common/part_steps.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"

namespace {

// ---- Gun bar --------------------------------------------------------------

constexpr double kBarScreenX = 180;
constexpr double kBarScreenY = 200;
constexpr int kBarMargin = 160;

constexpr double kRadiusMin = 80;
constexpr double kRadiusMax = 180;
constexpr double kRadiusStep = 0.25;
// The pods close below the first radius and open above the second; between
// them neither pose changes and neither gun fires.
constexpr double kClosedBelow = 125;
constexpr double kOpenAbove = 130;

constexpr int16_t kBarWaiting = -1;
constexpr int kSpeedCodeFastest = -3;
constexpr int kSpeedCodeStill = 30;  // from here on the bar stands
constexpr int kSpeedCodeTop = 32;    // the sense reverses here
constexpr int kSlowDownEvery = 800;
constexpr int kSpeedCodeEvery = 8;

enum BarPod : short { PodRingFront = 0, PodRingBack = 1, PodTwinFront = 2, PodTwinBack = 3 };
constexpr short kBarPods = 4;

constexpr int kPodHitPoints = 1600;
constexpr short kPodRadius = 55;
constexpr int kPodDrawMargin = 80;
constexpr int16_t kFadedIn = 256;
constexpr int16_t kFadeStep = 2;
constexpr int kRingFrameClosed = 0;
constexpr int kRingFrameOpen = 3;
constexpr int kTwinFrameClosed = 5;
constexpr int kTwinFrameOpen = 8;
constexpr int kPodFrameDown = 4;
constexpr int kPoseEvery = 4;
constexpr int16_t kRingBase = 128;
constexpr int16_t kRingBaseRegenerated = 96;
constexpr int16_t kRingBaseFastest = 64;
constexpr int kRingBaseHoldEvery = 80;
constexpr double kRingSpeed = 2.5;
constexpr short kTwinPeriod = 12;
constexpr short kTwinAt = 4;
constexpr double kTwinSpeed = 3;
constexpr double kTwinMuzzlesAcross[] = {-20, 20};
constexpr int16_t kPodDownFrames = 90;

struct RingMuzzle {
  int angle;
  double dx, dy;
};
constexpr RingMuzzle kRingMuzzles[] = {
    {0, 69, 0},     {128, 50, 50},   {256, 0, 69},   {384, -50, 50},
    {512, -69, 0},  {640, -50, -50}, {768, 0, -69},  {896, 50, -50},
};

bool IsRingPod(short index) { return index == PodRingFront || index == PodRingBack; }

void SetUpBar(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitKind = HitKindNone, .cullMarginX = kBarMargin, .cullMarginY = kBarMargin,
             .frame = -1, .keepsFrameCounter = true});
  a.velX = a.velY = 0;
  a.angle = 0;
  a.aux1 = kRadiusMin;
  a.aux2 = kRadiusStep;
  a.phase = kBarWaiting;
  a.counter0 = kSpeedCodeFastest;
  a.counter1 = 0;
  InitPart(a.parts2, PodRingFront, Stage6PartKindBarGunPod, kRadiusMax, 0, kAngleRight, 0);
  InitPart(a.parts2, PodRingBack, Stage6PartKindBarGunPod, -kRadiusMax, 0, kAngleRight, 0);
  InitPart(a.parts2, PodTwinFront, Stage6PartKindBarGunPod, 0, 0, kAngleLeft, 0);
  InitPart(a.parts2, PodTwinBack, Stage6PartKindBarGunPod, 0, 0, kAngleRight, 0);
  a.parts2[PodTwinFront].linkedPart = PodRingFront;
  a.parts2[PodTwinBack].linkedPart = PodRingBack;
  a.partCount2 = kBarPods;
  a.posX = ScreenToWorldX(kBarScreenX);
  a.posY = ScreenToWorldY(kBarScreenY);
}

// c below 0 turns |c| units a frame, 0 stands, 1 to 29 turn on c frames
// of c + 1, 30 and above stand.
int BarTurn(const Actor& a) {
  const int c = a.counter0;
  if (c < 0) return -c;
  if (c < kSpeedCodeStill && a.frameCounter % (c + 1) != 0) return 1;
  return 0;
}

void RunBar(Actor& a) {
  a.posX = ScreenToWorldX(kBarScreenX);
  a.posY = ScreenToWorldY(kBarScreenY);
  a.aux1 += a.aux2;
  if (a.aux1 > kRadiusMax) {
    a.aux1 = kRadiusMax;
    a.aux2 = -kRadiusStep;
  } else if (a.aux1 < kRadiusMin) {
    a.aux1 = kRadiusMin;
    a.aux2 = kRadiusStep;
  }
  if (a.phase == kBarWaiting) {
    if (gScrollSpeedTarget == 0) a.phase = 0;
    return;
  }
  const int turn = BarTurn(a);
  a.angle = static_cast<int16_t>(WrapAngle(a.phase == 0 ? a.angle + turn : a.angle - turn));
  if (a.frameCounter % kSlowDownEvery == 0) a.counter1 = 1;
  const bool onStep = a.frameCounter % kSpeedCodeEvery == 0;
  if (a.counter1 == 1) {
    if (onStep && a.counter0 < kSpeedCodeTop) ++a.counter0;
    if (a.counter0 == kSpeedCodeTop) {
      a.counter1 = 0;
      a.phase = static_cast<int16_t>((a.phase + 1) % 2);
    }
  } else if (onStep && a.counter0 > kSpeedCodeFastest) {
    --a.counter0;
  }
  if (gStageWorkA[kStage6WorkBossFight] == 0) a.state = ActorStateDestroyed;
}

// ---- Gun pods -------------------------------------------------------------

void SetUpPod(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const bool ring = IsRingPod(index);
  SetUpPart(parts, index,
            {.hitPoints = kPodHitPoints, .radius = kPodRadius, .drawMarginX = kPodDrawMargin,
             .drawMarginY = kPodDrawMargin, .frame = ring ? kRingFrameClosed : kTwinFrameClosed});
  p.angle = static_cast<int16_t>(index == PodTwinFront ? kAngleLeft : kAngleRight);
  p.blend = 0;
  p.aux1 = 0;
  p.counter1 = kRingBase;
}

// Ring pods sit on the bar; twin pods ride on their ring pod.
void PlacePod(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (IsRingPod(index)) {
    PlacePartOnOwner(pool, slot, parts, index, 0);
    return;
  }
  const ActorPart& carrier = parts[p.linkedPart];
  p.posX = carrier.posX;
  p.posY = carrier.posY;
}

void FireRing(const ActorPart& p) {
  for (const RingMuzzle& m : kRingMuzzles) {
    SpawnEnemyBullet(BulletTypeTwin, m.angle, ScaleBulletSpeed(kRingSpeed), p.posX + m.dx,
                     p.posY + m.dy, 1);
  }
}

void RunRingPod(ActorPart& p, double radius, short rank) {
  if (p.frame > kRingFrameOpen) p.frame = kRingFrameClosed;
  p.aux1 += 1;
  if (p.frameCounter % kRingBaseHoldEvery != 0 && p.counter1 > kRingBaseFastest) --p.counter1;
  const bool onPose = p.frameCounter % kPoseEvery == 0;
  if (radius < kClosedBelow) {
    if (onPose && p.frame > kRingFrameClosed) --p.frame;
    // The ring waits for the pod to close, however long ago the last was.
    if (ScaleIntervalByRank(p.counter1, rank) <= p.aux1 && p.frame == kRingFrameClosed) {
      FireRing(p);
      p.aux1 = 0;
    }
  }
  if (radius > kOpenAbove && p.frame < kRingFrameOpen && onPose) ++p.frame;
}

void RunTwinPod(ActorPart& p, double radius, short rank) {
  if (p.frame > kTwinFrameOpen) p.frame = kTwinFrameClosed;
  const bool onPose = p.frameCounter % kPoseEvery == 0;
  if (radius < kClosedBelow && p.frame > kTwinFrameClosed && onPose) --p.frame;
  if (radius <= kOpenAbove) return;
  if (onPose && p.frame < kTwinFrameOpen) ++p.frame;
  if (p.frameCounter % ScaleIntervalFlat(kTwinPeriod, rank) == ScaleIntervalFlat(kTwinAt, rank) &&
      p.frame == kTwinFrameOpen) {
    for (const double across : kTwinMuzzlesAcross) {
      SpawnEnemyBullet(BulletTypePointed, p.angle, ScaleBulletSpeed(kTwinSpeed),
                       RotateOffsetX(p.posX, 0, across, p.angle),
                       RotateOffsetY(p.posY, 0, across, p.angle), 1);
    }
  }
}

void RunPod(Actor* pool, short slot, ActorPart* parts, short index) {
  const Actor& bar = pool[slot];
  ActorPart& p = parts[index];
  PlacePod(pool, slot, parts, index);
  if (index == PodTwinFront || index == PodTwinBack) {
    if (parts[p.linkedPart].state == ActorStateDestroyed) p.state = ActorStateDestroyed;
    const int mirror = index == PodTwinFront ? kAngleLeft : 2 * kHalfTurn;
    p.angle = static_cast<int16_t>(WrapAngle(mirror - bar.angle));
  }
  p.offsetAlong = index == PodRingFront ? bar.aux1 : -bar.aux1;
  if (bar.state > ActorStateActive) p.state = ActorStateDying;
  if (p.state != ActorStateActive) return;
  if (p.blend < kFadedIn) {
    p.blend = static_cast<int16_t>(p.blend + kFadeStep);
    if (p.blend >= kFadedIn && IsRingPod(index)) p.hitKind = HitKindShootableHarmful;
    return;
  }
  if (IsRingPod(index)) {
    RunRingPod(p, bar.aux1, bar.rankAtSpawn);
  } else {
    RunTwinPod(p, bar.aux1, bar.rankAtSpawn);
  }
}

// Down for 90 calls, then back with fresh hit points, fading in again.
void RunDownPod(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const bool ring = IsRingPod(index);
  if (p.counter0 >= 0) {
    if (ring) SpawnLargeExplosion(p.posX, p.posY, 1, -1);
    p.counter0 = -1;
    p.frame = kPodFrameDown;
  }
  PlacePod(pool, slot, parts, index);
  p.hitKind = HitKindNone;
  --p.counter0;
  if (p.counter0 >= -kPodDownFrames) return;
  p.blend = 0;
  p.frame = ring ? kRingFrameClosed : kTwinFrameClosed;
  p.command = 0;
  p.counter0 = 0;
  p.counter1 = kRingBaseRegenerated;
  p.state = ActorStateActive;
  p.hitPoints = p.maxHitPoints = p.scoreValue = ScaleHitPoints(kPodHitPoints);
  p.frameCounter = 0;
  p.aux1 = 0;
  p.angle = static_cast<int16_t>(index == PodTwinFront ? kAngleLeft : kAngleRight);
}

// ---- Missile crawlers -----------------------------------------------------

struct CrawlerSide {
  int16_t angle;
  double startX, startY;  // screen; 64 px beyond its line
  double lineY;           // the screen height it crawls along
  double step;            // screen x per frame while roaming
  short volleyPeriod;
  short fireEvery;
  int missileAngle;
  double muzzleDy;
};

constexpr CrawlerSide kFloorCrawler = {kAngleRight, 300, 432, 368, -3, 200, 20, kAngleUp, -10};
constexpr CrawlerSide kCeilingCrawler = {kAngleLeft, 0, -32, 32, 5, 150, 15, kAngleDown, 10};

constexpr HitCircle kCrawlerCircles[] = {{33, -15, 26}, {28, -36, 40}, {33, 15, 26}, {28, 36, 40}};
constexpr int16_t kCrawlerFiring = 80;
constexpr short kVolleyAt = 40;
constexpr double kFirstMissileSpeed = 4;
constexpr double kMissileSpeedDrop = 0.8;
constexpr double kLastMissileSpeed = 1.6;
constexpr int kCrawlerFrameOpen = 3;
constexpr double kCrawlerRightEnd = 450;

void SetUpCrawler(short slot, const CrawlerSide& side) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.scores = false, .cullMarginX = 160, .cullMarginY = 80, .drawMarginX = 64,
             .drawMarginY = 32});
  SetActorCircles(gActorPoolA, slot, kCrawlerCircles, 4);
  a.velX = a.velY = a.speed = 0;
  a.angle = a.heading = side.angle;
  a.phase = 0;
  a.aux1 = kFirstMissileSpeed;
  a.aux2 = side.step;
  a.posX = ScreenToWorldX(side.startX);
  a.posY = ScreenToWorldY(side.startY);
}

// Comes in at 1 px a frame; nothing else happens until it is on its line.
bool EnterCrawler(Actor& a, const CrawlerSide& side, double& screenY) {
  const bool beyond = side.startY > side.lineY ? screenY > side.lineY : screenY < side.lineY;
  if (!beyond) return false;
  screenY = ApproachValue(screenY, 1, side.lineY);
  if (a.phase > 0) a.phase = 0;
  return true;
}

void FireVolley(Actor& a, const CrawlerSide& side, double screenX) {
  a.posX = ScreenToWorldX(screenX + a.aux2 / 2);
  if (a.frameCounter % 4 == 0 && a.frame < kCrawlerFrameOpen) ++a.frame;
  if (a.frame == kCrawlerFrameOpen &&
      a.frameCounter % ScaleIntervalByHalfRank(side.fireEvery, a.rankAtSpawn) == 0) {
    SpawnEnemyBullet(Stage6BulletTypeLevellingMissile, side.missileAngle,
                     ScaleBulletSpeed(a.aux1), a.posX, a.posY + side.muzzleDy, 1);
    a.aux1 -= kMissileSpeedDrop;
    if (a.aux1 < kLastMissileSpeed) a.phase = 0;
  }
}

void RunCrawler(Actor& a, const CrawlerSide& side) {
  double screenX = WorldToScreenX(a.posX);
  double screenY = WorldToScreenY(a.posY);
  if (EnterCrawler(a, side, screenY)) {
    a.posY = ScreenToWorldY(screenY);
    a.posX = ScreenToWorldX(screenX);
    return;
  }
  a.posY = ScreenToWorldY(screenY);
  if (a.phase <= 0) {
    if (a.frameCounter % 4 == 0 && a.frame > 0) --a.frame;
    screenX += a.aux2;
    if (a.frameCounter % ScaleIntervalByThirdRank(side.volleyPeriod, a.rankAtSpawn) ==
        ScaleIntervalByThirdRank(kVolleyAt, a.rankAtSpawn)) {
      a.phase = kCrawlerFiring;
      a.aux1 = kFirstMissileSpeed;
    }
    a.posX = ScreenToWorldX(screenX);
  } else {
    FireVolley(a, side, screenX);
  }
  screenX = WorldToScreenX(a.posX);
  if (screenX < 0 || screenX > kCrawlerRightEnd) {
    a.posX = ScreenToWorldX(screenX < 0 ? 0 : kCrawlerRightEnd);
    a.aux2 = -a.aux2;
  }
  if (gStageWorkA[kStage6WorkCrawlerPhase] == 0) a.state = ActorStateDestroyed;
}

void Crawler(short slot, const CrawlerSide& side) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpCrawler(slot, side);
  } else if (a.state == ActorStateActive) {
    RunCrawler(a, side);
  }
  if (a.state >= ActorStateDestroyed) {
    SpawnLargeExplosion(a.posX, a.posY, 1, -1);
    a.state = ActorStateFree;
  }
}

// ---- Levelling missile ----------------------------------------------------

constexpr int16_t kLevelAfter = 20;

// Once at the player's height it stops, turns level toward the player's
// side and speeds up again; it never aims again and flies through walls.
void FlyLevellingMissile(EnemyBullet& b) {
  b.angle = 0;
  b.work1 = static_cast<int16_t>(b.work1 + 1);
  const bool down = b.heading <= kAngleLeft;
  const bool atHeight = down ? gPlayerY <= b.posY : gPlayerY >= b.posY;
  // The levelling frame stands still (and lays no smoke).
  if (b.work1 > kLevelAfter && b.work0 == 0 && atHeight) {
    b.work0 = 1;
    b.speed = 0;
    b.heading = static_cast<int16_t>(b.posX < gPlayerX ? kAngleRight : kAngleLeft);
  } else if (b.work0 == 1) {
    b.speed = ApproachValue(b.speed, b.aux2, b.aux1);
  }
  MoveSmokingMissile(b, Stage6BulletTypeMissileSmokePuff);
}

}  // namespace

void Stage6RotatingGunBar(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpBar(slot);
  } else if (a.state == ActorStateActive) {
    RunBar(a);
  }
  // Leaving: the pods go in this frame, the hub on its next call.
  if (a.state == ActorStateDestroyed) {
    a.frameCounter = 1;
    a.state = ActorStateDying;
  }
  if (a.state == ActorStateDying && ++a.frameCounter > 2) a.state = ActorStateFree;
}

void Stage6BarGunPodPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpPod(parts, index);
  if (p.state == ActorStateActive) RunPod(pool, slot, parts, index);
  if (p.state == ActorStateDestroyed) RunDownPod(pool, slot, parts, index);
  if (p.state == ActorStateDying) {
    if (IsRingPod(index)) SpawnLargeExplosion(p.posX, p.posY, 1, -1);
    p.state = ActorStateFree;
  }
}

void Stage6FloorMissileCrawler(short slot) { Crawler(slot, kFloorCrawler); }

void Stage6CeilingMissileCrawler(short slot) { Crawler(slot, kCeilingCrawler); }

void Stage6LevellingMissileBullet(short slot) {
  RunOwnBullet(gEnemyBullets[slot], SetUpSmokingMissile, FlyLevellingMissile,
               SoundEffectEnemyShot10);
}
