// The steps of the arm-gun pieces (arm_guns.h).
//
// Piece fields: variant an ArmGunPiece; counter1 the frames since set-up or
// the last rebuild (an arm slides out past 160, a gun fires on its beat);
// command a gun's volley clock: 0 aiming, then counting up, the spread at
// 16 and back to 0 after 20; an arm's offsetAcross its reach.
#include "stages/stage5/arm_guns.h"

#include "core/game_state.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/rank_score.h"

namespace {

// An arm's counter1 must exceed this, so it starts sliding on the 161st frame after set-up or a
// rebuild; with kReach it goes from 30 to 73 px in 43 more frames.
constexpr int16_t kArmWaits = 160;
constexpr double kArmSlide = 1;
constexpr int kArmHitPoints = 110;

// The beat's offset within each volley period; both values are rank-scaled before the modulo test.
constexpr short kVolleyAt = 30;
constexpr int kGunTurn = 8;
constexpr int16_t kVolleyFires = 16;
constexpr int16_t kVolleyLast = 20;
constexpr double kMuzzle = 32;
constexpr int kSpread = 32;

// The reach is given for the upper pair, so the lower pair's offsets are negated: with kReach the
// upper arm rests at -30 and the lower at +30.
double Side(const ActorPart& p) { return IsUpperArmGunPiece(p) ? 1 : -1; }

// Clearing counter1 restarts the arm's wait, and hitKind None keeps the retracted arm unshootable
// until ExtendArm passes shootableBeyond again.
void Rebuild(ActorPart& p, const ArmGunReach& reach) {
  p.counter1 = 0;
  p.hitKind = HitKindNone;
  p.command = 0;
  p.state = ActorStateActive;
  if (IsArmPiece(p)) {
    p.offsetAcross = reach.retracted * Side(p);
    p.hitPoints = p.maxHitPoints = ScaleHitPoints(kArmHitPoints);
  } else {
    p.angle = ArmGunRestAngle(p);
  }
  SpawnSmallExplosion(p.posX, p.posY, 1, -1);
}

// All four leave from one point 32 px ahead along the gun's angle: a fast and a slow bullet
// straight on, two middling ones 32 angle units to either side.
void FireSpread(const ActorPart& gun) {
  const double x = RotateOffsetX(gun.posX, kMuzzle, 0, gun.angle);
  const double y = RotateOffsetY(gun.posY, kMuzzle, 0, gun.angle);
  SpawnEnemyBullet(BulletTypeSmallRound, gun.angle, ScaleBulletSpeed(3.2), x, y, 1);
  SpawnEnemyBullet(BulletTypeSmallRound, WrapAngle(gun.angle - kSpread), ScaleBulletSpeed(2.4), x,
                   y, 1);
  SpawnEnemyBullet(BulletTypeSmallRound, WrapAngle(gun.angle + kSpread), ScaleBulletSpeed(2.4), x,
                   y, 1);
  SpawnEnemyBullet(BulletTypeSmallRound, gun.angle, ScaleBulletSpeed(1.6), x, y, 1);
}

// The gun holds its aim through a volley and turns between volleys.
void AimAndFire(const Actor& owner, ActorPart& gun, short volleyPeriod) {
  // On the beat frame command becomes 1 and is raised to 2 at once, so the spread fires 14 frames
  // later and the clock is back to 0 at 21, 19 frames after the beat.
  const int aim = AngleToPoint(gun.posX, gun.posY, gPlayerX, gPlayerY);
  if (gun.counter1 % ScaleIntervalByRank(volleyPeriod, owner.rankAtSpawn) ==
      ScaleIntervalByRank(kVolleyAt, owner.rankAtSpawn)) {
    gun.command = 1;
  }
  if (gun.command < 1) {
    gun.angle =
        static_cast<int16_t>(TurnAimWithinHalf(aim, gun.angle, kGunTurn, IsUpperArmGunPiece(gun)));
    return;
  }
  ++gun.command;
  if (gun.command == kVolleyFires) FireSpread(gun);
  if (gun.command > kVolleyLast) gun.command = 0;
}

// With kReach the arm turns shootable at 46 px, 16 frames into its slide, and stays so until a
// rebuild.
void ExtendArm(ActorPart& arm, const ArmGunReach& reach) {
  arm.offsetAcross = ApproachValue(arm.offsetAcross, kArmSlide, reach.extended * Side(arm));
  if (AbsoluteValue(arm.offsetAcross) > AbsoluteValue(reach.shootableBeyond)) {
    arm.hitKind = HitKindShootableHarmful;
  }
}

// False when the piece was freed with its parent.
bool ActiveStep(Actor* pool, short slot, ActorPart* parts, short index, const ArmGunReach& reach) {
  ActorPart& p = parts[index];
  const Actor& owner = pool[slot];
  // A piece that takes a Destroyed owner state here is rebuilt after the step by RunArmGunPiece.
  p.state = owner.state;
  ++p.counter1;
  if (!IsArmPiece(p)) {
    if (SyncPartToPart(parts, p.linkedPart, parts, index) == 0) return false;
    // Exact equality: the gun aims and fires only while its arm sits at full reach.
    if (parts[p.linkedPart].offsetAcross == reach.extended * Side(p)) {
      AimAndFire(owner, p, reach.volleyPeriod);
    }
    return true;
  }
  if (p.counter1 > kArmWaits) ExtendArm(p, reach);
  if (p.linkedPart >= 0) return SyncPartToPart(parts, p.linkedPart, parts, index) != 0;
  return SyncPartToOwner(pool, slot, parts, index, 1) != 0;
}

}  // namespace

bool IsUpperArmGunPiece(const ActorPart& p) {
  return p.variant == ArmGunPieceUpperGun || p.variant == ArmGunPieceUpperArm;
}

bool IsArmPiece(const ActorPart& p) {
  return p.variant == ArmGunPieceUpperArm || p.variant == ArmGunPieceLowerArm;
}

short ArmGunRestAngle(const ActorPart& p) {
  return static_cast<short>(IsUpperArmGunPiece(p) ? kAngleUp : kAngleDown);
}

bool RunArmGunPiece(Actor* pool, short slot, ActorPart* parts, short index,
                    const ArmGunReach& reach) {
  ActorPart& p = parts[index];
  // Rebuild leaves the piece Active, so a piece shot down since its last call steps again in this
  // call.
  if (p.state == ActorStateDestroyed) Rebuild(p, reach);
  if (p.state == ActorStateActive && !ActiveStep(pool, slot, parts, index, reach)) return false;
  if (p.state == ActorStateDestroyed) {
    Rebuild(p, reach);
    p.state = pool[slot].state;
  }
  return true;
}
