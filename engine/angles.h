// 1024-step angles, the sine tables and the game's random generator.
// Angle 0 points right, 256 down the screen, 512 left, 768 up.
// Replays hold only inputs, so every result here (truncations, tie
// breaks, table contents, the random sequence) must stay bit-exact.
#pragma once

// The four directions, and a half turn.
constexpr int kAngleRight = 0;
constexpr int kAngleDown = 256;
constexpr int kAngleLeft = 512;
constexpr int kAngleUp = 768;
constexpr int kHalfTurn = 512;

extern double gSineTable[1024];
extern double gCosineTable[1024];

// Fills both tables once at boot, by accumulating the step angle.
void BuildSineTables();

// n brought into 0..1023 by whole turns: the low ten bits of its two's
// complement are exactly that, negative n included. Inline, as the part
// walks call it for every part of every actor each frame.
inline int WrapAngle(int n) { return n & 1023; }
// a - b folded once into -512..512; an exactly opposite pair keeps its sign.
int AngleDifference(int a, int b);
// current turned toward target by at most step (step > 0).
int TurnAngleToward(int target, int current, int step);
// The same, but an exactly opposite target is approached the other way.
int TurnAngleTowardReverseTie(int target, int current, int step);
// Guns on a floor aim only into the upper half of the circle, guns on a
// ceiling only into the lower half: an aim in the other half lies flat,
// toward the nearer side (0 or 512).
int KeepAimInHalf(int aim, bool upperHalf);
// current turned by at most step toward the aim kept in its half; a floor
// gun facing away from the aim turns the other way round.
int TurnAimWithinHalf(int aim, int current, int step, bool upperHalf);
// current advanced by the signed step, landing on target once within reach.
int StepAngleToward(int target, int current, int step);
// a mirrored about the line of direction b.
int ReflectAngle(int a, int b);
// Direction from (x1, y1) to (x2, y2), 0..1023.
int AngleToPoint(double x1, double y1, double x2, double y2);
// For the kit's rotated drawing only.
double AngleToRadians(int angle);

// The point (forward, side) rotated by angle and added on to (x, y); side
// is positive toward angle + 256. Each coordinate is base + forward * T[angle]
// + the side term read a quarter turn away in the same table. Keeping to one
// table matters: the accumulated angles make T[a + 256] differ from the
// other table's entry in the last bits. Always inline: every live part of
// every actor is placed with it each frame, and a caller that keeps one
// coordinate drops the other's work.
[[gnu::always_inline]] inline void ScaledTableEntries(double factor, int angle, double& x, double& y) {
  x = factor * gCosineTable[WrapAngle(angle)];
  y = factor * gSineTable[WrapAngle(angle)];
}
[[gnu::always_inline]] inline void RotateOffsetXY(double x, double y, double forward, double side,
                                                  int angle, double& outX, double& outY) {
  double forwardX = 0.0;
  double forwardY = 0.0;
  if (forward != 0.0) ScaledTableEntries(forward, angle, forwardX, forwardY);
  const double s = -side;
  const double sign = s < 0.0 ? -1.0 : 1.0;
  double sideX = 0.0;
  double sideY = 0.0;
  if (s != 0.0) ScaledTableEntries(s, s < 0.0 ? angle + 256 : angle - 256, sideX, sideY);
  outX = x + forwardX + sign * sideX;
  outY = y + forwardY + sign * sideY;
}

// One coordinate of the same.
inline double RotateOffsetX(double x, double forward, double side, int angle) {
  double outX;
  double outY;
  RotateOffsetXY(x, 0.0, forward, side, angle, outX, outY);
  return outX;
}
inline double RotateOffsetY(double y, double forward, double side, int angle) {
  double outX;
  double outY;
  RotateOffsetXY(0.0, y, forward, side, angle, outX, outY);
  return outY;
}

double DistanceSquared(double x1, double y1, double x2, double y2);
double AbsoluteValue(double value);
// value moved by step toward target without passing it.
double ApproachValue(double value, double step, double target);
short ApproachShort(short value, short step, short target);

// The only random source of game logic: draws 0..32767. Never put two
// draws in one expression; their order is part of the replay.
void SeedRuntimeRandom(unsigned seed);
int RuntimeRandom();
