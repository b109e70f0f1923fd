// The steps the stages' timelines share.
#pragma once

#include "engine/camera.h"

// A slot hint with bit 15 set: the lowest free slot.
constexpr short kAnySlot = -1;

inline double ViewLeft() { return ScreenToWorldX(0); }
inline double ViewRight() { return ScreenToWorldX(640); }
inline double ViewTop() { return ScreenToWorldY(0); }

inline void SetBackDivisors(double x0, double y0, double x1, double y1) {
  gBackDivisorX0 = x0;
  gBackDivisorY0 = y0;
  gBackDivisorX1 = x1;
  gBackDivisorY1 = y1;
}
