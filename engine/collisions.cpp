#include "engine/collisions.h"

#include <cmath>
#include <initializer_list>

#include "engine/angles.h"
#include "engine/camera.h"
#include "engine/effects.h"
#include "engine/enemy_bullets.h"
#include "engine/hit_geometry.h"
#include "engine/map_spawn.h"
#include "engine/rank_score.h"
#include "engine/shot_types.h"
#include "engine/solid_actors.h"
#include "engine/weapons.h"
#include "shell/game_state.h"
#include "shell/sound.h"

namespace {

constexpr int kRamDamage = 50;
constexpr int16_t kNoBeamCut = 9999;

int PartCount(int16_t count, int capacity) {
  if (count < 0) return 0;
  return count > capacity ? capacity : count;
}

// The plain 640x400 view; a negative margin never counts as outside.
bool IsOutsideMargins(double x, double y, int marginX, int marginY) {
  return IsOffViewXY(x, y, marginX, marginY, 0, 0);
}

// Tests the shot's points against one circle, swept along the shot's motion.
bool IsShotHittingCircle(const PlayerShot& s, double cx, double cy, int radius) {
  const int count = s.hitPointCount < 0 ? 0 : (s.hitPointCount > 8 ? 8 : s.hitPointCount);
  for (int k = 0; k < count; ++k) {
    if (s.hitRadius[k] == 0) continue;
    if (IsSweptCircleHit(s.hitX[k], s.hitY[k], cx, cy, s.hitRadius[k], radius, s.speed, s.angle)) {
      return true;
    }
  }
  return false;
}

bool IsShotHittingBox(const PlayerShot& s, const ActorPart* parts, short index) {
  for (int k = 0; k < 3; ++k) {
    if (IsPointInSolidBox(parts, index, s.hitX[k], s.hitY[k], 1)) return true;
  }
  return false;
}

bool IsPartCircleHit(PlayerShot& s, short shotSlot, const ActorPart* parts, short index) {
  const ActorPart& p = parts[index];
  for (short c = 0; c < 6; ++c) {
    double cx = 0;
    double cy = 0;
    GetPartHitCircleCentre(parts, index, c, cx, cy);
    if (p.hitPoints > 0) TrackHomingTarget(shotSlot, cx, cy);
    if (IsShotHittingCircle(s, cx, cy, p.hitRadius[c])) return true;
  }
  return false;
}

// What a hit does to the shot: it may be consumed, a piercing shot only
// damages every fourth frame, and a shot that kills with damage to spare may
// fly on.
template <typename Damage>
void ApplyShotHit(PlayerShot& s, Damage damage, const int32_t& targetHitPoints) {
  if (s.vanishOnHit == 1) s.state = 3;
  if (s.piercing != 0 && s.counter2 <= 3) return;
  const int spare = damage(s.damage);
  if (spare > 0 && s.passThroughKills != 0) {
    s.state = 2;
  } else if (targetHitPoints >= 0) {
    s.sparkPending = 1;
  }
}

// False once the shot stopped flying.
bool TestShotVsParts(PlayerShot& s, short shotSlot, ActorPart* parts, int count) {
  for (short i = 0; i < count; ++i) {
    ActorPart& p = parts[i];
    if (p.state != 2) continue;
    bool hit = false;
    if (p.hitKind == HitKindSolidBox) {
      hit = IsShotHittingBox(s, parts, i);
    } else if (p.hitKind % 3 != 0 && p.frame >= 0) {
      hit = IsPartCircleHit(s, shotSlot, parts, i);
    }
    if (!hit) continue;
    ApplyShotHit(s, [&](int amount) { return DamagePart(parts, i, amount); }, p.hitPoints);
    if (s.state != 2) return false;
  }
  return true;
}

// Circles of the ship that stay outside the view by more than their radius
// do not count.
bool IsCircleTouchingPlayer(double cx, double cy, int radius) {
  if (IsOffScreenXY(cx, cy, radius, radius)) return false;
  for (int i = 0; i < 3; ++i) {
    if (CirclesOverlap(cx, cy, gPlayerX + gPlayerHitOffsetX[i], gPlayerY + gPlayerHitOffsetY[i],
                       radius, gPlayerHitRadius[i])) {
      return true;
    }
  }
  return false;
}

// A deadly contact: the target takes the ram, and a full shield saves the
// ship only when the ram destroyed it with damage to spare.
void RamAndResolve(int spare, int spareNeeded) {
  if (spare < spareNeeded || gShieldState == ShieldStateNone) KillPlayer();
  ConsumeShield();
}

void TestPlayerVsParts(ActorPart* parts, int count, const Actor& owner) {
  for (short i = 0; i < count; ++i) {
    ActorPart& p = parts[i];
    if (p.beamCut == 0) p.beamCutAge = kNoBeamCut;
    p.beamCut = 0;
    if (IsOutsideMargins(p.posX, p.posY, owner.cullMarginX, owner.cullMarginY)) continue;
    if (TestPlayerVsPart(parts, i, gShieldState % 8 != 0) == 1) {
      RamAndResolve(DamagePart(parts, i, kRamDamage), 1);
    }
  }
}

bool IsBulletArmed(const EnemyBullet& b) { return b.age > 0 && b.harmful != 0; }

bool IsBulletHittingCircle(const EnemyBullet& b, double x, double y, double radius) {
  for (int j = 0; j < 4; ++j) {
    if (IsSweptCircleHit(b.pointX[j], b.pointY[j], x, y, b.hitRadius[j], radius, b.speed,
                         b.angle)) {
      return true;
    }
  }
  return false;
}

bool IsBulletInSolidBoxes(const EnemyBullet& b, const ActorPart* parts, int count) {
  for (short i = 0; i < count; ++i) {
    for (int j = 0; j < 4; ++j) {
      if (IsPointInSolidBox(parts, i, b.pointX[j], b.pointY[j], 1)) return true;
    }
  }
  return false;
}

short Floored(int value) { return static_cast<short>(value < 0 ? 0 : value); }

}  // namespace

