// What the shared kit code and the two back ends tell each other.
// Not for the game: it sees only platform/kit.h.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

constexpr int kKitScreenWidth = 640;
constexpr int kKitScreenHeight = 480;

// ---- the back buffer (both back ends draw with SDL's software renderer) ----
// Created on first use: a 640x480 ARGB8888 surface and its renderer.
SDL_Renderer* KitCanvas();
// The back buffer with every queued drawing command carried out.
SDL_Surface* KitBackBuffer();
void KitClearBackBuffer();
bool KitIsBackBuffer(const SDL_Surface* surface);
void KitDestroyCanvas();
// Drawing goes through the kit's own blitter where it gives SDL's pixels,
// through SDL's renderer otherwise. The tests switch the blitter off to
// compare it with SDL's pixels.
void KitUseOwnBlitter(bool on);
// Clears, draws and the headless present do no pixel work while on (the
// draw log still logs); a kit reset turns it off.
void KitDrawNothing(bool on);
bool KitDrawsNothing();

// The state the drawing operations apply, as the draw log reports it.
struct KitDrawState {
  int blendMode;
  int blendParam;
  int brightR, brightG, brightB;
  int textureFilter;
};
const KitDrawState& KitCurrentDrawState();

// Forgets every image, sound and open file, the draw state and the
// transparent colour. KitShutDownShared also frees the back buffer.
void KitResetShared();
void KitShutDownShared();

// ---- images (kit_images.cpp) ----
// Finds the texture and its rectangle for a live image handle. opaque
// picks the copy whose colour-keyed pixels are drawn as stored.
bool KitLookUpImage(int handle, bool opaque, SDL_Texture** texture, SDL_Rect* rect);
// A picture's ARGB pixels as the software renderer keeps them; pitch in pixels.
struct KitPixels {
  const uint32_t* pixels;
  int pitch;
  int width, height;
};
// Runs of opaque and of partly clear pixels along the rows of a keyed
// image, so opaque runs can be copied whole; the clear pixels between them
// have no runs, as every blend leaves the target alone there.
enum KitRunKind : uint8_t { KitRunOpaque, KitRunPartial };
struct KitRun {
  uint16_t start, length;  // columns of the image's rectangle
  KitRunKind kind;
};
struct KitRuns {
  const uint32_t* rowFirst;  // index of each row's first run; one more entry closes the last row
  const KitRun* runs;
  SDL_Rect content;  // the smallest rectangle holding the runs that are not clear
  bool partial;      // some run is partly clear: not every pixel is clear or opaque
};
// As KitLookUpImage, with the picture's pixels (null when they cannot be
// read) and, for a keyed image, the runs of its rectangle (null otherwise).
bool KitLookUpImagePixels(int handle, bool opaque, SDL_Texture** texture, SDL_Rect* rect, KitPixels* pixels,
                          const KitRuns** runs);
// Finds the runs of rect of a picture that are not clear, row by row.
void KitFindRuns(const KitPixels& pixels, const SDL_Rect& rect, std::vector<uint32_t>& rowFirst,
                 std::vector<KitRun>& runs);
// Columns [first, end) of a row.
struct KitSpan {
  int first, end;
};
// The same for rows w x h pixels at src of which only each row's span was
// written: the rest is clear.
void KitFindRunsIn(const uint32_t* src, int pitch, const KitSpan* spans, int h, std::vector<uint32_t>& rowFirst,
                   std::vector<KitRun>& runs);
// The smallest rectangle of w x h pixels at src holding those that are not
// clear; empty when all are clear. A turned scan skips the rest.
SDL_Rect KitContentOf(const uint32_t* src, int pitch, int w, int h);
void KitReleaseAllImages();
void KitResetTransparentColor();
// Live image handles, and the pictures behind them (cells of one file
// share one); for leak checks.
int KitLoadedImageCount();
int KitLoadedPictureCount();

// ---- the kit's own blitter (kit_blit.cpp), into a 640x480 ARGB surface ----
enum KitBlend { KitBlendNone, KitBlendAlpha, KitBlendAdd };
struct KitBlitMode {
  KitBlend blend;
  uint8_t alpha;      // modulation, 255 = none
  uint8_t r, g, b;
};
// Draws part of a picture (pitch in pixels) with its top-left at (x, y),
// inside clip; runs, if not null, are those of part. False: a case it
// leaves to SDL's renderer; nothing was drawn.
bool KitBlit(const uint32_t* src, int srcPitch, int srcW, int srcH, SDL_Rect part, const KitRuns* runs, int x, int y,
             const SDL_Rect& clip, const KitBlitMode& mode, SDL_Surface* target);
