// Turned images, as SDL's software renderer turns them: the turned box
// scanned back into the image in 16.16 fixed point, nearest or bilinear,
// each scan row walked only where its samples fall in the image's content.
#include "platform/kit_turned_scan.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <type_traits>

using namespace kitblend;

namespace {

uint32_t Lerp(uint32_t c00, uint32_t c01, uint32_t c10, uint32_t c11, int ex, int ey) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int p00 = static_cast<int>((c00 >> shift) & 0xFF);
    const int p01 = static_cast<int>((c01 >> shift) & 0xFF);
    const int p10 = static_cast<int>((c10 >> shift) & 0xFF);
    const int p11 = static_cast<int>((c11 >> shift) & 0xFF);
    const int t1 = ((((p01 - p00) * ex) >> 16) + p00) & 0xFF;
    const int t2 = ((((p11 - p10) * ex) >> 16) + p10) & 0xFF;
    const uint32_t v = static_cast<uint32_t>((((t2 - t1) * ey) >> 16) + t1) & 0xFF;
    out |= v << shift;
  }
  return out;
}

// n bilinear samples along a scan row from (sdx, sdy) in 16.16, a step of
// (stepX, stepY) apart, each as Lerp mixes it; the position is left after
// the last. Two samples at a time in SSE2's 16-bit lanes: a signed high
// multiply by a weight of 32768 or more takes 65536 too few times, which
// adding the difference back makes up, so each step shifts exactly as
// Lerp's.
void LerpSamples(const uint32_t* src, int pitch, int& sdx, int& sdy, int stepX, int stepY, uint32_t* out, int n) {
  int i = 0;
#if defined(__SSE2__)
  if (gKitVectorPaths) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low8 = _mm_set1_epi16(0xFF);
    auto lerp = [low8](__m128i from, __m128i to, __m128i weight) {
      const __m128i d = _mm_sub_epi16(to, from);
      const __m128i scaled = _mm_add_epi16(_mm_mulhi_epi16(d, weight), _mm_and_si128(d, _mm_srai_epi16(weight, 15)));
      return _mm_and_si128(_mm_add_epi16(scaled, from), low8);
    };
    // One sample's four pixels as [c00, c10] and [c01, c11], mixed across.
    auto across = [&](const uint32_t* q, __m128i weight) {
      const __m128i pairs = _mm_unpacklo_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(q)),
                                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(q + pitch)));
      return lerp(_mm_unpacklo_epi8(pairs, zero), _mm_unpackhi_epi8(pairs, zero), weight);
    };
    // Both samples' weights, each in four lanes.
    auto weights = [](int first, int second) {
      const __m128i w = _mm_cvtsi32_si128((first & 0xFFFF) | (second << 16));
      const __m128i pairs = _mm_unpacklo_epi16(w, w);
      return _mm_unpacklo_epi32(pairs, pairs);
    };
    for (; i + 2 <= n; i += 2) {
      const int x1 = sdx + stepX;
      const int y1 = sdy + stepY;
      const uint32_t* q0 = src + static_cast<ptrdiff_t>(sdy >> 16) * pitch + (sdx >> 16);
      const uint32_t* q1 = src + static_cast<ptrdiff_t>(y1 >> 16) * pitch + (x1 >> 16);
      const __m128i ex = weights(sdx, x1);
      const __m128i ey = weights(sdy, y1);
      // [t1, t2] of each sample, then t1 and t2 of both mixed down.
      const __m128i t0 = across(q0, _mm_unpacklo_epi64(ex, ex));
      const __m128i t1 = across(q1, _mm_unpackhi_epi64(ex, ex));
      const __m128i v = lerp(_mm_unpacklo_epi64(t0, t1), _mm_unpackhi_epi64(t0, t1), ey);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(v, zero));
      sdx = x1 + stepX;
      sdy = y1 + stepY;
    }
  }
#endif
  for (; i < n; ++i) {
    const uint32_t* q = src + static_cast<ptrdiff_t>(sdy >> 16) * pitch + (sdx >> 16);
    out[i] = Lerp(q[0], q[1], q[pitch], q[pitch + 1], sdx & 0xFFFF, sdy & 0xFFFF);
    sdx += stepX;
    sdy += stepY;
  }
}

#if defined(__SSE2__)
// Whether NearestPlaces can place samples in an image of this pitch and
// this many rows: both must fit 16-bit halves.
inline bool FitsNearestPlaces(int pitch, int rows) { return pitch < 32768 && rows < 32768; }

