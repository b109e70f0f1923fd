// The headless back end: no window and no sound device. Drawing, images
// and sounds are the shared kit code (real pixels, real decoding); input
// is scripted, the clock is virtual and calls are logged for the tests.
#include "platform/headless/headless.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/kit.h"
#include "platform/kit_internal.h"
#include "platform/mixer.h"

namespace {

// One byte per scan code, 1 while down. ReadKeyboardState copies all 256 and IsKeyDown reads one,
// so both see each HeadlessSetKey at once.
uint8_t gKeys[256] = {};
int gPad = 0;
uint32_t gClock = 0;  // unsigned, so it wraps like the real one
int gSleptMs = 0;
std::string gWindowTitle;
bool gWindowClosed = false;
bool gFailInitialize = false;
bool gFailClear = false;
bool gInstanceGuardLost = false;
int gPresentCount = 0;
// The picture at the last PresentFrame, row after row of kKitScreenWidth pixels. It is opaque
// black before the first present and again after HeadlessReset.
std::vector<uint32_t> gPresented(static_cast<size_t>(kKitScreenWidth) * kKitScreenHeight, 0xFF000000u);
bool gDrawLogOn = false;
std::vector<HeadlessDrawCall> gDrawLog;
std::vector<HeadlessSoundEvent> gSoundLog;

}  // namespace

// ---- notes from the shared code ----

void KitNoteDraw(KitDrawOp op, int handle, int x, int y, double scale, double angle) {
  // Nothing is kept while the log is off, so draws made before HeadlessEnableDrawLog never show up
  // later.
  if (!gDrawLogOn) return;
  // Blend and brightness are read when the draw is noted, so each entry holds the state that draw
  // used.
  const KitDrawState& s = KitCurrentDrawState();
  HeadlessDrawCall call;
  // The cast keeps the numeric value, so HeadlessDrawOp must list the operations in KitDrawOp's
  // order.
  call.op = static_cast<HeadlessDrawOp>(op);
  call.handle = handle;
  call.x = x;
  call.y = y;
  call.blendMode = s.blendMode;
  call.blendParam = s.blendParam;
  call.brightR = s.brightR;
  call.brightG = s.brightG;
  call.brightB = s.brightB;
  call.scale = scale;
  call.angle = angle;
  gDrawLog.push_back(call);
}

// Unlike draws, sound operations are logged whether or not anything has enabled a log.
void KitNoteSound(KitSoundOp op, int handle, int arg) {
  gSoundLog.push_back({static_cast<HeadlessSoundOp>(op), handle, arg});
}

// ---- window and frame ----

void SetWindowTitle(const char* title) { gWindowTitle = title != nullptr ? title : ""; }
void ChangeWindowMode(int) {}
void SetWindowResizable(int, int) {}
void SetKitLogEnabled(int) {}
bool AskYesNoQuestion(const char*, const char*) { return false; }

int InitializeKit() {
  if (gFailInitialize) return -1;
  // Start-up succeeds only when the shared code has a canvas to draw on.
  return KitCanvas() != nullptr ? 0 : -1;
}

int SetScreenMode(int, int, int, int) { return 0; }

// The failure flag is checked first, so a failing clear leaves the back buffer untouched.
int ClearDrawTarget(const void*) {
  if (gFailClear) return -1;
  KitClearBackBuffer();
  return 0;
}

int PumpWindowMessages() { return gWindowClosed ? -1 : 0; }

void PresentFrame() {
  // Counted before the draw-nothing check, so HeadlessPresentCount counts every call while
  // gPresented keeps the last picture really copied.
  gPresentCount++;
  if (KitDrawsNothing()) return;
  const SDL_Surface* surface = KitBackBuffer();
  if (surface == nullptr) return;
  // Copied row by row because the surface's pitch may be wider than kKitScreenWidth * 4 bytes.
  for (int y = 0; y < kKitScreenHeight; y++) {
    std::memcpy(gPresented.data() + static_cast<size_t>(y) * kKitScreenWidth,
                static_cast<const unsigned char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                kKitScreenWidth * sizeof(uint32_t));
  }
}

void HeadlessDrawNothing(bool on) { KitDrawNothing(on); }

// Returns the current value, then moves on by 1: from 0, calls return 0, 1, 2. A loop waiting for
// the clock therefore always ends.
int GetMillisecondClock() { return static_cast<int>(gClock++); }

// The virtual clock moves on by the time slept.
void SleepMilliseconds(int ms) {
  // Zero or negative waits change neither the clock nor the sleep total.
  if (ms <= 0) return;
  gClock += static_cast<uint32_t>(ms);
  gSleptMs += ms;
}

void ShutDownKit() { KitShutDownShared(); }

// ---- input ----

void ReadKeyboardState(uint8_t keys[256]) { std::memcpy(keys, gKeys, sizeof gKeys); }

// Codes outside 0..255 read as up instead of indexing past gKeys.
int IsKeyDown(int code) { return code >= 0 && code < 256 ? gKeys[code] : 0; }

