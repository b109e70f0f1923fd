// The stage-3 boss's parts: the two cores, the body pieces, the two chains
// with their pincers, the ten armour plates and the orbiting pods. They
// read the boss's phase and end four of its phases themselves.
//
// Fields by part. Core: command the time-out count; frame 0 open to 5
// shut, -1 dead. Chain segment: variant the place from the root (0) to the
// tip (12); command the swing s, counter0 its limit, counter1 its step;
// offsetAlong the distance from the parent segment. Pincer: variant 0 and
// 1 the jaws, 2 the gun; counter0 the jaw opening. Plate: variant the plate
// number (0 to 4 upper row, 5 to 9 lower); offsetAcross slides between 0
// and 37 out. Orbit pod: baseAngle the orbit angle, aux1 the orbit radius,
// counter1 the fire count, beamFiring 1 while it charges.
#include <algorithm>

#include "core/game_state.h"
#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "stages/common/boss_protocol.h"
#include "stages/common/part_steps.h"
#include "stages/stage3/boss.h"
#include "stages/stage3/stage3_handlers.h"
#include "stages/stage3/stage3_types.h"

namespace {

// Keeps a part at a fixed turn from the body: the body's angle plus the part's own baseAngle,
// wrapped.
void FollowBodyAngle(const Actor& boss, ActorPart& p) {
  p.angle = static_cast<int16_t>(WrapAngle(boss.angle + p.baseAngle));
}

// Chain segments and pincers call this right after they are placed, so the scroll step lands on
// the placed position.
void RideTheScroll(ActorPart& p) {
  p.posX += gScrollStepX;
  p.posY += gScrollStepY;
}

// Chain segments and pincers go in a small burst.
void BurstSmall(ActorPart& p) {
  p.state = ActorStateFree;
  const int angle = RuntimeRandom() % 1024;
  SpawnEffect(EffectTypeExplosionSmall, p.posX, p.posY, angle, 0, 0);
}

// In these three phases the chains are out: segments show a frame and pincers hang from the chain
// tips. In every other phase segments take frame -1 and pincers dock on the body.
bool IsChainOut(short phase) {
  return phase == Stage3BossExtending || phase == Stage3BossAttacking ||
         phase == Stage3BossRetracting;
}

}  // namespace

// ---- Core ---------------------------------------------------------------

void Stage3BossCorePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitPoints = 2100, .radius = 17, .hitKind = HitKindShootableHarmful,
               .drawMarginX = 32, .drawMarginY = 32});
    p.unlockValue = 1;
  }
  if (p.state == ActorStateActive) {
    FollowBodyAngle(boss, p);
    SyncPartToOwner(pool, slot, parts, index, 1);
    // Only a positive command, the time-out count, is passed to StepBossCoreTimeOut; at 0 the core
    // waits.
    if (p.command > 0) StepBossCoreTimeOut(p);
  }
  if (p.state >= ActorStateDestroyed) FollowBodyAngle(boss, p);
  RunCoreDeath(boss, p, kStage3BossCores);
}

// ---- Body ---------------------------------------------------------------

// The body pieces ride along through the death and go with the boss.
void Stage3BossBodyPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 21, .circleX = -60, .hitKind = HitKindShootableHarmful,
               .drawMarginX = 96, .drawMarginY = 96});
    // Circles 1 to 4 go at -30, 0, 30 and 60 along. With circle 0 at -60, the piece is covered by
    // five radius-21 circles spaced 30 apart.
    for (short i = 1; i < 5; ++i) {
      SetPartHitCircle(parts, index, i, 21, static_cast<short>(-60 + 30 * i), 0);
    }
  }
  if (p.state == ActorStateActive) {
    FollowBodyAngle(boss, p);
    SyncPartToOwner(pool, slot, parts, index, 1);
  } else if (p.state > ActorStateActive) {
    PlacePartOnOwner(pool, slot, parts, index, 0);
  }
  // The piece copies the boss's state every frame, overwriting any state set earlier, so it is
  // destroyed and freed only with the boss.
  p.state = boss.state;
}

