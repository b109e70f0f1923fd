/*
 * Tests the rank and score helpers in rank_score: interval scaling by difficulty and rank, bullet
 * speed and hit-point scaling, the power rank set at stage start, rank rising and falling, and
 * score with extends. All of these read or write shared globals, so SetUp zeroes the player state,
 * fills the difficulty score table, and sets normal difficulty, both ranks 0, stage frame 1 and
 * three lives. TearDown restores the saved difficulty and zeroes both ranks, so tests that run
 * later start from the same rank values.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/game_state.h"
#include "engine/rank_score.h"

namespace {

class RankScore : public ::testing::Test {
 protected:
  // Everything is zeroed before FillDifficultyScoreTable, and the difficulty found here is saved
  // for TearDown.
  void SetUp() override {
    std::memset(&gPlayerState, 0, sizeof gPlayerState);
    FillDifficultyScoreTable();
    savedDifficulty_ = gDifficulty;
    gDifficulty = DifficultyNormal;
    gTimeRank = 0;
    gPowerRank = 0;
    gStageFrame = 1;
    gLives = 3;
  }
  void TearDown() override {
    gDifficulty = savedDifficulty_;
    gTimeRank = 0;
    gPowerRank = 0;
  }
  short savedDifficulty_ = DifficultyNormal;
};

TEST_F(RankScore, IntervalScalersPerDifficulty) {
  struct Case {
    short (*scaler)(short, short);
    short base, rank;
    short expected[4];  // easy, normal, hard, insane
  };
  // Each result is base * 120 / divisor, truncated and then raised to at least 3; at rank 0 the
  // divisor is 26 for easy and 44 for normal, so 4800 / 44 = 109 and 120 / 26 = 4.
  const Case cases[] = {
      {ScaleIntervalByRank, 40, 0, {184, 109, 58, 36}},
      {ScaleIntervalByRank, 40, 200, {100, 62, 39, 26}},
      {ScaleIntervalFlat, 40, 0, {117, 85, 64, 53}},
      {ScaleIntervalByHalfRank, 40, 200, {4800 / 37, 4800 / 60, 4800 / 102, 4800 / 157}},
      {ScaleIntervalByThirdRank, 40, 200, {4800 / 33, 4800 / 52, 4800 / 92, 4800 / 144}},
      {ScaleIntervalByRank, 1, 0, {4, 3, 3, 3}},  // 120 / 44 = 2 is raised to 3
      {ScaleIntervalByRank, 0, 0, {3, 3, 3, 3}},
  };
  for (const Case& c : cases) {
    for (short d = 0; d < 4; d++) {
      gDifficulty = d;
      EXPECT_EQ(c.scaler(c.base, c.rank), c.expected[d]) << "base " << c.base << " rank " << c.rank << " difficulty " << d;
    }
  }
}

// Difficulty 4 is outside 0 to 3: the base 40 is returned unscaled, yet the floor of 3 still
// applies.
TEST_F(RankScore, IntervalScalersOutsideTheDifficultiesKeepTheBase) {
  gDifficulty = 4;
  EXPECT_EQ(ScaleIntervalByRank(40, 200), 40);
  EXPECT_EQ(ScaleIntervalFlat(1, 0), 3);
}

TEST_F(RankScore, IntervalResultIsSixteenBit) {
  gDifficulty = DifficultyEasy;
  // 30000 * 120 / 26 = 138461 does not fit: its low 16 bits remain.
  EXPECT_EQ(ScaleIntervalByRank(30000, 0), static_cast<short>(138461));
}

// Fires where frame % period == phase; for normal at rank 0 the period is 14400 / 44 = 327 and the
// phase 2400 / 44 = 54.
TEST_F(RankScore, AttackTimingKeepsItsPlaceInThePeriod) {
  struct Case {
    short difficulty, rank;
    std::vector<int> frames;
  };
  const Case cases[] = {
      {DifficultyNormal, 0, {54, 381, 708}},   // period 327, phase 54
      {DifficultyInsane, 200, {13, 92, 171, 250, 329, 408, 487, 566, 645, 724}},  // period 79, phase 13
  };
  for (const Case& c : cases) {
    gDifficulty = c.difficulty;
    std::vector<int> fired;
    for (int frame = 0; frame < 800; frame++) {
      if (frame % ScaleIntervalByRank(120, c.rank) == ScaleIntervalByRank(20, c.rank)) fired.push_back(frame);
    }
    EXPECT_EQ(fired, c.frames) << "difficulty " << c.difficulty;
  }
}

TEST_F(RankScore, BulletSpeedByDifficultyAndTimeRank) {
  struct Case {
    short difficulty, timeRank;
    double expected;
  };
  // Insane at rank 0 leaves 2.4 unscaled and rank 100 raises it to 2.7; an unknown difficulty also
  // leaves 2.4.
  const Case cases[] = {
      {DifficultyNormal, 0, 2.0210526315789474},
      {DifficultyNormal, 200, 2.5263157894736841},
      {DifficultyEasy, 0, 1.8285714285714285},
      {DifficultyHard, 0, 2.2588235294117647},
      {DifficultyInsane, 0, 2.4},
      {DifficultyInsane, 100, 2.7},
      {5, 0, 2.4},  // unknown difficulty: unscaled
  };
  for (const Case& c : cases) {
    gDifficulty = c.difficulty;
    gTimeRank = c.timeRank;
    EXPECT_DOUBLE_EQ(ScaleBulletSpeed(2.4), c.expected) << c.difficulty << " " << c.timeRank;
  }
}

TEST_F(RankScore, HitPointsByPowerRank) {
  // Positive values gain hp * rank / 440, truncated: 100 + 20000 / 440 = 145, and 440 at rank 1
  // gains 1 while 439 gains 0; 0 and -1 stay as they are.
  const int cases[][3] = {
      // power rank, hit points, expected
      {200, 100, 145}, {200, -1, -1}, {200, 0, 0}, {0, 100, 100}, {100, 9, 11},  // 9 + 900 / 440
      {1, 439, 439}, {1, 440, 441},
  };
  for (const auto& c : cases) {
    gPowerRank = static_cast<short>(c[0]);
    EXPECT_EQ(ScaleHitPoints(c[1]), c[2]) << c[0] << " " << c[1];
  }
}

TEST_F(RankScore, PowerRankAtStageStart) {
  struct Case {
    short rank, main, sub1, sub2, charge;
    short expected;
  };
  // The rank alone becomes two thirds of itself, truncated (120 to 80, 59 to 39); each selected
  // weapon above level 3 adds its own term, and the sum stops at 200.
  const Case cases[] = {
      {120, 4, 0, 0, 0, 95},   // 80 + 15
      {120, 3, 3, 3, 3, 80},   // level 3 does not count
      {120, 0, 8, 0, 0, 92},   // 80 + 12
      {120, 0, 0, 0, 4, 86},   // 80 + 6
      {200, 4, 4, 4, 8, 200},  // 208 cut to 200
      {0, 8, 8, 8, 8, 0},
      {1, 8, 8, 8, 8, 0},      // every term truncates on its own
      {59, 4, 4, 4, 4, 39 + 7 + 5 + 5 + 2},
  };
  for (const Case& c : cases) {
    std::memset(&gPlayerState, 0, sizeof gPlayerState);
    // Selected indices 1, 2, 5 and 2 make the powers written below those of the chosen weapons.
    gMainWeapon = 1;
    gSubWeapon1 = 2;
    gSubWeapon2 = 5;
    gChargeWeapon = 2;
    gMainWeaponPower[1] = c.main;
    gSubWeaponPower[2] = c.sub1;
    gSubWeaponPower[5] = c.sub2;
    gChargeWeaponPower[2] = c.charge;
    gPowerRank = c.rank;
    AdjustRankAtStageStart();
    EXPECT_EQ(gPowerRank, c.expected) << "rank " << c.rank;
  }
}

TEST_F(RankScore, PowerRankIgnoresWeaponsThatAreNotSelected) {
  // Power 8 on weapon 0 while weapon 1 is selected leaves 80, the rank term alone.
  gMainWeaponPower[0] = 8;
  gMainWeapon = 1;
  gSubWeapon1 = 0;
  gSubWeapon2 = 0;
  gPowerRank = 120;
  AdjustRankAtStageStart();
  EXPECT_EQ(gPowerRank, 80);
  // A damaged choice byte picks no weapon at all.
  gMainWeapon = 48;
  gPowerRank = 120;
  AdjustRankAtStageStart();
  EXPECT_EQ(gPowerRank, 80);
}

TEST_F(RankScore, RankRisesWithTimeAndTierUps) {
  struct Case {
    int stageFrame, reason;
    short time, power;
    short expectedTime, expectedPower;
  };
  // The time rank steps at frames 250, 500 and 0, the power rank at 500 and 0; tier-ups add 40, 30
  // and 20 to the power rank; both stop at 200.
  const Case cases[] = {
      {1, RankReasonFrame, 10, 10, 10, 10},
      {250, RankReasonFrame, 10, 10, 11, 10},
      {500, RankReasonFrame, 10, 10, 11, 11},
      {0, RankReasonFrame, 10, 10, 11, 11},
      {500, RankReasonFrame, 200, 200, 200, 200},
      {1, RankReasonMainWeaponTier, 10, 10, 10, 50},
      {1, RankReasonSubWeaponTier, 10, 10, 10, 40},
      {1, RankReasonChargeWeaponTier, 10, 10, 10, 30},
      {500, RankReasonMainWeaponTier, 10, 10, 11, 51},  // the frame steps come again
      {1, RankReasonMainWeaponTier, 10, 190, 10, 200},
  };
  for (const Case& c : cases) {
    gStageFrame = c.stageFrame;
    gTimeRank = c.time;
    gPowerRank = c.power;
    UpdateRank(c.reason);
    EXPECT_EQ(gTimeRank, c.expectedTime) << "frame " << c.stageFrame << " reason " << c.reason;
    EXPECT_EQ(gPowerRank, c.expectedPower) << "frame " << c.stageFrame << " reason " << c.reason;
  }
}

TEST_F(RankScore, RankFallsOnDeath) {
  struct Case {
    short lives, flags;
    short expectedTime, expectedPower;  // from 150 and 150
  };
  // One life left takes 100 from the time rank and 33 from the power rank, two lives take 50 and
  // 16; in flags, the hundreds digit takes 50 from the power rank, the tens 40 and the ones 30.
  const Case cases[] = {
      {1, 0, 50, 117},    // 100 and 33 off
      {3, 0, 150, 150},
      {5, 0, 150, 150},
      {2, 0, 100, 134},
      {3, 100, 150, 100},
      {3, 10, 150, 110},
      {3, 1, 150, 120},
      {3, 111, 150, 30},
      {0, 111, 0, 0},     // never below 0
  };
  for (const Case& c : cases) {
    gLives = c.lives;
    gTimeRank = 150;
    gPowerRank = 150;
    LowerRankOnDeath(c.flags);
    EXPECT_EQ(gTimeRank, c.expectedTime) << "lives " << c.lives << " flags " << c.flags;
    EXPECT_EQ(gPowerRank, c.expectedPower) << "lives " << c.lives << " flags " << c.flags;
  }
}

TEST_F(RankScore, AboveEasyOrHighRank) {
  // Easy counts only from time rank 134; every other difficulty counts.
  const int cases[][3] = {{0, 0, 0}, {0, 133, 0}, {0, 134, 1}, {1, 0, 1}, {3, 0, 1}};
  for (const auto& c : cases) {
    gDifficulty = static_cast<short>(c[0]);
    gTimeRank = static_cast<short>(c[1]);
    EXPECT_EQ(IsAboveEasyOrHighRank(), c[2] != 0) << c[0] << " " << c[1];
  }
}

TEST_F(RankScore, ScoreIgnoresNegativeAndStopsAtTheLimit) {
  // A negative amount changes nothing; at the limit the score stops while gExtendProgress still
  // takes the whole 50.
  AddScore(-5, 0);
  EXPECT_EQ(gScore, 0);
  EXPECT_EQ(gExtendProgress, 0);

  gScore = 99999990;
  gExtendProgress = 100;
  AddScore(50, 0);
  EXPECT_EQ(gScore, kScoreLimit);
  EXPECT_EQ(gExtendProgress, 150);  // keeps counting
}

TEST_F(RankScore, ExtendGivesALifeOncePerInterval) {
  // 449990 + 20 passes 450000: one life, and the progress carries over as 10; landing exactly on
  // the interval also counts.
  gDifficulty = DifficultyHard;  // interval 450000
  gExtendProgress = 449990;
  AddScore(20, 0);
  EXPECT_EQ(gLives, 4);
  EXPECT_EQ(gExtendCount, 1);
  EXPECT_EQ(gExtendProgress, 10);
  EXPECT_EQ(gScore, 20);

  AddScore(449980, 0);  // reaches 449990: still short
  EXPECT_EQ(gLives, 4);
  AddScore(10, 0);      // lands exactly on the interval
  EXPECT_EQ(gLives, 5);
  EXPECT_EQ(gExtendProgress, 0);
}

TEST_F(RankScore, WithheldExtendStillUsesUpTheInterval) {
  struct Case {
    short extendCount;
    uint8_t noExtend;
    short expectedLives, expectedCount;
  };
  // From 299000, 1500 more passes 300000 and leaves 500 whether or not a life is given; the extend
  // count rises only when one is.
  const Case cases[] = {
      {6, 0, 4, 7},  // the seventh is given
      {7, 0, 3, 7},  // the eighth is not
      {0, 1, 3, 0},  // bonuses that never extend
  };
  for (const Case& c : cases) {
    gLives = 3;
    gExtendCount = c.extendCount;
    gExtendProgress = 299000;  // normal: interval 300000
    AddScore(1500, c.noExtend);
    EXPECT_EQ(gLives, c.expectedLives) << c.extendCount << " " << int{c.noExtend};
    EXPECT_EQ(gExtendCount, c.expectedCount);
    EXPECT_EQ(gExtendProgress, 500);
  }
}

TEST_F(RankScore, AwardPassingTwoIntervalsGivesOneExtendAndNoMore) {
  // One interval is taken per award, not two: 700000 - 300000 = 400000.
  AddScore(700000, 0);  // normal: two intervals and more at once
  EXPECT_EQ(gLives, 4);
  EXPECT_EQ(gExtendProgress, 400000);
  // Progress now starts at or above the interval, so no later award extends.
  AddScore(300000, 0);
  EXPECT_EQ(gLives, 4);
  EXPECT_EQ(gExtendProgress, 700000);
}

}  // namespace
