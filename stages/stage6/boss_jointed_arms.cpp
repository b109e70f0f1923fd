// The stage-6 boss's four jointed arms (hard and insane): six links each,
// folded away until both crusher arms are gone, then unfolding toward the
// player's side. Their joints swing between per-link limits, a joint at a
// limit waiting for the one after it, and each tip aims and fires double
// shots, faster as the fight goes on. When the boss dies they crumble from
// the tip back to the base, one link a frame.
//
// Link fields: command folded / unfolding / unfolded (the body writes the
// first two); counter0 the joint angle J; counter1 the signed turn step;
// baseAngle the turn rate R; angle where the next link hangs (the tip's:
// its aim); offsetAlong its length, unfolding.
#include "core/game_state.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/frame_count.h"
#include "engine/hit_geometry.h"
#include "engine/rank_score.h"
#include "engine/stage_script.h"
#include "stages/stage6/boss.h"
#include "stages/stage6/stage6_handlers.h"
#include "stages/stage6/stage6_types.h"

namespace {

enum ArmLinkCommand : int16_t {
  ArmLinkFolded = kStage6ArmLinkFolded,
  ArmLinkUnfolding = kStage6BossGo,
  ArmLinkUnfolded = 2,
};

constexpr short kTipPlace = kStage6BossLinksPerArm - 1;
constexpr int kFoldedJoint = kAngleLeft;

constexpr double kBaseFoldedAlong = 18;
constexpr double kBaseUnfoldedAlong = -9;
constexpr double kLinkUnfoldedAlong = 42;
constexpr double kUnfoldStep = 1;

constexpr int kFirstFireBase = 36;
constexpr int kFastestFireBase = 14;
constexpr int kFireBaseStepFrames = 90;
// The link whose count lowers the fire-interval base: arm 0's first
// chained link.
constexpr short kFireBaseClockLink = kStage6BossFirstArmLink + 1;

constexpr double kTipMuzzle = 52;
constexpr double kDoubleShotSpeed = 4.4;
constexpr int kTipTurn = 8;
constexpr int kTipArc = 256;

constexpr HitCircle kLinkCircles[3] = {{8, 3, 0}, {8, 19, 0}, {8, 35, 0}};
constexpr HitCircle kTipCircles[3] = {{12, 0, 0}, {7, 18, 0}, {5, 33, 0}};

struct LinkLimits {
  int upper, lower;  // J limits
  int16_t step;      // the signed turn step at set-up
};

// Arms 0 and 1 bend up to 64 a link above left and 40 below it, arms 2 and
// 3 the other way round; arms 0 and 2 start turning down the angles, 1 and
// 3 up.
LinkLimits LimitsOf(short index) {
  const int k = (index - kStage6BossFirstArmLink) % kStage6BossLinksPerArm;
  const int arm = (index - kStage6BossFirstArmLink) / kStage6BossLinksPerArm;
  const int wide = 64 * k;
  const int narrow = 40 * k;
  const bool firstPair = arm < 2;
  const int16_t step = static_cast<int16_t>(arm % 2 == 0 ? -k : k);
  return {kAngleLeft + (firstPair ? wide : narrow), kAngleLeft - (firstPair ? narrow : wide), step};
}

short PlaceInArm(short index) { return (index - kStage6BossFirstArmLink) % kStage6BossLinksPerArm; }
bool IsOfFirstPair(short index) { return (index - kStage6BossFirstArmLink) / kStage6BossLinksPerArm < 2; }

void SetUpLink(ActorPart* parts, short index, int16_t turnStep) {
  ActorPart& p = parts[index];
  p.state = ActorStateActive;
  p.hitPoints = p.maxHitPoints = p.scoreValue = -1;
  p.hitKind = HitKindNone;
  p.frame = -1;
  SetPartCircles(parts, index, PlaceInArm(index) == kTipPlace ? kTipCircles : kLinkCircles, 3, false);
  p.drawMarginX = p.drawMarginY = 64;
  p.counter0 = p.angle;
  p.counter1 = turnStep;
  p.baseAngle = 0;
  gStageWorkA[kStage6WorkArmFireBase] = kFirstFireBase;
}

void StepBaseLink(ActorPart& p) {
  if (p.command == ArmLinkFolded) {
    p.offsetAlong = kBaseFoldedAlong;
    p.angle = kAngleLeft;
  } else if (p.command == ArmLinkUnfolding) {
    p.frame = 0;
    p.hitKind = HitKindShootableHarmful;
    p.offsetAlong = ApproachValue(p.offsetAlong, kUnfoldStep, kBaseUnfoldedAlong);
    if (p.offsetAlong == kBaseUnfoldedAlong) p.command = ArmLinkUnfolded;
  }
}

void FireFromTip(const Actor& boss, const ActorPart& tip) {
  const short interval = ScaleIntervalByThirdRank(static_cast<short>(gStageWorkA[kStage6WorkArmFireBase]),
                                                  boss.rankAtSpawn);
  if (tip.frameCounter % interval != 0) return;
  const int angle = WrapAngle(tip.angle);
  SpawnEnemyBullet(Stage6BulletTypeDoubleShot, angle, ScaleBulletSpeed(kDoubleShotSpeed),
                   RotateOffsetX(tip.posX, kTipMuzzle, 0, angle), RotateOffsetY(tip.posY, kTipMuzzle, 0, angle), 1);
}

// Turns the joint and flips its step at the limits; the tip fires.
void SwingJoint(const Actor& boss, ActorPart* parts, short index, const LinkLimits& limits) {
  ActorPart& p = parts[index];
  const short k = PlaceInArm(index);
  p.counter0 = static_cast<int16_t>(WrapAngle(p.counter0 + p.baseAngle));
  if (p.counter0 >= limits.upper) {
    p.counter1 = static_cast<int16_t>(-k);
  } else if (p.counter0 <= limits.lower) {
    p.counter1 = k;
  }
  if (k == kTipPlace) FireFromTip(boss, p);
  int& fireBase = gStageWorkA[kStage6WorkArmFireBase];
  if (index == kFireBaseClockLink && p.frameCounter % kFireBaseStepFrames == 0 && fireBase > kFastestFireBase) {
    fireBase -= 1;
  }
}

// A joint at a limit waits there until the joint after it has passed the
// same value; the tip never waits.
bool HoldsAtLimit(const ActorPart* parts, short index, const LinkLimits& limits) {
  if (PlaceInArm(index) == kTipPlace) return false;
  const int joint = parts[index].counter0;
  const int next = parts[index + 1].counter0;
  return (joint >= limits.upper && next < limits.upper) || (joint <= limits.lower && next > limits.lower);
}

void AimLink(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const short k = PlaceInArm(index);
  if (k <= 2) {
    p.angle = p.counter0;
  } else if (k < kTipPlace) {
    // The previous link has turned this frame, the next one not yet.
    p.angle = static_cast<int16_t>(WrapAngle((parts[index - 1].angle + parts[index + 1].angle) / 2));
  } else {
    const int joint = p.counter0;
    const int seen = AngleToPoint(p.posX, p.posY, gPlayerX, gPlayerY);
    const int aim = IsOfFirstPair(index) ? ClampAngleToArc(seen, WrapAngle(joint - kTipArc), joint, 0)
                                         : ClampAngleToArc(seen, joint, WrapAngle(joint + kTipArc), 0);
    p.angle = static_cast<int16_t>(TurnAngleToward(aim, p.angle, kTipTurn));
  }
}

void StepChainedLink(const Actor& boss, ActorPart* parts, short index, const LinkLimits& limits) {
  ActorPart& p = parts[index];
  const bool tip = PlaceInArm(index) == kTipPlace;
  if (p.command == ArmLinkFolded) {
    p.offsetAlong = 0;
    p.counter0 = kFoldedJoint;
  }
  if (p.command == ArmLinkUnfolding) {
    p.offsetAlong = ApproachValue(p.offsetAlong, kUnfoldStep, kLinkUnfoldedAlong);
    if (p.offsetAlong == kLinkUnfoldedAlong) p.command = ArmLinkUnfolded;
    p.frame = tip ? 1 : 0;
    p.hitKind = HitKindShootableHarmful;
  }
  if (p.command == ArmLinkUnfolded) SwingJoint(boss, parts, index, limits);
  const bool holds = HoldsAtLimit(parts, index, limits);
  if (p.command > ArmLinkFolded) p.baseAngle = ApproachShort(p.baseAngle, 1, holds ? 0 : p.counter1);
  AimLink(parts, index);
}

// The tip goes at once, every other link once the one after it has gone;
// each bursts every frame until then.
void CrumbleLink(Actor* pool, short slot, ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  const bool base = PlaceInArm(index) == 0;
  const short placed = base ? SyncPartToOwner(pool, slot, parts, index, 1)
                            : SyncPartToPart(parts, p.linkedPart, parts, index);
  if (placed == 0) return;
  if (PlaceInArm(index) == kTipPlace || parts[index + 1].state == ActorStateFree) p.state = ActorStateFree;
  const int angle = RuntimeRandom() % 1024;
  SpawnEffect(EffectTypeExplosionMedium, p.posX, p.posY, angle, 0, 0);
}

}  // namespace