// ---- Chains -------------------------------------------------------------

namespace {

// Rest angle a and swing b of one chain.
struct ChainPose {
  // The angle the segment folds back to, and the middle of its swing: s ranges between 0 and twice
  // this value.
  short restAngle;
  short swing;
};

constexpr short kChainReach = 22;
constexpr short kSwingStep = 2;

// The swing slows near its far end: one unit every third frame within 8.
void AdvanceSwing(ActorPart& p) {
  // Moves s toward its current end and bounces at 0 and at the limit. d, the distance from the
  // limit, sets t from 1 to 7. t is 1 at a distance of 80 or more, and it rises by one below each
  // of 80, 64, 48, 32, 16 and 8.
  const int s = p.command;
  const int limit = p.counter0;
  const int d = s < limit ? limit - s : s - limit;
  int t = 1;
  for (int near : {80, 64, 48, 32, 16, 8}) t += d < near ? 1 : 0;
  int next = s;
  // At t 1, s moves a whole step every frame; otherwise it moves half a step on frames divisible
  // by t/2. Example: limit 48 and s 24 give d 24, t 5 and t/2 2, so s gains 1 every second frame.
  // Once d is below 16, t/2 is 3.
  if (t == 1) {
    next += p.counter1;
  } else if (p.frameCounter % (t / 2) == 0) {
    next += p.counter1 / 2;
  }
  int step = p.counter1;
  // A negative limit swings between the limit and 0, a positive one between 0 and the limit.
  // Passing either end clamps s there and turns the step toward the other end at kSwingStep;
  // otherwise counter1 keeps its step.
  if (limit < 0) {
    if (next < limit) {
      next = limit;
      step = kSwingStep;
    } else if (next > 0) {
      next = 0;
      step = -kSwingStep;
    }
  } else if (next > limit) {
    next = limit;
    step = -kSwingStep;
  } else if (next < 0) {
    next = 0;
    step = kSwingStep;
  }
  p.command = static_cast<int16_t>(next);
  p.counter1 = static_cast<int16_t>(step);
}

// Puts s at the middle of its range, with the limit at twice the swing and the first step toward
// the limit. Example: swing -24 gives s -24, limit -48 and step -2.
void RestartSwing(ActorPart& p, const ChainPose& pose) {
  p.command = pose.swing;
  p.counter0 = static_cast<int16_t>(2 * pose.swing);
  p.counter1 = static_cast<int16_t>(pose.swing < 1 ? -kSwingStep : kSwingStep);
}

// A segment swings by s times its place from the root, capped at 10. The root (0) does not swing,
// and segment 5 at s 24 sits 120 off its rest angle. The last three segments all swing by 10 s,
// which the tip test in MoveSegment relies on.
int SwungAngle(const ActorPart& p, const ChainPose& pose) {
  return WrapAngle(pose.restAngle + std::min<int>(p.variant, 10) * p.command);
}

void ReachOut(ActorPart& p, const ChainPose& pose) {
  p.offsetAlong = ApproachValue(p.offsetAlong, 4, kChainReach);
  p.angle = static_cast<int16_t>(TurnAngleToward(SwungAngle(p, pose), p.angle, 8));
}

void MoveSegment(Actor& boss, ActorPart* parts, ActorPart& p, const ChainPose& pose) {
  const short phase = boss.phase;
  // While extending, the swing is reset to its start every frame, so the chain reaches out along
  // its rest curl. The swing advances only once the boss is attacking.
  if (phase == Stage3BossExtending) {
    RestartSwing(p, pose);
    ReachOut(p, pose);
  } else if (phase == Stage3BossAttacking) {
    AdvanceSwing(p);
    ReachOut(p, pose);
  }
  // The tip (variant 12) ends extending once it is at full reach and exactly on its swung angle.
  // While attacking, the same test only sets the phase the boss already has.
  if ((phase == Stage3BossExtending || phase == Stage3BossAttacking) &&
      p.variant == kStage3BossChainTipVariant && p.offsetAlong == kChainReach &&
      p.angle == WrapAngle(pose.restAngle + 10 * p.command)) {
    boss.phase = Stage3BossAttacking;
  }
  // Looping, moving to loop and retracting fold the chain in by 2 a frame. Segment 1 stops 3 out,
  // its set-up offset, and the rest stop at 0. Each segment turns back to rest by 32 a frame.
  if (phase < 0) {
    p.offsetAlong = ApproachValue(p.offsetAlong, 2, p.variant == 1 ? 3 : 0);
    p.angle = static_cast<int16_t>(TurnAngleToward(pose.restAngle, p.angle, 32));
    // Folded once the upper chain's tip is level with its last segment.
    const double gap =
        parts[kStage3BossUpperChainTip].posY - parts[kStage3BossUpperChainNearTip].posY;
    // Any segment of either chain that is back at rest can end retracting, but the gap is always
    // measured between the upper chain's parts 3 and 13.
    if (AbsoluteValue(gap) < 2 && p.angle == pose.restAngle && phase == Stage3BossRetracting) {
      boss.phase = Stage3BossMovingToLoop;
    }
  }
}

void RunChainSegment(Actor* pool, short slot, ActorPart* parts, short index,
                     const ChainPose& pose) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  const bool root = p.variant == 0;
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 32, .drawMarginY = 32,
               .frame = root ? 1 : 0});
    if (root) {
      SetPartHitCircle(parts, index, 0, 17, 0, 0);
    } else {
      for (short i = 0; i < 3; ++i) SetPartHitCircle(parts, index, i, 5, static_cast<short>(10 * i), 0);
    }
    RestartSwing(p, pose);
  }
  if (p.state == ActorStateActive) {
    p.frame = IsChainOut(boss.phase) ? (root ? 1 : 0) : -1;
    if (root) {
      SyncPartToOwner(pool, slot, parts, index, 1);
    } else {
      SyncPartToPart(parts, p.linkedPart, parts, index);
      RideTheScroll(p);
      if (p.state == ActorStateActive) MoveSegment(boss, parts, p, pose);
    }
    // While the boss is looping, this replaces the fold turn MoveSegment made, so the whole chain
    // turns with the body from its baseAngle.
    if (boss.phase == Stage3BossClosing || boss.phase == Stage3BossLooping) {
      FollowBodyAngle(boss, p);
    }
  }
  // Only the root sees the boss destroyed; the rest follow it freed.
  if (p.state >= ActorStateDestroyed) BurstSmall(p);
}

