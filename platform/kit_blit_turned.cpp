// Turned images: drawn from a kept box where the image is held at one
// angle, else scanned (kit_turned_scan.cpp).
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>
#include <vector>

#include "platform/kit_turned_scan.h"

using namespace kitblend;

namespace {

// Most turned sprites come back at the same angle frame after frame (an
// arm at rest, a turret holding its aim, a stream of bullets flying one
// way), so a turned image drawn kKitKeepTurnedAfter times over three
// frames or more is kept: its box sampled once, then drawn along its runs
// like any sprite. A sample outside the image stays clear, which every
// blend skips, so the kept box draws exactly what the scan draws. Debris
// tumbles a step every three or four frames, one piece to an angle, and a
// scatter of it kept at every step costs more than it saves: a small
// sprite alone waits for an angle that is held, while a large one (a boss's
// arm) is kept in its third frame.
//
// A kept box holds the pixels of its opaque and partly clear runs only, and
// memory is used again rather than given back: the clear corners of a
// turned arm are most of its box, and fresh pages cost more to fault in
// than the sampling itself.
//
// The records are found through a small hash table of their keys, and the
// least recently used is the one reused, from a list in the order of use.

struct TurnedCopy {
  const uint32_t* src;
  int pitch, w, h;
  double degrees;
  float centerX, centerY;
  bool smooth;
  bool kept;       // false: turned directly until drawn often enough
  uint64_t frame;  // the last frame it was drawn in
  int frames;      // how many frames it was drawn in
  int draws;       // how many times it was drawn
  size_t waitFor;  // the memory its keep waits for, being written; 0 when none
  int older, newer;  // the neighbours in the order of use; kNoCopy past the ends
  int next;          // the next record in the same bucket
  size_t bucket;
  std::vector<uint32_t> pixels;    // the runs' pixels, run after run, row after row
  std::vector<uint32_t> rowFirst;  // each row's first run; one more closes the last row
  std::vector<uint32_t> rowPixel;  // each row's first pixel in pixels
  std::vector<KitRun> runs;        // the runs that are not clear
};

constexpr size_t kTurnedCopyCount = 256;
constexpr size_t kTurnedBucketCount = 512;  // a power of two, twice the records
constexpr int kNoCopy = -1;
constexpr int kKeepAfterFrames = 3;  // an angle held for a frame or two does not repay the sampling
constexpr size_t kLargeBoxPixels = 160 * 160;  // an arm's box: slow enough to scan to be kept soon
// A boss turning many arms to rest at once would keep them all in one frame
// (a dozen boxes, several milliseconds): past this many box pixels kept in a
// frame, the rest are scanned and kept in the frames after.
constexpr size_t kKeptPixelsPerFrame = size_t{1} << 18;
constexpr size_t kTurnedPixelBudget = size_t{1} << 23;  // 32 MiB: a boss's arms at rest
// A box given back is kept as a spare if it holds a page or more, up to
// kSpareBoxCount of them, the spares SpareFor looks through: taken anew, a
// fire sprite's box of four pages faulted in for 50 microseconds.
constexpr size_t kSpareBoxLeast = 1024;
constexpr size_t kSpareBoxCount = 256;
constexpr int kTurnedBoxSide = 4096;                     // runs count in 16 bits

TurnedCopy gTurnedCopies[kTurnedCopyCount];
size_t gTurnedCount = 0;  // records in use, from the first
int gTurnedBuckets[kTurnedBucketCount];  // each bucket's first record; set up on first use
bool gTurnedBucketsReady = false;
int gNewestCopy = kNoCopy;
int gOldestCopy = kNoCopy;
std::vector<std::vector<uint32_t>> gSpareBoxes;  // emptied, with their memory
std::vector<uint32_t> gSampledBox;               // a whole box, sampled before it is kept
std::vector<KitSpan> gSampledSpans;              // the columns of each of its rows that were sampled
std::vector<uint32_t> gSampledRowFirst;
std::vector<KitRun> gSampledRuns;
uint64_t gKeepingFrame = 0;  // the frame gKeptThisFrame counts in
size_t gKeptThisFrame = 0;   // box pixels sampled into kept copies
size_t gTurnedPixels = 0;  // the capacity of the kept and the spare boxes

// The key's bits, mixed into a bucket.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
  return h;
}

