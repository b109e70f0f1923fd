// The battleship, which stops on screen to open its hull and fire one wide
// laser, with its sliding hull sections and its four turrets; the laser
// cruiser, which fires one narrow laser; and the laser emitters of both.
//
// Battleship and cruiser: counter0 1 while the ship is in its firing zone
// (the cruiser keeps it), counter1 1 while it holds still for its laser;
// speed is the leftward speed. Hull sections: command 1 opens them.
// Turret guns: command counts a five-shot burst. Lasers: command counts
// the laser cycle down and rests at 1 once it has fired.
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/map_spawn.h"
#include "engine/rank_score.h"
#include "stages/common/part_steps.h"
#include "stages/stage2/ship_steps.h"
#include "stages/stage2/stage2_handlers.h"
#include "stages/stage2/stage2_types.h"

namespace {

// Hull section variants.
enum HullVariant : short {
  HullUpper = 0,
  HullLower = 1,
  HullRearUpper = 2,
  HullRearLower = 3,
  HullCentre = 4,
};

// Turret variants; the frame starts equal to the variant.
enum TurretVariant : short {
  TurretGun = 0,
  TurretBase = 1,
};

constexpr short kHullOpen = 1;
constexpr short kGunFire = 1;

// Where the battleship's parts sit and what they are.
struct ShipPartSetUp {
  bool front;  // parts2, else parts1
  short index;
  int kind;
  double along, across;
  short angle;
  short variant;
  short link;  // -1: the owner
};

constexpr ShipPartSetUp kBattleshipParts[] = {
    {false, 0, Stage2PartKindBattleshipHull, 0, 0, 0, HullCentre, -1},
    {false, 1, Stage2PartKindBattleshipHull, 0, -48, 0, HullUpper, -1},
    {false, 2, Stage2PartKindBattleshipHull, 0, 48, 0, HullLower, -1},
    {false, 3, Stage2PartKindBattleshipUpperTurret, 0, 8, kAngleLeft, TurretGun, 4},
    {false, 4, Stage2PartKindBattleshipUpperTurret, -88, -19, 0, TurretBase, 1},
    {false, 5, Stage2PartKindBattleshipUpperTurret, 0, 8, kAngleLeft, TurretGun, 6},
    {false, 6, Stage2PartKindBattleshipUpperTurret, 32, -45, 0, TurretBase, 1},
    {false, 7, Stage2PartKindBattleshipLowerTurret, 0, -8, kAngleLeft, TurretGun, 8},
    {false, 8, Stage2PartKindBattleshipLowerTurret, -88, 19, 0, TurretBase, 2},
    {false, 9, Stage2PartKindBattleshipLowerTurret, 0, -8, kAngleLeft, TurretGun, 10},
    {false, 10, Stage2PartKindBattleshipLowerTurret, 32, 45, 0, TurretBase, 2},
    {true, 0, Stage2PartKindBattleshipLaser, -26, 0, kAngleLeft, 0, -1},
    {true, 1, Stage2PartKindBattleshipHull, 160, -32, 0, HullRearUpper, -1},
    {true, 2, Stage2PartKindBattleshipHull, 160, 32, 0, HullRearLower, -1},
};

// The hull sections that open while the ship fires: parts1[1], parts1[2],
// parts2[1], parts2[2].
constexpr short kMovingHulls[2] = {1, 2};

// The gun pairs and their turns in the 100-frame cycle.
constexpr short kFirstGuns[2] = {3, 7};
constexpr short kSecondGuns[2] = {5, 9};

constexpr short kBattleshipLaserStart = 130;
constexpr short kCruiserLaserStart = 120;
constexpr short kLaserBeamStart = 70;
// The count rests here once the cycle is over, so it never restarts.
constexpr short kLaserSpent = 1;

void SetUpBattleship(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 400, .cullMarginX = 180, .cullMarginY = 240, .drawMarginX = 160,
             .drawMarginY = 64, .keepsFrameCounter = true});
  static const HitCircle kCircles[] = {{60, 54, 0}, {14, -14, 0}, {25, 30, 0}};
  SetActorCircles(gActorPoolA, slot, kCircles, 3);
  a.speed = 1.8;
  a.heading = 0;
  a.airFrames = 0;
  a.posX += 128;
  a.posY += GetMapParamYOffset(a.param);
  a.counter0 = a.counter1 = 0;
  for (const ShipPartSetUp& s : kBattleshipParts) {
    ActorPart* parts = s.front ? a.parts2 : a.parts1;
    InitPart(parts, s.index, s.kind, s.along, s.across, s.angle, 0);
    parts[s.index].variant = s.variant;
    parts[s.index].linkedPart = s.link;
  }
  a.partCount1 = 11;
  a.partCount2 = 3;
}

// Leftward at its speed, keeping its place in the view vertically only as
// the world does.
void MoveLeft(Actor& a) {
  a.velX = a.speed * gCosineTable[kAngleLeft];
  a.posX += a.velX + gScrollStepX;
}

