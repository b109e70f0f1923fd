/*
 * These tests cover the per-frame input layer: key and pad hold counters, their freeze during a
 * pause, replay recording and playback, merging of keys and arrows into pad bits, the stage-start
 * counter reset, live playback buttons, key capture and key names. The fixture installs a fixed
 * action-to-key and action-to-pad map and zeroes the counters and the replay buffer. It also saves
 * the scene globals and restores them afterwards. Frame() stands in for the loop head: it updates
 * key counters, then pad counters, then advances the replay. A replay frame byte holds one bit per
 * action, with bit a for action a, from 0 to 6.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>

#include "core/game_state.h"
#include "core/input.h"
#include "shell/input_read.h"
#include "shell/replay.h"
#include "shell/title_menu.h"

namespace {

// These codes index the 256-entry key state and match what SetUp puts in gKeyOfAction for these
// actions.
constexpr int kKeyZ = 44;      // shot
constexpr int kKeyX = 45;      // charge weapon
constexpr int kKeyC = 46;      // weapon change
constexpr int kKeyP = 25;      // screenshot
constexpr int kKeyR = 19;      // back to title
constexpr int kKeyQ = 16;      // pause
constexpr int kKeyNumpad4 = 75;
constexpr int kKeyNumpad8 = 72;
constexpr int kKeyA = 30;
// These are pad bit numbers as SetUp places them in gPadButtonOfAction, and GetButtonCounter is
// looked up by them.
constexpr int kBitLeft = 1;
constexpr int kBitShot = 4;
constexpr int kBitCharge = 5;
constexpr int kBitWeaponChange = 6;
constexpr int kBitScreenShot = 8;

int Bit(int bit) { return 1 << bit; }

class Input : public ::testing::Test {
 protected:
  void SetUp() override {
    // The values are restored in TearDown so that later tests in the same process see the scene
    // globals as they were.
    saved_ = {gSceneState, gPaused, gDemoActive, gMenuCursor[MenuPageTop], gMenuPage};
    // Action a maps to pad bit pad[a] and key keys[a]; for example, action 4 (shot) maps to bit 4
    // and key 44, and action 0 maps to bit 1 and key 75. The last two keys (back to title, pause)
    // have no pad entry.
    const int pad[8] = {1, 3, 2, 0, 4, 5, 6, 8};
    const int keys[10] = {75, 72, 77, 80, 44, 45, 46, 25, 19, 16};
    std::memcpy(gPadButtonOfAction, pad, sizeof pad);
    std::memcpy(gKeyOfAction, keys, sizeof keys);
    std::memset(gKeyCounters, 0, sizeof gKeyCounters);
    std::memset(gButtonCounters, 0, sizeof gButtonCounters);
    std::memset(gReplayBuffer, 0, sizeof gReplayBuffer);
    gReplayPosition = 0;
    gSceneState = ScenePlaying;
    gPaused = 0;
    gDemoActive = 0;
    gMenuCursor[MenuPageTop] = GameModeNormal;
    gMenuPage = MenuPageTop;
  }
  void TearDown() override {
    gSceneState = saved_.scene;
    gPaused = saved_.paused;
    gDemoActive = saved_.demo;
    gMenuCursor[MenuPageTop] = saved_.mode;
    gMenuPage = saved_.page;
    gReplayPosition = 0;
  }

  // One loop head with these keys down and this pad state; the position
  // advances as the frame loop does it.
  void Frame(std::initializer_list<int> keysDown, int pad = 0) {
    // The array is zeroed on every call, so only the listed codes are down this frame.
    uint8_t keys[256] = {};
    for (int code : keysDown) keys[code] = 1;
    UpdateKeyCountersFrom(keys);
    UpdatePadCountersFrom(pad);
    // While paused or outside the stage, gReplayPosition stays put, which is why it still reads 5
    // after the paused frames below.
    if (gSceneState == ScenePlaying && gPaused == 0) AdvanceReplayFrame();
  }

  // Each field has the type of the global it saves.
  struct Saved {
    int scene;
    uint8_t paused, demo;
    short mode, page;
  } saved_{};
};

TEST_F(Input, CountersCountUpResetAndStopAt9999) {
  Frame({kKeyZ});
  EXPECT_EQ(GetKeyCounter(kKeyZ), 1);
  EXPECT_EQ(GetButtonCounter(kBitShot), 1);
  Frame({kKeyZ});
  Frame({kKeyZ});
  EXPECT_EQ(GetKeyCounter(kKeyZ), 3);
  EXPECT_EQ(GetButtonCounter(kBitShot), 3);
  Frame({});
  EXPECT_EQ(GetKeyCounter(kKeyZ), 0);
  EXPECT_EQ(GetButtonCounter(kBitShot), 0);

  // Starting from 9998, the first held frame gives 9999 and the second stays at 9999 instead of
  // reaching 10000.
  gKeyCounters[kKeyA] = 9998;
  gButtonCounters[kBitCharge] = 9998;
  Frame({kKeyA}, Bit(kBitCharge));
  Frame({kKeyA}, Bit(kBitCharge));
  EXPECT_EQ(GetKeyCounter(kKeyA), 9999);
  EXPECT_EQ(GetButtonCounter(kBitCharge), 9999);
}

TEST_F(Input, CounterLookupsOutsideTheirRange) {
  gKeyCounters[kKeyZ] = 7;
  gButtonCounters[15] = 4;
  EXPECT_EQ(GetKeyCounter(256 + kKeyZ), 7);  // codes are taken modulo 256
  EXPECT_EQ(GetButtonCounter(15), 4);
  EXPECT_EQ(GetButtonCounter(16), -1);       // neither pressed nor held
  // An unsigned -1 is far past 15 and gets -1, whereas key codes wrap modulo 256.
  EXPECT_EQ(GetButtonCounter(static_cast<unsigned>(-1)), -1);
}

TEST_F(Input, PauseFreezesPlayKeysButNotTheSpecialOnes) {
  // After five held frames, Z, A, shot and charge each read 5, and the replay position is 5.
  for (int i = 0; i < 5; i++) Frame({kKeyZ, kKeyA}, Bit(kBitCharge));
  gPaused = 1;
  // Held or released, the play counters stand still.
  Frame({kKeyQ, kKeyR, 1}, Bit(kBitScreenShot));
  Frame({kKeyZ, kKeyQ, kKeyR, 1}, Bit(kBitScreenShot));
  EXPECT_EQ(GetKeyCounter(kKeyZ), 5);
  EXPECT_EQ(GetKeyCounter(kKeyA), 5);
  EXPECT_EQ(GetButtonCounter(kBitShot), 5);
  EXPECT_EQ(GetButtonCounter(kBitCharge), 5);
  // Pause, back-to-title, escape and the screenshot pad bit keep counting.
  for (int code : {kKeyQ, kKeyR, 1}) EXPECT_EQ(GetKeyCounter(code), 2) << code;
  EXPECT_EQ(GetButtonCounter(kBitScreenShot), 2);
  EXPECT_EQ(gReplayPosition, 5);

  gPaused = 0;
  Frame({kKeyZ});
  EXPECT_EQ(GetKeyCounter(kKeyZ), 6);  // continues where it stood
  EXPECT_EQ(GetButtonCounter(kBitShot), 6);
  // A was released during the pause, so the first unpaused frame sees it up and reads 0.
  EXPECT_EQ(GetKeyCounter(kKeyA), 0);
}

TEST_F(Input, PauseHasNoEffectOutsideTheStage) {
  gSceneState = SceneTitleMenu;
  gPaused = 1;
  Frame({kKeyZ}, Bit(kBitCharge));
  Frame({kKeyZ}, Bit(kBitCharge));
  EXPECT_EQ(GetKeyCounter(kKeyZ), 2);
  EXPECT_EQ(GetButtonCounter(kBitCharge), 2);
  // Outside the stage no frame byte is written.
  EXPECT_EQ(gReplayBuffer[0], 0);
}

TEST_F(Input, ReplayBytesDriveTheActionsAndViewerKeysDoNothing) {
  gMenuCursor[MenuPageTop] = GameModeReplay;
  // 0x10 is shot (action 4), 0x01 is action 0 and 0x7F is all seven actions. Traced for shot, the
  // counter goes 1, 2, 0, 0, 1.
  const uint8_t stream[] = {0x10, 0x10, 0x00, 0x01, 0x7F};
  std::memcpy(gReplayBuffer, stream, sizeof stream);

  // The viewer holds shot and weapon change on keys and pad throughout,
  // the keys already from before the stage.
  gKeyCounters[kKeyZ] = 4;
  gKeyCounters[kKeyC] = 4;
  const int viewerPad = Bit(kBitShot) | Bit(kBitWeaponChange);
  const std::initializer_list<int> viewerKeys = {kKeyZ, kKeyC, kKeyQ, kKeyR, kKeyP, 1};
  const int expectedShot[] = {1, 2, 0, 0, 1};
  const int expectedLeft[] = {0, 0, 0, 1, 2};
  // The viewer holds weapon change on the pad every frame, yet only the 0x7F byte makes it 1.
  const int expectedWeaponChange[] = {0, 0, 0, 0, 1};
  for (int frame = 0; frame < 5; frame++) {
    Frame(viewerKeys, viewerPad);
    EXPECT_EQ(GetButtonCounter(kBitShot), expectedShot[frame]) << frame;
    EXPECT_EQ(GetButtonCounter(kBitLeft), expectedLeft[frame]) << frame;
    EXPECT_EQ(GetButtonCounter(kBitWeaponChange), expectedWeaponChange[frame]) << frame;
    // Z and C are held and were preset to 4, but playback keeps these play keys at 0.
    EXPECT_EQ(GetKeyCounter(kKeyZ), 0);
    EXPECT_EQ(GetKeyCounter(kKeyC), 0);
  }
  for (int code : {kKeyQ, kKeyR, kKeyP, 1}) EXPECT_EQ(GetKeyCounter(code), 5) << code;
  EXPECT_EQ(GetButtonCounter(kBitScreenShot), 5);  // from its key
  // Playback never writes into the stream it reads.
  EXPECT_EQ(0, std::memcmp(gReplayBuffer, stream, sizeof stream));
}

TEST_F(Input, DemonstrationPlaysBackWhateverTheMenuSays) {
  gMenuCursor[MenuPageTop] = GameModeNormal;
  gDemoActive = 1;
  // Bit 5 of the byte is action 5, the charge weapon.
  gReplayBuffer[0] = 0x20;  // charge weapon
  Frame({kKeyZ}, Bit(kBitShot));
  EXPECT_EQ(GetButtonCounter(kBitCharge), 1);
  EXPECT_EQ(GetButtonCounter(kBitShot), 0);
  EXPECT_EQ(gReplayBuffer[0], 0x20);
}

TEST_F(Input, ReplayPastTheBufferEndPlaysNoInput) {
  gMenuCursor[MenuPageTop] = GameModeReplay;
  gButtonCounters[kBitShot] = 3;
  // When the position is at the buffer size, no byte is read, and the held shot counter of 3 falls
  // to 0 as if released.
  gReplayPosition = kReplayBufferSize;
  Frame({});
  EXPECT_EQ(GetButtonCounter(kBitShot), 0);
}

TEST_F(Input, KeysAndArrowsMergeIntoThePadBitLargerWins) {
  struct Case {
    int scene;
    short page;
    int pad, key, arrow;  // counters before the frame; all three held
    int expected;
  };
  // Each counter gains one in the frame and the larger wins; in the first row pad 3→4, key 7→8,
  // arrow 2→3, giving 8. On the key-config page the numpad key is ignored, so arrow 0→1 gives 1.
  // On the pad-config page the key counts again.
  const Case cases[] = {
      {ScenePlaying, MenuPageTop, 3, 7, 2, 8},
      {ScenePlaying, MenuPageTop, 9, 7, 2, 10},
      {ScenePlaying, MenuPageTop, 0, 2, 5, 6},
      {SceneTitleMenu, MenuPageKeyConfig, 0, 7, 0, 1},  // only the arrow counts here
      {SceneTitleMenu, MenuPageKeyConfig, 0, 7, 4, 5},
      {SceneTitleMenu, MenuPagePadConfig, 0, 7, 4, 8},
  };
  for (const Case& c : cases) {
    SetUp();
    gSceneState = c.scene;
    gMenuPage = c.page;
    gButtonCounters[kBitLeft] = c.pad;
    gKeyCounters[kKeyNumpad4] = c.key;
    gKeyCounters[kKeyLeftArrow] = c.arrow;
    // The pad bit is held only when the row gives it a count, so pad 0 stays 0.
    Frame({kKeyNumpad4, kKeyLeftArrow}, c.pad > 0 ? Bit(kBitLeft) : 0);
    EXPECT_EQ(GetButtonCounter(kBitLeft), c.expected) << c.pad << " " << c.key << " " << c.arrow;
  }
  // Each direction has its own arrow.
  SetUp();
  Frame({kKeyUpArrow, kKeyRightArrow, kKeyDownArrow, kKeyNumpad8});
  // Bit 3 belongs to action 1; both key 72 and the up arrow are held, and they still count once,
  // giving 1.
  EXPECT_EQ(GetButtonCounter(3), 1);
  EXPECT_EQ(GetButtonCounter(2), 1);
  EXPECT_EQ(GetButtonCounter(0), 1);
  EXPECT_EQ(GetButtonCounter(kBitLeft), 0);
}

TEST_F(Input, FrameByteRecordsTheSevenActionsOnly) {
  struct Case {
    short mode;
    uint8_t paused;
    int scene;
    bool written;
  };
  // Only a normal-mode game that is unpaused and in the playing scene records its byte.
  const Case cases[] = {
      {GameModeNormal, 0, ScenePlaying, true},
      {GameModeNormal, 1, ScenePlaying, false},
      {GameModePractice, 0, ScenePlaying, false},
      {GameModeNormal, 0, SceneWeaponSelect, false},
  };
  for (const Case& c : cases) {
    SetUp();
    gMenuCursor[MenuPageTop] = c.mode;
    gPaused = c.paused;
    gSceneState = c.scene;
    gReplayPosition = 10;
    gReplayBuffer[10] = 0xEE;
    // Left by arrow, shot by key, weapon change by pad, screenshot by both.
    Frame({kKeyLeftArrow, kKeyZ, kKeyP}, Bit(kBitWeaponChange) | Bit(kBitScreenShot));
    // 0x51 is 0x01 (action 0 by arrow), 0x10 (shot by key) and 0x40 (change by pad); the
    // screenshot bit has no place in the byte. 0xEE marks an untouched slot.
    EXPECT_EQ(gReplayBuffer[10], c.written ? 0x51 : 0xEE) << c.mode << " " << int{c.paused} << " " << c.scene;
  }
}

TEST_F(Input, StageStartResetsActionCounters) {
  for (int& counter : gKeyCounters) counter = 50;
  for (int& counter : gButtonCounters) counter = 50;
  ResetActionCounters();
  for (int bit : {0, 1, 2, 3, kBitShot}) EXPECT_EQ(gButtonCounters[bit], 0) << bit;
  for (int code : {75, 72, 77, 80, kKeyZ, 200, 203, 205, 208}) EXPECT_EQ(gKeyCounters[code], 0) << code;
  // Charge and change are set to 2, so when held into the stage they read 3 (held) on the next
  // frame rather than 1 (a fresh press).
  for (int bit : {kBitCharge, kBitWeaponChange}) EXPECT_EQ(gButtonCounters[bit], 2) << bit;
  for (int code : {kKeyX, kKeyC}) EXPECT_EQ(gKeyCounters[code], 2) << code;
  EXPECT_EQ(gButtonCounters[kBitScreenShot], 50);
  EXPECT_EQ(gKeyCounters[kKeyP], 50);

  // Held into the stage: shot counts as pressed, charge and change as held.
  Frame({kKeyZ, kKeyX}, Bit(kBitWeaponChange));
  EXPECT_EQ(GetButtonCounter(kBitShot), 1);
  EXPECT_EQ(GetButtonCounter(kBitCharge), 3);
  EXPECT_EQ(GetButtonCounter(kBitWeaponChange), 3);
}

TEST_F(Input, LivePlaybackButtons) {
  struct Case {
    std::initializer_list<int> keys;
    int pad;
    int expected;
  };
  // Charge beats shot: Z with the charge pad bit gives 2. Weapon change and the unassigned A give
  // 0.
  const Case cases[] = {
      {{}, 0, 0},
      {{kKeyZ}, 0, 1},
      {{}, Bit(kBitShot), 1},
      {{kKeyX}, 0, 2},
      {{}, Bit(kBitCharge), 2},
      {{kKeyZ}, Bit(kBitCharge), 2},
      {{kKeyA, kKeyC}, Bit(kBitWeaponChange), 0},
  };
  // The counters play no part: the viewer's buttons are read live.
  gButtonCounters[kBitShot] = 5;
  for (const Case& c : cases) {
    uint8_t keys[256] = {};
    for (int code : c.keys) keys[code] = 1;
    EXPECT_EQ(LivePlaybackButtonsFrom(keys, c.pad), c.expected) << c.pad;
  }
}

TEST_F(Input, KeyCaptureTakesTheFirstAssignableKeyInOrder) {
  struct Case {
    std::initializer_list<int> keys;
    int expected;
  };
  // The rows {2,14}→14, {10,Z}→Z and {11,2}→11 show the capture order is not ascending by code.
  const Case cases[] = {
      {{}, 0},
      {{1, 200, 203, 205, 208, 56, 184, 58, 69, 13, 40, 41, 59, 88}, 0},  // never assignable
      {{kKeyZ}, kKeyZ},
      {{2, 14}, 14},
      {{10, kKeyZ}, kKeyZ},
      {{11, 2}, 11},
  };
  for (const Case& c : cases) {
    uint8_t keys[256] = {};
    for (int code : c.keys) keys[code] = 1;
    EXPECT_EQ(CaptureKeyFrom(keys), c.expected);
  }

  // Exactly the 81 assignable keys can be captured, and each has a name.
  int assignable = 0;
  for (int code = 0; code < 256; code++) {
    uint8_t keys[256] = {};
    keys[code] = 1;
    // Code 0 is skipped because capture returns 0 when it takes nothing, so that code would match
    // trivially.
    if (CaptureKeyFrom(keys) == code && code != 0) {
      assignable++;
      EXPECT_NE(KeyName(code), nullptr) << code;
    }
  }
  EXPECT_EQ(assignable, 81);
}

TEST_F(Input, KeyNames) {
  int named = 0;
  // 101 names across this range against 81 assignable keys means 20 named keys, such as ESCAPE and
  // LEFT, cannot be captured.
  for (int code = -1; code < 300; code++) {
    if (KeyName(code) != nullptr) named++;
  }
  EXPECT_EQ(named, 101);
  const struct {
    int code;
    const char* name;
  } cases[] = {{1, "ESCAPE"}, {11, "0"}, {44, "Z"}, {156, "NUMPADENTER"}, {125, "YEN"}, {203, "LEFT"}, {211, "DELETE"}};
  for (const auto& c : cases) EXPECT_STREQ(KeyName(c.code), c.name) << c.code;
  for (int code : {0, 13, 40, 41, 69, 202, 212, 255}) EXPECT_EQ(KeyName(code), nullptr) << code;
}

}  // namespace
