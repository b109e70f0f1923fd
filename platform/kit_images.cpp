// Image handles: BMP through SDL, PNG through libpng, the transparent
// colour, cells and sub-images. A handle shows a rectangle of a shared
// picture (one texture), so cells and sub-images copy no pixels.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_blend.h"
#include "platform/kit_internal.h"

namespace {

// One picture is shared by every handle whose rect lies in it. references counts those handles,
// and a slot whose keyed texture is null is free for AddPicture to reuse. keyedPixels and
// opaquePixels are the readable pixels of the two textures, and are all zero where a texture is
// missing.
struct Picture {
  SDL_Texture* keyed;   // colour-keyed pixels have alpha 0
  SDL_Texture* opaque;  // the same pixels, all opaque; made on the first opaque draw
  int references;
  KitPixels keyedPixels;
  KitPixels opaquePixels;
};

// The software renderer keeps a texture's pixels in one place for its
// whole life: found once, they can be read without locking.
KitPixels PixelsOf(SDL_Texture* texture) {
  // All zero is what callers test for "not readable". It is returned for a null texture or a
  // failed lock.
  KitPixels p = {nullptr, 0, 0, 0};
  void* pixels = nullptr;
  int pitch = 0;
  if (texture == nullptr || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return p;
  // The texture is unlocked at once; only the pointer and pitch are kept, relying on the rule
  // above.
  SDL_UnlockTexture(texture);
  SDL_QueryTexture(texture, nullptr, nullptr, &p.width, &p.height);
  p.pixels = static_cast<const uint32_t*>(pixels);
  // SDL gives the pitch in bytes; KitPixels counts it in 32-bit pixels.
  p.pitch = pitch / 4;
  return p;
}

// A handle's slot. generation must match the handle's own, so a handle kept after its slot was
// reused finds nothing. rowFirst and runs stay empty until runs are found. runTable points into
// them and is rebuilt by FindRuns whenever they are refilled.
struct Image {
  bool used;
  int generation;
  int picture;
  SDL_Rect rect;
  // The runs of the rectangle, found when the handle is made.
  std::vector<uint32_t> rowFirst;
  std::vector<KitRun> runs;
  KitRuns runTable;
};

// Which of the n pixels (up to 64) from row are shown (not clear) and
// which opaque, a bit each, sixteen at a time where SSE2 is there.
void AlphaBits(const uint32_t* row, int n, uint64_t& shown, uint64_t& opaque) {
  shown = 0;
  opaque = 0;
  int x = 0;
#if defined(__SSE2__)
  // When the vector paths are off, or fewer than sixteen pixels are left, the plain loop below
  // handles the pixels.
  if (kitblend::gKitVectorPaths) {
    for (; x + 16 <= n; x += 16) {
      auto alphas = [row, x](int at) {
        // Each 32-bit lane keeps only its alpha, 0 to 255, so the signed pack to 16 bits and the
        // unsigned pack to bytes below lose nothing.
        return _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x + at)), 24);
      };
      // The sixteen alphas as bytes, in order.
      const __m128i bytes =
          _mm_packus_epi16(_mm_packs_epi32(alphas(0), alphas(4)), _mm_packs_epi32(alphas(8), alphas(12)));
      // movemask gives one bit per byte, bit k for pixel x + k. A byte of 0 is clear, and a byte
      // of 0xFF (compared as -1) is opaque.
      const auto clear = static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128())));
      const auto full = static_cast<uint64_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(-1))));
      // x is at most 48 here, so the sixteen bits always fit in the 64.
      shown |= (~clear & 0xFFFFu) << x;
      opaque |= full << x;
    }
  }
#endif
  for (; x < n; ++x) {
    const uint32_t alpha = row[x] >> 24;
    shown |= static_cast<uint64_t>(alpha != 0) << x;
    opaque |= static_cast<uint64_t>(alpha == 0xFF) << x;
  }
}