bool CirclesOverlap(double x1, double y1, double x2, double y2, double r1, double r2) {
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  return (r1 + r2) * (r1 + r2) > dx * dx + dy * dy;
}

bool IsSweptCircleHit(double x1, double y1, double x2, double y2, double r1, double r2,
                      double length, double angle) {
  if (r1 <= 0 || r2 <= 0) return false;
  const double s = r1 + r2;
  const double reach = s * s;
  if (s < length) {
    const double ux = std::cos(angle);
    const double uy = std::sin(angle);
    double px = x1 + length * std::cos(angle + 3.1415926535898);
    double py = y1 + length * std::sin(angle + 3.1415926535898);
    const int samples = static_cast<int>(std::ceil(length / s));
    for (int k = 0; k < samples; ++k) {
      const double dx = px - x2;
      const double dy = py - y2;
      if (reach > dx * dx + dy * dy) return true;
      px += s * ux;
      py += s * uy;
    }
  }
  const double dx = x1 - x2;
  const double dy = y1 - y2;
  return reach > dx * dx + dy * dy;
}

void TrackHomingTarget(short shotSlot, double x, double y) {
  PlayerShot& s = gPlayerShots[shotSlot];
  const int mode = s.targetSearchMode;
  if (mode < 1 || mode > 10) return;
  if (mode >= 3) {
    const bool up = s.posY >= y;
    const bool down = s.posY <= y;
    const bool right = s.posX < x;
    const bool left = s.posX > x;
    const int quadrant = (mode - 1) / 2;  // 1 up-right, 2 down-right, 3 up-left, 4 down-left
    const bool inside = (quadrant == 1 && up && right) || (quadrant == 2 && down && right) ||
                        (quadrant == 3 && up && left) || (quadrant == 4 && down && left);
    if (!inside) return;
  }
  if (mode % 2 == 1) {
    s.targetX = x;
    s.targetY = y;
    s.targetSearchMode = static_cast<int16_t>(mode + 1);
    return;
  }
  if (DistanceSquared(s.posX, s.posY, x, y) < DistanceSquared(s.posX, s.posY, s.targetX, s.targetY)) {
    s.targetX = x;
    s.targetY = y;
  }
}

void TestShotVsActor(Actor* pool, short shotSlot, short slot) {
  PlayerShot& s = gPlayerShots[shotSlot];
  Actor& a = pool[slot];
  if (s.age < 1 || s.damage < 1 || a.state != 2) return;
  if (!TestShotVsParts(s, shotSlot, a.parts1, PartCount(a.partCount1, kParts1Count))) return;
  if (!TestShotVsParts(s, shotSlot, a.parts2, PartCount(a.partCount2, kParts2Count))) return;
  if (a.hitKind % 3 == 0) return;
  for (short c = 0; c < 6; ++c) {
    const int radius = a.hitRadius[c];
    if (radius == 0) continue;
    double cx = 0;
    double cy = 0;
    GetActorHitCircleCentre(pool, slot, c, cx, cy);
    if (a.hitPoints > 0) TrackHomingTarget(shotSlot, cx, cy);
    if (IsOffScreenXY(cx, cy, 4 * radius, 4 * radius)) continue;
    if (!IsShotHittingCircle(s, cx, cy, radius)) continue;
    ApplyShotHit(s, [&](int amount) { return DamageActor(pool, slot, amount); }, a.hitPoints);
    return;
  }
}

