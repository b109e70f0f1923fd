// The frame-counter step of every record: actors, parts, bullets, effects
// and items all count their frames this way.
#pragma once

#include <cstdint>

// Counters wrap at 65535, not 65536. The usual count, 0 to 65533 before
// the step, is a plain add; only the others need the remainder.
constexpr int32_t NextFrameCount(int32_t counter) {
  const int32_t next = counter + 1;
  return next >= 0 && next < 65535 ? next : next % 65535;
}
