// Stretched images, as SDL's software renderer stretches them, nearest or
// bilinear, and stretched then turned.
#include <algorithm>
#include <vector>

#include "platform/kit_blend.h"

using namespace kitblend;

namespace {

// ---- scaling ----
//
// SDL's software stretch picks every output column (or row) on its own, so
// only the pixels that survive the clip need working out: where SDL builds
// the whole stretched picture first, this samples just the visible block.

// Where one output column or row reads the source: nearest reads first;
// bilinear mixes first and second, weight (0..128) on second.
struct StretchStep {
  int first, second, weight;
};

std::vector<StretchStep> gColumnSteps;
std::vector<StretchStep> gRowSteps;

// Whole parts stretched bilinearly, for turning, so that a part drawn
// again at the same size (a beam fanned out at many angles) is stretched
// once. A few are kept, as beams of several animation cells are drawn in
// turn each frame; forgotten with the kept turned copies, as the picture's
// pixels may go. A nearest stretch is turned through lookups instead
// (TurnStretchedNearest).
struct StretchedKey {
  const uint32_t* src;
  int pitch, fromW, fromH, w, h;
  bool operator==(const StretchedKey&) const = default;
};
struct StretchedPart {
  StretchedKey key;
  std::vector<uint32_t> pixels;
  SDL_Rect content;
  uint64_t lastUse;
  uint64_t frame;  // the last frame it was drawn in
};
constexpr size_t kStretchedPartCount = 8;
// Parts up to this many pixels get half as much again to grow into, and at
// least kStretchRoomLeast: memory is slow the first time each page of it is
// written (a fault apiece), and a blast swelling into fresh memory wrote
// all of its pages in one frame. Reserved pages are not touched until they
// are written, so as it swells in room to spare each frame writes only its
// few new ones.
constexpr size_t kRoomyStretchMost = size_t{1} << 22;
constexpr size_t kStretchRoomLeast = size_t{1} << 20;
StretchedPart gStretchedParts[kStretchedPartCount] = {};
// Small parts, sparks shrinking and growing at a new size every frame, cost
// little to stretch at every draw: kept, they would push the large ones
// out, whose memory is slow to fault in again.
constexpr size_t kStretchedKeepLeast = 32 * 32;
StretchedPart gLooseStretch = {};
uint64_t gStretchedUse = 0;

// Nearest: each output pixel's centre in 16.16 steps.
void NearestSteps(int from, int to, int first, int count, StretchStep* out) {
  const uint32_t step = static_cast<uint32_t>((from << 16) / to);
  uint32_t at = step / 2 + static_cast<uint32_t>(first) * step;
  for (int i = 0; i < count; ++i, at += step) {
    const int index = static_cast<int>(at >> 16);
    out[i] = {index, index, 0};
  }
}

// Bilinear, 7-bit weights: the first pixel centre rounded as the stretch
// rounds it; outputs before the first source centre repeat the first
// pixel, those past the last pair the last one.
void LinearSteps(int from, int to, int first, int count, StretchStep* out) {
  const int step = static_cast<int>((static_cast<uint32_t>(from) << 16) / static_cast<uint32_t>(to));
  const int start = static_cast<int>((static_cast<int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
  for (int i = 0; i < count; ++i) {
    const int at = start + (first + i) * step;
    const int index = at >> 16;
    if (at < 0) {
      out[i] = {0, 1, 0};
    } else if (index > from - 2) {
      out[i] = {from - 2, from - 1, 128};
    } else {
      out[i] = {index, index + 1, static_cast<int>((static_cast<uint32_t>(at) >> 9) & 127)};
    }
  }
}

// Rows pad alike, but a padded row reads one source row only.
void LinearRowSteps(int from, int to, int first, int count, StretchStep* out) {
  LinearSteps(from, to, first, count, out);
  for (int i = 0; i < count; ++i) {
    if (out[i].weight == 0 && out[i].first == 0 && out[i].second == 1) {
      out[i] = {0, 0, 0};
    } else if (out[i].weight == 128 && out[i].first == from - 2) {
      out[i] = {from - 1, from - 1, 0};
    }
  }
}

// Vertical first, then horizontal, without truncating between (SDL's SSE2 path).
inline uint32_t Bilinear(const uint32_t* row0, const uint32_t* row1, const StretchStep& column, int rowWeight) {
  const uint32_t p00 = row0[column.first];
  const uint32_t p01 = row0[column.second];
  const uint32_t p10 = row1[column.first];
  const uint32_t p11 = row1[column.second];
  const uint32_t h1 = static_cast<uint32_t>(rowWeight);
  const uint32_t h0 = 128 - h1;
  const uint32_t w1 = static_cast<uint32_t>(column.weight);
  const uint32_t w0 = 128 - w1;
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t left = ((p00 >> shift) & 0xFF) * h0 + ((p10 >> shift) & 0xFF) * h1;
    const uint32_t right = ((p01 >> shift) & 0xFF) * h0 + ((p11 >> shift) & 0xFF) * h1;
    out |= ((left * w0 + right * w1) >> 14) << shift;
  }
  return out;
}

// n samples of a pair of rows as Bilinear mixes them, two at a time in
// SSE2's 16-bit lanes: a channel mixed down the rows is at most 255 * 128,
// and across, a pair of them weighed in one multiply-add.
void BilinearRow(const uint32_t* row0, const uint32_t* row1, const StretchStep* columns, int rowWeight,
                 uint32_t* out, int n) {
  int i = 0;
#if defined(__SSE2__)
  if (gKitVectorPaths) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i above = _mm_set1_epi16(static_cast<short>(128 - rowWeight));
    const __m128i below = _mm_set1_epi16(static_cast<short>(rowWeight));
    auto pixels = [](const uint32_t* row, const StretchStep& a, const StretchStep& b) {
      return _mm_set_epi32(static_cast<int>(row[b.second]), static_cast<int>(row[b.first]),
                           static_cast<int>(row[a.second]), static_cast<int>(row[a.first]));
    };
    // One sample's channels mixed down, first column then second, mixed across.
    auto across = [](__m128i down, const StretchStep& column) {
      const __m128i weights = _mm_set1_epi32((column.weight << 16) | (128 - column.weight));
      const __m128i pairs = _mm_unpacklo_epi16(down, _mm_unpackhi_epi64(down, down));
      return _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 14);
    };
    for (; i + 2 <= n; i += 2) {
      const StretchStep& a = columns[i];
      const StretchStep& b = columns[i + 1];
      const __m128i top = pixels(row0, a, b);
      const __m128i bottom = pixels(row1, a, b);
      auto down = [&](__m128i t, __m128i u) {
        return _mm_add_epi16(_mm_mullo_epi16(t, above), _mm_mullo_epi16(u, below));
      };
      const __m128i first = down(_mm_unpacklo_epi8(top, zero), _mm_unpacklo_epi8(bottom, zero));
      const __m128i second = down(_mm_unpackhi_epi8(top, zero), _mm_unpackhi_epi8(bottom, zero));
      const __m128i mixed = _mm_packs_epi32(across(first, a), across(second, b));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(mixed, zero));
    }
  }
