// Hold counters for keys and pad bits, and the key/pad assignments.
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

// Called by the loop head, in this order.
void UpdateKeyboardCounters();
void UpdatePadCountersAndReplay();
// The counting steps of the two above on given states (1 = down / bit
// set), for the loop head and for tests.
void UpdateKeyCountersFrom(const uint8_t keys[256]);
void UpdatePadCountersFrom(int padState);

int GetKeyCounter(int code);
// -1 for bits above 15: neither pressed nor held.
int GetButtonCounter(unsigned bit);
// The larger of the two keys' counters; only the arrow's on the
// key-config page, so a key being assigned cannot move the cursor.
int GetKeyOrArrowCounter(int key, int arrow);
void StoreMaxCounter(int& counter, int value);

// Stage start: directions and shot count as released, charge weapon and
// weapon change as held (so a button held in from the weapon select does
// not fire at once).
void ResetActionCounters();

// The viewer's own buttons during playback, read live: 2 charge weapon,
// 1 shot, 0 neither.
int ReadLivePlaybackButtons();
int LivePlaybackButtonsFrom(const uint8_t keys[256], int padState);

// The first assignable key that is down, or 0.
int CaptureKeyForConfig();
int CaptureKeyFrom(const uint8_t keys[256]);

// The key-config page's name of a code, or nullptr when it has none.
const char* KeyName(int code);
void DrawKeyName(int x, int y, int code);