uint64_t BitsOf(double v) {
  v += 0.0;  // -0 is found as 0
  uint64_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

uint64_t BitsOf(float v) {
  v += 0.0f;
  uint32_t bits = 0;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

uint64_t Spread(uint64_t h) {
  h ^= h >> 33;
  h *= 0xFF51AFD7ED558CCDull;
  h ^= h >> 33;
  return h;
}

size_t TurnedBucketOf(const Placement& p, double degrees, float centerX, float centerY, bool smooth) {
  uint64_t h = Mix(0, reinterpret_cast<uintptr_t>(p.src));
  h = Mix(h, (static_cast<uint64_t>(static_cast<uint32_t>(p.w)) << 32) | static_cast<uint32_t>(p.h));
  h = Mix(h, (static_cast<uint64_t>(static_cast<uint32_t>(p.pitch)) << 1) | (smooth ? 1 : 0));
  h = Mix(h, BitsOf(degrees));
  h = Mix(h, (BitsOf(centerX) << 32) | BitsOf(centerY));
  return static_cast<size_t>(Spread(h)) & (kTurnedBucketCount - 1);
}

bool IsTurnedCopyOf(const TurnedCopy& c, const Placement& p, double degrees, float centerX, float centerY,
                    bool smooth) {
  return c.src == p.src && c.pitch == p.pitch && c.w == p.w && c.h == p.h && c.degrees == degrees &&
         c.centerX == centerX && c.centerY == centerY && c.smooth == smooth;
}

// The list in the order of use, newest last.

void UnlinkTurnedCopy(int at) {
  TurnedCopy& c = gTurnedCopies[at];
  (c.older != kNoCopy ? gTurnedCopies[c.older].newer : gOldestCopy) = c.newer;
  (c.newer != kNoCopy ? gTurnedCopies[c.newer].older : gNewestCopy) = c.older;
  c.older = kNoCopy;
  c.newer = kNoCopy;
}

void MakeNewestTurnedCopy(int at) {
  TurnedCopy& c = gTurnedCopies[at];
  c.older = gNewestCopy;
  c.newer = kNoCopy;
  (gNewestCopy != kNoCopy ? gTurnedCopies[gNewestCopy].newer : gOldestCopy) = at;
  gNewestCopy = at;
}

void UnbucketTurnedCopy(int at) {
  int* link = &gTurnedBuckets[gTurnedCopies[at].bucket];
  while (*link != at) link = &gTurnedCopies[*link].next;
  *link = gTurnedCopies[at].next;
}

void DropTurnedCopy(TurnedCopy& copy) {
  if (copy.kept) {
    copy.pixels.clear();
    if (copy.pixels.capacity() >= kSpareBoxLeast && gSpareBoxes.size() < kSpareBoxCount) {
      gSpareBoxes.push_back(std::move(copy.pixels));
    } else {
      gTurnedPixels -= copy.pixels.capacity();
    }
  }
  copy.kept = false;
  copy.pixels = {};
  copy.rowFirst = {};
  copy.rowPixel = {};
  copy.runs = {};
}

// Gives back a spare, else moves the least recently used kept box to the
// spares; false when there is neither.
bool GiveBackBox() {
  if (!gSpareBoxes.empty()) {
    gTurnedPixels -= gSpareBoxes.back().capacity();
    gSpareBoxes.pop_back();
    return true;
  }
  int oldest = gOldestCopy;
  while (oldest != kNoCopy && !gTurnedCopies[oldest].kept) oldest = gTurnedCopies[oldest].newer;
  if (oldest == kNoCopy) return false;
  DropTurnedCopy(gTurnedCopies[oldest]);
  return true;
}

// The tightest spare with room for pixels, or null.
std::vector<uint32_t>* SpareFor(size_t pixels) {
  std::vector<uint32_t>* best = nullptr;
  for (std::vector<uint32_t>& spare : gSpareBoxes) {
    if (spare.capacity() >= pixels && (best == nullptr || spare.capacity() < best->capacity())) best = &spare;
  }
  return best;
}

// An empty box with room for pixels: the tightest spare that fits, else new
// memory with room for roomy within the budget, giving back spares and then
// the least recently used kept boxes as needed.
std::vector<uint32_t> TakeBox(size_t pixels, size_t roomy) {
  for (;;) {
    std::vector<uint32_t>* best = SpareFor(pixels);
    if (best != nullptr) {
      std::swap(*best, gSpareBoxes.back());
      std::vector<uint32_t> box = std::move(gSpareBoxes.back());
      gSpareBoxes.pop_back();
      return box;
    }
    if (gTurnedPixels + roomy <= kTurnedPixelBudget || !GiveBackBox()) {
      std::vector<uint32_t> box;
      box.reserve(roomy);
      gTurnedPixels += box.capacity();
      return box;
    }
  }
}

// Memory is slow the first time each page of it is written (a fault apiece,
// tens of microseconds on some machines): a large box kept into fresh
// memory, or the sampling scratch grown for it, stalled its frame by
// milliseconds. Such a keep waits, its image scanned meanwhile, while the
// memory it needs is written ahead, gKitWarmPixelsPerFrame a frame; a small
// one's few pages are not worth the wait.
constexpr size_t kWarmLeast = size_t{1} << 14;
std::vector<uint32_t> gWarmBox;  // being written ahead, up to its capacity
bool gWarmForScratch = false;    // it becomes the sampling scratch, else a spare
uint64_t gWarmingFrame = 0;
size_t gWarmedThisFrame = 0;

bool WarmReady(size_t pixels, bool forScratch) {
  return forScratch ? gSampledBox.capacity() >= pixels : SpareFor(pixels) != nullptr;
}

// Whether pixels of written memory are ready as the scratch (forScratch) or
// as a spare box; if not, writes this frame's share of it (finishing first
// what is already being written).
bool WarmUp(size_t pixels, bool forScratch) {
  if (pixels < kWarmLeast || WarmReady(pixels, forScratch)) return true;
  if (gWarmBox.capacity() == 0) {
    if (!forScratch) {
      while (gTurnedPixels + pixels > kTurnedPixelBudget && GiveBackBox()) {
      }
    }
    gWarmBox.reserve(pixels);
    if (!forScratch) gTurnedPixels += gWarmBox.capacity();
    gWarmForScratch = forScratch;
  }
  if (gWarmingFrame != gKitFrame) {
    gWarmingFrame = gKitFrame;
    gWarmedThisFrame = 0;
  }
  const size_t left = gWarmBox.capacity() - gWarmBox.size();
  const size_t share = gKitWarmPixelsPerFrame > gWarmedThisFrame ? gKitWarmPixelsPerFrame - gWarmedThisFrame : 0;
  gWarmBox.resize(gWarmBox.size() + std::min(left, share));
  gWarmedThisFrame += std::min(left, share);
  if (gWarmBox.size() < gWarmBox.capacity()) return false;
  gWarmBox.clear();
  if (gWarmForScratch) {
    gSampledBox = std::move(gWarmBox);
  } else {
    gSpareBoxes.push_back(std::move(gWarmBox));
  }
  gWarmBox = {};
  return WarmReady(pixels, forScratch);
}

// Samples the whole box into gSampledBox and keeps its runs that are not
// clear, and their pixels, in copy; false, keeping nothing, when they need
// memory not yet written (copy.waitFor says how much).
bool KeepTurnedCopy(TurnedCopy& copy, const Placement& p, double degrees, float centerX, float centerY, bool smooth,
                    double cosine, double sine) {
  const SDL_Rect& box = p.box;
  // Only what the scan stores is read back: the box is not cleared.
  const size_t boxPixels = static_cast<size_t>(box.w) * static_cast<size_t>(box.h);
  if (gSampledBox.size() < boxPixels) gSampledBox.resize(boxPixels);
  gSampledSpans.resize(static_cast<size_t>(box.h));
  Placement whole = p;
  whole.left = 0;
  whole.top = 0;
  whole.firstX = 0;
  whole.endX = box.w;
  whole.firstY = 0;
  whole.endY = box.h;
  whole.dst = gSampledBox.data();
  whole.dstPitch = box.w;
  SampleTurned(whole, degrees, cosine, sine, centerX, centerY, smooth, gSampledSpans.data());
  KitFindRunsIn(gSampledBox.data(), box.w, gSampledSpans.data(), box.h, gSampledRowFirst, gSampledRuns);
  size_t kept = 0;
  for (const KitRun& run : gSampledRuns) kept += run.length;
  // A turned part's box at any angle holds about as many pixels: room for
  // a few more lets the next angle's box use this memory again.
  size_t roomy = kept + kept / 8;
  if (roomy > kTurnedPixelBudget / 4) roomy = kTurnedPixelBudget / 4;
  if (roomy < kept) roomy = kept;
  if (kept >= kWarmLeast && SpareFor(kept) == nullptr) {
    copy.waitFor = roomy;
    WarmUp(roomy, false);
    return false;
  }
  copy.waitFor = 0;
  copy.pixels = kept > 0 ? TakeBox(kept, roomy) : std::vector<uint32_t>();
  copy.pixels.resize(kept);
  copy.runs.assign(gSampledRuns.begin(), gSampledRuns.end());
  copy.rowFirst.assign(gSampledRowFirst.begin(), gSampledRowFirst.end());
  copy.rowPixel.resize(static_cast<size_t>(box.h));
  // Sized once and copied into run by run, not grown a run at a time.
  uint32_t* const pixels = copy.pixels.data();
  size_t at = 0;
  for (int y = 0; y < box.h; ++y) {
    copy.rowPixel[static_cast<size_t>(y)] = static_cast<uint32_t>(at);
    const uint32_t* row = gSampledBox.data() + static_cast<ptrdiff_t>(y) * box.w;
    for (uint32_t r = gSampledRowFirst[static_cast<size_t>(y)]; r < gSampledRowFirst[static_cast<size_t>(y) + 1];
         ++r) {
      const KitRun& run = gSampledRuns[r];
      std::memcpy(pixels + at, row + run.start, run.length * sizeof(uint32_t));
      at += run.length;
    }
  }
  copy.kept = true;
  return true;
}

// The kept box for this draw; null until it is drawn in enough frames, or
// when the box is too large to keep.
const TurnedCopy* FindTurnedCopy(const Placement& p, double degrees, float centerX, float centerY, bool smooth,
                                 double cosine, double sine) {
  const SDL_Rect& box = p.box;
  if (box.w > kTurnedBoxSide || box.h > kTurnedBoxSide) return nullptr;
  const size_t boxPixels = static_cast<size_t>(box.w) * static_cast<size_t>(box.h);
  if (boxPixels > kTurnedPixelBudget / 4) return nullptr;
  if (!gTurnedBucketsReady) {
    std::fill(std::begin(gTurnedBuckets), std::end(gTurnedBuckets), kNoCopy);
    gTurnedBucketsReady = true;
  }
  const size_t bucket = TurnedBucketOf(p, degrees, centerX, centerY, smooth);
  int at = gTurnedBuckets[bucket];
  while (at != kNoCopy && !IsTurnedCopyOf(gTurnedCopies[at], p, degrees, centerX, centerY, smooth)) {
    at = gTurnedCopies[at].next;
  }
  if (at == kNoCopy) {
    if (gTurnedCount < kTurnedCopyCount) {
      at = static_cast<int>(gTurnedCount++);
    } else {
      at = gOldestCopy;
      DropTurnedCopy(gTurnedCopies[at]);
      UnbucketTurnedCopy(at);
      UnlinkTurnedCopy(at);
    }
    TurnedCopy& fresh = gTurnedCopies[at];
    fresh.src = p.src;
    fresh.pitch = p.pitch;
    fresh.w = p.w;
    fresh.h = p.h;
    fresh.degrees = degrees;
    fresh.centerX = centerX;
    fresh.centerY = centerY;
    fresh.smooth = smooth;
    fresh.kept = false;
    fresh.frame = gKitFrame;
    fresh.frames = 1;
    fresh.draws = 1;
    fresh.waitFor = 0;
    fresh.bucket = bucket;
    fresh.next = gTurnedBuckets[bucket];
    gTurnedBuckets[bucket] = at;
    MakeNewestTurnedCopy(at);
    return nullptr;
  }
  if (at != gNewestCopy) {
    UnlinkTurnedCopy(at);
    MakeNewestTurnedCopy(at);
  }
  TurnedCopy& found = gTurnedCopies[at];
  if (found.kept) return &found;
  ++found.draws;
  if (found.frame != gKitFrame) {
    found.frame = gKitFrame;
    ++found.frames;
  }
  if (found.frames < kKeepAfterFrames || (found.draws < kKitKeepTurnedAfter && boxPixels < kLargeBoxPixels)) {
    return nullptr;
  }
  if (gKeepingFrame != gKitFrame) {
    gKeepingFrame = gKitFrame;
    gKeptThisFrame = 0;
  }
  if (gKeptThisFrame > 0 && gKeptThisFrame + boxPixels > kKeptPixelsPerFrame) return nullptr;
  if (found.waitFor > 0 && !WarmUp(found.waitFor, false)) return nullptr;
  if (!WarmUp(boxPixels, true)) return nullptr;
  gKeptThisFrame += boxPixels;
  return KeepTurnedCopy(found, p, degrees, centerX, centerY, smooth, cosine, sine) ? &found : nullptr;
}

// Draws a kept box at the placement, cut to the clip rows and columns
// [firstY, endY) x [firstX, endX) of the box: opaque runs drawn whole where
// the blend allows, every other pixel blended.
template <typename Pixel>
void BlendKept(const TurnedCopy& copy, const Placement& p, OpaqueRun how, Pixel pixel) {
  for (int y = p.firstY; y < p.endY; ++y) {
    uint32_t* row = p.dst + static_cast<ptrdiff_t>(p.top + y) * p.dstPitch + p.left;
    const uint32_t* data = copy.pixels.data() + copy.rowPixel[static_cast<size_t>(y)];
    const KitRun* run = copy.runs.data() + copy.rowFirst[static_cast<size_t>(y)];
    const KitRun* end = copy.runs.data() + copy.rowFirst[static_cast<size_t>(y) + 1];
    for (; run != end && run->start < p.endX; data += run->length, ++run) {
      const int from = run->start > p.firstX ? run->start : p.firstX;
      const int to = run->start + run->length < p.endX ? run->start + run->length : p.endX;
      if (from >= to) continue;
      const uint32_t* s = data - run->start;
      if (run->kind == KitRunOpaque) {
        DrawOpaqueRun(how, s + from, row + from, to - from, pixel);
      } else {
        for (int x = from; x < to; ++x) pixel(s[x], row[x]);
      }
    }
  }
}

}  // namespace

void KitNoteNewFrame() { ++gKitFrame; }

void KitForgetTurnedCopies() {
  for (size_t i = 0; i < gTurnedCount; ++i) DropTurnedCopy(gTurnedCopies[i]);
  gTurnedCount = 0;
  gTurnedBucketsReady = false;
  gNewestCopy = kNoCopy;
  gOldestCopy = kNoCopy;
  ForgetStretchedParts();
}

namespace kitblend {

bool BlitTurned(const KitPixels& picture, SDL_Rect part, int x, int y, float centerX, float centerY, double degrees,
                bool smooth, const SDL_Rect& clip, const KitBlitMode& mode, SDL_Surface* target, bool keep,
                const SDL_Rect& content, bool clearOrOpaque, const StretchLookup* stretched) {
  if (mode.blend == KitBlendNone) return false;  // the renderer masks these in three passes
  if (part.x < 0 || part.y < 0 || part.x + part.w > picture.width || part.y + part.h > picture.height ||
      part.w <= 0 || part.h <= 0) {
    return false;
  }
  if (stretched != nullptr && (smooth || keep || stretched->w <= 0 || stretched->h <= 0)) return false;
  Placement p;
  p.src = picture.pixels + static_cast<ptrdiff_t>(part.y) * picture.pitch + part.x;
  p.pitch = picture.pitch;
  p.w = stretched != nullptr ? stretched->w : part.w;
  p.h = stretched != nullptr ? stretched->h : part.h;
  if (stretched != nullptr) {
    p.columns = stretched->columns;
    p.rowStarts = stretched->rowStarts;
  }
  SDL_Rect box;
  double cosine = 0;
  double sine = 0;
  RotatedBox(p.w, p.h, degrees, centerX, centerY, box, cosine, sine);
  p.box = box;
  p.left = x + box.x;
  p.top = y + box.y;
  p.content = content;
  p.clearOrOpaque = clearOrOpaque;
  // The turned image is blitted whole, cut to the clip.
  int from = 0;
  int at = p.left;
  p.endX = box.w;
  ClipSpan(clip.x, clip.w, at, from, p.endX);
  p.firstX = from;
  p.endX += from;
  from = 0;
  at = p.top;
  p.endY = box.h;
  ClipSpan(clip.y, clip.h, at, from, p.endY);
  p.firstY = from;
  p.endY += from;
  if (box.w <= 0 || box.h <= 0 || p.endX <= p.firstX || p.endY <= p.firstY) return true;
  const TurnedCopy* kept = nullptr;
  if (keep) {
    kept = FindTurnedCopy(p, degrees, centerX, centerY, smooth, cosine, sine);
  }
  p.dst = static_cast<uint32_t*>(target->pixels);
  p.dstPitch = target->pitch / 4;
  if (kept != nullptr) {
    WithBlend(mode, [&](auto pixel) { BlendKept(*kept, p, OpaqueRunOf(mode), pixel); });
  } else {
    DrawTurned(p, degrees, cosine, sine, centerX, centerY, smooth, mode);
  }
  return true;
}

}  // namespace kitblend

bool KitBlitRotated(const KitPixels& picture, SDL_Rect part, const KitRuns* runs, int x, int y, float centerX,
                    float centerY, double degrees, bool smooth, const SDL_Rect& clip, const KitBlitMode& mode,
                    SDL_Surface* target) {
  const SDL_Rect content = runs != nullptr ? runs->content : SDL_Rect{0, 0, part.w, part.h};
  return BlitTurned(picture, part, x, y, centerX, centerY, degrees, smooth, clip, mode, target, true, content,
                    runs != nullptr && !runs->partial);
}