// Each chain points away from the body and curls toward the left of the
// screen, whichever core faces the player.
ChainPose UpperChainPose(const Actor& boss) {
  // The rest angle and the swing sign flip with spawnEdge. At kAngleRight, set when core 0 is
  // alive as the attack begins, the upper chain rests up with swing -24; otherwise it rests down
  // with swing 24.
  if (boss.spawnEdge == kAngleRight) return {kAngleUp, -24};
  return {kAngleDown, 24};
}

ChainPose LowerChainPose(const Actor& boss) {
  if (boss.spawnEdge == kAngleRight) return {kAngleDown, 24};
  return {kAngleUp, -24};
}

}  // namespace

void Stage3BossUpperChainPart(Actor* pool, short slot, ActorPart* parts, short index) {
  RunChainSegment(pool, slot, parts, index, UpperChainPose(pool[slot]));
}

void Stage3BossLowerChainPart(Actor* pool, short slot, ActorPart* parts, short index) {
  RunChainSegment(pool, slot, parts, index, LowerChainPose(pool[slot]));
}

// ---- Pincers ------------------------------------------------------------

namespace {

// Negative for the pincers on the upper chain's tip (part 3), positive for the lower chain's.
constexpr short kDockedAcross = 51;
// Jaw 0 opens to -192 and jaw 1 to +192, at 16 a frame, which is twelve frames from shut.
constexpr short kJawOpen = 192;
constexpr double kGunMuzzle = 38;

struct Circle {
  short radius, along, across;
};

// One row per variant, each circle given as radius, along and across. The two jaws mirror each
// other across, and the gun's radius-0 third circle is skipped at set-up.
constexpr Circle kPincerCircles[3][3] = {
    {{15, 13, -13}, {10, 9, -36}, {6, 5, -53}},
    {{15, 13, 13}, {10, 9, 36}, {6, 5, 53}},
    {{6, 16, 0}, {3, 25, 0}, {0, 0, 0}},
};

void FireSpark(const Actor& boss, const ActorPart& p) {
  const short base = GetDifficulty() == DifficultyInsane ? 10 : 8;
  if (boss.frameCounter % ScaleIntervalByHalfRank(base, boss.rankAtSpawn) != 0) return;
  const int a = WrapAngle(p.angle);
  SpawnEnemyBullet(Stage3BulletTypeSpark, a, ScaleBulletSpeed(4),
                   p.posX + kGunMuzzle * gCosineTable[a], p.posY + kGunMuzzle * gSineTable[a], 1);
}

void StepPincer(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  const ActorPart& tip = parts[p.linkedPart];
  const short phase = boss.phase;
  // On the chain, the pincer sits at offsetAcross 0 from the tip. Folded in, it docks on the body
  // at ±51 across and turns with the body.
  if (IsChainOut(phase)) {
    p.offsetAcross = 0;
    SyncPartToPart(parts, p.linkedPart, parts, index);
  } else {
    p.offsetAcross = p.linkedPart == kStage3BossUpperChainTip ? -kDockedAcross : kDockedAcross;
    SyncPartToOwner(pool, slot, parts, index, 1);
    FollowBodyAngle(boss, p);
  }
  RideTheScroll(p);
  if (p.state != ActorStateActive) return;
  if (phase == Stage3BossExtending) {
    p.offsetAlong = ApproachValue(p.offsetAlong, 4, kChainReach);
    p.angle = tip.angle;
    p.counter0 = 0;
  } else if (phase > Stage3BossExtending) {
    p.offsetAlong = ApproachValue(p.offsetAlong, 4, kChainReach);
    if (p.variant != kStage3BossPincerGun) {
      const short open = p.variant == 0 ? -kJawOpen : kJawOpen;
      p.counter0 = ApproachShort(p.counter0, 16, open);
    }
    p.angle = static_cast<int16_t>(WrapAngle(tip.angle + p.counter0));
    if (p.variant == kStage3BossPincerGun) FireSpark(boss, p);
  } else if (phase < 0) {
    p.offsetAlong = ApproachValue(p.offsetAlong, 4, 0);
    p.counter0 = ApproachShort(p.counter0, 16, 0);
    p.angle = static_cast<int16_t>(WrapAngle(tip.angle + p.counter0));
  }
}

}  // namespace

