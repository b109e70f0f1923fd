/*
 * Turns each frame's raw keyboard and pad state into hold counters that count frames held, up to
 * kHoldCounterLimit, and drop to 0 on release. UpdateKeyboardCounters must run first, so that
 * UpdatePadCountersAndReplay can fold the bound keys into the action counters. During replay
 * playback, the action counters come from the recorded byte and the viewer's keys are zeroed.
 * During normal unpaused play, the merged action state is written into the replay stream. The file
 * also reads the viewer's live buttons during playback and serves the key-config page's key
 * capture and key names.
 */
#include "shell/input_read.h"

#include "core/game_state.h"
#include "core/input.h"
#include "draw/font_hud.h"
#include "platform/kit.h"
#include "shell/replay.h"
#include "shell/title_menu.h"

namespace {

// Saturates at kHoldCounterLimit, so a long hold cannot overflow. From 0, the first held frame
// gives 1, which is the value `== 1` edge tests such as the screenshot trigger look for.
int Advance(int counter) { return counter < kHoldCounterLimit ? counter + 1 : kHoldCounterLimit; }

// Escape and the screenshot, back-to-title and pause keys count even
// while paused or while a replay drives the game.
bool IsSpecialKey(int code) {
  // Compares against the index of each bound key, so rebinding pause or back-to-title changes
  // which codes pass.
  return code == kKeyEscape || code == KeyIndex(gKeyOfAction[ActionScreenShot]) ||
         code == KeyIndex(gKeyOfAction[ActionBackToTitle]) ||
         code == KeyIndex(gKeyOfAction[ActionPause]);
}

// A negative bit, or one of 32 or more, reads as not pressed instead of shifting out of range.
bool IsPadBitSet(int padState, int bit) { return bit >= 0 && bit < 32 && ((padState >> bit) & 1) != 0; }

// Reads raw states rather than counters, so it still sees the viewer's buttons while playback
// zeroes or freezes the counters.
bool IsActionDownLive(const uint8_t keys[256], int padState, int action) {
  return IsPadBitSet(padState, gPadButtonOfAction[action]) || keys[KeyIndex(gKeyOfAction[action])] != 0;
}

// Packs the seven actions into the replay frame byte: bit a is set while the counter of action a's
// pad button is above zero, and bit 7 stays clear. For example, left (0) and shot (4) held gives
// 0x11.
uint8_t ActionByte() {
  uint8_t byte = 0;
  for (int a = 0; a < 7; a++) {
    if (GetButtonCounter(static_cast<unsigned>(gPadButtonOfAction[a])) > 0) byte |= static_cast<uint8_t>(1 << a);
  }
  return byte;
}

// Only playing-scene frames of a replay read the stream; menus and loading scenes in replay mode
// leave it alone.
bool IsReplayFrame() { return GetGameMode() == GameModeReplay && gSceneState == ScenePlaying; }

// A set bit continues the hold through Advance, so a bit set on three frames running counts 1, 2,
// 3 as live input would. A clear bit resets to 0. Actions with no counter are skipped.
void FeedReplayByte() {
  const uint8_t byte = ReadReplayFrameByte();
  for (int a = 0; a < 7; a++) {
    int* counter = PadCounterOfAction(a);
    if (counter == nullptr) continue;
    *counter = (byte >> a) & 1 ? Advance(*counter) : 0;
  }
}

// Hands the key's count to StoreMaxCounter for the action's counter; an action with no counter is
// left alone.
void MergeKey(int action, int value) {
  int* counter = PadCounterOfAction(action);
  if (counter != nullptr) StoreMaxCounter(*counter, value);
}

// Keys that may be assigned, in the order the config page tests them.
constexpr int kConfigKeys[] = {
    14, 15, 28,  42,  54, 29, 157, 57, 201, 209, 207, 199, 210, 211, 12, 125, 144,
    52, 53, 70,  39,  146, 26, 27, 145, 43, 51,  183, 197, 82,  79,  80, 81,  75,
    76, 77, 71,  72,  73, 55, 78, 74,  83, 181, 156, 30,  48,  46,  32, 18,  33,
    34, 35, 23,  36,  37, 38, 50, 49,  24, 25,  16,  19,  31,  20,  22, 47,  17,
    45, 21, 44,  11,  2,  3,  4,  5,   6,  7,   8,   9,   10,
};

struct KeyNameEntry {
  int code;
  const char* name;
};

// Searched linearly by KeyName; a code with no entry here, such as 13, draws no name.
constexpr KeyNameEntry kKeyNames[] = {
    {1, "ESCAPE"},      {2, "1"},           {3, "2"},          {4, "3"},          {5, "4"},
    {6, "5"},           {7, "6"},           {8, "7"},          {9, "8"},          {10, "9"},
    {11, "0"},          {12, "MINUS"},      {14, "BACK"},      {15, "TAB"},       {16, "Q"},
    {17, "W"},          {18, "E"},          {19, "R"},         {20, "T"},         {21, "Y"},
    {22, "U"},          {23, "I"},          {24, "O"},         {25, "P"},         {26, "LBRACKET"},
    {27, "RBRACKET"},   {28, "RETURN"},     {29, "LCONTROL"},  {30, "A"},         {31, "S"},
    {32, "D"},          {33, "F"},          {34, "G"},         {35, "H"},         {36, "J"},
    {37, "K"},          {38, "L"},          {39, "SEMICOLON"}, {42, "LSHIFT"},    {43, "BACKSLASH"},
    {44, "Z"},          {45, "X"},          {46, "C"},         {47, "V"},         {48, "B"},
    {49, "N"},          {50, "M"},          {51, "COMMA"},     {52, "PERIOD"},    {53, "SLASH"},
    {54, "RSHIFT"},     {55, "MULTIPLY"},   {56, "LALT"},      {57, "SPACE"},     {58, "CAPSLOCK"},
    {59, "F1"},         {60, "F2"},         {61, "F3"},        {62, "F4"},        {63, "F5"},
    {64, "F6"},         {65, "F7"},         {66, "F8"},        {67, "F9"},        {68, "F10"},
    {70, "SCROLL"},     {71, "NUMPAD7"},    {72, "NUMPAD8"},   {73, "NUMPAD9"},   {74, "SUBTRACT"},
    {75, "NUMPAD4"},    {76, "NUMPAD5"},    {77, "NUMPAD6"},   {78, "ADD"},       {79, "NUMPAD1"},
    {80, "NUMPAD2"},    {81, "NUMPAD3"},    {82, "NUMPAD0"},   {83, "DECIMAL"},   {87, "F11"},
    {88, "F12"},        {125, "YEN"},       {144, "PREVTRACK"}, {145, "AT"},      {146, "COLON"},
    {156, "NUMPADENTER"}, {157, "RCONTROL"}, {181, "DIVIDE"},  {183, "SYSRQ"},    {184, "RALT"},
    {197, "PAUSE"},     {199, "HOME"},      {200, "UP"},       {201, "PGUP"},     {203, "LEFT"},
    {205, "RIGHT"},     {207, "END"},       {208, "DOWN"},     {209, "PGDN"},     {210, "INSERT"},
    {211, "DELETE"},
};

}  // namespace

