// The kit's own random source: clock-seeded, apart from the game's
// replayable generator, for effects that must not touch the game logic.
#include <chrono>

#include "platform/kit.h"
#include "platform/kit_internal.h"

namespace {

uint64_t gState = 0;
bool gSeeded = false;

uint64_t NextRandom() {
  // splitmix64
  gState += 0x9E3779B97F4A7C15ull;
  uint64_t z = gState;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void KitSeedRandom(uint64_t seed) {
  gState = seed;
  gSeeded = true;
}

int KitRandom(int max) {
  if (!gSeeded) {
    gState = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
             static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    gSeeded = true;
  }
  if (max <= 0) return 0;
  const uint64_t range = static_cast<uint64_t>(max) + 1;
  // Reject the top sliver so every value is equally likely.
  const uint64_t limit = UINT64_MAX - UINT64_MAX % range;
  uint64_t r = NextRandom();
  while (r >= limit) r = NextRandom();
  return static_cast<int>(r % range);
}