// Four nearest samples' places along a scan row at a time, each place in
// the image worked out in SSE2 as row * pitch + column from 16-bit halves,
// which hold them while FitsNearestPlaces.
struct NearestSteps {
  __m128i fourX, fourY;    // four steps along the row
  __m128i firstX, firstY;  // none to three steps, from a block's first sample
  __m128i columns, pitchAndOne;

  NearestSteps(int pitch, int stepX, int stepY)
      : fourX(_mm_set1_epi32(static_cast<int>(4u * static_cast<uint32_t>(stepX)))),
        fourY(_mm_set1_epi32(static_cast<int>(4u * static_cast<uint32_t>(stepY)))),
        firstX(Steps(stepX)),
        firstY(Steps(stepY)),
        columns(_mm_set1_epi32(static_cast<int>(0xFFFF0000u))),
        pitchAndOne(_mm_set1_epi32((1 << 16) | pitch)) {}

  static __m128i Steps(int step) {
    const uint32_t s = static_cast<uint32_t>(step);
    return _mm_set_epi32(static_cast<int>(3 * s), static_cast<int>(2 * s), static_cast<int>(s), 0);
  }

  // Both axes of four samples from a place in 16.16, a step apart.
  void Start(int fromX, int fromY, __m128i& x, __m128i& y) const {
    x = _mm_add_epi32(_mm_set1_epi32(fromX), firstX);
    y = _mm_add_epi32(_mm_set1_epi32(fromY), firstY);
  }

  // The places of the four samples at (x, y); then (x, y) moves to the
  // next four.
  __m128i Take(__m128i& x, __m128i& y) const {
    const __m128i rowAndColumn = _mm_or_si128(_mm_srli_epi32(y, 16), _mm_and_si128(x, columns));
    x = _mm_add_epi32(x, fourX);
    y = _mm_add_epi32(y, fourY);
    return _mm_madd_epi16(rowAndColumn, pitchAndOne);
  }
};

// Four places, which are not negative, as unsigned ints: two at a time
// through a 64-bit register where there is one, which takes fewer steps
// than one at a time through memory or a shuffle each.
struct FourPlaces {
  uint32_t at[4];
  explicit FourPlaces(__m128i places) {
#if defined(__x86_64__)
    const uint64_t low = static_cast<uint64_t>(_mm_cvtsi128_si64(places));
    const uint64_t high = static_cast<uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(places, places)));
    at[0] = static_cast<uint32_t>(low);
    at[1] = static_cast<uint32_t>(low >> 32);
    at[2] = static_cast<uint32_t>(high);
    at[3] = static_cast<uint32_t>(high >> 32);
#else
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), places);
#endif
  }
};

// Walks n / 4 blocks of four nearest samples along a scan row from (sdx,
// sdy) in 16.16, steps apart: body(i, places) gets the places of samples i
// to i + 3. The position is left after the last.
template <typename Body>
void NearestPlaces(const NearestSteps& steps, int& sdx, int& sdy, int n, Body body) {
  __m128i x;
  __m128i y;
  steps.Start(sdx, sdy, x, y);
  for (int i = 0; i + 4 <= n; i += 4) body(i, FourPlaces(steps.Take(x, y)));
  sdx = _mm_cvtsi128_si32(x);
  sdy = _mm_cvtsi128_si32(y);
}

// Four samples in one register, sample(k) reading the k-th.
template <typename Sample>
inline __m128i FourOf(Sample sample) {
  auto one = [&sample](int k) { return _mm_cvtsi32_si128(static_cast<int>(sample(k))); };
  return _mm_unpacklo_epi64(_mm_unpacklo_epi32(one(0), one(1)), _mm_unpacklo_epi32(one(2), one(3)));
}

// The four samples at the places.
inline __m128i FourSamples(const uint32_t* src, const FourPlaces& places) {
  return FourOf([src, &places](int k) { return src[places.at[k]]; });
}
#endif

// n nearest samples along a scan row of an image of rows rows, as
// LerpSamples takes them: four at a time where NearestPlaces can place
// them; a short row is not worth setting up.
void NearestSamples(const uint32_t* src, int pitch, [[maybe_unused]] int rows, int& sdx, int& sdy, int stepX,
                    int stepY, uint32_t* out, int n) {
  int i = 0;
#if defined(__SSE2__)
  if (gKitVectorPaths && FitsNearestPlaces(pitch, rows) && n >= 8) {
    NearestPlaces(NearestSteps(pitch, stepX, stepY), sdx, sdy, n, [src, out](int first, const FourPlaces& places) {
      out[first] = src[places.at[0]];
      out[first + 1] = src[places.at[1]];
      out[first + 2] = src[places.at[2]];
      out[first + 3] = src[places.at[3]];
    });
    i = n & ~3;
  }
#endif
  for (; i < n; ++i) {
    out[i] = src[static_cast<ptrdiff_t>(sdy >> 16) * pitch + (sdx >> 16)];
    sdx += stepX;
    sdy += stepY;
  }
}