// Adds the runs of a row that are not clear: each run ends where a pixel's
// kind (clear, opaque or partly clear) changes, found from the bits of 64
// pixels at a time rather than by a branch at every pixel (a kept turned
// box's runs are found in the frame it is kept).
void FindShownRuns(const uint32_t* row, int w, std::vector<KitRun>& runs) {
  int start = -1;  // the open run's first column; -1 when none is open
  bool startOpaque = false;
  uint64_t shownBefore = 0;  // the last pixel's bits; none before the row
  uint64_t opaqueBefore = 0;
  for (int at = 0; at < w; at += 64) {
    const int n = w - at < 64 ? w - at : 64;
    uint64_t shown = 0;
    uint64_t opaque = 0;
    AlphaBits(row + at, n, shown, opaque);
    // Bit i is set where pixel i differs from pixel i - 1 in being shown or in being opaque. Bit 0
    // is compared with the previous block's last pixel, or with a clear pixel at the row's start,
    // so a row that starts shown opens a run at column 0. Example with alphas 0, 255, 255, 128, 0:
    // shown is 01110 and opaque is 00110 (pixel 0 rightmost), so changes fall at 1, 3 and 4. That
    // gives an opaque run of two at column 1 and a partial run of one at column 3.
    uint64_t changes = (shown ^ ((shown << 1) | shownBefore)) | (opaque ^ ((opaque << 1) | opaqueBefore));
    // In a short last block the shift carries the last pixel's bit to bit n, past the row. Masking
    // keeps that false change out, and the run still open is closed after the loop.
    if (n < 64) changes &= (uint64_t{1} << n) - 1;
    for (; changes != 0; changes &= changes - 1) {
      // The lowest change comes first, so runs come out left to right; the loop's step clears that
      // bit.
      const int i = __builtin_ctzll(changes);
      if (start >= 0) {
        runs.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(at + i - start),
                        startOpaque ? KitRunOpaque : KitRunPartial});
      }
      // A change to clear closes the run without opening another. A change to shown opens a run
      // whose kind is that pixel's.
      start = (shown >> i) & 1 ? at + i : -1;
      startOpaque = ((opaque >> i) & 1) != 0;
    }
    // Only the 64th pixel's bits carry over; a block shorter than 64 is always the row's last.
    shownBefore = shown >> 63;
    opaqueBefore = opaque >> 63;
  }
  if (start >= 0) {
    runs.push_back({static_cast<uint16_t>(start), static_cast<uint16_t>(w - start),
                    startOpaque ? KitRunOpaque : KitRunPartial});
  }
}

}  // namespace

// Row y's runs are runs[rowFirst[y]] up to runs[rowFirst[y + 1]], with columns counted from
// rect.x. rowFirst therefore ends with one entry more than rect has rows, even when no row has a
// run. rect must lie inside pixels.
void KitFindRuns(const KitPixels& pixels, const SDL_Rect& rect, std::vector<uint32_t>& rowFirst,
                 std::vector<KitRun>& runs) {
  rowFirst.clear();
  runs.clear();
  for (int y = 0; y < rect.h; y++) {
    rowFirst.push_back(static_cast<uint32_t>(runs.size()));
    FindShownRuns(pixels.pixels + static_cast<ptrdiff_t>(rect.y + y) * pixels.pitch + rect.x, rect.w, runs);
  }
  rowFirst.push_back(static_cast<uint32_t>(runs.size()));
}

// Builds the same table for a shape given row by row. Only columns span.first to span.end of each
// row are scanned, and the runs found are moved by span.first so their columns count from the
// row's start. An empty or inverted span still gets its rowFirst entry, with no runs. pitch is in
// pixels.
void KitFindRunsIn(const uint32_t* src, int pitch, const KitSpan* spans, int h, std::vector<uint32_t>& rowFirst,
                   std::vector<KitRun>& runs) {
  rowFirst.clear();
  runs.clear();
  for (int y = 0; y < h; y++) {
    const size_t first = runs.size();
    rowFirst.push_back(static_cast<uint32_t>(first));
    const KitSpan span = spans[y];
    if (span.end <= span.first) continue;
    FindShownRuns(src + static_cast<ptrdiff_t>(y) * pitch + span.first, span.end - span.first, runs);
    for (size_t i = first; i < runs.size(); ++i) runs[i].start = static_cast<uint16_t>(runs[i].start + span.first);
  }
  rowFirst.push_back(static_cast<uint32_t>(runs.size()));
}

