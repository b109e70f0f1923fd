// Test controls of the headless back end: scripted input, a virtual clock,
// the offscreen picture and logs of what the game asked of the kit.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Forgets every handle, input, log and counter; the clock restarts at 0.
void HeadlessReset();

// ---- input, as the next ReadKeyboardState / ReadJoypadState see it ----
void HeadlessSetKey(int code, bool down);
void HeadlessSetPad(int state);
void HeadlessReleaseAllInput();

// ---- clock: every GetMillisecondClock call advances it by 1 ms, and
// SleepMilliseconds by the time slept ----
void HeadlessSetClock(int ms);
int HeadlessClock();
int HeadlessSleptMs();                     // all SleepMilliseconds since the reset

// ---- the kit's random source (the screen shake), clock-seeded unless seeded here ----
void HeadlessSeedRandom(uint64_t seed);

// ---- window ----
const std::string& HeadlessWindowTitle();  // the last SetWindowTitle; empty after the reset
void HeadlessCloseWindow();                // the next PumpWindowMessages returns -1
void HeadlessFailInitialize(bool fail);    // InitializeKit returns -1
void HeadlessFailClear(bool fail);         // ClearDrawTarget returns non-zero
void HeadlessLoseInstanceGuard(bool lost); // HoldsSingleInstanceGuard returns false
int HeadlessPresentCount();                // PresentFrame calls since the reset
// For runs that look at no pixels: clears, draws and presents leave the
// picture as it is (the draw log still logs); HeadlessReset turns it off.
void HeadlessDrawNothing(bool on);

// ---- picture: the 640x480 back buffer as 0xAARRGGBB ----
const uint32_t* HeadlessBackBuffer();
uint32_t HeadlessPixel(int x, int y);
// The picture as it was at the last PresentFrame.
const uint32_t* HeadlessPresentedBuffer();
// Writes the back buffer as a PNG (for looking at test runs); 0 on success.
int HeadlessSavePng(const char* path);

// ---- log of drawing calls, off until enabled ----
enum class HeadlessDrawOp { Image, Rotated, Quad, Rectangle };
struct HeadlessDrawCall {
  HeadlessDrawOp op;
  int handle;          // image handle, or the colour for rectangles
  int x, y;            // position (rectangles: x1, y1)
  int blendMode, blendParam;
  int brightR, brightG, brightB;
  double scale, angle; // rotated only
};
void HeadlessEnableDrawLog(bool on);
const std::vector<HeadlessDrawCall>& HeadlessDrawLog();
void HeadlessClearDrawLog();

// ---- log of sound operations ----
enum class HeadlessSoundOp { Load, Play, Stop, Volume, Release };
struct HeadlessSoundEvent {
  HeadlessSoundOp op;
  int handle;
  int arg;             // Play: play type; Volume: 0-255; Load: the new handle
};
const std::vector<HeadlessSoundEvent>& HeadlessSoundLog();
void HeadlessClearSoundLog();
// Ends a playing sound as if it had played out.
void HeadlessFinishSound(int handle);
