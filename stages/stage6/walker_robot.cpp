// Stage 6's walker robot: a two-legged robot that strides along the floor,
// patrolling between screen x 380 and 580 in front of the player, and holds
// the scroll for its fight. Its head carries a laser cannon that also fires
// bursts of large bullets, a small gun, and three hatches that lob grenades;
// the grenades burst into rising flame shells. After 3200 frames it closes
// up and blows itself apart for no score; felled, it drops on its wreck and
// restarts the scroll as it lands.
//
// Robot: phase the fire mode (0 or 1, toggled by each laser); counter0 1
// for the frame a step pause ends; counter1 the patrol target's screen x
// and counter2 1 while that is the right-hand one; counter3 the hatch
// sequence (1 to 999) and, from 1000 on, the self-destruct countdown;
// drawOffsetY the bob of its stride; footHeight 159 while it walks.
// Legs, as the jointed-leg routine keeps them: the thigh's command is its
// step timer, the shin's counter1 its knee's rest angle.
// Head: command the laser countdown, counter1 the burst clock (0 idle).
// Head gun: command 1 fires one shot. Hatch: command 0 shut or shutting,
// else counts up while it opens; counter0 the frames it has stood open.
// Flame shell: work0 the way its flicker runs (+1 or -1).
#include "core/game_state.h"
#include "core/sound.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/missiles.h"
#include "engine/rank_score.h"
#include "engine/terrain.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"