namespace {

// The table is set only after both vectors are filled, because filling them may move their
// storage. Its last field is true when any run is partly clear.
void FindRuns(Image& image, const KitPixels& pixels) {
  KitFindRuns(pixels, image.rect, image.rowFirst, image.runs);
  const uint32_t* src = pixels.pixels + static_cast<ptrdiff_t>(image.rect.y) * pixels.pitch + image.rect.x;
  const bool partial = std::any_of(image.runs.begin(), image.runs.end(),
                                   [](const KitRun& run) { return run.kind == KitRunPartial; });
  image.runTable = {image.rowFirst.data(), image.runs.data(),
                    KitContentOf(src, pixels.pitch, image.rect.w, image.rect.h), partial};
}

// Image::picture holds a picture's index in gPictures. Freed slots are reused rather than erased,
// so those indices stay valid. An image's index in gImages is the slot its handles carry.
std::vector<Picture> gPictures;
std::vector<Image> gImages;
bool gKeyEnabled = false;
// Far beyond any picture of a 640x480 game, and still a sane allocation.
constexpr int kMaxImageSide = 16384;
// This bounds the area as well as each side: 16384 by 1024 is exactly the limit and is allowed,
// while 16384 by 1025 is not.
constexpr int64_t kMaxImagePixels = 4096 * 4096;
// Compared with the low 24 bits of each pixel read while gKeyEnabled is set.
uint32_t gKeyColor = 0;  // 0x00RRGGBB

// ---- reading files into ARGB8888 surfaces ----

struct PngError {
  char message[200];
};

// libpng's error handler does not return. The message is kept, cut to 199 characters, and control
// jumps back to the setjmp in ReadPng.
void OnPngError(png_structp png, png_const_charp message) {
  PngError* error = static_cast<PngError*>(png_get_error_ptr(png));
  std::snprintf(error->message, sizeof error->message, "%s", message);
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Everything libpng can read becomes 8-bit ARGB; gamma is left alone so
// colours (and the transparent colour) stay exactly as stored.
SDL_Surface* ReadPng(std::FILE* file, char* reason, size_t reasonSize) {
  // This stays as the reason unless OnPngError writes libpng's own message over it.
  PngError error = {"bad PNG data"};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (png == nullptr) {
    std::snprintf(reason, reasonSize, "out of memory");
    return nullptr;
  }
  png_infop info = png_create_info_struct(png);
  // Both are changed after setjmp and read after the jump back, so they are volatile to keep their
  // values across longjmp.
  SDL_Surface* volatile surface = nullptr;
  png_bytep* volatile rows = nullptr;
  // setjmp returns 0 when first called and nonzero when an error jumps back; that branch frees
  // whatever had been made so far. When info is null, setjmp is never reached.
  if (info == nullptr || setjmp(png_jmpbuf(png))) {
    std::snprintf(reason, reasonSize, "%s", error.message);
    if (rows != nullptr) SDL_free(rows);
    if (surface != nullptr) SDL_FreeSurface(surface);
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return nullptr;
  }
  png_init_io(png, file);
  // A larger side makes png_read_info raise an error, which jumps back above.
  png_set_user_limits(png, kMaxImageSide, kMaxImageSide);
  png_read_info(png, info);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  // Multiplied in 64 bits, because 16384 by 16384 would not fit in 32.
  if (static_cast<int64_t>(width) * height > kMaxImagePixels) png_error(png, "image too large");
  // Palettes, grey below 8 bits and tRNS transparency become 8-bit channels with alpha. 16-bit
  // channels are cut to 8, grey is copied to RGB, and interlaced images are read as whole rows.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
#if SDL_BYTEORDER == SDL_LIL_ENDIAN
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
#else
  png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
  png_set_swap_alpha(png);
#endif
  png_read_update_info(png, info);
  // After the changes above every pixel must be four bytes; otherwise the rows below would overrun
  // the surface.
  if (png_get_rowbytes(png, info) != width * 4) png_error(png, "unexpected pixel layout");
  surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(width), static_cast<int>(height), 32,
                                           SDL_PIXELFORMAT_ARGB8888);
  if (surface == nullptr) png_error(png, "out of memory");
  // The row pointers point into the surface at its own pitch, so libpng writes straight into it.
  rows = static_cast<png_bytep*>(SDL_malloc(sizeof(png_bytep) * height));
  if (rows == nullptr) png_error(png, "out of memory");
  for (png_uint_32 y = 0; y < height; y++) {
    rows[y] = static_cast<png_bytep>(surface->pixels) + static_cast<size_t>(y) * surface->pitch;
  }
  png_read_image(png, rows);
  png_read_end(png, nullptr);
  SDL_free(rows);
  png_destroy_read_struct(&png, &info, nullptr);
  return surface;
}

// A damaged header must not make SDL allocate gigabytes before failing.
bool BmpSizeIsSane(std::FILE* file) {
  // The buffer covers the 14-byte file header and the start of the info header: its size at offset
  // 14, then width and height.
  unsigned char header[26] = {};
  // ReadImage has already read the signature, so the file is rewound first.
  std::rewind(file);
  if (std::fread(header, 1, sizeof header, file) != sizeof header) return false;
  auto little = [&](int at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; i--) v = (v << 8) | header[at + i];
    return v;
  };
  int64_t width = 0;
  int64_t height = 0;
  if (little(14, 4) == 12) {  // the old OS/2 header
    width = little(18, 2);
    height = little(20, 2);
  } else {
    width = static_cast<int32_t>(little(18, 4));
    height = static_cast<int32_t>(little(22, 4));
  }
  // A negative height marks rows stored top to bottom, so only its size counts.
  if (height < 0) height = -height;
  return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
         width * height <= kMaxImagePixels;
}