void Stage3BossPincerPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.hitKind = HitKindShootableHarmful, .drawMarginX = 96, .drawMarginY = 96,
               .frame = p.variant});
    for (short i = 0; i < 3; ++i) {
      const Circle& c = kPincerCircles[p.variant][i];
      if (c.radius > 0) SetPartHitCircle(parts, index, i, c.radius, c.along, c.across);
    }
  }
  if (p.state == ActorStateActive) StepPincer(pool, slot, parts, index);
  // Docked, it bursts with the boss; on a chain it goes with the tip.
  if (p.state == ActorStateDestroyed) BurstSmall(p);
}

void Stage3BossLowerPincerPart(Actor* pool, short slot, ActorPart* parts, short index) {
  Stage3BossPincerPart(pool, slot, parts, index);
}

// ---- Armour plates ------------------------------------------------------

namespace {

constexpr short kPlateOut = 37;
constexpr short kNoPlate = -1;

// parts2 entry of each plate number.
constexpr short kPlateEntry[10] = {29, 31, 33, 32, 30, 34, 36, 38, 37, 35};
// The plate each one waits for: closing from the ends to the middle,
// opening from the middle out.
constexpr short kClosingAfter[10] = {kNoPlate, 0, 3, 4, kNoPlate, kNoPlate, 5, 8, 9, kNoPlate};
// Closing, plates 0 and 4 go first, then 1 (after 0) and 3 (after 4), then 2 (after 3). Opening, 2
// goes first, then 1 and 3, then 0 and 4, which both wait for 1. The lower row does the same with
// 5 to 9.
constexpr short kOpeningAfter[10] = {1, 2, kNoPlate, 2, 1, 6, 7, kNoPlate, 7, 6};

bool IsPlateDone(const ActorPart* parts, short plate, double across) {
  return plate == kNoPlate || AbsoluteValue(parts[kPlateEntry[plate]].offsetAcross) == across;
}

void SlidePlate(Actor& boss, ActorPart* parts, ActorPart& p) {
  const short plate = p.variant;
  if (boss.phase == Stage3BossClosing) {
    if (IsPlateDone(parts, kClosingAfter[plate], 0)) {
      p.offsetAcross = ApproachValue(p.offsetAcross, 4, 0);
    }
    // The middle plates, 2 and 7, close last. Once either is shut and the body's angle is a whole
    // multiple of a half turn, the chains start extending.
    if ((plate == 2 || plate == 7) && p.offsetAcross == 0 && boss.angle % kHalfTurn == 0) {
      boss.phase = Stage3BossExtending;
    }
  } else if (boss.phase <= Stage3BossMovingToLoop) {
    if (IsPlateDone(parts, kOpeningAfter[plate], kPlateOut)) {
      p.offsetAcross = ApproachValue(p.offsetAcross, 4, plate < 5 ? -kPlateOut : kPlateOut);
    }
    // Plates 0 and 5 open last. The boss loops again once either is fully out, the body has
    // reached its loop height (counter3 1) and velY has come to 0.
    if ((plate == 0 || plate == 5) && AbsoluteValue(p.offsetAcross) == kPlateOut &&
        boss.counter3 == 1 && boss.velY == 0) {
      boss.phase = Stage3BossLooping;
    }
  }
}

}  // namespace