namespace {

// The pieces of a leg, as the jointed-leg routine reads its variant, and
// the cap drawn over the knee.
enum RobotLegPiece : int16_t { kThigh = 0, kShin = 1, kFoot = 2, kKneeCap = 3 };
// The head cannon and the gun on it share a kind; the variant is their frame.
enum RobotHeadPiece : int16_t { kHeadCannon = 0, kHeadGun = 2 };
constexpr int kHeadWreckFrame = 1;

// parts1 holds the far leg; parts2 the near leg, the head and what it carries.
constexpr short kHeadIndex = 3;
constexpr short kFirstHatchIndex = 4;
constexpr short kHatchCount = 3;
constexpr short kHeadGunIndex = 7;

constexpr double kFootHeight = 159;
constexpr double kWreckFootHeight = -16;
constexpr double kStrideSpeed = 1.6;
constexpr double kFirstStrideSpeed = 2;
constexpr double kLegLength = 72;
constexpr int kSetUpShiftX = 160;

// Patrol ends, screen x.
constexpr int kPatrolLeft = 380;
constexpr int kPatrolRight = 580;

// The body's tilt toward the player stays within this arc.
constexpr int kTiltFrom = 480;
constexpr int kTiltTo = 576;

// The scroll creeps on until the fight's screen is reached.
constexpr double kApproachScroll = 0.5;
constexpr double kFightScrollEnd = 2480;
constexpr double kScrollAfterLanding = 1;

constexpr int kTimeOutFrame = 3200;
constexpr int kSelfDestructStart = 1000;
constexpr int kSelfDestructEnd = 1200;
constexpr int kClosedUpFrame = 5;
constexpr int kWreckFrame = 6;

constexpr short kLaserStart = 120;
// Neither the head nor its gun fires left of this screen x.
constexpr int kFireLineScreenX = 280;
constexpr int kBurstShotEvery = 11;
constexpr int kBurstEnd = 25;
// The head's burst period and its gun's, by fire mode (0, 1); the gun
// shoots less often on easy.
constexpr short kBurstPeriod[2] = {180, 90};
constexpr short kGunPeriod[2] = {15, 30};
constexpr short kEasyGunPeriod[2] = {20, 40};

constexpr int kKneeCapFrameNear = 9;
constexpr int kKneeCapFrameFar = 10;
// The near foot is never drawn below this screen line.
constexpr double kFootFloorScreenY = 314;
// The wreck leaves once this far past the left screen edge.
constexpr double kWreckGoneScreenX = -240;

constexpr int kHatchOpenFrame = 4;
constexpr int kHatchLaunchAt = 6;
constexpr int kHatchCloseAt = 12;
constexpr int kGrenadeTurn = 192;

constexpr int kFlameShellSolidAge = 17;
constexpr int kFlameShellRadius = 24;

// Far leg, behind the body.
constexpr BossPartPlace kFarLeg[] = {
    {Stage6PartKindRobotLeg, 0, 0, kAngleDown, kThigh, -1},
    {Stage6PartKindRobotLeg, kLegLength, 0, kAngleDown, kShin, 0},
    {Stage6PartKindRobotLeg, kLegLength, 0, kAngleDown, kFoot, 1},
    {Stage6PartKindRobotLeg, kLegLength, 0, kAngleDown, kKneeCap, 0},
};

// Near leg, head, hatches, gun and knee cap, in front of it. The thighs
// start half a turn apart, so the legs stride in turn.
constexpr BossPartPlace kNearSide[] = {
    {Stage6PartKindRobotLeg, 0, 0, kAngleUp, kThigh, -1},
    {Stage6PartKindRobotLeg, kLegLength, 0, kAngleUp, kShin, 0},
    {Stage6PartKindRobotLeg, kLegLength, 0, kAngleUp, kFoot, 1},
    {Stage6PartKindRobotHeadCannon, 28, 50, kAngleLeft, kHeadCannon, -1},
    {Stage6PartKindRobotGrenadeHatch, -21, 41, kAngleLeft, 0, kHeadIndex},
    {Stage6PartKindRobotGrenadeHatch, -47, 41, kAngleLeft, 1, kHeadIndex},
    {Stage6PartKindRobotGrenadeHatch, -73, 41, kAngleLeft, 2, kHeadIndex},
    {Stage6PartKindRobotHeadCannon, 62, -18, kAngleLeft, kHeadGun, kHeadIndex},
    {Stage6PartKindRobotLeg, kLegLength, 0, kAngleUp, kKneeCap, 0},
};

// The parts of a table; the legs among them take the frame set of their
// side (1 near, 0 far).
template <int N>
short AddParts(ActorPart* parts, const BossPartPlace (&places)[N], uint8_t frameSet) {
  PlaceBossParts(parts, places, N);
  for (short i = 0; i < N; ++i) {
    if (parts[i].kind == Stage6PartKindRobotLeg) parts[i].frameSet = frameSet;
  }
  return N;
}

void SetUpRobot(short slot) {
  Actor& a = gActorPoolA[slot];
  SetUpBody(gActorPoolA, slot,
            {.hitPoints = 3900, .radius = 35, .circleX = 13, .circleY = 9, .cullMarginX = 410,
             .cullMarginY = 410, .drawMarginX = 64, .drawMarginY = 64, .keepsFrameCounter = true});
  a.velX = a.velY = 0;
  a.speed = kFirstStrideSpeed;
  a.airFrames = 0;
  a.heading = 0;
  a.phase = 0;
  a.counter0 = 0;
  a.counter1 = kPatrolLeft;
  a.counter2 = 0;
  a.counter3 = 0;
  a.footHeight = kFootHeight;
  a.posX += kSetUpShiftX;
  StandOnFloor(a.posX, a.posY, kFootHeight);
  a.partCount1 = AddParts(a.parts1, kFarLeg, 0);
  a.partCount2 = AddParts(a.parts2, kNearSide, 1);
  a.facing = 0;
  a.angle = kAngleLeft;
}

// Past its time it closes up over 20 frames and blows apart 200 frames
// after the time-out, worth nothing whatever ends it.
void CountDownToSelfDestruct(Actor& a) {
  if (a.frameCounter > kTimeOutFrame && a.counter3 < kSelfDestructStart) {
    a.hitPoints = a.maxHitPoints = -1;
    a.scoreValue = 0;
    a.counter3 = kSelfDestructStart;
  }
  if (a.counter3 < kSelfDestructStart) return;
  ++a.counter3;
  if (a.counter3 % 4 == 0 && a.frame < kClosedUpFrame) ++a.frame;
  if (a.counter3 > kSelfDestructEnd) a.state = ActorStateDestroyed;
}

// Back and forth between the patrol ends, and always right while the
// player is behind it. A step sets off the frame after a pause ends; the
// pause lasts while either thigh's step timer runs.
void Stride(Actor& a) {
  if (a.counter2 == 1) {
    if (a.posX > ScreenToWorldX(a.counter1)) {
      a.counter1 = kPatrolLeft;
      a.counter2 = 0;
    }
  } else if (a.posX < ScreenToWorldX(a.counter1)) {
    a.counter2 = 1;
    a.counter1 = kPatrolRight;
  }
  if (a.posX < gPlayerX) {
    a.counter2 = 1;
    a.counter1 = kPatrolRight;
  }
  if (a.counter0 == 1) {
    a.counter0 = 0;
    a.speed = ScreenToWorldX(a.counter1) > a.posX ? kStrideSpeed : -kStrideSpeed;
  }
  const int farStep = a.parts1[kThigh].command;
  const int nearStep = a.parts2[kThigh].command;
  if (farStep > 0 || nearStep > 0) {
    a.speed = 0;
    if (farStep + nearStep == 2) a.counter0 = 1;
  }
  const int stride = (a.parts2[kThigh].angle + a.parts2[kShin].counter1) / 2;
  a.drawOffsetY = static_cast<int16_t>(AbsoluteValue(26 * gCosineTable[WrapAngle(stride)]));
}

void Fight(Actor& a) {
  ActorPart& head = a.parts2[kHeadIndex];
  ActorPart& gun = a.parts2[kHeadGunIndex];
  const short rank = a.rankAtSpawn;
  if (a.frameCounter % 2 == 0) {
    const int aim = ClampAngleToArc(AngleToPoint(a.posX, a.posY, gPlayerX, gPlayerY), kTiltFrom,
                                    kTiltTo, 0);
    a.angle = static_cast<int16_t>(TurnAngleToward(aim, a.angle, 1));
  }
  if (IsOnBeat(a.frameCounter, ScaleIntervalFlat, 600, 250, rank) && head.command == 0) {
    head.command = kLaserStart;
    a.phase = static_cast<int16_t>((a.phase + 1) % 2);
  }
  // Mode 1 bursts twice as often and shoots the gun half as often.
  if (IsOnBeat(a.frameCounter, ScaleIntervalByRank, kBurstPeriod[a.phase], 50, rank) &&
      head.command == 0 && head.posX > ScreenToWorldX(kFireLineScreenX)) {
    head.counter1 = 1;
  }
  const short gunPeriod =
      GetDifficulty() == DifficultyEasy ? kEasyGunPeriod[a.phase] : kGunPeriod[a.phase];
  if (IsOnBeat(a.frameCounter, ScaleIntervalFlat, gunPeriod, 4, rank) && head.command == 0 &&
      gun.posX > ScreenToWorldX(kFireLineScreenX)) {
    gun.command = 1;
  }
}

// One hatch after the other, a ninth of ScaleIntervalFlat(36) apart.
void RunHatchSequence(Actor& a) {
  if (IsOnBeat(a.frameCounter, ScaleIntervalFlat, 100, 80, a.rankAtSpawn) && a.counter3 == 0) {
    a.counter3 = 1;
  }
  if (a.counter3 <= 0 || a.counter3 >= kSelfDestructStart) return;
  ++a.counter3;
  const short rank = a.rankAtSpawn;
  const int beat = a.counter3 % ScaleIntervalFlat(36, rank);
  for (short h = 0; h < kHatchCount; ++h) {
    if (beat != ScaleIntervalFlat(static_cast<short>(9 * (h + 1)), rank)) continue;
    a.parts2[kFirstHatchIndex + h].command = 1;
    if (h == kHatchCount - 1) a.counter3 = 0;
  }
}

void PatrolAndFight(short slot) {
  Actor& a = gActorPoolA[slot];
  CountDownToSelfDestruct(a);
  gScrollSpeedTarget = ScreenToWorldX(640) < kFightScrollEnd ? kApproachScroll : 0;
  Stride(a);
  Fight(a);
  RunHatchSequence(a);
  WalkOnFloor(gActorPoolA, slot, 0);
}

void Fell(Actor& a) {
  SpawnMediumExplosion(a.posX, a.posY, 1, -1);
  a.footHeight = kWreckFootHeight;
  a.velY = 0;
  a.state = ActorStateDying;
  a.airFrames = 1;
  a.frameCounter = 0;
  a.frame = kWreckFrame;
}

// The wreck drops straight down, keeping its tilt, to 16 px into the floor.
void DropWreck(short slot) {
  Actor& a = gActorPoolA[slot];
  a.groundAngle = a.angle;
  const short wasAirborne = a.airFrames;
  StepWithGravity(gActorPoolA, slot, 1, 0);
  if (wasAirborne > 0 && a.airFrames == 0) {
    SpawnMediumExplosion(a.posX, a.posY, 1, -1);
    SpawnSmallExplosion(a.parts1[kShin].posX, a.parts1[kShin].posY, 1, -1);
    SpawnSmallExplosion(a.parts2[kShin].posX, a.parts2[kShin].posY, 1, -1);
    gScrollSpeedTarget = kScrollAfterLanding;
  } else if (a.airFrames > 0 && a.frameCounter % 10 == 0) {
    SpawnSmallExplosion(a.posX, a.posY, 0, -1);
  }
  if (WorldToScreenX(a.posX) < kWreckGoneScreenX) a.state = ActorStateFree;
}

void SetUpLeg(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  SetUpPart(parts, index,
            {.hitKind = HitKindShootableHarmful, .drawMarginX = 128, .drawMarginY = 128});
  // Only the near leg can be shot or touched.
  if (p.frameSet != 1) return;
  static constexpr HitCircle kBone[] = {{16, 6, 0}, {16, 36, 0}, {16, 66, 0}};
  static constexpr HitCircle kFootCircles[] = {
      {19, 26, 35}, {15, 1, 16}, {10, 33, 8}, {10, 33, -12}, {10, 33, -33}};
  if (p.variant == kThigh || p.variant == kShin) SetPartCircles(parts, index, kBone, 3, false);
  if (p.variant == kFoot) SetPartCircles(parts, index, kFootCircles, 5, false);
}

void StepLeg(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& robot = pool[slot];
  if (p.variant == kKneeCap) {
    p.frameCounter = NextFrameCount(p.frameCounter);
    p.frame = p.frameSet == 1 ? kKneeCapFrameNear : kKneeCapFrameFar;
    p.drawOffsetY = robot.drawOffsetY;
    SyncPartToPart(parts, kThigh, parts, index);
    return;
  }
  UpdateJointedLegPart(pool, slot, parts, index, 18, 64, 256, 192, 0, 16);
  if (p.variant == kFoot && p.posY + p.drawOffsetY > ScreenToWorldY(kFootFloorScreenY)) {
    p.drawOffsetY = 0;
    p.posY = ScreenToWorldY(kFootFloorScreenY);
  }
}

void SetUpHead(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  SetUpPart(parts, index, {.drawMarginX = 192, .drawMarginY = 192, .frame = p.variant});
  if (p.variant != kHeadCannon) return;
  static constexpr HitCircle kHead[] = {{43, -54, 6}, {34, 23, 3}, {14, 74, -1}, {12, 109, 0}};
  p.hitKind = HitKindShootableHarmful;
  SetPartCircles(parts, index, kHead, 4, false);
}

// The laser, then the burst: two large bullets 11 frames apart.
void RunHeadCannon(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.angle = pool[slot].angle;
  if (SyncPartToOwner(pool, slot, parts, index, 1) == 0 || p.state != ActorStateActive) return;
  static const LaserCycle kLaser = CommonLaserCycle(127, 0);
  RunLaserStep(pool, slot, parts, index, kLaser);
  if (p.counter1 <= 0) return;
  ++p.counter1;
  if (p.counter1 % kBurstShotEvery == 0) {
    SpawnEnemyBullet(BulletTypeLarge, p.angle, ScaleBulletSpeed(6),
                     RotateOffsetX(p.posX, 110, 32, p.angle),
                     RotateOffsetY(p.posY, 110, 32, p.angle) + p.drawOffsetY, 1);
  }
  if (p.counter1 > kBurstEnd) p.counter1 = 0;
}

// Fires when told, then turns toward the player within the quarter turn
// above the head's line.
void RunHeadGun(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const ActorPart& head = parts[kHeadIndex];
  if (SyncPartToPart(parts, kHeadIndex, parts, index) == 0) return;
  if (p.command > 0) {
    p.command = 0;
    SpawnEnemyBullet(BulletTypeTwin, p.angle, ScaleBulletSpeed(4),
                     RotateOffsetX(p.posX, 38, 0, p.angle),
                     RotateOffsetY(p.posY, 38, 0, p.angle) + p.drawOffsetY, 1);
  }
  const int aim = ClampAngleToArc(AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY), 832, 0,
                                  head.angle);
  p.angle = static_cast<int16_t>(TurnAngleToward(aim, p.angle, 4));
}

