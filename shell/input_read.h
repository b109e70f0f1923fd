// Reading the keyboard and pad into the hold counters each frame, with a
// replay fed in or recorded, and the key-config page's keys.
#pragma once

#include <cstdint>

#include "core/input.h"

// Called by the loop head, in this order.
void UpdateKeyboardCounters();
void UpdatePadCountersAndReplay();
// The counting steps of the two above on given states (1 = down / bit
// set), for the loop head and for tests.
void UpdateKeyCountersFrom(const uint8_t keys[256]);
void UpdatePadCountersFrom(int padState);

// The larger of the two keys' counters; only the arrow's on the
// key-config page, so a key being assigned cannot move the cursor.
int GetKeyOrArrowCounter(int key, int arrow);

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