// The same, turned clockwise by degrees about (centerX, centerY) of the part
// placed at (x, y); smooth reads the picture bilinearly. runs, when given,
// are the part's (only their content rectangle is read).
bool KitBlitRotated(const KitPixels& picture, SDL_Rect part, const KitRuns* runs, int x, int y, float centerX,
                    float centerY, double degrees, bool smooth, const SDL_Rect& clip, const KitBlitMode& mode,
                    SDL_Surface* target);
// Turned images drawn again at the same angle are kept, once drawn this
// many times over three frames or more (one a frame: this many frames;
// large ones sooner); they must be forgotten before a picture's pixels go.
constexpr int kKitKeepTurnedAfter = 8;
void KitForgetTurnedCopies();
// A frame begins (the back buffer is cleared).
void KitNoteNewFrame();
// Unturned, the part stretched to w x h with its top-left at (x, y); smooth
// stretches bilinearly. Then turned as KitBlitRotated turns, the centre
// being that of the stretched copy; runs, those of the part, or null.
bool KitBlitScaled(const KitPixels& picture, SDL_Rect part, int x, int y, int w, int h, bool smooth,
                   const SDL_Rect& clip, const KitBlitMode& mode, SDL_Surface* target);
bool KitBlitRotatedScaled(const KitPixels& picture, SDL_Rect part, const KitRuns* runs, int x, int y, int w, int h,
                          float centerX, float centerY, double degrees, bool smooth, const SDL_Rect& clip,
                          const KitBlitMode& mode, SDL_Surface* target);

// Adds the colour bytes of count source pixels onto the target's, each
// saturating at 255; the target's alpha stays (SDL's additive blend of an
// opaque pixel, or of a filled rectangle's colour).
void KitAddSaturated(uint32_t* dst, const uint32_t* src, int count);

// ---- random (kit_random.cpp) ----
// A fixed seed in place of the clock, for runs that must repeat exactly.
void KitSeedRandom(uint64_t seed);

// ---- sounds (kit_sound.cpp) ----
bool KitIsSoundHandle(int handle);
int KitReleaseSound(int handle);
// Live sound handles, and those of them streamed from an open file (the
// music); for leak checks.
int KitLoadedSoundCount();
int KitStreamedSoundCount();

// ---- files (kit_files.cpp) ----
void KitCloseAllFiles();
int KitOpenTextFileCount();  // text files open for reading
// Says on stderr that a file could not be loaded as what ("image",
// "sound"), once per file and reason: the game loads some files again at
// every scene change, and the same line again and again only hides others.
void KitReportLoadFailure(const char* what, const char* path, const char* reason);
// The same for something odd in a file that did load.
void KitReportLoadNote(const char* what, const char* path, const char* note);
void KitForgetReportedFailures();

// ---- handles ----
// A handle packs a kind bit, a generation and a slot, so a released
// handle never reaches the slot's next occupant and 0 / -1 are never made.
constexpr int kKitSoundHandleBit = 0x40000000;
constexpr int kKitMaxSlots = 0xFFFF;
inline int KitMakeHandle(int kindBit, int slot, int generation) {
  return kindBit | ((generation & 0x3FFF) << 16) | (slot + 1);
}
inline int KitHandleSlot(int handle) { return (handle & 0xFFFF) - 1; }
inline int KitHandleGeneration(int handle) { return (handle >> 16) & 0x3FFF; }
inline int KitNextGeneration(int generation) { return generation >= 0x3FFF ? 1 : generation + 1; }

// ---- notes to the back end (the headless one logs them, the SDL one ignores them) ----
enum KitDrawOp { KitDrawOpImage, KitDrawOpRotated, KitDrawOpQuad, KitDrawOpRectangle };
void KitNoteDraw(KitDrawOp op, int handle, int x, int y, double scale, double angle);
enum KitSoundOp { KitSoundOpLoad, KitSoundOpPlay, KitSoundOpStop, KitSoundOpVolume, KitSoundOpRelease };
void KitNoteSound(KitSoundOp op, int handle, int arg);
