// TEMPORARY definitions for engine/pending_decls.h; see there. The angle
// routines and the loop adjustment work as their owners' will; the terrain
// answers "nothing there" and the collision pass does nothing.
#include "engine/pending_decls.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/camera.h"

int WrapAngle(int n) {
  while (n < 0) n += 1024;
  while (n > 1023) n -= 1024;
  return n;
}

int AngleDifference(int a, int b) {
  int d = a - b;
  if (d > 512 || d < -512) d = d < 0 ? d + 1024 : d - 1024;
  return d;
}

int TurnAngleToward(int target, int current, int step) {
  target = WrapAngle(target);
  current = WrapAngle(current);
  if (step == 0) return current;
  int d = AngleDifference(target, current);
  if (d > step || d < -step) d = d < 0 ? -step : step;
  return WrapAngle(current + d);
}

int AngleToPoint(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1;
  if (dx == 0.0) dx = 1.0;
  const double dy = y2 - y1;
  int g = static_cast<int>(std::atan(dy / dx) * 162.97466172610046);
  if (dx < 0) {
    g += 512;
  } else if (dy < 0) {
    g += 1024;
  }
  return g % 1024;
}

static double RotateOffset(double base, double forward, double side, int angle,
                           const double* table) {
  int theta = angle;
  double forwardTerm = 0.0;
  if (forward != 0.0) {
    theta = WrapAngle(theta);
    forwardTerm = forward * table[theta];
  }
  const double s = -side;
  double sign = 1.0;
  if (s < 0) {
    theta += 256;
    sign = -1.0;
  } else if (s > 0) {
    theta -= 256;
  }
  double sideTerm = 0.0;
  if (s != 0.0) sideTerm = s * table[WrapAngle(theta)];
  return base + forwardTerm + sign * sideTerm;
}

double RotateOffsetX(double x, double forward, double side, int angle) {
  return RotateOffset(x, forward, side, angle, gCosineTable);
}

double RotateOffsetY(double y, double forward, double side, int angle) {
  return RotateOffset(y, forward, side, angle, gSineTable);
}

double ApproachValue(double value, double step, double target) {
  if (target > value) {
    step = std::fabs(step);
  } else if (target < value) {
    step = -std::fabs(step);
  }
  value += step;
  if (step > 0) {
    if (value > target) value = target;
  } else if (value < target) {
    value = target;
  }
  return value;
}

short FollowTerrainSurface(double&, double&, short, double, double, double, double, double& speed,
                           double& groundSpeed, short&) {
  groundSpeed = speed;
  return 0;
}

short GetCurrentDirection(double, double, double, short) { return 0; }

double AdjustSpawnYForLoop(double y) {
  if (gWrapYBottom > 0 && ScreenToWorldY(400) > gWrapYBottom - 400 && y <= gWrapYTop + 400) {
    return y + (gWrapYBottom - 400);
  }
  return y;
}

double gBackLayerSpeed;

void CollideActor(Actor*, short) {}