#endif
  for (; i < n; ++i) out[i] = Bilinear(row0, row1, columns[i], rowWeight);
}

// The steps of the output block [firstX, firstX + w) x [firstY, firstY + h)
// of the part stretched to toW x toH.
void StretchStepsFor(int fromW, int fromH, int toW, int toH, int firstX, int firstY, int w, int h, bool smooth) {
  gColumnSteps.resize(static_cast<size_t>(w));
  gRowSteps.resize(static_cast<size_t>(h));
  if (smooth) {
    LinearSteps(fromW, toW, firstX, w, gColumnSteps.data());
    LinearRowSteps(fromH, toH, firstY, h, gRowSteps.data());
  } else {
    NearestSteps(fromW, toW, firstX, w, gColumnSteps.data());
    NearestSteps(fromH, toH, firstY, h, gRowSteps.data());
  }
}

// columnFirst, rowFirst: where the block's steps start in the steps worked
// out. A row is sampled a block at a time (bilinear ones mixed), then
// blended.
template <typename Pixel>
void BlendStretched(const uint32_t* src, int srcPitch, bool smooth, uint32_t* dst, int dstPitch, int w, int h,
                    Pixel pixel, int columnFirst = 0, int rowFirst = 0) {
  const StretchStep* columns = gColumnSteps.data() + columnFirst;
  uint32_t samples[256];
  for (int y = 0; y < h; ++y) {
    const StretchStep& row = gRowSteps[static_cast<size_t>(rowFirst + y)];
    const uint32_t* row0 = src + static_cast<ptrdiff_t>(row.first) * srcPitch;
    const uint32_t* row1 = src + static_cast<ptrdiff_t>(row.second) * srcPitch;
    uint32_t* d = dst + static_cast<ptrdiff_t>(y) * dstPitch;
    for (int x = 0; x < w; x += 256) {
      const int n = w - x < 256 ? w - x : 256;
      if (smooth) {
        BilinearRow(row0, row1, columns + x, row.weight, samples, n);
      } else {
        for (int i = 0; i < n; ++i) samples[i] = row0[columns[x + i].first];
      }
      BlendSamples(pixel, samples, d + x, n);
    }
  }
}

