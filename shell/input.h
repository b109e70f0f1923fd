// Hold counters for keys and pad bits, and the key/pad assignments.
#pragma once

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

extern int gKeyCounters[256];
extern int gButtonCounters[16];
extern int gPadButtonOfAction[8];
extern int gKeyOfAction[10];

void UpdateKeyboardCounters();
void UpdatePadCountersAndReplay();
int GetKeyCounter(int code);
int GetButtonCounter(unsigned bit);
void ResetActionCounters();