// Open a step every third frame, stand open for 12 frames with the grenade
// thrown on the sixth, then shut a step every third frame.
void RunHatch(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (p.command == 0) {
    p.counter0 = 0;
    if (p.frameCounter % 3 == 0 && p.frame > 0) --p.frame;
    return;
  }
  ++p.command;
  if (p.command % 3 == 0 && p.frame < kHatchOpenFrame) ++p.frame;
  if (p.frame < kHatchOpenFrame) return;
  ++p.counter0;
  if (p.counter0 == kHatchLaunchAt) {
    const short grenade = SpawnActorC(p.posX, p.posY + p.drawOffsetY, PoolCTypeGrenade,
                                      static_cast<short>(WrapAngle(p.angle + kGrenadeTurn)));
    // The grenade's set-up reads the hatch's place in the row as its throw.
    if (grenade >= 0) gActorPoolC[grenade].counter0 = p.variant;
  }
  if (p.counter0 >= kHatchCloseAt) p.command = 0;
}

void SetUpFlameShell(EnemyBullet& b) {
  b.state = BulletStateFlying;
  b.hitRadius[0] = kFlameShellRadius;
  b.rotates = 1;
  SetVelocity(b, b.heading, b.speed);
  RequestSoundEffect(SoundEffectStageSlot0);
  b.cullMargin = 1000;
  b.drawMargin = 48;
  b.animFrame = 0;
  b.flashFrame = 99;
  b.blend = 1;
  b.alpha = 192;
  b.angle = static_cast<int16_t>(RuntimeRandom() % 1024);
  b.work0 = 1;
}

