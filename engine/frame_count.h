// The frame-counter step of every record: actors, parts, bullets, effects
// and items all count their frames this way.
#pragma once

#include <cstdint>

// Counters wrap at 65535, not 65536.
constexpr int32_t NextFrameCount(int32_t counter) { return (counter + 1) % 65535; }
