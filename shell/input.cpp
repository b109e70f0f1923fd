/*
 * Holds the key and pad hold counters and the action assignments; the lookups mask or range-check
 * their index.
 */
#include "shell/input.h"

int gKeyCounters[256];
int gButtonCounters[16];
int gPadButtonOfAction[8];
int gKeyOfAction[10];

void UpdateKeyboardCounters() {}
void UpdatePadCountersAndReplay() {}
// Masking with 255 maps any int onto the 256 counters.
int GetKeyCounter(int code) { return gKeyCounters[code & 255]; }
int GetButtonCounter(unsigned bit) { return bit < 16 ? gButtonCounters[bit] : -1; }
void ResetActionCounters() {}