void RunBattleship(short slot) {
  Actor& a = gActorPoolA[slot];
  CountFramesOnScreen(a);
  MoveLeft(a);
  const double screenX = WorldToScreenX(a.posX);
  if (screenX <= 640) a.counter0 = 1;
  if (screenX <= 400) a.counter0 = 0;
  const short hullCommand = a.counter0 == 1 ? kHullOpen : 0;
  for (short i : kMovingHulls) {
    a.parts1[i].command = hullCommand;
    a.parts2[i].command = hullCommand;
  }
  ActorPart& laser = a.parts2[0];
  if (a.counter0 == 1 && laser.command == 0) {
    laser.command = kBattleshipLaserStart;
    a.counter1 = 1;
  }
  a.speed = ApproachValue(a.speed, 0.05, a.counter1 != 0 ? 0 : 1.6);
  if (IsRankTiming(a, 100, 10)) {
    for (short i : kFirstGuns) a.parts1[i].command = kGunFire;
  }
  if (IsRankTiming(a, 100, 30)) {
    for (short i : kSecondGuns) a.parts1[i].command = kGunFire;
  }
}

void SetUpCruiser(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 290, .cullMarginX = 128, .cullMarginY = 160, .drawMarginX = 128,
             .drawMarginY = 48, .keepsFrameCounter = true});
  static const HitCircle kCircles[] = {{26, -91, 0}, {31, -36, 0}, {33, 26, 0}, {20, 75, 0}};
  SetActorCircles(gActorPoolA, slot, kCircles, 4);
  a.speed = 2.4;
  a.posX += 108;
  a.posY += GetMapParamYOffset(a.param);
  a.counter0 = a.counter1 = 0;
  InitPart(a.parts2, 0, Stage2PartKindCruiserLaser, -120, 0, kAngleLeft, 0);
  a.partCount2 = 1;
}

void RunCruiser(short slot) {
  Actor& a = gActorPoolA[slot];
  CountFramesOnScreen(a);
  MoveLeft(a);
  if (WorldToScreenX(a.posX) <= 580) a.counter0 = 1;
  ActorPart& laser = a.parts2[0];
  if (a.counter0 == 1 && laser.command == 0) {
    laser.command = kCruiserLaserStart;
    a.counter1 = 1;
  }
  a.speed = ApproachValue(a.speed, 0.05, a.counter1 != 0 ? 0 : 2.4);
}

// Shot down: a few frames of dying (two frame counts a frame), then gone.
void RunShipDeath(Actor& a) {
  if (a.state != ActorStateDying) return;
  ++a.frameCounter;
  if (a.frameCounter > 16) a.state = ActorStateFree;
}

// A shot-down section stays behind as a hidden anchor; the turrets on it
// see its frame -1 and die.
void LeaveHullAnchor(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  SpawnLargeExplosion(p.posX, p.posY, 1, -1);
  p.state = ActorStateActive;
  p.hitPoints = -1;
  p.frame = -1;
  ClearPartHitCircles(parts, index);
  p.hitKind = HitKindNone;
  if (pool[slot].state > ActorStateActive) p.state = ActorStateDying;
}

double HullTarget(short variant, bool open) {
  switch (variant) {
    case HullUpper:
      return open ? -80 : -48;
    case HullLower:
      return open ? 80 : 48;
    case HullRearUpper:
      return open ? -48 : -32;
    case HullRearLower:
      return open ? 48 : 32;
    default:
      return 0;
  }
}

void RunTurretGun(ActorPart& p, bool upper) {
  const int toPlayer = AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY);
  if (p.command == kGunFire && IsOffViewXY(p.posX, p.posY, 8, 8, 0, 0)) p.command = 0;
  if (p.command <= 0) {
    // The upper guns cover the upper half, the lower guns the lower half.
    p.angle = static_cast<int16_t>(TurnAimWithinHalf(toPlayer, p.angle, 8, upper));
    return;
  }
  // Five shots, one every fourth frame.
  p.command = static_cast<int16_t>(p.command + 1);
  if (p.command % 4 == 0) {
    SpawnEnemyBullet(BulletTypeTwin, p.angle, ScaleBulletSpeed(4),
                     RotateOffsetX(p.posX, 32, 0, p.angle), RotateOffsetY(p.posY, 32, 0, p.angle),
                     1);
  }
  if (p.command > 20) p.command = 0;
}

void RunTurretPart(ActorPart* parts, short index, bool upper) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    // Only the base can be shot.
    const bool base = p.variant == TurretBase;
    SetUpPart(parts, index,
              {.hitPoints = 140,
               .radius = static_cast<short>(base ? 16 : 0),
               .circleY = static_cast<short>(upper ? 13 : -13),
               .hitKind = base ? HitKindShootableHarmful : HitKindNone,
               .drawMarginX = 32,
               .drawMarginY = 16,
               .frame = p.variant});
  }
  if (p.state == ActorStateActive) {
    if (!SyncPartToPart(parts, p.linkedPart, parts, index)) return;
    if (p.state == ActorStateActive && p.frame == 0) RunTurretGun(p, upper);
    if (parts[p.linkedPart].frame == -1) p.state = ActorStateDestroyed;
  }
  if (p.state > ActorStateActive) {
    SpawnSmallExplosion(p.posX, p.posY, 1, -1);
    p.state = ActorStateFree;
  }
}