bool IsPlayerTouchingActor(Actor* pool, short slot) {
  const Actor& a = pool[slot];
  if (a.state != 2 || a.hitKind % 2 == 0 || a.frame < 0) return false;
  for (short c = 0; c < 6; ++c) {
    if (a.hitRadius[c] == 0) continue;
    double cx = 0;
    double cy = 0;
    GetActorHitCircleCentre(pool, slot, c, cx, cy);
    if (IsCircleTouchingPlayer(cx, cy, a.hitRadius[c])) return true;
  }
  return false;
}

// The box test looks along the ship's centre line at x + radius i, which
// with the usual circles is x + 6 and x + 3: the left half never touches.
short TestPlayerVsPart(ActorPart* parts, short index, bool shieldBreaking) {
  ActorPart& p = parts[index];
  if (p.state != 2) return 0;
  if (p.hitKind == HitKindSolidBox || p.hitKind == HitKindPushBox) {
    for (int i = 0; i < 3; ++i) {
      const short kind = GetPartBoxAtPoint(parts, index, gPlayerX + gPlayerHitRadius[i], gPlayerY, 1);
      if (kind == HitKindSolidBox) return 1;
      if (kind == HitKindPushBox) {
        if (gPushDownFlag == 0) gPushDownFlag = 1;
        return 0;
      }
    }
    return 0;
  }
  if (p.hitKind % 2 == 0 || p.frame < 0 || shieldBreaking) return 0;
  for (short c = 0; c < 6; ++c) {
    if (p.hitRadius[c] == 0) continue;
    double cx = 0;
    double cy = 0;
    GetPartHitCircleCentre(parts, index, c, cx, cy);
    if (IsCircleTouchingPlayer(cx, cy, p.hitRadius[c])) return 1;
  }
  return 0;
}

void CollideActor(Actor* pool, short slot) {
  Actor& a = pool[slot];
  if (a.state != 2 || IsOutsideMargins(a.posX, a.posY, a.cullMarginX, a.cullMarginY)) return;
  for (short shot = 0; shot < kPlayerShotCount; ++shot) {
    if (gPlayerShots[shot].state == 2) TestShotVsActor(pool, shot, slot);
  }
  if (gDeathTimer != 0) return;
  // A breaking shield keeps bodies off the ship.
  if (gShieldState % 8 == 0 && IsPlayerTouchingActor(pool, slot)) {
    RamAndResolve(DamageActor(pool, slot, kRamDamage), 1);
  }
  TestPlayerVsParts(a.parts1, PartCount(a.partCount1, kParts1Count), a);
  TestPlayerVsParts(a.parts2, PartCount(a.partCount2, kParts2Count), a);
}

bool IsBulletHittingPlayer(short bulletSlot) {
  const EnemyBullet& b = gEnemyBullets[bulletSlot];
  if (!IsBulletArmed(b)) return false;
  for (int i = 0; i < 3; ++i) {
    if (IsBulletHittingCircle(b, gPlayerX + gPlayerHitOffsetX[i], gPlayerY + gPlayerHitOffsetY[i],
                              gPlayerHitRadius[i])) {
      return true;
    }
  }
  return false;
}

bool IsBulletHittingSpecialShot(short bulletSlot, short shotSlot) {
  const EnemyBullet& b = gEnemyBullets[bulletSlot];
  const PlayerShot& s = gPlayerShots[shotSlot];
  if (!IsBulletArmed(b)) return false;
  const int count = s.hitPointCount < 0 ? 0 : (s.hitPointCount > 8 ? 8 : s.hitPointCount);
  for (int k = 0; k < count; ++k) {
    if (IsBulletHittingCircle(b, s.hitX[k], s.hitY[k], s.hitRadius[k])) return true;
  }
  return false;
}

void TestBulletVsSolidActors(short bulletSlot) {
  EnemyBullet& b = gEnemyBullets[bulletSlot];
  if (gSolidActorTimer + gSolidPartTimer <= 0) return;
  // Stage 2's full-height scan turns the solid objects off.
  if (gStageNumber == 2 && gObjectScanFullHeight == 1) return;
  if (!IsBulletArmed(b)) return;
  for (short slot = 0; slot < kPoolBCount; ++slot) {
    const Actor& a = gActorPoolB[slot];
    if (a.state != 2 || a.solid == 0) continue;
    if ((a.hitKind == 1 || a.hitKind == 2) &&
        IsBulletHittingCircle(b, a.posX, a.posY, a.hitRadius[0])) {
      b.state = 3;
      return;
    }
    if (gSolidPartTimer > 0 && b.passesWalls == 0 &&
        (IsBulletInSolidBoxes(b, a.parts1, PartCount(a.partCount1, kParts1Count)) ||
         IsBulletInSolidBoxes(b, a.parts2, PartCount(a.partCount2, kParts2Count)))) {
      b.state = 3;
      return;
    }
  }
}

