/*
 * Builds the shared sine and cosine tables and does integer angle arithmetic on a 1024-step
 * circle, with value-approach helpers and the game's linear congruential random generator. The
 * tables and the random state are file-level globals: ResetAnglesAtPowerOn must run before any
 * table read or draw. The turning helpers wrap their inputs, measure with AngleDifference and wrap
 * the result, so any int angle is accepted.
 */
#include "engine/angles.h"

#include <cmath>
#include <cstdint>

#include "engine/power_on.h"

double gSineTable[1024];
double gCosineTable[1024];

static uint32_t gRandomState = 1;

// Builds the sine tables and puts the game's random generator back to
// its first seed.
void ResetAnglesAtPowerOn() {
  BuildSineTables();
  gRandomState = 1;
}

namespace {

// 2 * 3.1415926535898 / 1024 and 512 / 3.1415926535898, as doubles.
constexpr double kAngleStep = 0.0061359231515425786;
constexpr double kRadiansToSteps = 162.97466172610046;
// Deliberately not 2*pi/1024: the drawing code has always used this.
constexpr double kStepToRadians = 0.006135;

int Abs(int v) { return v < 0 ? -v : v; }

}  // namespace

void BuildSineTables() {
  // Each entry's angle is the running sum, not i times the step; only the
  // four exact axis values are forced to zero.
  double x = 0.0;
  for (int i = 0; i < 1024; i++) {
    gSineTable[i] = std::sin(x);
    gCosineTable[i] = std::cos(x);
    if (i == 0 || i == 512) gSineTable[i] = 0.0;
    if (i == 256 || i == 768) gCosineTable[i] = 0.0;
    x = x + kAngleStep;
  }
}

int AngleDifference(int a, int b) {
  int d = a - b;
  // Example: a 10 and b 1000 give -990, which is folded to 34; a difference of exactly ±512 is
  // left as it is.
  if (Abs(d) > 512) d = d < 0 ? d + 1024 : d - 1024;
  return d;
}

int TurnAngleToward(int target, int current, int step) {
  target = WrapAngle(target);
  current = WrapAngle(current);
  if (step == 0) return current;
  int d = AngleDifference(target, current);
  if (Abs(d) > step) d = d < 0 ? -step : step;
  return WrapAngle(current + d);
}

int TurnAngleTowardReverseTie(int target, int current, int step) {
  target = WrapAngle(target);
  current = WrapAngle(current);
  if (step == 0) return current;
  int d = AngleDifference(target, current);
  const bool opposite = Abs(d) == 512;
  if (Abs(d) > step) d = d < 0 ? -step : step;
  // d was ±512 and has been clamped to ±step; negating it sends the turn the other way round.
  if (opposite) d = -d;
  return WrapAngle(current + d);
}

int KeepAimInHalf(int aim, bool upperHalf) {
  if (upperHalf) {
    if (aim >= kAngleLeft) return aim;
    // Aims in the lower half below 256 lie flat to the right, the rest to the left.
    return aim < kAngleDown ? kAngleRight : kAngleLeft;
  }
  if (aim <= kAngleLeft) return aim;
  // Aims from 513 to 768 lie flat to the left, those above 768 to the right.
  return aim <= kAngleUp ? kAngleLeft : kAngleRight;
}

int TurnAimWithinHalf(int aim, int current, int step, bool upperHalf) {
  const int kept = KeepAimInHalf(aim, upperHalf);
  return upperHalf ? TurnAngleTowardReverseTie(kept, current, step)
                   : TurnAngleToward(kept, current, step);
}

int StepAngleToward(int target, int current, int step) {
  int d = AngleDifference(target, current);
  // The step keeps its own sign here, not the sign of d.
  if (Abs(d) > Abs(step)) d = step;
  return WrapAngle(current + d);
}

int ReflectAngle(int a, int b) { return WrapAngle(2 * b - a); }

int AngleToPoint(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1;
  // A vertical pair is measured as if dx were 1, which avoids a division by zero.
  if (dx == 0.0) dx = 1.0;
  const double dy = y2 - y1;
  // Truncated toward zero. atan only spans -256..256, so the quadrant is fixed below: dx -1 and dy
  // 0 give 0 + 512.
  int g = static_cast<int>(std::atan(dy / dx) * kRadiansToSteps);
  if (dx < 0.0) {
    g += 512;
  } else if (dx > 0.0 && dy < 0.0) {
    g += 1024;
  }
  // A small negative g with dx > 0 becomes 1024 above, and the modulo folds it back to 0.
  return g % 1024;
}

double AngleToRadians(int angle) {
  // Casting to short and then taking % keeps a negative angle negative, so -256 gives negative
  // radians.
  const int r = static_cast<short>(angle) % 1024;
  return r * kStepToRadians;
}

double DistanceSquared(double x1, double y1, double x2, double y2) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  return dx * dx + dy * dy;
}

double AbsoluteValue(double value) { return std::fabs(value); }

double ApproachValue(double value, double step, double target) {
  if (target > value) {
    step = AbsoluteValue(step);
  } else if (target < value) {
    step = -AbsoluteValue(step);
  }
  // When value equals target, the step keeps its sign and the clamp below still returns target:
  // value 5, step 2 and target 5 give 7, which is clamped to 5.
  value = value + step;
  if (step > 0.0) {
    if (value > target) value = target;
  } else if (value < target) {
    value = target;
  }
  return value;
}

short ApproachShort(short value, short step, short target) {
  const short magnitude = static_cast<short>(step < 0 ? -step : step);
  if (target > value) {
    step = magnitude;
  } else if (target < value) {
    step = static_cast<short>(-magnitude);
  }
  value = static_cast<short>(value + step);
  if (step > 0) {
    if (value > target) value = target;
  } else if (value < target) {
    value = target;
  }
  return value;
}

void SeedRuntimeRandom(unsigned seed) { gRandomState = seed; }

int RuntimeRandom() {
  // The result is bits 16 to 30 of the state, so each draw lies in 0..32767.
  gRandomState = gRandomState * 214013u + 2531011u;
  return static_cast<int>((gRandomState >> 16) & 0x7FFF);
}