// PNG is recognised by its eight-byte signature and BMP by "BM". reason collects whichever step
// fails, and any failure goes to KitReportLoadFailure. The returned surface is ARGB8888, and the
// caller frees it.
SDL_Surface* ReadImage(const char* path) {
  char reason[256] = "";
  SDL_Surface* surface = nullptr;
  std::FILE* file = OpenRegularFileForReading(path, reason, sizeof reason);
  if (file != nullptr) {
    unsigned char signature[8] = {};
    const size_t got = std::fread(signature, 1, sizeof signature, file);
    if (got == 8 && png_sig_cmp(signature, 0, 8) == 0) {
      std::rewind(file);
      surface = ReadPng(file, reason, sizeof reason);
    } else if (got >= 2 && signature[0] == 'B' && signature[1] == 'M') {
      const bool sane = BmpSizeIsSane(file);
      std::rewind(file);
      // The stream stays ours: SDL reads it and leaves it open.
      SDL_Surface* loaded = sane ? SDL_LoadBMP_RW(SDL_RWFromFP(file, SDL_FALSE), 1) : nullptr;
      if (!sane) {
        std::snprintf(reason, sizeof reason, "bad BMP size");
      } else if (loaded == nullptr) {
        std::snprintf(reason, sizeof reason, "%s", SDL_GetError());
      } else {
        // Whatever its depth, the BMP becomes ARGB8888 here.
        surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(loaded);
        if (surface == nullptr) std::snprintf(reason, sizeof reason, "%s", SDL_GetError());
      }
    } else {
      std::snprintf(reason, sizeof reason, "not a BMP or PNG image");
    }
    std::fclose(file);
  }
  if (surface == nullptr) {
    KitReportLoadFailure("image", path, reason);
    return nullptr;
  }
  // The key is applied once, here, so a later SetTransparentColor does not change images already
  // loaded.
  if (gKeyEnabled) {
    for (int y = 0; y < surface->h; y++) {
      uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<unsigned char*>(surface->pixels) +
                                                  static_cast<size_t>(y) * surface->pitch);
      for (int x = 0; x < surface->w; x++) {
        // Only alpha is cleared and the colour stays, which OpaqueTexture relies on. With key
        // 0xFF00FF, the pixel 0xFFFF00FF becomes 0x00FF00FF.
        if ((row[x] & 0x00FFFFFFu) == gKeyColor) row[x] &= 0x00FFFFFFu;
      }
    }
  }
  return surface;
}

// ---- pictures and handles ----