// While playing, a non-special key is zeroed in replay mode and frozen at its count while paused.
// Outside the playing scene, and for special keys at all times, the count follows the key.
void UpdateKeyCountersFrom(const uint8_t keys[256]) {
  const bool playing = gSceneState == ScenePlaying;
  const bool replay = GetGameMode() == GameModeReplay;
  for (int code = 0; code < 256; code++) {
    int& counter = gKeyCounters[code];
    if (playing && !IsSpecialKey(code)) {
      // The replay drives the ship: the viewer's keys count for nothing.
      if (replay) {
        counter = 0;
        continue;
      }
      // The count is kept rather than zeroed, so after the pause a still-held key continues from
      // its old count instead of restarting at 1.
      if (gPaused != 0) continue;
    }
    counter = keys[code] != 0 ? Advance(counter) : 0;
  }
}

// Must run before UpdatePadCountersAndReplay, which merges these key counts into the action
// counters.
void UpdateKeyboardCounters() {
  uint8_t keys[256];
  ReadKeyboardState(keys);
  UpdateKeyCountersFrom(keys);
}

// Order matters. The replay byte is fed before the button loop, so the freeze keeps it. Keys are
// merged before the frame byte is written, so keyboard play is recorded. The screenshot is merged
// after recording.
void UpdatePadCountersFrom(int padState) {
  const bool playing = gSceneState == ScenePlaying;
  if (IsReplayFrame()) FeedReplayByte();

  // During playback the seven action counters keep what the replay byte
  // gave them; during a pause everything but the screenshot freezes.
  const bool frozen = GetGameMode() == GameModeReplay || gPaused != 0;
  const int screenshotBit = gPadButtonOfAction[ActionScreenShot];
  for (int bit = 0; bit < 16; bit++) {
    // With the screenshot on bit 8 and the game paused, only gButtonCounters[8] changes; bits 0-7
    // and 9-15 keep their values.
    if (playing && bit != screenshotBit && frozen) continue;
    gButtonCounters[bit] = (padState >> bit) & 1 ? Advance(gButtonCounters[bit]) : 0;
  }

  // Movement also accepts the arrow keys through GetKeyOrArrowCounter; shot, charge and weapon
  // change take only their bound key.
  MergeKey(ActionLeft, GetKeyOrArrowCounter(gKeyOfAction[ActionLeft], kKeyLeftArrow));
  MergeKey(ActionUp, GetKeyOrArrowCounter(gKeyOfAction[ActionUp], kKeyUpArrow));
  MergeKey(ActionRight, GetKeyOrArrowCounter(gKeyOfAction[ActionRight], kKeyRightArrow));
  MergeKey(ActionDown, GetKeyOrArrowCounter(gKeyOfAction[ActionDown], kKeyDownArrow));
  MergeKey(ActionShot, GetKeyCounter(gKeyOfAction[ActionShot]));
  MergeKey(ActionChargeWeapon, GetKeyCounter(gKeyOfAction[ActionChargeWeapon]));
  MergeKey(ActionWeaponChange, GetKeyCounter(gKeyOfAction[ActionWeaponChange]));

  // Written at the current position only; moving past it is left to AdvanceReplayFrame.
  if (GetGameMode() == GameModeNormal && playing && gPaused == 0) WriteReplayFrameByte(ActionByte());

  // Merged only after recording, so the screenshot never enters a replay.
  MergeKey(ActionScreenShot, GetKeyCounter(gKeyOfAction[ActionScreenShot]));
}

