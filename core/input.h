// Hold counters for keys and pad bits, and the key/pad assignments; the
// shell's shell/input_read.h fills them from the devices or a replay.
// A counter is 0 while released, 1 in the frame it went down, n after n
// frames held, and stops at 9999.
#pragma once

#include <cstdint>

// Bit n of a replay frame byte is action n, for the first seven.
enum Action : int {
  ActionLeft = 0,
  ActionUp = 1,
  ActionRight = 2,
  ActionDown = 3,
  ActionShot = 4,
  ActionChargeWeapon = 5,
  ActionWeaponChange = 6,
  ActionScreenShot = 7,
  ActionBackToTitle = 8,
  ActionPause = 9,
};

constexpr int kHoldCounterLimit = 9999;

// Key codes the game itself knows.
constexpr int kKeyEscape = 1;
constexpr int kKeyUpArrow = 200;
constexpr int kKeyLeftArrow = 203;
constexpr int kKeyRightArrow = 205;
constexpr int kKeyDownArrow = 208;

extern int gKeyCounters[256];
// Bit 0 down, 1 left, 2 right, 3 up, 4 + n button n.
extern int gButtonCounters[16];
// Pad bit of actions 0-7 (back-to-title and pause are keys only).
extern int gPadButtonOfAction[8];
// Key code of actions 0-9.
extern int gKeyOfAction[10];

int GetKeyCounter(int code);
// -1 for bits above 15: neither pressed nor held.
int GetButtonCounter(unsigned bit);
void StoreMaxCounter(int& counter, int value);

// Key codes wrap into the 256 counters.
inline int KeyIndex(int code) { return code & 255; }
// The counter of an action's pad bit; null for a bit outside 0..15 (only
// a damaged settings file can give one), which then takes no part.
int* PadCounterOfAction(int action);

// Stage start: directions and shot count as released, charge weapon and
// weapon change as held (so a button held in from the weapon select does
// not fire at once).
void ResetActionCounters();
