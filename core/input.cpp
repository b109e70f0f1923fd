/*
 * Defines the hold counters and key and pad assignments, with lookups that turn an action into its
 * pad-bit counter or key counter. SetActionCounters writes both of an action's counters at once,
 * which is how the stage-start reset forces actions released or held.
 */
#include "core/input.h"

#include <cstring>

#include "core/power_on.h"

int gKeyCounters[256];
int gButtonCounters[16];
int gPadButtonOfAction[8];
int gKeyOfAction[10];

// Puts every global of this file back to the value the program starts with.
void ResetInputAtPowerOn() {
  std::memset(&gKeyCounters, 0, sizeof gKeyCounters);
  std::memset(&gButtonCounters, 0, sizeof gButtonCounters);
  std::memset(&gPadButtonOfAction, 0, sizeof gPadButtonOfAction);
  // The direction bits are fixed; only the buttons are configurable.
  gPadButtonOfAction[ActionDown] = 0;
  gPadButtonOfAction[ActionLeft] = 1;
  gPadButtonOfAction[ActionRight] = 2;
  gPadButtonOfAction[ActionUp] = 3;
  std::memset(&gKeyOfAction, 0, sizeof gKeyOfAction);
}

namespace {

// The key code goes through KeyIndex, so an action with key 0 writes counter 0.
void SetActionCounters(int action, int value) {
  int* counter = PadCounterOfAction(action);
  if (counter != nullptr) *counter = value;
  gKeyCounters[KeyIndex(gKeyOfAction[action])] = value;
}

}  // namespace

int* PadCounterOfAction(int action) {
  const int bit = gPadButtonOfAction[action];
  return bit >= 0 && bit < 16 ? &gButtonCounters[bit] : nullptr;
}

int GetKeyCounter(int code) { return gKeyCounters[KeyIndex(code)]; }

// Taking the bit as unsigned makes a negative bit wrap high and also give -1.
int GetButtonCounter(unsigned bit) { return bit < 16 ? gButtonCounters[bit] : -1; }

void StoreMaxCounter(int& counter, int value) {
  if (value > counter) counter = value;
}

void ResetActionCounters() {
  SetActionCounters(ActionLeft, 0);
  SetActionCounters(ActionUp, 0);
  SetActionCounters(ActionRight, 0);
  SetActionCounters(ActionDown, 0);
  SetActionCounters(ActionShot, 0);
  gKeyCounters[kKeyLeftArrow] = 0;
  gKeyCounters[kKeyUpArrow] = 0;
  gKeyCounters[kKeyRightArrow] = 0;
  gKeyCounters[kKeyDownArrow] = 0;
  // 2 rather than 1 makes these read as already held, not newly pressed.
  SetActionCounters(ActionChargeWeapon, 2);
  SetActionCounters(ActionWeaponChange, 2);
}
