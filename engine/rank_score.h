// Score, extends, difficulty and the two rank counters.
#pragma once

#include <cstdint>

// Both run 0..200. Time rank scales fire intervals and bullet speeds,
// power rank scales enemy hit points.
extern short gTimeRank;
extern short gPowerRank;

constexpr int kScoreLimit = 99999999;
constexpr short kMaxExtends = 7;

// Adds points (negative amounts are ignored); may give an extra life
// unless noExtend is set.
void AddScore(int points, uint8_t noExtend);

// Frame intervals for the difficulty and a rank (usually the actor's
// rankAtSpawn), never below 3. Period and phase of an attack go through
// the same scaler with the same rank.
short ScaleIntervalByRank(short base, short rank);
short ScaleIntervalByHalfRank(short base, short rank);
short ScaleIntervalByThirdRank(short base, short rank);
short ScaleIntervalFlat(short base, short rank);

double ScaleBulletSpeed(double speed);
// Non-positive values (-1 = invulnerable) pass through unchanged.
int ScaleHitPoints(int hitPoints);

// Recomputes the power rank from the old one and the chosen weapons.
void AdjustRankAtStageStart();

enum RankReason : int {
  RankReasonFrame = 0,
  RankReasonMainWeaponTier = 1,
  RankReasonSubWeaponTier = 2,
  RankReasonChargeWeaponTier = 3,
};
void UpdateRank(int reason);

// flags: 100 x [main weapon below level 4] + 10 x [active sub weapon
// below level 4] + [charge weapon below level 4].
void LowerRankOnDeath(short flags);

// False only on easy while the time rank is 133 or less.
bool IsAboveEasyOrHighRank();
