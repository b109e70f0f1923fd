/*
 * Translates SDL keyboard and game-controller state into the game's inputs: a 256-entry array
 * indexed by classic scan codes, and a bit mask for the pad. Keyboard reads combine SDL's live key
 * state with gTapped, a per-scancode flag that NoteKeyTap sets while events are processed and
 * ForgetKeyTaps clears. This lets a key pressed and released within one frame still read as down.
 * Only one controller is held at a time, in gController and gControllerId. HandleControllerEvent
 * opens one when a device arrives and replaces it when the held one is removed, and
 * ReadJoypadState packs its directions, buttons and triggers into bits for pad 1.
 */
#include "platform/sdl/sdl_input.h"

#include <cstring>

#include "platform/kit.h"

namespace {

// One table row: the SDL scancode and the byte code used as the index into the 256-entry key
// array.
struct KeyMapping {
  SDL_Scancode scancode;
  uint8_t code;
};

// SDL scancodes to the classic scan codes the game counts keys by.
constexpr KeyMapping kKeyMap[] = {
    {SDL_SCANCODE_ESCAPE, 1},        {SDL_SCANCODE_1, 2},
    {SDL_SCANCODE_2, 3},             {SDL_SCANCODE_3, 4},
    {SDL_SCANCODE_4, 5},             {SDL_SCANCODE_5, 6},
    {SDL_SCANCODE_6, 7},             {SDL_SCANCODE_7, 8},
    {SDL_SCANCODE_8, 9},             {SDL_SCANCODE_9, 10},
    {SDL_SCANCODE_0, 11},            {SDL_SCANCODE_MINUS, 12},
    {SDL_SCANCODE_EQUALS, 13},       {SDL_SCANCODE_BACKSPACE, 14},
    {SDL_SCANCODE_TAB, 15},          {SDL_SCANCODE_Q, 16},
    {SDL_SCANCODE_W, 17},            {SDL_SCANCODE_E, 18},
    {SDL_SCANCODE_R, 19},            {SDL_SCANCODE_T, 20},
    {SDL_SCANCODE_Y, 21},            {SDL_SCANCODE_U, 22},
    {SDL_SCANCODE_I, 23},            {SDL_SCANCODE_O, 24},
    {SDL_SCANCODE_P, 25},            {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28},
    {SDL_SCANCODE_LCTRL, 29},        {SDL_SCANCODE_A, 30},
    {SDL_SCANCODE_S, 31},            {SDL_SCANCODE_D, 32},
    {SDL_SCANCODE_F, 33},            {SDL_SCANCODE_G, 34},
    {SDL_SCANCODE_H, 35},            {SDL_SCANCODE_J, 36},
    {SDL_SCANCODE_K, 37},            {SDL_SCANCODE_L, 38},
    {SDL_SCANCODE_SEMICOLON, 39},    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41},        {SDL_SCANCODE_LSHIFT, 42},
    {SDL_SCANCODE_BACKSLASH, 43},    {SDL_SCANCODE_Z, 44},
    {SDL_SCANCODE_X, 45},            {SDL_SCANCODE_C, 46},
    {SDL_SCANCODE_V, 47},            {SDL_SCANCODE_B, 48},
    {SDL_SCANCODE_N, 49},            {SDL_SCANCODE_M, 50},
    {SDL_SCANCODE_COMMA, 51},        {SDL_SCANCODE_PERIOD, 52},
    {SDL_SCANCODE_SLASH, 53},        {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55},  {SDL_SCANCODE_LALT, 56},
    {SDL_SCANCODE_SPACE, 57},        {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59},           {SDL_SCANCODE_F2, 60},
    {SDL_SCANCODE_F3, 61},           {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63},           {SDL_SCANCODE_F6, 64},
    {SDL_SCANCODE_F7, 65},           {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67},           {SDL_SCANCODE_F10, 68},
    {SDL_SCANCODE_NUMLOCKCLEAR, 69}, {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71},         {SDL_SCANCODE_KP_8, 72},
    {SDL_SCANCODE_KP_9, 73},         {SDL_SCANCODE_KP_MINUS, 74},
    {SDL_SCANCODE_KP_4, 75},         {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77},         {SDL_SCANCODE_KP_PLUS, 78},
    {SDL_SCANCODE_KP_1, 79},         {SDL_SCANCODE_KP_2, 80},
    {SDL_SCANCODE_KP_3, 81},         {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83},    {SDL_SCANCODE_NONUSBACKSLASH, 86},
    {SDL_SCANCODE_F11, 87},          {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_INTERNATIONAL2, 112},  // kana
    {SDL_SCANCODE_INTERNATIONAL1, 115},  // ro
    {SDL_SCANCODE_INTERNATIONAL4, 121},  // henkan
    {SDL_SCANCODE_INTERNATIONAL5, 123},  // muhenkan
    {SDL_SCANCODE_INTERNATIONAL3, 125},  // yen
    {SDL_SCANCODE_KP_EQUALS, 141},   {SDL_SCANCODE_AUDIOPREV, 144},
    {SDL_SCANCODE_KP_ENTER, 156},    {SDL_SCANCODE_RCTRL, 157},
    {SDL_SCANCODE_KP_COMMA, 179},    {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183}, {SDL_SCANCODE_RALT, 184},
    {SDL_SCANCODE_PAUSE, 197},       {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200},          {SDL_SCANCODE_PAGEUP, 201},
    {SDL_SCANCODE_LEFT, 203},        {SDL_SCANCODE_RIGHT, 205},
    {SDL_SCANCODE_END, 207},         {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209},    {SDL_SCANCODE_INSERT, 210},
    {SDL_SCANCODE_DELETE, 211},      {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},        {SDL_SCANCODE_APPLICATION, 221},
};