// A stretched image's pixel at the 16.16 place (x, y) inside it, read
// through its lookups. Such places are not negative, so they are shifted
// and widened as unsigned, which costs nothing (a tenth of a sample's
// instructions went to widening them as signed).
inline uint32_t StretchedAt(const uint32_t* src, const int* columns, const ptrdiff_t* rowStarts, int x, int y) {
  const uint32_t column = static_cast<uint32_t>(columns[static_cast<uint32_t>(x) >> 16]);
  return src[rowStarts[static_cast<uint32_t>(y) >> 16] + column];
}

// n nearest samples of a stretched image, read through its lookups, as
// NearestSamples takes them.
void StretchedSamples(const uint32_t* src, const int* columns, const ptrdiff_t* rowStarts, int& sdx, int& sdy,
                      int stepX, int stepY, uint32_t* out, int n) {
  for (int i = 0; i < n; ++i) {
    out[i] = StretchedAt(src, columns, rowStarts, sdx, sdy);
    sdx += stepX;
    sdy += stepY;
  }
}

#if defined(__SSE2__)
// Four samples at a time blended by block as they are taken, where the
// block blend has no branches (BlockBlend): nothing then holds up
// the next samples' loads, and the samples are not stored and read back.
// Placed as NearestPlaces places them; n is a multiple of four.
template <typename Block>
void NearestBlocks(const uint32_t* src, const NearestSteps& steps, int& sdx, int& sdy, uint32_t* d, int n,
                   Block block) {
  NearestPlaces(steps, sdx, sdy, n,
                [src, d, block](int first, const FourPlaces& places) { block(FourSamples(src, places), d + first); });
}

// The same for a stretched image, read through its lookups: the four
// samples' places moved in SSE2 as NearestSteps moves them, their rows and
// columns read out through two 64-bit moves. Placed as StretchedAt places
// them.
template <typename Block>
void StretchedBlocks(const uint32_t* src, const int* columns, const ptrdiff_t* rowStarts, const NearestSteps& steps,
                     int& sdx, int& sdy, uint32_t* d, int n, Block block) {
  __m128i x;
  __m128i y;
  steps.Start(sdx, sdy, x, y);
  for (int i = 0; i < n; i += 4) {
    const FourPlaces across(_mm_srli_epi32(x, 16));
    const FourPlaces down(_mm_srli_epi32(y, 16));
    block(FourOf([&](int k) {
            const uint32_t column = static_cast<uint32_t>(columns[across.at[k]]);
            return src[rowStarts[down.at[k]] + column];
          }),
          d + i);
    x = _mm_add_epi32(x, steps.fourX);
    y = _mm_add_epi32(y, steps.fourY);
  }
  sdx = _mm_cvtsi128_si32(x);
  sdy = _mm_cvtsi128_si32(y);
}
#endif

// A kept box's sampling notes the columns each row stores; a blend notes
// nothing.
template <typename Pixel>
inline void NoteSpan(const Pixel&, int, int, int) {}
inline void NoteSpan(const StoreSample& store, int y, int first, int end) { store.spans[y] = {first, end}; }

// A row walked sample by sample stores only those inside the image: a kept
// box's row is cleared first, so that the rest of its span reads clear.
template <typename Pixel>
inline void NoteWholeRow(const Pixel&, int, int, uint32_t*, int) {}
inline void NoteWholeRow(const StoreSample& store, int y, int first, uint32_t* row, int count) {
  std::fill(row, row + count, 0u);
  NoteSpan(store, y, first, first + count);
}

// The image's pixel at (x, y).
inline uint32_t PixelAt(const Placement& p, int x, int y) {
  return p.columns != nullptr ? p.src[p.rowStarts[y] + p.columns[x]] : p.src[static_cast<ptrdiff_t>(y) * p.pitch + x];
}

// Quarter turns move pixels without resampling.
template <typename Pixel>
void BlendQuarter(const Placement& p, int quarter, Pixel pixel) {
  for (int y = p.firstY; y < p.endY; ++y) {
    NoteSpan(pixel, y, p.firstX, p.endX);
    uint32_t* row = p.dst + static_cast<ptrdiff_t>(p.top + y) * p.dstPitch + p.left;
    for (int x = p.firstX; x < p.endX; ++x) {
      int sx = x;
      int sy = y;
      if (quarter == 1) {
        sx = y;
        sy = p.h - 1 - x;
      } else if (quarter == 2) {
        sx = p.w - 1 - x;
        sy = p.h - 1 - y;
      } else if (quarter == 3) {
        sx = p.w - 1 - y;
        sy = x;
      }
      pixel(PixelAt(p, sx, sy), row[x]);
    }
  }
}