// Through the world, not with the scroll; walls stop it only after its
// first 16 frames. Frames 0 to 4, then back and forth between 2 and 4.
void FlyFlameShell(EnemyBullet& b) {
  if (b.age >= kFlameShellSolidAge && HitsWallMovingWithScreen(b)) b.state = BulletStateVanishing;
  b.posX += b.velX;
  b.posY += b.velY;
  if (b.age % 4 != 0) return;
  b.animFrame = static_cast<int16_t>(b.animFrame + b.work0);
  if (b.work0 == 1 && b.animFrame > 4) {
    b.work0 = -1;
    b.animFrame = 4;
  } else if (b.work0 == -1 && b.animFrame < 2) {
    b.work0 = 1;
    b.animFrame = 2;
  }
}

// It burns out where it stopped, drifting on at a quarter of its speed.
void BurnOutFlameShell(EnemyBullet& b) {
  b.posX += b.velX / 4;
  b.posY += b.velY / 4;
  ++b.animFrame;
  if (b.animFrame > 7) b.state = BulletStateFree;
}

}  // namespace

void Stage6WalkerRobot(short slot) {
  Actor& a = gActorPoolA[slot];
  if (a.state == ActorStateSpawned) {
    SetUpRobot(slot);
    return;
  }
  if (a.state == ActorStateActive) PatrolAndFight(slot);
  if (a.state == ActorStateDestroyed) Fell(a);
  if (a.state == ActorStateDying) DropWreck(slot);
}