// The numbers of the two lasers.
struct ShipLaser {
  short start;
  int warningType;
  int beamType;
  short sound;
};

constexpr ShipLaser kBattleshipLaser = {kBattleshipLaserStart, BulletTypeWideLaserWarning,
                                        BulletTypeWideLaserBeam, SoundEffectEnemyShot7};
constexpr ShipLaser kCruiserLaser = {kCruiserLaserStart, BulletTypeLaserWarning,
                                     BulletTypeLaserBeam, SoundEffectEnemyShot6};

LaserCycle MakeShipLaserCycle(const ShipLaser& l) {
  LaserCycle c = CommonLaserCycle(0, 0);
  c.start = l.start;
  c.switchValue = kLaserBeamStart;
  c.end = kLaserSpent;
  c.warningType = l.warningType;
  c.beamType = l.beamType;
  c.sound = l.sound;
  return c;
}

void RunShipLaserPart(Actor* pool, short slot, ActorPart* parts, short index, const ShipLaser& l) {
  ActorPart& p = parts[index];
  Actor& owner = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.hitPoints = 0, .drawMarginX = 0, .drawMarginY = 0, .frame = -1});
  }
  if (p.state >= ActorStateActive) {
    if (!SyncPartToOwner(pool, slot, parts, index, 1)) return;
    if (p.state == ActorStateActive) {
      const short before = p.command;
      RunLaserStep(pool, slot, parts, index, MakeShipLaserCycle(l));
      // The ship moves on once the beam is over.
      if (before == kLaserSpent + 1 && p.command == kLaserSpent) owner.counter1 = 0;
    } else {
      // The owner is dying: the beam fades fast, then the emitter goes.
      FadeDyingPart(p);
    }
  }
  p.drawOffsetY = owner.drawOffsetY;
}

}  // namespace

void Stage2Battleship(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpBattleship(slot);
  } else if (a.state == ActorStateActive) {
    RunBattleship(slot);
  } else if (a.state == ActorStateDestroyed) {
    SpawnMediumExplosion(a.posX, a.posY, 1, -1);
    StartDying(a);
  } else {
    RunShipDeath(a);
  }
}

void Stage2LaserCruiser(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpCruiser(slot);
  } else if (a.state == ActorStateActive) {
    RunCruiser(slot);
  } else if (a.state == ActorStateDestroyed) {
    SpawnMediumExplosion(a.posX, a.posY, 1, -1);
    const int leftSpin = RuntimeRandom() % 1024;
    SpawnEffect(EffectTypeExplosionMedium, a.posX - 60, a.posY, leftSpin, 0, 0);
    const int rightSpin = RuntimeRandom() % 1024;
    SpawnEffect(EffectTypeExplosionMedium, a.posX + 60, a.posY, rightSpin, 0, 0);
    StartDying(a);
  } else {
    RunShipDeath(a);
  }
}

void Stage2BattleshipHullPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& owner = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    // The two long sections take shots; the centre and rear only cover.
    const bool section = p.variant == HullUpper || p.variant == HullLower;
    const bool centre = p.variant == HullCentre;
    SetUpPart(parts, index,
              {.hitPoints = 480,
               .hitKind = section ? HitKindShootableHarmful : HitKindNone,
               .drawMarginX = section ? 176 : (centre ? 160 : 64),
               .drawMarginY = section ? 48 : (centre ? 96 : 32),
               .frame = p.variant});
    if (section) {
      static const HitCircle kCircles[] = {
          {18, -132, 26}, {26, -83, 23}, {28, -36, 18}, {36, 25, 10}, {40, 102, 11}};
      SetPartCircles(parts, index, kCircles, 5, p.variant == HullLower);
    }
  }
  if (p.state == ActorStateDestroyed) LeaveHullAnchor(pool, slot, parts, index);
  if (p.state == ActorStateActive) {
    if (!SyncPartToOwner(pool, slot, parts, index, 1)) return;
    if (p.variant != HullCentre) {
      p.offsetAcross = ApproachValue(p.offsetAcross, 1, HullTarget(p.variant, p.command == kHullOpen));
    }
    p.angle = owner.angle;
    if (owner.state > ActorStateActive) p.state = ActorStateDying;
  }
  ExplodeIfDestroyed(p);
}

void Stage2BattleshipUpperTurretPart(Actor*, short, ActorPart* parts, short index) {
  RunTurretPart(parts, index, true);
}

void Stage2BattleshipLowerTurretPart(Actor*, short, ActorPart* parts, short index) {
  RunTurretPart(parts, index, false);
}

void Stage2BattleshipLaserPart(Actor* pool, short slot, ActorPart* parts, short index) {
  RunShipLaserPart(pool, slot, parts, index, kBattleshipLaser);
}

void Stage2CruiserLaserPart(Actor* pool, short slot, ActorPart* parts, short index) {
  RunShipLaserPart(pool, slot, parts, index, kCruiserLaser);
}