void Stage3BossArmourPlatePart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    // Only plates 0, 4, 5 and 9 can be hit, each with a radius-8 circle and two radius-5 circles
    // at ±9 across. The frame is the plate's place in its row, so both rows share frames 0 to 4.
    const bool outer = p.variant % 5 == 0 || p.variant % 5 == 4;
    SetUpPart(parts, index,
              {.radius = static_cast<short>(outer ? 8 : 0),
               .hitKind = static_cast<int16_t>(outer ? HitKindShootableHarmful : HitKindNone),
               .drawMarginX = 32, .drawMarginY = 32, .frame = p.variant % 5});
    if (outer) {
      SetPartHitCircle(parts, index, 1, 5, 0, -9);
      SetPartHitCircle(parts, index, 2, 5, 0, 9);
    }
  }
  if (p.state == ActorStateActive) {
    FollowBodyAngle(boss, p);
    SyncPartToOwner(pool, slot, parts, index, 1);
    if (p.state == ActorStateActive) SlidePlate(boss, parts, p);
  }
  // They only copy the boss's destruction, all ten in one frame.
  if (ExplodeIfDestroyed(p)) boss.state = ActorStateDestroyed;
}

// ---- Orbit pods ---------------------------------------------------------

namespace {

constexpr double kOrbitRadius = 140;
constexpr double kPodMuzzle = 30;
constexpr double kOrbSpeed = 3.5;

void ChargeAndFire(Actor* pool, short slot, ActorPart* parts, short index, short interval) {
  ActorPart& p = parts[index];
  // counter1 0 means idle; OrbitAndFire sets it to 1 and each call here counts it up. At 2 the
  // glow bullet is bound 30 ahead of the pod and beamFiring is set. At interval/2 the orb fires,
  // recoil is set only if the returned slot is 0 or more, and the count returns to 0.
  if (p.counter1 <= 0) return;
  p.counter1 = static_cast<int16_t>(p.counter1 + 1);
  if (p.counter1 == 2) {
    p.beamFiring = 1;
    const short glow = SpawnEnemyBullet(BulletTypePartFollower, 0, 15, 0, 0, 0);
    BindBulletToPart(glow, slot, index, kPodMuzzle, 0, pool, parts, 0);
  }
  if (p.counter1 == interval / 2) {
    p.beamFiring = 0;
    const int a = WrapAngle(p.angle);
    const short orb = SpawnEnemyBullet(Stage3BulletTypeFlameOrb, a, kOrbSpeed,
                                       p.posX + kPodMuzzle * gCosineTable[a],
                                       p.posY + kPodMuzzle * gSineTable[a], 1);
    if (orb >= 0) p.recoil = 4;
    p.counter1 = 0;
  }
}

void OrbitAndFire(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  // The base interval is 22 below hard and 40 from hard on. The floor of 6 keeps interval/2 at 3
  // or more, past the glow at count 2.
  const short base = GetDifficulty() < DifficultyHard ? 22 : 40;
  const short interval = std::max<short>(ScaleIntervalByHalfRank(base, boss.rankAtSpawn), 6);
  if (boss.phase > 0) {
    p.aux1 = ApproachValue(p.aux1, 4, 0);
    if (p.aux1 == 0) p.frame = -1;
  } else if (boss.phase <= Stage3BossLooping) {
    p.frame = 0;
    p.aux1 = ApproachValue(p.aux1, 8, kOrbitRadius);
    // Odd and even pods fire half an interval apart.
    const int beat = index % 2 == 0 ? 0 : interval / 2;
    if (p.aux1 == kOrbitRadius && boss.frameCounter % interval == beat &&
        boss.posX < ScreenToWorldX(340) && p.counter1 == 0) {
      p.counter1 = 1;
    }
  }
  // A charge once begun is finished whatever the phase.
  ChargeAndFire(pool, slot, parts, index, interval);
  // The pod was already placed this frame, so these offsets place it on the next call.
  const int orbit = WrapAngle(p.baseAngle);
  p.offsetAlong = p.aux1 * gCosineTable[orbit];
  p.offsetAcross = p.aux1 * gSineTable[orbit];
}

}  // namespace