// Only pad 1 has a scripted state; every other pad reads as no pad.
int ReadJoypadState(int pad) { return pad == 1 ? gPad : 0; }

// ---- test controls ----

void HeadlessReset() {
  KitResetShared();
  std::memset(gKeys, 0, sizeof gKeys);
  gPad = 0;
  gClock = 0;
  gSleptMs = 0;
  gWindowTitle.clear();
  gWindowClosed = false;
  gFailInitialize = false;
  gFailClear = false;
  gInstanceGuardLost = false;
  gPresentCount = 0;
  // Back to opaque black, as at start.
  std::fill(gPresented.begin(), gPresented.end(), 0xFF000000u);
  gDrawLogOn = false;
  gDrawLog.clear();
  gSoundLog.clear();
}

void HeadlessSetKey(int code, bool down) {
  // Codes outside 0..255 are ignored.
  if (code >= 0 && code < 256) gKeys[code] = down ? 1 : 0;
}

void HeadlessSetPad(int state) { gPad = state; }

void HeadlessReleaseAllInput() {
  std::memset(gKeys, 0, sizeof gKeys);
  gPad = 0;
}

// A negative ms wraps through the cast: -1 is stored as 0xFFFFFFFF, and HeadlessClock reads it
// back as -1.
void HeadlessSetClock(int ms) { gClock = static_cast<uint32_t>(ms); }
int HeadlessClock() { return static_cast<int>(gClock); }
int HeadlessSleptMs() { return gSleptMs; }

void HeadlessSeedRandom(uint64_t seed) { KitSeedRandom(seed); }

const std::string& HeadlessWindowTitle() { return gWindowTitle; }
void HeadlessCloseWindow() { gWindowClosed = true; }
void HeadlessFailInitialize(bool fail) { gFailInitialize = fail; }
void HeadlessFailClear(bool fail) { gFailClear = fail; }
void HeadlessLoseInstanceGuard(bool lost) { gInstanceGuardLost = lost; }
bool HoldsSingleInstanceGuard() { return !gInstanceGuardLost; }
int HeadlessPresentCount() { return gPresentCount; }

const uint32_t* HeadlessBackBuffer() {
  const SDL_Surface* surface = KitBackBuffer();
  return surface != nullptr ? static_cast<const uint32_t*>(surface->pixels) : nullptr;
}

uint32_t HeadlessPixel(int x, int y) {
  // Outside the screen, or without a back buffer, the result is 0, which cannot be told from a
  // clear black pixel.
  if (x < 0 || y < 0 || x >= kKitScreenWidth || y >= kKitScreenHeight) return 0;
  const uint32_t* pixels = HeadlessBackBuffer();
  return pixels != nullptr ? pixels[static_cast<size_t>(y) * kKitScreenWidth + x] : 0;
}

const uint32_t* HeadlessPresentedBuffer() { return gPresented.data(); }

int HeadlessSavePng(const char* path) {
  const uint32_t* pixels = HeadlessBackBuffer();
  if (pixels == nullptr || path == nullptr) return -1;
  // Three bytes per pixel; alpha is dropped.
  std::vector<unsigned char> rgb(static_cast<size_t>(kKitScreenWidth) * kKitScreenHeight * 3);
  for (size_t i = 0; i < static_cast<size_t>(kKitScreenWidth) * kKitScreenHeight; i++) {
    // From 0xAARRGGBB, the shifts by 16, 8 and 0 give red, green and blue, and the cast keeps the
    // low byte: 0xFF102030 gives 0x10, 0x20, 0x30.
    rgb[i * 3 + 0] = static_cast<unsigned char>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
  }
  png_image image;
  // libpng's simplified API needs the struct zeroed and its version set before writing.
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kKitScreenWidth;
  image.height = kKitScreenHeight;
  image.format = PNG_FORMAT_RGB;
  // The row stride is kKitScreenWidth * 3 bytes. A return of 0 means failure, with the reason in
  // image.message.
  if (png_image_write_to_file(&image, path, 0, rgb.data(), kKitScreenWidth * 3, nullptr) == 0) {
    std::fprintf(stderr, "KORVANEX: cannot write \"%s\": %s\n", path, image.message);
    return -1;
  }
  return 0;
}

void HeadlessEnableDrawLog(bool on) { gDrawLogOn = on; }
const std::vector<HeadlessDrawCall>& HeadlessDrawLog() { return gDrawLog; }
void HeadlessClearDrawLog() { gDrawLog.clear(); }

const std::vector<HeadlessSoundEvent>& HeadlessSoundLog() { return gSoundLog; }
void HeadlessClearSoundLog() { gSoundLog.clear(); }

void HeadlessFinishSound(int handle) {
  // As if it had played out: no stop is logged.
  if (!KitIsSoundHandle(handle) || !IsSoundPlaying(handle)) return;
  // Only a valid, still-playing handle gets here; its mixer slot is stopped directly rather than
  // through StopSoundHandle.
  MixerStop(KitHandleSlot(handle));
}