// Stick or trigger travel that counts as pressed.
constexpr Sint16 kAxisThreshold = 16000;

// Indexed by SDL scancode and sized SDL_NUM_SCANCODES, so every scancode that passes the range
// check in NoteKeyTap has a slot.
bool gTapped[SDL_NUM_SCANCODES] = {};

SDL_GameController* gController = nullptr;
// -1 while no controller is open; removal events are compared against it, so events for other
// devices are ignored.
SDL_JoystickID gControllerId = -1;

}  // namespace

void OpenFirstController() {
  // Returns at once while a controller is held, so a second controller arriving neither replaces
  // the first nor opens another handle.
  if (gController != nullptr) return;
  for (int i = 0; i < SDL_NumJoysticks(); i++) {
    if (!SDL_IsGameController(i)) continue;
    // A device that reports as a game controller but fails to open is skipped, and the scan goes
    // on to the next index.
    gController = SDL_GameControllerOpen(i);
    if (gController != nullptr) {
      // Stores the joystick instance ID rather than the device index i, because SDL removal events
      // report the instance ID in cdevice.which.
      gControllerId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gController));
      return;
    }
  }
}

void CloseController() {
  if (gController != nullptr) SDL_GameControllerClose(gController);
  gController = nullptr;
  gControllerId = -1;
}

void HandleControllerEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    OpenFirstController();
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED && event.cdevice.which == gControllerId) {
    CloseController();
    OpenFirstController();
  }
}

void ForgetKeyTaps() { std::memset(gTapped, 0, sizeof gTapped); }

void NoteKeyTap(const SDL_Event& event) {
  const SDL_Scancode scancode = event.key.keysym.scancode;
  // The range check keeps a scancode outside the table from writing past gTapped.
  if (scancode >= 0 && scancode < SDL_NUM_SCANCODES) gTapped[scancode] = true;
}

void ReadKeyboardState(uint8_t keys[256]) {
  // Zeroed first, so every code that no table row maps reads as released.
  std::memset(keys, 0, 256);
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  if (state == nullptr) return;
  for (const KeyMapping& m : kKeyMap) {
    // The count check guards the array SDL returned, while gTapped always has a slot. For example,
    // Escape pressed and released between frames gives state 0 but gTapped true, so keys[1]
    // becomes 1.
    if ((m.scancode < count && state[m.scancode] != 0) || gTapped[m.scancode]) keys[m.code] = 1;
  }
}

int IsKeyDown(int code) {
  // Code 0 and codes above 255 read as up; no table row uses 0.
  if (code <= 0 || code > 255) return 0;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  if (state == nullptr) return 0;
  // Scans the whole table and answers 1 at the first row with this code whose scancode is down or
  // tapped.
  for (const KeyMapping& m : kKeyMap) {
    if (m.code == code && ((m.scancode < count && state[m.scancode] != 0) || gTapped[m.scancode])) return 1;
  }
  return 0;
}

int ReadJoypadState(int pad) {
  // Only pad 1 is served; any other pad number, or no open controller, reads as 0.
  if (pad != 1 || gController == nullptr) return 0;
  SDL_GameController* c = gController;
  const Sint16 x = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
  const Sint16 y = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
  int state = 0;
  // SDL's Y axis grows downward, so a positive Y past the threshold means down. For example, y =
  // 20000 sets bit 0, while x = -5000 is inside the dead zone and sets nothing.
  if (y > kAxisThreshold || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) state |= 1 << 0;
  if (x < -kAxisThreshold || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) state |= 1 << 1;
  if (x > kAxisThreshold || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) state |= 1 << 2;
  if (y < -kAxisThreshold || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) state |= 1 << 3;
  // Button n is bit 4 + n: A, B, X, Y, back, guide, start, the stick
  // clicks, the shoulders, then the triggers and the extra buttons.
  static constexpr SDL_GameControllerButton kButtons[] = {
      SDL_CONTROLLER_BUTTON_A,           SDL_CONTROLLER_BUTTON_B,         SDL_CONTROLLER_BUTTON_X,
      SDL_CONTROLLER_BUTTON_Y,           SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_GUIDE,
      SDL_CONTROLLER_BUTTON_START,       SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
      SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
  };
  // The eleven buttons take bits 4 to 14, the two triggers bits 15 and 16, and the six extra
  // buttons bits 17 to 22.
  int bit = 4;
  for (SDL_GameControllerButton b : kButtons) {
    if (SDL_GameControllerGetButton(c, b)) state |= 1 << bit;
    bit++;
  }
  // A trigger axis runs from 0 upward, so only the positive threshold applies.
  if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > kAxisThreshold) state |= 1 << bit;
  bit++;
  if (SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > kAxisThreshold) state |= 1 << bit;
  bit++;
  static constexpr SDL_GameControllerButton kExtraButtons[] = {
      SDL_CONTROLLER_BUTTON_MISC1,   SDL_CONTROLLER_BUTTON_PADDLE1, SDL_CONTROLLER_BUTTON_PADDLE2,
      SDL_CONTROLLER_BUTTON_PADDLE3, SDL_CONTROLLER_BUTTON_PADDLE4, SDL_CONTROLLER_BUTTON_TOUCHPAD,
  };
  for (SDL_GameControllerButton b : kExtraButtons) {
    if (SDL_GameControllerGetButton(c, b)) state |= 1 << bit;
    bit++;
  }
  return state;
}