void Stage3BossOrbitPodPart(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const Actor& boss = pool[slot];
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) {
    SetUpPart(parts, index,
              {.radius = 10, .circleX = 20, .hitKind = HitKindShootableHarmful,
               .drawMarginX = 60, .drawMarginY = 60, .frame = -1});
    SetPartHitCircle(parts, index, 1, 21, 0, 0);
    p.maxHitPoints = 0;
    p.aux1 = 0;
  }
  if (p.state == ActorStateActive) {
    // The orbit turns 4 a frame in the direction of the loop sign counter2, which is 256 frames
    // per 1024-step turn.
    p.baseAngle = static_cast<int16_t>(WrapAngle(p.baseAngle + (boss.counter2 > 0 ? 4 : -4)));
    // Last frame's position: the pod faces away from the body.
    p.angle = static_cast<int16_t>(AngleToPoint(boss.posX, boss.posY, p.posX, p.posY));
    SyncPartToOwner(pool, slot, parts, index, 1);
    if (p.state == ActorStateActive) OrbitAndFire(pool, slot, parts, index);
  }
  if (p.state > ActorStateActive) p.state = ActorStateFree;
  // The boss's vertical draw offset is copied to the pod every frame, whatever the pod's state.
  p.drawOffsetY = boss.drawOffsetY;
}