void UpdatePadCountersAndReplay() { UpdatePadCountersFrom(ReadJoypadState(1)); }

int GetKeyOrArrowCounter(int key, int arrow) {
  const int arrowCounter = GetKeyCounter(arrow);
  if (gSceneState == SceneTitleMenu && gMenuPage == MenuPageKeyConfig) return arrowCounter;
  const int keyCounter = GetKeyCounter(key);
  // Bound key held 5 frames and arrow held 2 gives 5 in play, but 2 on the key-config page.
  return keyCounter > arrowCounter ? keyCounter : arrowCounter;
}

// Charge wins when both are down: shot and charge held together gives 2.
int LivePlaybackButtonsFrom(const uint8_t keys[256], int padState) {
  if (IsActionDownLive(keys, padState, ActionChargeWeapon)) return 2;
  if (IsActionDownLive(keys, padState, ActionShot)) return 1;
  return 0;
}

int ReadLivePlaybackButtons() {
  uint8_t keys[256];
  ReadKeyboardState(keys);
  return LivePlaybackButtonsFrom(keys, ReadJoypadState(1));
}

// Tests keys in kConfigKeys order and returns the first one down, so with two keys pressed the
// earlier entry wins. Codes not listed, such as Escape (1), are never captured, and 0 cannot be
// confused with a key.
int CaptureKeyFrom(const uint8_t keys[256]) {
  for (int code : kConfigKeys) {
    if (keys[code] != 0) return code;
  }
  return 0;
}

int CaptureKeyForConfig() {
  uint8_t keys[256];
  ReadKeyboardState(keys);
  return CaptureKeyFrom(keys);
}

// Returns nullptr for a code with no entry, and DrawKeyName then draws nothing.
const char* KeyName(int code) {
  for (const KeyNameEntry& entry : kKeyNames) {
    if (entry.code == code) return entry.name;
  }
  return nullptr;
}

void DrawKeyName(int x, int y, int code) {
  const char* name = KeyName(code);
  if (name != nullptr) DrawFontText(x, y, name, 14);
}