void CollideEnemyBullet(short bulletSlot) {
  EnemyBullet& b = gEnemyBullets[bulletSlot];
  if (b.collides == 0) return;
  // A breaking shield lets bullets pass.
  if (gDeathTimer == 0 && gShieldState % 8 == 0 && b.state == 2 && IsBulletHittingPlayer(bulletSlot)) {
    b.state = 3;
    if (gShieldState == ShieldStateNone) KillPlayer();
    ConsumeShield();
  }
  if (b.state == 2) {
    for (short shot = kSpecialShotFirst; shot < kPlayerShotCount; ++shot) {
      if (gPlayerShots[shot].state == 2 && IsBulletHittingSpecialShot(bulletSlot, shot)) {
        b.state = 3;
        break;
      }
    }
  }
  if (b.state == 2) TestBulletVsSolidActors(bulletSlot);
  // A destroyed beam segment cuts its beam at its age, every frame it stays destroyed.
  if (b.state == 3 && b.ownerPart >= 0 && b.ownerParts != nullptr) {
    ActorPart& p = b.ownerParts[b.ownerPart];
    if (b.age < p.beamCutAge) {
      p.beamCutAge = static_cast<int16_t>(b.age);
      p.beamCut = 1;
    }
  }
}

int DamageActor(Actor* pool, short slot, int amount) {
  Actor& a = pool[slot];
  if (a.hitPoints < 0) return 0;
  const int before = a.hitPoints;
  a.damageFlash = 128;
  a.hitPoints -= amount;
  CheckActorKilled(pool, slot);
  return amount - before;
}

int DamagePart(ActorPart* parts, short index, int amount) {
  ActorPart& p = parts[index];
  if (p.hitPoints < 0) return 0;
  const int before = p.hitPoints;
  p.damageFlash = 128;
  p.hitPoints -= amount;
  CheckPartKilled(parts, index);
  return amount - before;
}

int KillScoreUnit() {
  int d = GetDifficulty();
  if (d < 0) d = 0;
  if (d > 3) d = 3;
  return gDifficultyScoreTable[0][0] != 0 ? gDifficultyScoreTable[d][0] / gDifficultyScoreTable[0][0]
                                          : d + 1;
}

// Small enemies score at least 30 a unit.
void CheckActorKilled(Actor* pool, short slot) {
  Actor& a = pool[slot];
  RequestSoundEffect(SoundEffectHit);
  if (a.hitPoints >= 0) return;
  a.state = ActorStateDestroyed;
  int value = 2 * a.scoreValue;
  if (value >= 1 && value <= 29) value = 30;
  AddScore(value * KillScoreUnit(), 0);
}

void CheckPartKilled(ActorPart* parts, short index) {
  ActorPart& p = parts[index];
  RequestSoundEffect(SoundEffectHit);
  if (p.hitPoints >= 0) return;
  p.state = ActorStateDestroyed;
  AddScore((p.scoreValue > 30 ? p.scoreValue : 30) * KillScoreUnit(), 0);
  gUnlockCode = static_cast<short>(gUnlockCode - p.unlockValue);
  ResolveUnlockCode();
}

void ResolveUnlockCode() {
  if (gUnlockCode >= -2) return;
  static constexpr short kCodes[8] = {0, 2, 8, 3, 9, 14, 0, 0};
  if (gStageNumber >= 1 && gStageNumber <= 5) gUnlockCode = kCodes[gStageNumber];
}

void KillPlayer() {
  if (gDeathTimer > 0) return;
  short* mainPower = MainWeaponPowerOrNull();
  short* subPower = ActiveSubWeaponPowerOrNull();
  short* chargePower = ChargeWeaponPowerOrNull();
  gLives = Floored(gLives - 1);
  for (short* power : {mainPower, subPower, chargePower}) {
    if (power != nullptr) *power = Floored(*power - 2);
  }
  gSpeedLevel = Floored(gSpeedLevel - 1);
  gStars = 0;
  gDeathTimer = 1;
  gStageClearTimer = 0;
  SpawnEffect(EffectTypePlayerExplosion, gPlayerX, gPlayerY, 0, 0, 0);
  RequestSoundEffect(SoundEffectPlayerDeath);
  StopMusicTrack();
  // A weapon without a valid choice counts as level 0.
  auto below4 = [](const short* power) { return power == nullptr || *power < 4; };
  const int flags = (below4(mainPower) ? 100 : 0) + (below4(subPower) ? 10 : 0) +
                    (below4(chargePower) ? 1 : 0);
  LowerRankOnDeath(static_cast<short>(flags));
}

void ConsumeShield() {
  if (gDeathTimer != 0) {
    gShieldState = ShieldStateNone;
    return;
  }
  if (gShieldState == ShieldStateUp) {
    SpawnPlayerShot(kShieldBurstSlot, ShotTypeShieldBurst, 0, 0, gPlayerX, gPlayerY, 0);
    gShieldState = ShieldStateBroken;
  }
}
