/*
 * Keeps the score, extend progress and the two rank counters, and turns difficulty and rank into
 * tuning values. AddScore adds the same points to gScore and gExtendProgress, and CheckExtend
 * gives a life when progress crosses the difficulty's interval from column 3 of
 * gDifficultyScoreTable. UpdateRank ages both ranks by the stage frame and adds weapon-tier bumps.
 * LowerRankOnDeath lowers them, and AdjustRankAtStageStart rebuilds the power rank. The scalers
 * read the ranks to shorten fire intervals, speed up bullets and raise hit points.
 */
#include "engine/rank_score.h"

#include <climits>
#include <cstdint>

#include "core/game_state.h"
#include "core/sound.h"
#include "engine/power_on.h"

short gTimeRank;
short gPowerRank;

// Puts every global of this file back to the value the program starts with.
void ResetRankScoreAtPowerOn() {
  gTimeRank = 0;
  gPowerRank = 0;
}

void ResetRankScoreAtNewGame() {
  gTimeRank = 0;
  gPowerRank = 0;
}

namespace {

constexpr short kRankLimit = 200;

// One rule gives both: at most one extend per award, and the interval
// comes off even when the extend itself is withheld.
void CheckExtend(int previousProgress, uint8_t noExtend) {
  // Outside difficulties 0 to 3 there is no table row, so neither progress nor lives change.
  const short difficulty = GetDifficulty();
  if (difficulty < 0 || difficulty > 3) return;
  const int interval = gDifficultyScoreTable[difficulty][3];
  // With an interval of 100, progress of 90 plus an award of 30 gives 120: one extend, and 20 is
  // left. A single award of 250 from 0 leaves 150, and while progress stays at or above 100 no
  // later award extends.
  if (gExtendProgress < interval || previousProgress >= interval) return;
  gExtendProgress -= interval;
  if (gExtendCount < kMaxExtends && noExtend == 0) {
    gExtendCount = static_cast<short>(gExtendCount + 1);
    RequestSoundEffect(SoundEffectExtend);
    gLives = static_cast<short>(gLives + 1);
  }
}

// Sums in 64 bits and clamps, so a huge award cannot wrap the score or the progress negative.
int SaturatingAdd(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  if (sum > INT_MAX) return INT_MAX;
  if (sum < INT_MIN) return INT_MIN;
  return static_cast<int>(sum);
}

struct IntervalDivisor {
  short rankDivisor;
  short offset;
};

short ScaleInterval(short base, short rank, const IntervalDivisor (&table)[4]) {
  const short difficulty = GetDifficulty();
  short result = base;
  if (difficulty >= 0 && difficulty <= 3) {
    const IntervalDivisor& d = table[difficulty];
    // A higher rank raises the divisor and so shortens the interval. Difficulty 1 with kByRank,
    // base 60 and rank 120 gives a divisor of 120 / 6 + 44 = 64 and an interval of 60 * 120 / 64 =
    // 112, against 163 at rank 0.
    const int divisor = rank / d.rankDivisor + d.offset;
    // Only a rank far below zero could get here; keep the base then.
    if (divisor != 0) result = static_cast<short>(base * 120 / divisor);
  }
  return result < 3 ? static_cast<short>(3) : result;
}

constexpr IntervalDivisor kByRank[4] = {{9, 26}, {6, 44}, {5, 82}, {4, 132}};
constexpr IntervalDivisor kByHalfRank[4] = {{18, 26}, {12, 44}, {10, 82}, {8, 132}};
constexpr IntervalDivisor kByThirdRank[4] = {{27, 26}, {24, 44}, {20, 82}, {16, 132}};
constexpr IntervalDivisor kFlat[4] = {{16, 41}, {13, 56}, {13, 75}, {13, 90}};

// A weapon counts toward the power rank from level 4 on; an index outside
// the table (a corrupt replay's choice byte) counts as level 0.
int TierFlag(const short* levels, int count, short index) {
  if (index < 0 || index >= count) return 0;
  return levels[index] / 4 > 0 ? 1 : 0;
}

short CapRank(int value) { return static_cast<short>(value > kRankLimit ? kRankLimit : value); }

}  // namespace

void AddScore(int points, uint8_t noExtend) {
  if (points < 0) return;
  const int previousProgress = gExtendProgress;
  gScore = SaturatingAdd(gScore, points);
  // Only the score is held to kScoreLimit; extend progress keeps counting.
  if (gScore > kScoreLimit) gScore = kScoreLimit;
  gExtendProgress = SaturatingAdd(gExtendProgress, points);
  CheckExtend(previousProgress, noExtend);
}

