/*
 * Runs the weapon pick before each stage: one main weapon, two sub weapons and one charge weapon,
 * one row at a time, with the current row kept in gSceneScratch0. Left and right step a row's
 * choice over the unlocked weapons, shot confirms and moves down a row, and the charge-weapon
 * button moves back up. The scene ends on the last row's confirm or after 1800 frames. A replay
 * loads its recorded choices instead. A normal game records its choices on leaving, then the scene
 * frees its resources.
 */
#include "shell/weapon_select.h"

#include <cstdio>

#include "core/game_state.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/sound.h"
#include "draw/font_hud.h"
#include "platform/kit.h"
#include "shell/replay.h"
#include "shell/title_menu.h"

namespace {

constexpr int kTimeLimitFrames = 1800;
constexpr int kRowMain = 0;
constexpr int kRowSub1 = 1;
constexpr int kRowSub2 = 2;
constexpr int kRowCharge = 3;

// A button counts only when its counter is exactly 1, so holding it does not repeat the step.
bool Pressed(int action) { return GetButtonCounter(static_cast<unsigned>(gPadButtonOfAction[action])) == 1; }

// One step (+1 or -1) of a row's choice to the next unlocked weapon,
// wrapping; the secondary sub weapon also skips the primary's value.
short StepChoice(short value, int direction, int highest, const uint8_t* unlocked, int skip) {
  // Wraps both ways: with highest 3, stepping +1 from 3 gives 0, and -1 from 0 gives 3.
  auto next = [&](int v) {
    v += direction;
    if (v > highest) v = 0;
    if (v < 0) v = highest;
    return v;
  };
  int v = next(value);
  if (v == skip) v = next(v);
  // Weapons 0 and 1 of every row are always unlocked, so this ends.
  for (int guard = 0; !unlocked[v] && guard <= highest + 1; guard++) {
    v = next(v);
    if (v == skip) v = next(v);
  }
  return static_cast<short>(v);
}

void StepRow(int row, int direction) {
  switch (row) {
    // The highest values 3, 5 and 2 match the 4 main, 6 sub and 3 charge icons drawn below.
    case kRowMain: gMainWeapon = StepChoice(gMainWeapon, direction, 3, gMainWeaponUnlocked, -1); break;
    case kRowSub1: gSubWeapon1 = StepChoice(gSubWeapon1, direction, 5, gSubWeaponUnlocked, -1); break;
    case kRowSub2: gSubWeapon2 = StepChoice(gSubWeapon2, direction, 5, gSubWeaponUnlocked, gSubWeapon1); break;
    default: gChargeWeapon = StepChoice(gChargeWeapon, direction, 2, gChargeWeaponUnlocked, -1); break;
  }
}

void ReadChoicesFromReplay() {
  ReplayWeaponChoices choices;
  if (!ReadReplayWeaponChoices(&choices)) {
    std::fprintf(stderr, "replay: the weapon choices of stage %d are missing or out of range; back to the title\n",
                 gStageNumber);
    gBackToTitleRequest = 1;
    return;
  }
  gMainWeapon = choices.mainWeapon;
  gSubWeapon1 = choices.subWeapon1;
  gSubWeapon2 = choices.subWeapon2;
  gChargeWeapon = choices.chargeWeapon;
  gSceneState = SceneStageLoad;
}

void RecordChoices() {
  WriteReplayWeaponChoices({static_cast<int8_t>(gMainWeapon), static_cast<int8_t>(gSubWeapon1),
                            static_cast<int8_t>(gSubWeapon2), static_cast<int8_t>(gChargeWeapon)});
}

}  // namespace

void UpdateWeaponSelectScene() {
  // Frame 0 marks a fresh entry, so the cursor starts on the main row.
  if (gSceneFrame == 0) gSceneScratch0 = kRowMain;
  gSceneFrame += 1;
  // On time-out the stage loads with whatever choices stand.
  if (gSceneFrame > kTimeLimitFrames) gSceneState = SceneStageLoad;
  // A successful read switches to the stage load, so it runs once. A failed read leaves the
  // back-to-title request set, and the check below then ignores input.
  if (gSceneState == SceneWeaponSelect && GetGameMode() == GameModeReplay) ReadChoicesFromReplay();
  if (gSceneState == SceneWeaponSelect && gBackToTitleRequest == 0) {
    const int row = gSceneScratch0;
    if (Pressed(ActionLeft)) {
      RequestSoundEffect(SoundEffectMenuCursor);
      StepRow(row, -1);
    } else if (Pressed(ActionRight)) {
      RequestSoundEffect(SoundEffectMenuCursor);
      StepRow(row, +1);
    } else if (Pressed(ActionShot)) {
      RequestSoundEffect(SoundEffectMenuOk);
      if (row == kRowCharge) {
        gSceneState = SceneStageLoad;
      } else {
        gSceneScratch0 = static_cast<short>(row + 1);
        // Entering the secondary row while it equals the primary steps it forward, e.g. both 2
        // becomes 3 or the next unlocked value.
        if (gSceneScratch0 == kRowSub2 && gSubWeapon2 == gSubWeapon1) StepRow(kRowSub2, +1);
      }
    } else if (Pressed(ActionChargeWeapon)) {
      RequestSoundEffect(SoundEffectMenuCancel);
      // On the main row, cancel only plays its sound.
      if (row > kRowMain) gSceneScratch0 = static_cast<short>(row - 1);
    }
  }
  // Runs in the frame the state changes. Resetting gSceneFrame lets the next entry reset the row
  // through the frame-0 check.
  if (gSceneState != SceneWeaponSelect) {
    // A replay's choices already come from the recording, so only a normal game writes them.
    if (GetGameMode() == GameModeNormal) RecordChoices();
    gActiveSubSlot = 0;
    gSceneFrame = 0;
    FreeWeaponSelectResources();
  }
}

