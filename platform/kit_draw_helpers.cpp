// The helper threads wait for a job by spinning for a short while, then by
// sleeping: a heavy frame's runs of draws come tens of microseconds apart,
// and a helper woken from sleep for each would join too late to take a
// piece. The drawing thread never waits for a helper to wake: it takes the
// pieces nobody has taken itself.
#include "platform/kit_draw_helpers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kitblend {
namespace {

constexpr int kMostHelpers = 3;
constexpr int kLeastPieceRows = 8;
constexpr int kPiecesPerThread = 4;  // so that a thread done early takes another
constexpr auto kSpinFor = std::chrono::microseconds(150);

// gState is even while no job is open and odd while one is; it moves on at
// each opening and each closing, so a helper that saw a job open can tell
// whether it is still the same one. The job's fields are written only
// while it is closed and no helper is inside.
std::atomic<uint32_t> gState{0};
std::atomic<int> gInside{0};
std::atomic<int> gSleeping{0};
std::atomic<int> gNextPiece{0};
std::atomic<int> gPiecesDone{0};
std::atomic<int> gWanted{-1};  // -1: not chosen yet
int gStarted = 0;              // helper threads running; only the drawing thread starts them

KitRowsJob gRows = nullptr;
const void* gContext = nullptr;
int gFirst = 0;
int gEnd = 0;
int gPieces = 0;
int gPieceRows = 0;

inline void Pause() {
#if defined(__SSE2__)
  _mm_pause();
#endif
}

void TakePieces() {
  for (;;) {
    const int piece = gNextPiece.fetch_add(1);
    if (piece >= gPieces) return;
    const int from = gFirst + piece * gPieceRows;
    gRows(gContext, from, std::min(from + gPieceRows, gEnd));
    gPiecesDone.fetch_add(1, std::memory_order_release);
  }
}

void Help(int index) {
  uint32_t seen = 0;
  auto idleSince = std::chrono::steady_clock::now();
  for (uint32_t spins = 0;; ++spins) {
    const uint32_t state = gState.load();
    if ((state & 1) == 0 || state == seen || index >= gWanted.load(std::memory_order_relaxed)) {
      if ((spins & 255) != 255 || std::chrono::steady_clock::now() - idleSince < kSpinFor) {
        Pause();
        continue;
      }
      gSleeping.fetch_add(1);
      if (gState.load() == state) gState.wait(state);
      gSleeping.fetch_sub(1);
      idleSince = std::chrono::steady_clock::now();
      continue;
    }
    // Inside first, then the job checked again: the drawing thread closes
    // the job, then waits until nobody is inside, so a helper never takes
    // a piece of a job whose fields are being written.
    gInside.fetch_add(1);
    if (gState.load() == state) {
      seen = state;
      TakePieces();
    }
    gInside.fetch_sub(1);
    idleSince = std::chrono::steady_clock::now();
  }
}

int Helpers() {
  int wanted = gWanted.load(std::memory_order_relaxed);
  if (wanted < 0) {
    const unsigned processors = std::thread::hardware_concurrency();
    wanted = processors > 1 ? std::min(kMostHelpers, static_cast<int>(processors) - 1) : 0;
    gWanted.store(wanted, std::memory_order_relaxed);
  }
  // Never joined: they sleep when there is nothing to draw, and go with
  // the process.
  while (gStarted < wanted) {
    std::thread(Help, gStarted).detach();
    ++gStarted;
  }
  return wanted;
}

}  // namespace

void KitShareRows(int first, int end, KitRowsJob rows, const void* context) {
  const int helpers = Helpers();
  const int count = end - first;
  if (helpers == 0 || count < 2 * kLeastPieceRows) {
    if (count > 0) rows(context, first, end);
    return;
  }
  const int pieces = std::min(count / kLeastPieceRows, kPiecesPerThread * (helpers + 1));
  gRows = rows;
  gContext = context;
  gFirst = first;
  gEnd = end;
  gPieceRows = (count + pieces - 1) / pieces;
  gPieces = (count + gPieceRows - 1) / gPieceRows;
  gNextPiece.store(0);
  gPiecesDone.store(0);
  gState.fetch_add(1);  // open
  if (gSleeping.load() > 0) gState.notify_all();
  TakePieces();
  while (gPiecesDone.load(std::memory_order_acquire) < gPieces) Pause();
  gState.fetch_add(1);  // closed
  while (gInside.load() > 0) Pause();
}

void KitSetDrawHelpers(int count) {
  gWanted.store(count < 0 ? -1 : std::min(count, kMostHelpers), std::memory_order_relaxed);
}

int KitDrawHelpers() { return Helpers(); }

}  // namespace kitblend