// Sizes the stretch handles: a part inside its picture, both sizes within
// the stretch's 16.16 range, and two pixels a side to mix bilinearly.
bool CanStretch(const KitPixels& picture, const SDL_Rect& part, int w, int h, bool smooth) {
  if (part.x < 0 || part.y < 0 || part.w <= 0 || part.h <= 0 || part.x + part.w > picture.width ||
      part.y + part.h > picture.height) {
    return false;
  }
  if (part.w >= 0x8000 || part.h >= 0x8000 || w <= 0 || h <= 0 || w > 0xFFFF || h > 0xFFFF) return false;
  return !smooth || (part.w >= 2 && part.h >= 2);
}


// Turned sprites are mostly clear about their edges (an arm's box is a
// third clear, a spark's cell most of it), and a turned scan need not walk
// samples that read only clear pixels: a stretched part's content
// rectangle is found when it is stretched, from this size up (smaller ones
// cost about what it saves). An image's is found with its runs at load.
constexpr int kContentLeast = 32 * 32;

// The outputs [first, end) of steps whose samples read any of the source's
// [low, high); empty when none does.
void StepsReaching(const std::vector<StretchStep>& steps, int low, int high, int& first, int& end) {
  first = 0;
  end = 0;
  for (int i = 0; i < static_cast<int>(steps.size()); ++i) {
    const StretchStep& s = steps[static_cast<size_t>(i)];
    if ((s.first >= low && s.first < high) || (s.second >= low && s.second < high)) {
      if (end == 0) first = i;
      end = i + 1;
    }
  }
}

// The block of the whole stretch (its steps worked out) whose samples read
// any of the part's from; empty when none does.
SDL_Rect BlockReaching(const SDL_Rect& from) {
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  StepsReaching(gColumnSteps, from.x, from.x + from.w, left, right);
  StepsReaching(gRowSteps, from.y, from.y + from.h, top, bottom);
  if (right <= left || bottom <= top) return {0, 0, 0, 0};
  return {left, top, right - left, bottom - top};
}

// Stretches a whole part bilinearly into kept's pixels. Outside the block whose
// samples read the part's content, a stretch mixes clear pixels only and is
// clear, so only that block is stretched (with a pixel round it, which a
// bilinear turn reads along with its edge) and the rest is cleared: a
// swelling blast's frames are mostly clear, and it is stretched anew at
// every size.
void StretchPart(StretchedPart& kept, const uint32_t* src, int pitch, int fromW, int fromH, const SDL_Rect& from,
                 int w, int h) {
  const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
  if (kept.pixels.capacity() < count) {
    // Room to grow into, without copying what is about to be overwritten.
    kept.pixels = {};
    const size_t least = count < kStretchedKeepLeast ? 0 : kStretchRoomLeast;  // not the loose stretch
    kept.pixels.reserve(count <= kRoomyStretchMost ? std::max(count + count / 2, least) : count);
  }
  kept.pixels.resize(count);
  StretchStepsFor(fromW, fromH, w, h, 0, 0, w, h, true);
  const SDL_Rect block = BlockReaching(from);
  int left = 0;
  int right = 0;
  int top = 0;
  int bottom = 0;
  if (block.w > 0) {
    left = block.x > 0 ? block.x - 1 : 0;
    right = block.x + block.w < w ? block.x + block.w + 1 : w;
    top = block.y > 0 ? block.y - 1 : 0;
    bottom = block.y + block.h < h ? block.y + block.h + 1 : h;
  }
  uint32_t* to = kept.pixels.data();
  for (int y = 0; y < h; ++y) {
    uint32_t* row = to + static_cast<ptrdiff_t>(y) * w;
    if (y < top || y >= bottom) {
      std::fill(row, row + w, 0u);
    } else {
      std::fill(row, row + left, 0u);
      std::fill(row + right, row + w, 0u);
    }
  }
  if (right > left) {
    BlendStretched(src, pitch, true, to + static_cast<ptrdiff_t>(top) * w + left, w, right - left, bottom - top,
                   [](uint32_t s, uint32_t& d) { d = s; }, left, top);
  }
  if (count < static_cast<size_t>(kContentLeast)) {
    kept.content = {0, 0, w, h};
  } else if (right > left) {
    kept.content = KitContentOf(to + static_cast<ptrdiff_t>(top) * w + left, w, right - left, bottom - top);
    if (kept.content.w > 0) {
      kept.content.x += left;
      kept.content.y += top;
    }
  } else {
    kept.content = {0, 0, 0, 0};
  }
}

