#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cstdint>

#include "core/game_state.h"
#include "engine/angles.h"
#include "engine/rank_score.h"

namespace {

// FNV-1a over the bit pattern of each value, low byte first.
struct Hasher {
  uint64_t h = 0xcbf29ce484222325ull;
  void Add(uint64_t v) {
    for (int k = 0; k < 8; k++) {
      h ^= (v >> (8 * k)) & 0xFF;
      h *= 0x100000001b3ull;
    }
  }
  void Add(double v) { Add(std::bit_cast<uint64_t>(v)); }
  void Add(int v) { Add(static_cast<uint64_t>(static_cast<int64_t>(v))); }
};

}  // namespace

TEST(SineTables, MatchTheAccumulatedConstruction) {
  BuildSineTables();
  Hasher hash;
  for (double v : gSineTable) hash.Add(v);
  for (double v : gCosineTable) hash.Add(v);
  // Taken once from the accumulated build; any change to it must fail here.
  EXPECT_EQ(hash.h, 0xf0987240da647724ull);

  // Exactly +0.0 at the four corrected entries, nowhere else forced.
  EXPECT_EQ(std::bit_cast<uint64_t>(gSineTable[0]), 0u);
  EXPECT_EQ(std::bit_cast<uint64_t>(gSineTable[512]), 0u);
  EXPECT_EQ(std::bit_cast<uint64_t>(gCosineTable[256]), 0u);
  EXPECT_EQ(std::bit_cast<uint64_t>(gCosineTable[768]), 0u);
  EXPECT_EQ(gSineTable[256], 1.0);
  EXPECT_EQ(gCosineTable[512], -1.0);
  EXPECT_EQ(gCosineTable[0], 1.0);
}

TEST(RuntimeRandom, SequenceAfterSeedingWithOne) {
  SeedRuntimeRandom(1);
  const int expected[5] = {41, 18467, 6334, 26500, 19169};
  for (int value : expected) EXPECT_EQ(RuntimeRandom(), value);
  // Seeding again restarts the same sequence.
  SeedRuntimeRandom(1);
  EXPECT_EQ(RuntimeRandom(), 41);
}

TEST(RuntimeRandom, StaysInRangeAcrossStateWrap) {
  SeedRuntimeRandom(0xFFFFFFFFu);
  for (int i = 0; i < 1000; i++) {
    const int draw = RuntimeRandom();
    ASSERT_GE(draw, 0);
    ASSERT_LE(draw, 32767);
  }
}

TEST(AngleToPoint, DirectionsIncludingDiagonalsAndVerticals) {
  struct Case {
    double x1, y1, x2, y2;
    int expected;
  };
  const Case cases[] = {
      {0, 0, 0, 0, 0},           // same point
      {0, 0, 100, 0, 0},         // right
      {0, 0, 100, 100, 127},     // diagonals fall one step short
      {0, 0, -100, 100, 385},
      {0, 0, -100, 0, 512},
      {0, 0, -100, -100, 639},
      {0, 0, 100, -100, 897},
      {0, 0, 0, 100, 254},       // dx 0 counts as 1
      {0, 0, 0, -100, 770},
      {50, 50, 150, 150, 127},   // only the difference matters
      {10, 20, 10.5, 20, 0},
      {0, 0, 100, -0.01, 0},     // 1024 folds back to 0
  };
  for (const Case& c : cases) {
    EXPECT_EQ(AngleToPoint(c.x1, c.y1, c.x2, c.y2), c.expected)
        << "(" << c.x1 << "," << c.y1 << ") to (" << c.x2 << "," << c.y2 << ")";
  }
}

TEST(AngleArithmetic, WrapDifferenceAndReflect) {
  const int wraps[][2] = {{0, 0}, {1023, 1023}, {1024, 0}, {-1, 1023}, {-1024, 0}, {2100, 52}, {-2100, 972},
                          {-1025, 1023}, {INT_MAX, 1023}, {INT_MIN, 0}, {INT_MIN + 1, 1}};
  for (const auto& w : wraps) EXPECT_EQ(WrapAngle(w[0]), w[1]) << w[0];

  const int differences[][3] = {
      {512, 0, 512}, {0, 512, -512},  // opposite pairs keep their sign
      {1000, 10, -34}, {10, 1000, 34}, {300, 100, 200},
      {1100, 0, 76},                  // inputs are not wrapped first
  };
  for (const auto& d : differences) EXPECT_EQ(AngleDifference(d[0], d[1]), d[2]) << d[0] << "," << d[1];

  const int reflections[][3] = {{100, 0, 924}, {100, 512, 924}, {300, 256, 212}, {0, 256, 512}};
  for (const auto& r : reflections) EXPECT_EQ(ReflectAngle(r[0], r[1]), r[2]) << r[0] << "," << r[1];
}