// The steps i in [0, count) at which a + step * i lies in [low, high):
// one run [first, end), empty when there is none.
struct Span {
  int first, end;
};

int64_t FloorDiv(int64_t n, int64_t d) {
  const int64_t q = n / d;
  return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

// The samples of each scan row whose position along one axis, a + step * i
// from the row's start a, lies in [low, high). From one row to the next the
// start mostly moves by the same rowStep, and so do the numerators of the
// run's bounds, whose quotients then move by a fixed amount and a
// remainder: the rows are followed without dividing (four 64-bit divisions
// a row were a tenth of a frame of many turned sprites), and worked out
// afresh where the start moves otherwise (the scan truncates each start
// toward zero).
struct Quotient {
  int64_t q, r;  // n = q * d + r, 0 <= r < d
};

Quotient QuotientOf(int64_t n, int64_t d) {
  const int64_t q = FloorDiv(n, d);
  return {q, n - q * d};
}

// Without branching: whether the remainder carries goes either way from
// row to row.
inline void MoveQuotient(Quotient& at, const Quotient& by, int64_t d) {
  at.r += by.r;
  const int64_t carry = at.r >= d ? 1 : 0;
  at.q += by.q + carry;
  at.r -= d & -carry;
}

struct AxisSpan {
  int64_t step, d;  // d = |step|
  int64_t low, high;
  int64_t rowStep;
  Quotient toFirst = {0, 0};  // how a row's move moves the bounds' quotients
  Quotient toLast = {0, 0};
  bool started = false;
  int64_t a = 0;  // the last row's start
  // The first sample inside is -fromFirst.q, the last fromLast.q.
  Quotient fromFirst = {0, 0};
  Quotient fromLast = {0, 0};
};

AxisSpan AxisSpanOf(int64_t step, int64_t low, int64_t high, int64_t rowStep) {
  AxisSpan s;
  s.step = step;
  s.d = step > 0 ? step : -step;
  s.low = low;
  s.high = high;
  s.rowStep = rowStep;
  if (step != 0) {
    // Moving ahead, the first bound's numerator moves with the start, the
    // last's against it; backwards, the other way round.
    const int64_t firstMove = step > 0 ? rowStep : -rowStep;
    s.toFirst = QuotientOf(firstMove, s.d);
    s.toLast = QuotientOf(-firstMove, s.d);
  }
  return s;
}

// The bounds' quotients for a row starting at a, worked out afresh: the
// first row, and a row whose start did not move by the usual step.
[[gnu::noinline]] void RestartSpan(AxisSpan& s, int64_t a) {
  s.fromFirst = QuotientOf(s.step > 0 ? a - s.low : s.high - 1 - a, s.d);
  s.fromLast = QuotientOf(s.step > 0 ? s.high - 1 - a : a - s.low, s.d);
  s.started = true;
}

// Inlined into the scan's row loop: out of line, the call and the state
// read back from memory cost twice the work itself.
[[gnu::always_inline]] inline Span SpanInside(AxisSpan& s, int64_t a, int count) {
  if (s.step == 0) return a >= s.low && a < s.high ? Span{0, count} : Span{0, 0};
  if (s.started && a == s.a + s.rowStep) {
    MoveQuotient(s.fromFirst, s.toFirst, s.d);
    MoveQuotient(s.fromLast, s.toLast, s.d);
  } else {
    RestartSpan(s, a);
  }
  s.a = a;
  const int64_t first = -s.fromFirst.q > 0 ? -s.fromFirst.q : 0;
  const int64_t last = s.fromLast.q < count - 1 ? s.fromLast.q : count - 1;
  if (first > last) return {0, 0};
  return {static_cast<int>(first), static_cast<int>(last + 1)};
}

#if defined(__SSE2__)
// A turn past 45 degrees walks each scan row across the image's rows more
// than along them, a row of the image a sample or nearly; rows a page or
// half a page apart share a handful of the first-level cache's sets, so a
// long walk evicts its own lines before the next scan row, a column over,
// reads them again. A band of scan rows is then walked a few columns at a
// time, all rows of the band together, so that the lines read stay in the
// cache for the rows after: a boss's arms, cells of a sheet 1024 wide, took
// 1.6 ns a sample at 60 degrees and 2.6 upright this way, 1.2 and 1.3 in
// bands (0.8 to 1.0 below 45 degrees either way).
constexpr int kBandRows = 16;    // the scan rows of a band, a line's pixels
constexpr int kBandColumns = 8;  // fewer lines than the cache has ways

// The scan rows of a band, each walked four samples at a time from where
// the last block left it.
struct BandRow {
  uint32_t* row;
  int at, blocksEnd, end;  // the next sample, the end of its blocks of four, the row's end
  __m128i x, y;            // the next four samples' places
};

// Whether a scan is worth walking in bands: a nearest turn past 45 degrees
// of an image whose rows are half a page apart or more, in rows long enough.
inline bool BandsPay(const Placement& p, int isin, int icos, int count) {
  const int64_t across = isin < 0 ? -static_cast<int64_t>(isin) : isin;
  const int64_t along = icos < 0 ? -static_cast<int64_t>(icos) : icos;
  return p.columns == nullptr && p.pitch >= 512 && across > along && count >= 4 * kBandColumns;
}

// Blends samples [from, end) of a scan row one at a time from (sdx, sdy),
// the place of sample from: the last few after the blocks of four, as the
// block blends them, without branching on each (a row's ends mix clear and
// opaque samples with no pattern to predict). The image is read from
// locals, which the stores to the target leave alone.
template <typename Block>
[[gnu::always_inline]] inline void BlendEach(const Placement& p, int sdx, int sdy, int icos, int isin, uint32_t* row,
                                             int from, int end, const Block& block) {
  const uint32_t* src = p.src;
  if (p.columns != nullptr) {
    const int* columns = p.columns;
    const ptrdiff_t* rowStarts = p.rowStarts;
    for (int i = from; i < end; ++i, sdx += icos, sdy += isin) {
      block.One(StretchedAt(src, columns, rowStarts, sdx, sdy), row[i]);
    }
    return;
  }
  const ptrdiff_t pitch = p.pitch;
  for (int i = from; i < end; ++i, sdx += icos, sdy += isin) {
    block.One(src[(sdy >> 16) * pitch + (sdx >> 16)], row[i]);
  }
}

// Blends the band's rows by blocks, kBandColumns of the target's columns
// at a time (rounded up to whole blocks), then each row's last samples.
template <typename Block>
void BlendBand(const Placement& p, const NearestSteps& steps, int icos, int isin, BandRow* band, int rows,
               Block block) {
  const uint32_t* src = p.src;
  int from = band[0].at;
  int to = band[0].blocksEnd;
  for (int r = 1; r < rows; ++r) {
    from = band[r].at < from ? band[r].at : from;
    to = band[r].blocksEnd > to ? band[r].blocksEnd : to;
  }
  for (int c = from + kBandColumns; c < to + kBandColumns; c += kBandColumns) {
    for (int r = 0; r < rows; ++r) {
      BandRow& b = band[r];
      for (; b.at < c && b.at < b.blocksEnd; b.at += 4) {
        block(FourSamples(src, FourPlaces(steps.Take(b.x, b.y))), b.row + b.at);
      }
    }
  }
  for (int r = 0; r < rows; ++r) {
    const BandRow& b = band[r];
    BlendEach(p, _mm_cvtsi128_si32(b.x), _mm_cvtsi128_si32(b.y), icos, isin, b.row, b.blocksEnd, b.end, block);
  }
}
#endif

// A place in 16.16 moved n steps on, wrapping as the scan's int steps do.
inline int StepsOn(int from, int step, int n) {
  return static_cast<int>(static_cast<uint32_t>(from) + static_cast<uint32_t>(step) * static_cast<uint32_t>(n));
}

// A row whose ends lie beyond int's range, sample by sample as the plain
// scan goes (only a huge box gets there).
template <typename Pixel>
[[gnu::noinline]] void BlendFarRow(const Placement& p, int sdx, int sdy, int icos, int isin, int count,
                                   const int64_t (&bounds)[4], bool smooth, uint32_t* row, const Pixel& pixel) {
  for (int i = 0; i < count; ++i) {
    const int ax = StepsOn(sdx, icos, i);
    const int ay = StepsOn(sdy, isin, i);
    if (ax < bounds[0] || ay < bounds[1] || ax >= bounds[2] || ay >= bounds[3]) continue;
    const int dx = ax >> 16;
    const int dy = ay >> 16;
    if (!smooth) {
      pixel(PixelAt(p, dx, dy), row[i]);
      continue;
    }
    const uint32_t* q = p.src + static_cast<ptrdiff_t>(dy) * p.pitch + dx;
    pixel(Lerp(q[0], q[1], q[p.pitch], q[p.pitch + 1], ax & 0xFFFF, ay & 0xFFFF), row[i]);
  }
}

// Scans the box back into the image in 16.16 fixed point, nearest or
// bilinear, blending the samples of a row onto the target; what falls
// outside the image is clear and leaves the target alone, and so does a
// sample of clear pixels only, so each row walks only the columns whose
// samples fall in the image's content. walk(row, first, end, sdx, sdy)
// blends samples [first, end) of a row, (sdx, sdy) being the place of
// sample first; it is chosen once a draw, so that the loop over the rows
// holds only what its kind of walk needs.
template <typename Pixel, typename Walk>
void ScanRows(const Placement& p, int isin, int icos, float centerX, float centerY, bool smooth, const Pixel& pixel,
              Walk walk) {
  const int cx = static_cast<int>(centerX * 65536.0);
  const int cy = static_cast<int>(centerY * 65536.0);
  const int half = 1 << 15;
  // Bilinear reads the next pixel over and the next row down as well.
  const int reach = smooth ? 1 : 0;
  auto fromColumn = [](int v) { return static_cast<int64_t>(v) << 16; };
  const int64_t lowX = fromColumn(p.content.x - reach > 0 ? p.content.x - reach : 0);
  const int64_t lowY = fromColumn(p.content.y - reach > 0 ? p.content.y - reach : 0);
  const int64_t highX = fromColumn(p.content.x + p.content.w < p.w - reach ? p.content.x + p.content.w : p.w - reach);
  const int64_t highY = fromColumn(p.content.y + p.content.h < p.h - reach ? p.content.y + p.content.h : p.h - reach);
  const int64_t bounds[4] = {lowX, lowY, highX, highY};
  const int count = p.endX - p.firstX;
  // The samples of a row lie on one line across the image, all as far as
  // icos * y - isin * x (the step along the row cancels out of it): a row
  // whose line passes beyond every corner of the content's has none inside,
  // and is passed over before its run is worked out (a third of a turned
  // sprite's rows).
  auto across = [isin, icos](int64_t x, int64_t y) { return icos * y - isin * x; };
  const int64_t corners[4] = {across(lowX, lowY), across(highX, lowY), across(lowX, highY), across(highX, highY)};
  const int64_t nearest = *std::min_element(std::begin(corners), std::end(corners));
  const int64_t farthest = *std::max_element(std::begin(corners), std::end(corners));
  // A row's start moves back by the sine and down by the cosine.
  AxisSpan alongX = AxisSpanOf(icos, lowX, highX, -static_cast<int64_t>(isin));
  AxisSpan alongY = AxisSpanOf(isin, lowY, highY, icos);
  // Read once here: the target's pixels are ints to the compiler, which
  // would otherwise read the placement again after every store.
  const double srcX = p.box.x + 0 + 0.5 - centerX;
  const int boxY = p.box.y;
  const int firstX = p.firstX;
  const int endY = p.endY;
  const ptrdiff_t dstPitch = p.dstPitch;
  uint32_t* row = p.dst + static_cast<ptrdiff_t>(p.top + p.firstY) * dstPitch + p.left + firstX;
  // A row's place at its box column 0, before it is truncated.
  auto rowY = [=](int y) { return boxY + y + 0.5 - centerY; };
  auto placeX = [=](double srcY) { return (icos * srcX - isin * srcY) + cx - half; };
  auto placeY = [=](double srcY) { return (isin * srcX + icos * srcY) + cy - half; };
  // The places of every row's samples are linear in the row and the
  // column, so they all lie well inside int's range when those of the
  // corners do (any box but a huge one). A row's start then moves by
  // (-isin, icos) a row, give or take two each way (truncation toward zero,
  // and the doubles' rounding far below a unit), so its line moves on by
  // icos * icos + isin * isin give or take 2 * (|icos| + |isin|): more each
  // row, and by at most climb. Rows before the content are then passed over
  // as many at a time as cannot reach it, and those after it are not looked
  // at.
  bool nearRows = true;
  for (const int y : {p.firstY, endY - 1}) {
    for (const int column : {firstX, firstX + count}) {
      const double atX = placeX(rowY(y)) + static_cast<double>(icos) * column;
      const double atY = placeY(rowY(y)) + static_cast<double>(isin) * column;
      constexpr double kNear = 2147483648.0 - 1048576.0;
      nearRows = nearRows && atX > -kNear && atX < kNear && atY > -kNear && atY < kNear;
    }
  }
  const int64_t absCos = icos < 0 ? -static_cast<int64_t>(icos) : icos;
  const int64_t absSin = isin < 0 ? -static_cast<int64_t>(isin) : isin;
  const int64_t climb = absCos * absCos + absSin * absSin + 2 * (absCos + absSin);
  for (int y = p.firstY; y < endY; ++y, row += dstPitch) {
    const double srcY = rowY(y);
    int sdx = static_cast<int>(placeX(srcY)) + icos * firstX;
    int sdy = static_cast<int>(placeY(srcY)) + isin * firstX;
    if (!nearRows) {
      const int64_t reachX = static_cast<int64_t>(sdx) + static_cast<int64_t>(icos) * count;
      const int64_t reachY = static_cast<int64_t>(sdy) + static_cast<int64_t>(isin) * count;
      if (reachX < INT32_MIN || reachX > INT32_MAX || reachY < INT32_MIN || reachY > INT32_MAX) {
        NoteWholeRow(pixel, y, firstX, row, count);
        BlendFarRow(p, sdx, sdy, icos, isin, count, bounds, smooth, row, pixel);
        continue;
      }
    }
    const int64_t line = across(sdx, sdy);
    if (line < nearest) {
      if (nearRows) {
        // A row short of the most it could pass, to spare the bound.
        const int64_t ahead = (nearest - 1 - line) / climb - 1;
        const int pass = ahead <= 0 ? 0 : ahead < endY - 1 - y ? static_cast<int>(ahead) : endY - 1 - y;
        y += pass;
        row += pass * dstPitch;
      }
      continue;
    }
    if (line > farthest) {
      if (nearRows) break;
      continue;
    }
    // The run of the row's columns whose samples lie inside, worked out
    // exactly in wide integers: the scan's own int steps take the same
    // positions while both ends of the row lie in int's range (which a
    // huge box could carry them past).
    const Span insideX = SpanInside(alongX, sdx, count);
    const Span insideY = SpanInside(alongY, sdy, count);
    const int first = insideX.first > insideY.first ? insideX.first : insideY.first;
    const int end = insideX.end < insideY.end ? insideX.end : insideY.end;
    if (first >= end) continue;
    sdx = StepsOn(sdx, icos, first);
    sdy = StepsOn(sdy, isin, first);
    NoteSpan(pixel, y, firstX + first, firstX + end);
    walk(row, first, end, sdx, sdy);
  }
}

// Blends the turned image onto the target, its rows walked by the fastest
// walk the draw allows.
template <typename Pixel>
void BlendScan(const Placement& p, int isin, int icos, float centerX, float centerY, bool smooth, Pixel pixel) {
#if defined(__SSE2__)
  if constexpr (!std::is_void_v<BlockBlend<Pixel>>) {
    if (gKitVectorPaths && (p.clearOrOpaque || BlockBlend<Pixel>::kAnySamples) && !smooth &&
        (p.columns != nullptr || FitsNearestPlaces(p.pitch, p.h))) {
      // Four samples at a time, blended by block as they are taken.
      const BlockBlend<Pixel> block;
      if (p.columns != nullptr) {
        const uint32_t* src = p.src;
        const int* columns = p.columns;
        const ptrdiff_t* rowStarts = p.rowStarts;
        const NearestSteps steps(p.pitch, icos, isin);
        ScanRows(p, isin, icos, centerX, centerY, smooth, pixel,
                 [&p, &steps, src, columns, rowStarts, icos, isin, block](uint32_t* row, int first, int end, int sdx,
                                                                          int sdy) {
                   const int blocks = (end - first) & ~3;
                   StretchedBlocks(src, columns, rowStarts, steps, sdx, sdy, row + first, blocks, block);
                   BlendEach(p, sdx, sdy, icos, isin, row, first + blocks, end, block);
                 });
        return;
      }
      const NearestSteps steps(p.pitch, icos, isin);
      if (BandsPay(p, isin, icos, p.endX - p.firstX)) {
        BandRow band[kBandRows] = {};
        int banded = 0;
        ScanRows(p, isin, icos, centerX, centerY, smooth, pixel,
                 [&](uint32_t* row, int first, int end, int sdx, int sdy) {
                   BandRow& b = band[banded++];
                   b.row = row;
                   b.at = first;
                   b.blocksEnd = first + ((end - first) & ~3);
                   b.end = end;
                   steps.Start(sdx, sdy, b.x, b.y);
                   if (banded == kBandRows) {
                     BlendBand(p, steps, icos, isin, band, banded, block);
                     banded = 0;
                   }
                 });
        if (banded > 0) BlendBand(p, steps, icos, isin, band, banded, block);
        return;
      }
      const uint32_t* src = p.src;
      ScanRows(p, isin, icos, centerX, centerY, smooth, pixel,
               [&p, &steps, src, icos, isin, block](uint32_t* row, int first, int end, int sdx, int sdy) {
                 const int blocks = (end - first) & ~3;
                 NearestBlocks(src, steps, sdx, sdy, row + first, blocks, block);
                 BlendEach(p, sdx, sdy, icos, isin, row, first + blocks, end, block);
               });
      return;
    }
  }
#endif
  // A block of samples at a time, then blended together.
  ScanRows(p, isin, icos, centerX, centerY, smooth, pixel,
           [&p, isin, icos, smooth, &pixel](uint32_t* row, int first, int end, int sdx, int sdy) {
             uint32_t samples[256];
             for (int i = first; i < end; i += 256) {
               const int n = end - i < 256 ? end - i : 256;
               if (smooth) {
                 LerpSamples(p.src, p.pitch, sdx, sdy, icos, isin, samples, n);
               } else if (p.columns != nullptr) {
                 StretchedSamples(p.src, p.columns, p.rowStarts, sdx, sdy, icos, isin, samples, n);
               } else {
                 NearestSamples(p.src, p.pitch, p.h, sdx, sdy, icos, isin, samples, n);
               }
               BlendSamples(pixel, samples, row + i, n);
             }
           });
}

// A quarter turn moves pixels; any other angle is scanned.
template <typename Pixel>
void Turn(const Placement& p, double degrees, double cosine, double sine, float centerX, float centerY, bool smooth,
          Pixel pixel) {
  const int quarter = static_cast<int>(degrees / 90);
  if (quarter == degrees / 90) {
    BlendQuarter(p, ((quarter % 4) + 4) % 4, pixel);
  } else {
    BlendScan(p, static_cast<int>(sine * 65536.0), static_cast<int>(cosine * 65536.0), centerX, centerY, smooth, pixel);
  }
}
}  // namespace