SDL_Texture* MakeTexture(const void* pixels, int pitch, int width, int height) {
  SDL_Renderer* canvas = KitCanvas();
  if (canvas == nullptr) return nullptr;
  // Streaming access lets PixelsOf and OpaqueTexture lock the texture.
  SDL_Texture* texture =
      SDL_CreateTexture(canvas, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
  if (texture == nullptr) return nullptr;
  if (SDL_UpdateTexture(texture, nullptr, pixels, pitch) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

// The pixels are copied into the texture, so the caller may free the surface. The new picture has
// no references, so the caller must give it an image or drop it. Returns -1 when no texture could
// be made.
int AddPicture(SDL_Surface* surface) {
  SDL_Texture* texture = MakeTexture(surface->pixels, surface->pitch, surface->w, surface->h);
  if (texture == nullptr) return -1;
  for (size_t i = 0; i < gPictures.size(); i++) {
    if (gPictures[i].keyed == nullptr) {
      gPictures[i] = {texture, nullptr, 0, PixelsOf(texture), {nullptr, 0, 0, 0}};
      return static_cast<int>(i);
    }
  }
  gPictures.push_back({texture, nullptr, 0, PixelsOf(texture), {nullptr, 0, 0, 0}});
  return static_cast<int>(gPictures.size() - 1);
}

// Called once per reference; the textures are destroyed and the slot freed only when the count
// reaches 0.
void DropPicture(int index) {
  Picture& picture = gPictures[static_cast<size_t>(index)];
  if (--picture.references > 0) return;
  KitForgetTurnedCopies();  // they may hold this picture's pixels
  if (picture.keyed != nullptr) SDL_DestroyTexture(picture.keyed);
  if (picture.opaque != nullptr) SDL_DestroyTexture(picture.opaque);
  picture = {nullptr, nullptr, 0, {nullptr, 0, 0, 0}, {nullptr, 0, 0, 0}};
}

// A new handle showing rect of a picture, or -1 when the table is full.
int AddImage(int picture, const SDL_Rect& rect) {
  // Takes the first unused slot; the table grows only past its last slot, and only up to
  // kKitMaxSlots.
  size_t slot = 0;
  while (slot < gImages.size() && gImages[slot].used) slot++;
  if (slot == gImages.size()) {
    if (gImages.size() >= static_cast<size_t>(kKitMaxSlots)) return -1;
    gImages.push_back({false, 0, 0, {0, 0, 0, 0}, {}, {}, {nullptr, nullptr, {0, 0, 0, 0}, false}});
  }
  Image& image = gImages[slot];
  image.used = true;
  // A reused slot still holds the runs of the image it had before.
  image.rowFirst.clear();
  image.runs.clear();
  // A new generation on each reuse makes handles to the slot's earlier image stop matching.
  image.generation = KitNextGeneration(image.generation);
  image.picture = picture;
  image.rect = rect;
  gPictures[static_cast<size_t>(picture)].references++;
  // Found while loading: on the first draw they would cost the frame that
  // first shows the image (a stage's first frame shows a hundred).
  const KitPixels& pixels = gPictures[static_cast<size_t>(picture)].keyedPixels;
  // When the pixels cannot be read now, KitLookUpImagePixels finds the runs later.
  if (pixels.pixels != nullptr) FindRuns(image, pixels);
  return KitMakeHandle(0, static_cast<int>(slot), image.generation);
}

Image* FindImage(int handle) {
  // Non-positive handles and sound handles are never images.
  if (handle <= 0 || (handle & kKitSoundHandleBit) != 0) return nullptr;
  const int slot = KitHandleSlot(handle);
  if (slot < 0 || static_cast<size_t>(slot) >= gImages.size()) return nullptr;
  Image& image = gImages[static_cast<size_t>(slot)];
  if (!image.used || image.generation != KitHandleGeneration(handle)) return nullptr;
  return &image;
}

// Made on the first opaque request and then kept. A failed lock returns null. A failed MakeTexture
// leaves opaque null, so the next request tries again.
SDL_Texture* OpaqueTexture(Picture& picture) {
  if (picture.opaque != nullptr) return picture.opaque;
  void* pixels = nullptr;
  int pitch = 0;
  int width = 0;
  int height = 0;
  SDL_QueryTexture(picture.keyed, nullptr, nullptr, &width, &height);
  if (SDL_LockTexture(picture.keyed, nullptr, &pixels, &pitch) != 0) return nullptr;
  std::vector<uint32_t> copy(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; y++) {
    const uint32_t* row =
        reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(pixels) + static_cast<size_t>(y) * pitch);
    // Forcing alpha to 0xFF shows key-coloured pixels again in their stored colour, since the key
    // cleared only their alpha.
    for (int x = 0; x < width; x++) copy[static_cast<size_t>(y) * width + x] = row[x] | 0xFF000000u;
  }
  SDL_UnlockTexture(picture.keyed);
  // The copy is packed, so its pitch is width * 4 bytes.
  picture.opaque = MakeTexture(copy.data(), width * 4, width, height);
  picture.opaquePixels = PixelsOf(picture.opaque);
  return picture.opaque;
}

}  // namespace

// Returns false for a bad or stale handle, or when the texture is missing, such as an opaque one
// that could not be made.
bool KitLookUpImage(int handle, bool opaque, SDL_Texture** texture, SDL_Rect* rect) {
  Image* image = FindImage(handle);
  if (image == nullptr) return false;
  Picture& picture = gPictures[static_cast<size_t>(image->picture)];
  *texture = opaque ? OpaqueTexture(picture) : picture.keyed;
  *rect = image->rect;
  return *texture != nullptr;
}

bool KitLookUpImagePixels(int handle, bool opaque, SDL_Texture** texture, SDL_Rect* rect, KitPixels* pixels,
                          const KitRuns** runs) {
  if (!KitLookUpImage(handle, opaque, texture, rect)) return false;
  Image& image = *FindImage(handle);
  const Picture& picture = gPictures[static_cast<size_t>(image.picture)];
  *pixels = opaque ? picture.opaquePixels : picture.keyedPixels;
  *runs = nullptr;
  // Runs are given only for keyed draws from readable pixels; an opaque draw gets null runs.
  if (opaque || pixels->pixels == nullptr) return true;
  // Runs are found here when AddImage could not read the pixels.
  if (image.rowFirst.empty()) FindRuns(image, *pixels);
  *runs = &image.runTable;
  return true;
}

// Each picture is freed when its last image is dropped. Generations move on only when AddImage
// reuses a slot.
void KitReleaseAllImages() {
  for (size_t i = 0; i < gImages.size(); i++) {
    if (gImages[i].used) {
      gImages[i].used = false;
      DropPicture(gImages[i].picture);
    }
  }
}

int KitLoadedImageCount() {
  int count = 0;
  for (const Image& image : gImages) count += image.used ? 1 : 0;
  return count;
}

int KitLoadedPictureCount() {
  int count = 0;
  for (const Picture& picture : gPictures) count += picture.keyed != nullptr ? 1 : 0;
  return count;
}

void KitResetTransparentColor() { gKeyEnabled = false; }

void SetTransparentColor(int r, int g, int b) {
  gKeyEnabled = true;
  // Each part is cut to 8 bits: (255, 0, 255) gives 0xFF00FF.
  gKeyColor = (static_cast<uint32_t>(r & 0xFF) << 16) | (static_cast<uint32_t>(g & 0xFF) << 8) |
              static_cast<uint32_t>(b & 0xFF);
}

// The whole picture becomes one handle; any failure returns -1.
int LoadImageFile(const char* path) {
  SDL_Surface* surface = ReadImage(path);
  if (surface == nullptr) return -1;
  const SDL_Rect whole = {0, 0, surface->w, surface->h};
  const int picture = AddPicture(surface);
  SDL_FreeSurface(surface);
  const int handle = picture < 0 ? -1 : AddImage(picture, whole);
  if (handle < 0) {
    std::fprintf(stderr, "KORVANEX: cannot keep image \"%s\": out of image handles\n", path);
    // A picture that got no image has no references, and DropPicture frees only on counting down
    // to 0, so the count is set to 1 first.
    if (picture >= 0 && gPictures[static_cast<size_t>(picture)].references == 0) {
      gPictures[static_cast<size_t>(picture)].references = 1;
      DropPicture(picture);
    }
  }
  return handle;
}

// Cells are taken row by row from the top left: cell i is at column i % columns and row i /
// columns. On success 0 is returned. On any failure -1 is returned and every entry of handles is
// -1.
int LoadImageFileDivided(const char* path, int count, int columns, int rows, int cellW, int cellH,
                         int* handles) {
  if (handles == nullptr || count <= 0) return -1;
  for (int i = 0; i < count; i++) handles[i] = -1;
  if (columns <= 0 || rows <= 0 || cellW <= 0 || cellH <= 0 || count > columns * rows) {
    std::fprintf(stderr, "KORVANEX: cannot cut image \"%s\": bad cell layout\n", path != nullptr ? path : "");
    return -1;
  }
  SDL_Surface* surface = ReadImage(path);
  if (surface == nullptr) return -1;
  const int usedColumns = count < columns ? count : columns;
  // Only the cells in use must fit: count 10 with 4 columns needs 4 cells across and 3 down.
  const int usedRows = (count + columns - 1) / columns;
  if (surface->w < usedColumns * cellW || surface->h < usedRows * cellH) {
    std::fprintf(stderr, "KORVANEX: cannot cut image \"%s\": %dx%d is smaller than %d cells of %dx%d\n", path,
                 surface->w, surface->h, count, cellW, cellH);
    SDL_FreeSurface(surface);
    return -1;
  }
  const int picture = AddPicture(surface);
  SDL_FreeSurface(surface);
  if (picture < 0) {
    std::fprintf(stderr, "KORVANEX: cannot keep image \"%s\": %s\n", path, SDL_GetError());
    return -1;
  }
  // This hold balances the DropPicture calls below. On success it leaves one reference per cell.
  // On failure, once the cells already made are released, it brings the count to 0 and frees the
  // picture, even when no cell was made.
  gPictures[static_cast<size_t>(picture)].references++;  // held while the cells are made
  for (int i = 0; i < count; i++) {
    const SDL_Rect cell = {(i % columns) * cellW, (i / columns) * cellH, cellW, cellH};
    handles[i] = AddImage(picture, cell);
    if (handles[i] < 0) {
      std::fprintf(stderr, "KORVANEX: cannot keep image \"%s\": out of image handles\n", path);
      for (int j = 0; j < i; j++) ReleaseHandle(handles[j]);
      for (int j = 0; j < count; j++) handles[j] = -1;
      DropPicture(picture);
      return -1;
    }
  }
  DropPicture(picture);
  return 0;
}

int CreateSubImage(int x, int y, int width, int height, int source) {
  const Image* image = FindImage(source);
  if (image == nullptr) return -1;
  // The rectangle is checked against the source's own size, not the picture's.
  if (x < 0 || y < 0 || width <= 0 || height <= 0 || x + width > image->rect.w || y + height > image->rect.h) {
    std::fprintf(stderr, "KORVANEX: sub-image %d,%d %dx%d lies outside its %dx%d source\n", x, y, width, height,
                 image->rect.w, image->rect.h);
    return -1;
  }
  // Offsets are relative to the source: a source at 32,0 with x 8 and y 4 gives a rectangle at
  // 40,4 in the picture.
  const SDL_Rect rect = {image->rect.x + x, image->rect.y + y, width, height};
  // The new handle takes its own reference to the picture, so it stays valid after the source is
  // released.
  return AddImage(image->picture, rect);
}

int GetImageSize(int handle, int* width, int* height) {
  const Image* image = FindImage(handle);
  if (image == nullptr) return -1;
  if (width != nullptr) *width = image->rect.w;
  if (height != nullptr) *height = image->rect.h;
  return 0;
}

int ReleaseHandle(int handle) {
  // A non-positive handle means there is nothing to release, and the call succeeds.
  if (handle <= 0) return 0;
  if (KitIsSoundHandle(handle)) return KitReleaseSound(handle);
  Image* image = FindImage(handle);
  // A stale handle, or one already released, gives -1.
  if (image == nullptr) return -1;
  image->used = false;
  DropPicture(image->picture);
  return 0;
}