TEST(AngleArithmetic, TurnAndStepTowardTargets) {
  struct Case {
    int target, current, step, turn, reverseTie;
  };
  const Case turns[] = {
      {512, 0, 10, 10, 1014},  // exactly opposite: the two variants split
      {0, 512, 10, 502, 522},
      {100, 0, 10, 10, 10},
      {5, 0, 10, 5, 5},        // within reach: lands on it
      {5, 1020, 10, 5, 5},     // across the wrap
      {1000, 20, 16, 4, 4},
      {1030, 0, 10, 6, 6},     // target wrapped first
      {100, 1030, 0, 6, 6},    // step 0 returns the wrapped current angle
  };
  for (const Case& c : turns) {
    EXPECT_EQ(TurnAngleToward(c.target, c.current, c.step), c.turn) << c.target << "," << c.current;
    EXPECT_EQ(TurnAngleTowardReverseTie(c.target, c.current, c.step), c.reverseTie)
        << c.target << "," << c.current;
  }

  const int steps[][4] = {
      {100, 0, 10, 10},
      {100, 0, -10, 1014},  // keeps turning its own way
      {5, 0, -10, 5},       // until within reach
      {1020, 10, 20, 1020},
      {512, 0, 600, 512},
  };
  for (const auto& s : steps) EXPECT_EQ(StepAngleToward(s[0], s[1], s[2]), s[3]) << s[0] << "," << s[1] << "," << s[2];
}

// Floor guns keep to the upper half, ceiling guns to the lower half: an aim
// in the other half lies flat toward the nearer side; a floor gun facing
// exactly away turns the other way round.
TEST(AngleArithmetic, AimKeptWithinHalf) {
  struct Case {
    int aim;
    bool upper;
    int kept;
  };
  const Case cases[] = {
      {512, true, 512}, {700, true, 700}, {1023, true, 1023}, {0, true, 0},   {255, true, 0},
      {256, true, 512}, {511, true, 512}, {512, false, 512},  {0, false, 0},  {300, false, 300},
      {513, false, 512}, {768, false, 512}, {769, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeepAimInHalf(c.aim, c.upper), c.kept) << c.aim << " " << c.upper;
  }
  EXPECT_EQ(TurnAimWithinHalf(300, 0, 8, true), 1016);   // kept 512, opposite: the other way
  EXPECT_EQ(TurnAimWithinHalf(600, 0, 8, false), 8);     // kept 512, opposite: the usual way
  EXPECT_EQ(TurnAimWithinHalf(100, 768, 12, true), 780);  // kept 0
  EXPECT_EQ(TurnAimWithinHalf(900, 256, 2, false), 254);  // kept 0
}

TEST(AngleArithmetic, RotateOffsetsUseOneTable) {
  BuildSineTables();
  // Angle 0: forward is +x, a positive side offset points down.
  EXPECT_EQ(RotateOffsetX(1.0, 10.0, 5.0, 0), 11.0);
  EXPECT_EQ(RotateOffsetY(2.0, 10.0, 5.0, 0), 7.0);
  // Angle 256: forward is down, a positive side points left.
  EXPECT_EQ(RotateOffsetX(1.0, 10.0, 5.0, 256), -4.0);
  EXPECT_EQ(RotateOffsetY(2.0, 10.0, 5.0, 256), 12.0);
  // Angles outside 0..1023 wrap.
  EXPECT_EQ(RotateOffsetX(0.0, 10.0, 5.0, 1024 + 256), -5.0);
  EXPECT_EQ(RotateOffsetX(0.0, 0.0, -5.0, -768), 5.0);

  // The side term comes from the same table a quarter turn away, which
  // differs from the other table in the last bits.
  bool sawDifference = false;
  for (int a = 0; a < 1024; a++) {
    const double x = RotateOffsetX(0.0, 0.0, -1.0, a);
    const double y = RotateOffsetY(0.0, 0.0, 1.0, a);
    ASSERT_EQ(x, gCosineTable[WrapAngle(a - 256)]) << a;
    ASSERT_EQ(y, gSineTable[WrapAngle(a + 256)]) << a;
    if (x != gSineTable[a]) sawDifference = true;
  }
  EXPECT_TRUE(sawDifference);
}