short ScaleIntervalByRank(short base, short rank) { return ScaleInterval(base, rank, kByRank); }
short ScaleIntervalByHalfRank(short base, short rank) { return ScaleInterval(base, rank, kByHalfRank); }
short ScaleIntervalByThirdRank(short base, short rank) { return ScaleInterval(base, rank, kByThirdRank); }
short ScaleIntervalFlat(short base, short rank) { return ScaleInterval(base, rank, kFlat); }

double ScaleBulletSpeed(double speed) {
  double x = speed;
  // Easy, normal and hard slow bullets by 16/21, 16/19 and 16/17. Time rank then adds up to a
  // quarter: rank 200 gives x + x / 4. An unknown difficulty keeps the speed as given before the
  // rank bonus.
  switch (GetDifficulty()) {
    case DifficultyEasy: x = speed * 16 / 21; break;
    case DifficultyNormal: x = speed * 16 / 19; break;
    case DifficultyHard: x = speed * 16 / 17; break;
    case DifficultyInsane: x = speed * 16 / 16; break;
    default: break;
  }
  return x + gTimeRank * x / 800;
}

int ScaleHitPoints(int hitPoints) {
  if (hitPoints <= 0) return hitPoints;
  // Rank 200 adds 200/440 of the value, so 100 hit points become 145.
  const int64_t bonus = static_cast<int64_t>(gPowerRank) * hitPoints / 440;
  return static_cast<int>(hitPoints + bonus);
}

void AdjustRankAtStageStart() {
  const int m = TierFlag(gMainWeaponPower, 4, gMainWeapon);
  const int s1 = TierFlag(gSubWeaponPower, 6, gSubWeapon1);
  const int s2 = TierFlag(gSubWeaponPower, 6, gSubWeapon2);
  const int c = TierFlag(gChargeWeaponPower, 3, gChargeWeapon);
  const double rank = gPowerRank;
  // Two thirds of the old rank stays, and each weapon at level 4 or more adds a multiple of rank /
  // 40. Rank 120 with all four weapons gives 80 + 15 + 12 + 12 + 6 = 125; with none it gives 80.
  const double a = rank / 40;
  // Each term truncates on its own.
  int total = static_cast<int>(rank * 2 / 3);
  total += static_cast<int>(m * a * 5);
  total += static_cast<int>(s1 * a * 4);
  total += static_cast<int>(s2 * a * 4);
  total += static_cast<int>(c * a * 2);
  gPowerRank = CapRank(total);
}

void UpdateRank(int reason) {
  // Frame 0 of a stage counts too, as does every 250th frame for time rank and every 500th frame
  // for power rank.
  if (gStageFrame % 250 == 0 && gTimeRank < kRankLimit) gTimeRank = static_cast<short>(gTimeRank + 1);
  if (gStageFrame % 500 == 0 && gPowerRank < kRankLimit) gPowerRank = static_cast<short>(gPowerRank + 1);
  if (reason == RankReasonFrame) return;
  int power = gPowerRank;
  if (reason == RankReasonMainWeaponTier) power += 40;
  if (reason == RankReasonSubWeaponTier) power += 30;
  if (reason == RankReasonChargeWeaponTier) power += 20;
  gPowerRank = CapRank(power);
  gTimeRank = CapRank(gTimeRank);
}

void LowerRankOnDeath(short flags) {
  // Only lives below 3 cost rank. With 1 life the penalty is 100 off time rank and 33 off power
  // rank.
  const int missingLives = gLives <= 3 ? 3 - gLives : 0;
  const int penalty = 50 * missingLives;
  int time = gTimeRank - penalty;
  int power = gPowerRank - penalty / 3;
  // Each decimal digit of flags counts only when non-zero; flags of 110 take a further 90 off
  // power rank.
  if (flags / 100 > 0) power -= 50;
  if ((flags / 10) % 10 > 0) power -= 40;
  if (flags % 10 > 0) power -= 30;
  gTimeRank = static_cast<short>(time < 0 ? 0 : time);
  gPowerRank = static_cast<short>(power < 0 ? 0 : power);
}

bool IsAboveEasyOrHighRank() { return GetDifficulty() > 0 || gTimeRank > 133; }