// A nearest stretch copies each pixel it reads as it is, so the turn reads
// the part through the stretch's lookups instead of a stretched copy: the
// same samples, from a quarter of the memory or less, with nothing to
// stretch or keep (a boss's dying rays are a dozen 1920x120 stretches a
// frame, each at its own angle).
//
// What a stretch's lookups and its content were worked out for.
struct LookupKey {
  int pitch, fromW, fromH, w, h;
  int contentX, contentY, contentW, contentH;  // the part's content
  bool operator==(const LookupKey&) const = default;
};
struct StretchLookups {
  bool ready = false;
  LookupKey key = {};
  std::vector<int> columns;
  std::vector<ptrdiff_t> rowStarts;
  SDL_Rect content = {0, 0, 0, 0};
};
// The rays are drawn a dozen times a frame at one size, each of their
// frames with its own content and all frames mixed in the drawing order:
// one set of lookups was worked out again at nearly every draw.
constexpr size_t kStretchLookupCount = 8;
StretchLookups gStretchLookups[kStretchLookupCount];
size_t gNextStretchLookup = 0;  // the set worked out next, in turn

const StretchLookups& LookupsFor(const LookupKey& key) {
  for (const StretchLookups& l : gStretchLookups) {
    if (l.ready && l.key == key) return l;
  }
  StretchLookups& l = gStretchLookups[gNextStretchLookup];
  gNextStretchLookup = (gNextStretchLookup + 1) % kStretchLookupCount;
  StretchStepsFor(key.fromW, key.fromH, key.w, key.h, 0, 0, key.w, key.h, false);
  l.columns.resize(static_cast<size_t>(key.w));
  l.rowStarts.resize(static_cast<size_t>(key.h));
  for (int i = 0; i < key.w; ++i) l.columns[static_cast<size_t>(i)] = gColumnSteps[static_cast<size_t>(i)].first;
  for (int i = 0; i < key.h; ++i) {
    const int row = gRowSteps[static_cast<size_t>(i)].first;
    l.rowStarts[static_cast<size_t>(i)] = static_cast<ptrdiff_t>(row) * key.pitch;
  }
  // The stretched part's content: the columns and rows that read the part's.
  l.content = BlockReaching({key.contentX, key.contentY, key.contentW, key.contentH});
  l.key = key;
  l.ready = true;
  return l;
}

bool TurnStretchedNearest(const KitPixels& picture, const SDL_Rect& part, const SDL_Rect& from, bool clearOrOpaque,
                          int x, int y, int w, int h, float centerX, float centerY, double degrees,
                          const SDL_Rect& clip, const KitBlitMode& mode, SDL_Surface* target) {
  const StretchLookups& l = LookupsFor({picture.pitch, part.w, part.h, w, h, from.x, from.y, from.w, from.h});
  const SDL_Rect& content = l.content;
  const StretchLookup lookup = {w, h, l.columns.data(), l.rowStarts.data()};
  return BlitTurned(picture, part, x, y, centerX, centerY, degrees, false, clip, mode, target, false, content,
                    clearOrOpaque, &lookup);
}

}  // namespace

void kitblend::ForgetStretchedParts() {
  // Their memory stays, for the next parts.
  for (StretchedPart& part : gStretchedParts) {
    part.key = {};
    part.lastUse = 0;
  }
}