TEST(Approach, MovesWithoutPassingTheTarget) {
  struct Case {
    double value, step, target, expected;
  };
  const Case cases[] = {
      {5, 0, 9, 9},      // zero step with the target above lands on it
      {5, 0, 1, 5},
      {5, 3, 4, 4},      // a step past the target stops on it
      {5, -1, 9, 6},     // the step's sign follows the target
      {5, 1, 0, 4},
      {5, 2, 5, 5},      // equal: positive step keeps it there
      {5, -2, 5, 5},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApproachValue(c.value, c.step, c.target), c.expected) << c.value << "," << c.step << "," << c.target;
    EXPECT_EQ(ApproachShort(static_cast<short>(c.value), static_cast<short>(c.step), static_cast<short>(c.target)),
              static_cast<short>(c.expected));
  }
  EXPECT_EQ(ApproachShort(250, 32, 255), 255);
  EXPECT_EQ(ApproachShort(20, 32, 0), 0);
  EXPECT_EQ(ApproachShort(-20, -32, 0), 0);
}

TEST(AngleArithmetic, RadiansDistanceAndAbsolute) {
  EXPECT_DOUBLE_EQ(AngleToRadians(1023), 6.276105);
  EXPECT_DOUBLE_EQ(AngleToRadians(-5), -5 * 0.006135);   // the sign stays
  EXPECT_DOUBLE_EQ(AngleToRadians(1029), 5 * 0.006135);
  EXPECT_DOUBLE_EQ(AngleToRadians(65536 + 3), 3 * 0.006135);  // 16-bit value
  EXPECT_EQ(DistanceSquared(1, 1, 4, 5), 25.0);
  EXPECT_EQ(AbsoluteValue(-2.5), 2.5);
  EXPECT_EQ(AbsoluteValue(2.5), 2.5);
}

// A few thousand mixed calls hashed together: any change in an operation,
// a truncation or the order of draws changes the hash, in every build.
TEST(Determinism, MixedProbeHash) {
  const short savedDifficulty = gDifficulty;
  const short savedTimeRank = gTimeRank;
  const short savedPowerRank = gPowerRank;
  BuildSineTables();
  SeedRuntimeRandom(1);
  Hasher hash;
  int heading = 0;
  double x = 320.0;
  double y = 200.0;
  double speed = 0.0;
  short alpha = 0;
  for (int i = 0; i < 4000; i++) {
    const int r1 = RuntimeRandom();
    const int r2 = RuntimeRandom();
    const double tx = r1 % 641;
    const double ty = r2 % 401 - 0.5;
    const int target = AngleToPoint(x, y, tx, ty);
    if (i % 3 == 0) {
      heading = TurnAngleToward(target, heading, 8);
    } else if (i % 3 == 1) {
      heading = TurnAngleTowardReverseTie(target, heading, 5);
    } else {
      heading = StepAngleToward(target, heading, i % 2 != 0 ? 7 : -7);
    }
    speed = ApproachValue(speed, static_cast<double>(0.15f), (r1 % 9) - 4.0);
    const double side = (r2 % 7) - 3;
    x = RotateOffsetX(x, speed, side, heading);
    y = RotateOffsetY(y, speed, side, heading);
    if (x < 0.0 || x > 640.0) x = 320.0;
    if (y < 0.0 || y > 400.0) y = 200.0;
    alpha = ApproachShort(alpha, 32, static_cast<short>(r1 % 2 != 0 ? 255 : 0));

    gDifficulty = static_cast<short>(i % 4);
    gTimeRank = static_cast<short>(i % 201);
    gPowerRank = static_cast<short>((i * 7) % 201);
    hash.Add(target);
    hash.Add(heading);
    hash.Add(speed);
    hash.Add(x);
    hash.Add(y);
    hash.Add(static_cast<int>(alpha));
    hash.Add(ReflectAngle(heading, target));
    hash.Add(DistanceSquared(x, y, tx, ty));
    hash.Add(static_cast<int>(ScaleIntervalByRank(120, gTimeRank)));
    hash.Add(static_cast<int>(ScaleIntervalFlat(static_cast<short>(r2 % 300), gTimeRank)));
    hash.Add(ScaleBulletSpeed(static_cast<double>(2.4f)));
    hash.Add(ScaleHitPoints(r1 % 500));
  }
  hash.Add(RuntimeRandom());
  EXPECT_EQ(hash.h, 0x88cfcc659b536866ull);
  gDifficulty = savedDifficulty;
  gTimeRank = savedTimeRank;
  gPowerRank = savedPowerRank;
}