void Stage6RobotLegPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  if (p.state >= ActorStateDestroyed) {
    if (p.variant == kKneeCap) {
      p.state = ActorStateFree;
      return;
    }
    // The thigh folds up toward 960, the shin swings away toward 576.
    FoldJointedLegPart(pool, slot, parts, index, 960, 576);
    return;
  }
  if (p.state == ActorStateSpawned) SetUpLeg(parts, index);
  StepLeg(pool, slot, parts, index);
}

void Stage6RobotHeadCannonPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& robot = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpHead(parts, index);
  if (p.state == ActorStateActive) {
    if (p.variant == kHeadGun) {
      RunHeadGun(parts, index);
    } else {
      RunHeadCannon(pool, slot, parts, index);
    }
  }
  if (p.state >= ActorStateDestroyed) {
    if (p.variant == kHeadGun) {
      p.state = ActorStateFree;
      return;
    }
    PlacePartOnOwner(pool, slot, parts, index, 0);
    p.frame = kHeadWreckFrame;
  }
  if (p.state != ActorStateFree) p.drawOffsetY = robot.drawOffsetY;
}

void Stage6RobotGrenadeHatchPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index, {.hitPoints = 150, .drawMarginX = 16, .drawMarginY = 16});
  }
  if (p.state == ActorStateActive) {
    p.angle = parts[kHeadIndex].angle;
    if (SyncPartToPart(parts, kHeadIndex, parts, index) == 0) return;
    if (p.state == ActorStateActive) RunHatch(parts, index);
  }
  if (p.state >= ActorStateDestroyed) {
    p.state = ActorStateFree;
    return;
  }
  p.drawOffsetY = pool[slot].drawOffsetY;
}

void Stage6FlameShellBullet(short slot) {
  EnemyBullet& b = gEnemyBullets[slot];
  if (b.state == BulletStateSpawned) SetUpFlameShell(b);
  if (b.state == BulletStateFlying) FlyFlameShell(b);
  if (b.state == BulletStateVanishing) b.state = BulletStateBurningOut;
  if (b.state == BulletStateBurningOut) BurnOutFlameShell(b);
}