namespace kitblend {

// The bounding box of the rotated image about its centre, in whole pixels,
// and the turn's sine and cosine in the sense the scan uses.
void RotatedBox(int width, int height, double degrees, float centerX, float centerY, SDL_Rect& box,
                double& cosine, double& sine) {
  const double radians = degrees * (std::numbers::pi / 180.0);
  const double sinAngle = std::sin(radians);
  const double cosAngle = std::cos(radians);
  double xs[4];
  double ys[4];
  const double corners[4][2] = {{0.5, 0.5}, {width - 0.5, 0.5}, {0.5, height - 0.5}, {width - 0.5, height - 0.5}};
  for (int i = 0; i < 4; ++i) {
    const double sx = corners[i][0] - centerX;
    const double sy = corners[i][1] - centerY;
    xs[i] = cosAngle * sx - sinAngle * sy + centerX;
    ys[i] = sinAngle * sx + cosAngle * sy + centerY;
  }
  auto lowest = [](const double* v) {
    const double a = v[0] < v[1] ? v[0] : v[1];
    const double b = v[2] < v[3] ? v[2] : v[3];
    return a < b ? a : b;
  };
  auto highest = [](const double* v) {
    const double a = v[0] > v[1] ? v[0] : v[1];
    const double b = v[2] > v[3] ? v[2] : v[3];
    return a > b ? a : b;
  };
  const int minX = static_cast<int>(std::floor(lowest(xs)));
  const int maxX = static_cast<int>(std::ceil(highest(xs)));
  const int minY = static_cast<int>(std::floor(lowest(ys)));
  const int maxY = static_cast<int>(std::ceil(highest(ys)));
  box = {minX, minY, maxX - minX, maxY - minY};
  // Clockwise on the screen: the scan runs the other way.
  sine = -sinAngle;
  cosine = cosAngle;
  const int quarter = static_cast<int>(degrees / 90);
  if (quarter == degrees / 90) {
    const int q = ((quarter % 4) + 4) % 4;
    if (q & 1) {
      box.w = height;
      box.h = width;
      cosine = 0;
      sine = q == 1 ? -1 : 1;
    } else {
      box.w = width;
      box.h = height;
      cosine = q == 0 ? 1 : -1;
      sine = 0;
    }
  }
}

void DrawTurned(const Placement& p, double degrees, double cosine, double sine, float centerX, float centerY,
                bool smooth, const KitBlitMode& mode) {
  WithBlend(mode, [&](auto pixel) { Turn(p, degrees, cosine, sine, centerX, centerY, smooth, pixel); });
}

void SampleTurned(const Placement& p, double degrees, double cosine, double sine, float centerX, float centerY,
                  bool smooth, KitSpan* spans) {
  std::fill(spans + p.firstY, spans + p.endY, KitSpan{0, 0});
  Turn(p, degrees, cosine, sine, centerX, centerY, smooth, StoreSample{spans});
}

}  // namespace kitblend