namespace {

constexpr int kRowIconY[4] = {71, 183, 279, 391};
constexpr int kBandTop[3] = {126, 238, 334};

struct RowColor {
  int r, g, b;
};
constexpr RowColor kMainColor = {139, 3, 20};
constexpr RowColor kSubColor = {9, 252, 110};
constexpr RowColor kChargeColor = {233, 255, 25};

// The power of one weapon under its icon: pips below level 8, the
// experience bar at level 8.
void DrawPower(int i, int bandTop, short level, short experience, RowColor color) {
  const uint32_t c = MakeColor(color.r, color.g, color.b);
  const int bandBottom = bandTop + 14;
  if (level < 8) {
    for (int j = 0; j < level; j++) {
      // Pip j starts 7 px further right and is 5 px wide, so level 3 draws three pips with 2-px
      // gaps.
      DrawRectangle(96 * i + 69 + 7 * j, bandTop, 96 * i + 74 + 7 * j, bandBottom, c, 1);
    }
    return;
  }
  const int top = bandTop - 1;
  DrawRectangle(96 * i + 69, top, 96 * i + 123, bandBottom, MakeColor(0, 3, 19), 1);
  DrawRectangle(96 * i + 69, top, 96 * i + 123, bandBottom, c, 0);
  // The fill grows with experience over 3000 across the 54-px frame; experience 1500 fills 27 px.
  DrawRectangle(96 * i + 69, top, 96 * i + 69 + experience * 54 / 3000, bandBottom, c, 1);
  DrawFontText(96 * i + 72, top - 2, "MAX", 14);
}

}  // namespace

void DrawWeaponSelectScene() {
  if (gSceneState != SceneWeaponSelect) return;
  DrawImage(0, 0, gScenePicture, 0);
  DrawFontText(32, 16, "weapon select", 14);
  char timeText[16];
  // Remaining whole seconds at 60 frames each: at frame 600, (1800 - 600) / 60 gives "TIME 20".
  std::snprintf(timeText, sizeof timeText, "TIME %02d", (kTimeLimitFrames - gSceneFrame) / 60);
  DrawFontText(280, 16, timeText, 14);
  DrawFontText(48, 51, "main weapon", 14);
  DrawFontText(48, 163, "primary sub weapon", 14);
  DrawFontText(48, 259, "secondary sub weapon", 14);
  DrawFontText(48, 371, "charge weapon", 14);

  for (int i = 0; i < 4; i++) {
    if (!gMainWeaponUnlocked[i]) continue;
    DrawImage(96 * i + 64, kRowIconY[kRowMain], gWeaponIconImages[i], 1);
    DrawPower(i, 126, gMainWeaponPower[i], gMainWeaponExperience[i], kMainColor);
  }
  for (int i = 0; i < 6; i++) {
    if (!gSubWeaponUnlocked[i]) continue;
    // Both sub rows draw the same six icons and powers, since either slot may hold any sub weapon.
    for (int row = kRowSub1; row <= kRowSub2; row++) {
      DrawImage(96 * i + 64, kRowIconY[row], gWeaponIconImages[4 + i], 1);
      DrawPower(i, kBandTop[row], gSubWeaponPower[i], gSubWeaponExperience[i], kSubColor);
    }
  }
  for (int i = 0; i < 3; i++) {
    if (!gChargeWeaponUnlocked[i]) continue;
    DrawImage(96 * i + 64, kRowIconY[kRowCharge], gWeaponIconImages[12 + i], 1);
    DrawPower(i, 446, gChargeWeaponPower[i], gChargeWeaponExperience[i], kChargeColor);
  }

  const short choices[4] = {gMainWeapon, gSubWeapon1, gSubWeapon2, gChargeWeapon};
  // The marker sits over the icon column of each row's current choice.
  for (int row = 0; row < 4; row++) DrawImage(96 * choices[row] + 64, kRowIconY[row], gActorImagesD[0][0], 1);
  const int row = (gSceneScratch0 >= 0 && gSceneScratch0 < 4) ? gSceneScratch0 : 0;
  // The current row's marker alternates between two images every 6 frames.
  DrawImage(96 * choices[row] + 64, kRowIconY[row], gActorImagesD[0][(gSceneFrame / 6) % 2], 1);
}