bool KitBlitScaled(const KitPixels& picture, SDL_Rect part, int x, int y, int w, int h, bool smooth,
                   const SDL_Rect& clip, const KitBlitMode& mode, SDL_Surface* target) {
  const bool modulated = (mode.alpha & mode.r & mode.g & mode.b) != 0xFF;
  if (mode.blend == KitBlendNone && modulated) return false;
  if (!CanStretch(picture, part, w, h, smooth)) return false;
  // Reaching past the target, the renderer stretches the whole part first
  // and blits that; inside it, it stretches straight onto the target, and a
  // nearest stretch then blends through SDL's scaling blitters.
  const bool inside = x >= 0 && y >= 0 && x + w <= target->w && y + h <= target->h;
  if (inside && (x < clip.x || y < clip.y || x + w > clip.x + clip.w || y + h > clip.y + clip.h)) {
    return false;  // SDL cuts the stretch to the clip with its own rounding
  }
  const bool scalingBlitter = inside && !smooth;
  int firstX = 0;
  int firstY = 0;
  int visibleW = w;
  int visibleH = h;
  ClipSpan(clip.x, clip.w, x, firstX, visibleW);
  ClipSpan(clip.y, clip.h, y, firstY, visibleH);
  if (visibleW <= 0 || visibleH <= 0) return true;
  StretchStepsFor(part.w, part.h, w, h, firstX, firstY, visibleW, visibleH, smooth);
  const int dstPitch = target->pitch / 4;
  const uint32_t* src = picture.pixels + static_cast<ptrdiff_t>(part.y) * picture.pitch + part.x;
  uint32_t* to = static_cast<uint32_t*>(target->pixels) + static_cast<ptrdiff_t>(y) * dstPitch + x;
  WithBlend(
      mode,
      [&](auto pixel) { BlendStretched(src, picture.pitch, smooth, to, dstPitch, visibleW, visibleH, pixel); },
      scalingBlitter);
  return true;
}

bool KitBlitRotatedScaled(const KitPixels& picture, SDL_Rect part, const KitRuns* runs, int x, int y, int w, int h,
                          float centerX, float centerY, double degrees, bool smooth, const SDL_Rect& clip,
                          const KitBlitMode& mode, SDL_Surface* target) {
  if (mode.blend == KitBlendNone) return false;
  if (!CanStretch(picture, part, w, h, smooth)) return false;
  const SDL_Rect from = runs != nullptr ? runs->content : SDL_Rect{0, 0, part.w, part.h};
  if (!smooth) {
    const bool clearOrOpaque = runs != nullptr && !runs->partial;
    return TurnStretchedNearest(picture, part, from, clearOrOpaque, x, y, w, h, centerX, centerY, degrees, clip,
                                mode, target);
  }
  // The renderer stretches the whole part, then turns the stretched copy.
  const uint32_t* src = picture.pixels + static_cast<ptrdiff_t>(part.y) * picture.pitch + part.x;
  const StretchedKey key = {src, picture.pitch, part.w, part.h, w, h};
  if (static_cast<size_t>(w) * static_cast<size_t>(h) < kStretchedKeepLeast) {
    StretchPart(gLooseStretch, src, picture.pitch, part.w, part.h, from, w, h);
    const KitPixels stretched = {gLooseStretch.pixels.data(), w, w, h};
    return BlitTurned(stretched, {0, 0, w, h}, x, y, centerX, centerY, degrees, true, clip, mode, target, false,
                      gLooseStretch.content, false);
  }
  StretchedPart* found = nullptr;
  for (StretchedPart& kept : gStretchedParts) {
    if (kept.key == key) {
      found = &kept;
      break;
    }
  }
  if (found == nullptr) {
    // The least recently used part not drawn this frame whose memory holds
    // the new one, else the least recently used: a blast swelling at a new
    // size every frame then grows one part's memory, not each part's in
    // turn, while the cells of a beam drawn together in one frame each keep
    // their own.
    const size_t count = static_cast<size_t>(w) * static_cast<size_t>(h);
    StretchedPart* oldest = nullptr;
    StretchedPart* oldestRoomy = nullptr;
    for (StretchedPart& kept : gStretchedParts) {
      if (oldest == nullptr || kept.lastUse < oldest->lastUse) oldest = &kept;
      if (kept.pixels.capacity() >= count && kept.frame != gKitFrame &&
          (oldestRoomy == nullptr || kept.lastUse < oldestRoomy->lastUse)) {
        oldestRoomy = &kept;
      }
    }
    found = oldestRoomy != nullptr ? oldestRoomy : oldest;
    StretchPart(*found, src, picture.pitch, part.w, part.h, from, w, h);
    found->key = key;
  }
  found->lastUse = ++gStretchedUse;
  found->frame = gKitFrame;
  const KitPixels stretched = {found->pixels.data(), w, w, h};
  return BlitTurned(stretched, {0, 0, w, h}, x, y, centerX, centerY, degrees, true, clip, mode, target, false,
                    found->content, false);
}