void UpdateStage6BossArmLink(Actor* pool, short slot, ActorPart* parts, short index, int upperLimit,
                             int lowerLimit, int16_t turnStep) {
  ActorPart& p = parts[index];
  const LinkLimits limits{upperLimit, lowerLimit, turnStep};
  p.frameCounter = NextFrameCount(p.frameCounter);
  if (p.state == ActorStateSpawned) SetUpLink(parts, index, turnStep);
  if (p.state >= ActorStateDestroyed) {
    CrumbleLink(pool, slot, parts, index);
    return;
  }
  if (p.state != ActorStateActive) return;
  if (PlaceInArm(index) == 0) {
    if (SyncPartToOwner(pool, slot, parts, index, 1) == 0) return;
    StepBaseLink(p);
  } else {
    if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return;
    StepChainedLink(pool[slot], parts, index, limits);
  }
}

void Stage6BossArmLinkPart(Actor* pool, short slot, ActorPart* parts, short index) {
  const LinkLimits limits = LimitsOf(index);
  UpdateStage6BossArmLink(pool, slot, parts, index, limits.upper, limits.lower, limits.step);
}

// Straight on at its spawn speed with the screen; walls stop it.
void Stage6DoubleShotBullet(short slot) { RunTwinBullet(slot, -1); }
