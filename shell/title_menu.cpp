/*
 * Runs the logo scene and the title menu. The menu is a set of pages chosen by gMenuPage, and each
 * page keeps its own cursor in gMenuCursor. UpdateTitleMenuScene reads the pad and key once and
 * calls the current page's update, which acts on Shot or Charge and returns its row count. It then
 * moves that page's cursor with wrapping, unless the page changed. DrawTitleMenuScene draws the
 * current page and fades the white flash in gScreenFade; while that value is high, the rows slide
 * in and input is ignored. GetGameMode reads the top page's cursor, so the row picked there
 * decides what the difficulty page starts.
 */
#include "shell/title_menu.h"

#include <cstring>
#include <cstdio>

#include "core/game_state.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/sound.h"
#include "draw/font_hud.h"
#include "engine/stage_script.h"
#include "platform/kit.h"
#include "shell/input_read.h"
#include "shell/lifetimes.h"
#include "shell/power_on.h"
#include "shell/replay.h"
#include "shell/settings_files.h"

// Indexes gMenuCursor. Pages from MenuPageConfig up count as config pages.
short gMenuPage;
short gMenuCursor[10];
short gPracticeStage = 1;
short gPracticeShotPower;
short gPracticeSpeed;
// Index of the first replay row shown. UpdateReplayListPage keeps the cursor inside a window of 29
// rows from here.
int gReplayListTopRow;
int gReplayListVisibleRows;
// X offset of the replay names. It starts at 1260 and drops 40 per drawn frame (32 frames in all),
// and Shot is ignored until it reaches 0.
short gReplayListSlide;
// Key seen on the previous update. A key reported on consecutive frames is bound only on the
// first, and the key that opened a page is not bound at all.
short gLastCapturedKey;

// Puts every global of this file back to the value the program starts with.
void ResetTitleMenuAtPowerOn() {
  gMenuPage = 0;
  std::memset(&gMenuCursor, 0, sizeof gMenuCursor);
  gPracticeStage = 1;
  gPracticeShotPower = 0;
  gPracticeSpeed = 0;
  gReplayListTopRow = 0;
  gReplayListVisibleRows = 0;
  gReplayListSlide = 0;
  gLastCapturedKey = 0;
}

// The demonstration counts as replay mode. Otherwise the top page's cursor row is read directly as
// the game mode.
short GetGameMode() { return gDemoActive ? static_cast<short>(GameModeReplay) : gMenuCursor[MenuPageTop]; }
bool IsConfigPageOpen() { return gMenuPage >= MenuPageConfig; }

namespace {

// gSceneFrame restarts at 0 on returning to the top page, so the demonstration waits a full 1200
// frames each time.
constexpr int kDemonstrationFrame = 1200;
constexpr int kReplayListRows = 29;
constexpr short kReplayListSlideStart = 1260;

// The actions of the pad-config rows, and of the key-config rows (the
// order of the key files).
constexpr int kPadConfigActions[4] = {ActionShot, ActionChargeWeapon, ActionWeaponChange, ActionScreenShot};
// Defaults are pad bit numbers as HeldPadButton returns them. The config page shows them minus 3,
// so bit 4 reads as button 1.
constexpr int kPadConfigDefaults[4] = {4, 5, 6, 8};
constexpr int kKeyConfigActions[10] = {ActionLeft, ActionRight, ActionUp, ActionDown, ActionShot, ActionChargeWeapon,
                                       ActionWeaponChange, ActionScreenShot, ActionBackToTitle, ActionPause};
constexpr int kKeyConfigDefaults[10] = {75, 77, 72, 80, 44, 45, 46, 25, 19, 16};

bool Pressed(int action) { return GetButtonCounter(static_cast<unsigned>(gPadButtonOfAction[action])) == 1; }

// Reference to the current page's cursor. OpenPage changes gMenuPage, so after it this refers to
// the new page.
short& Cursor() { return gMenuCursor[gMenuPage]; }

void OpenPage(short page, short cursor) {
  gMenuPage = page;
  gMenuCursor[page] = cursor;
}

// The first of pad buttons 0 to 7 held (as its pad bit 4 to 11), else 0.
int HeldPadButton() {
  const int pad = ReadJoypadState(1);
  for (int bit = 4; bit <= 11; bit++) {
    if (pad & (1 << bit)) return bit;
  }
  return 0;
}

// Row count of the difficulty page, which limits its cursor; HARD and INSANE rows count only once
// unlocked.
int DifficultyRowCount() {
  if (IsInsaneOpen()) return 4;
  if (IsHardOpen()) return 3;
  return 2;
}

int UpdateTopPage() {
  if (Pressed(ActionShot)) {
    RequestSoundEffect(SoundEffectMenuOk);
    // Rows 0 to 2 all open the difficulty page with the cursor on the current difficulty. Row 3
    // opens config, and any other row quits.
    switch (Cursor()) {
      case 0:
      case 1:
      case 2:
        gReplayFileCount = 0;
        OpenPage(MenuPageDifficulty, gDifficulty);
        break;
      case 3:
        OpenPage(MenuPageConfig, 0);
        break;
      default:
        gSceneState = SceneQuit;
        break;
    }
  }
  // The demonstration runs after 1200 frames on this page (a choice made
  // in the same frame wins over it).
  if (gSceneFrame == kDemonstrationFrame && gMenuPage == MenuPageTop && gSceneState == SceneTitleMenu) {
    StartDemonstration();
  }
  return 5;
}

int UpdateDifficultyPage() {
  if (Pressed(ActionShot)) {
    RequestSoundEffect(SoundEffectMenuOk);
    // The cursor row becomes the difficulty before the mode decides whether to start a game, list
    // replays or open practice.
    gDifficulty = Cursor();
    switch (GetGameMode()) {
      case GameModeNormal:
        StartGame();
        break;
      case GameModeReplay:
        gReplayListSlide = kReplayListSlideStart;
        gReplayFileCount = ScanReplayFiles(gDifficulty);
        gReplayListVisibleRows = 0;
        gReplayListTopRow = 0;
        OpenPage(MenuPageReplayList, 0);
        break;
      default:
        OpenPage(MenuPagePractice, 0);
        break;
    }
    // Returning 0 rows skips the shared cursor movement on the frame the page changes.
    return 0;
  }
  if (Pressed(ActionChargeWeapon)) {
    RequestSoundEffect(SoundEffectMenuCancel);
    gMenuPage = MenuPageTop;
    return 0;
  }
  return DifficultyRowCount();
}

// Moves its own cursor with wrapping and returns nothing, so the shared cursor code leaves this
// page alone.
void UpdateReplayListPage() {
  gReplayListVisibleRows = kReplayListRows;
  const int count = gReplayFileCount;
  short& cursor = Cursor();
  if (count > 0) {
    if (Pressed(ActionUp)) {
      RequestSoundEffect(SoundEffectMenuCursor);
      cursor = static_cast<short>((cursor + count - 1) % count);
    } else if (Pressed(ActionDown)) {
      RequestSoundEffect(SoundEffectMenuCursor);
      cursor = static_cast<short>((cursor + 1) % count);
    }
    // Scrolls just enough to keep the cursor visible. Example: with the cursor at row 29 and the
    // top at 0, the top becomes 1.
    if (cursor >= gReplayListTopRow + kReplayListRows) gReplayListTopRow = cursor - (kReplayListRows - 1);
    if (cursor < gReplayListTopRow) gReplayListTopRow = cursor;
  }
  if (Pressed(ActionShot) && gReplayListSlide == 0) {
    RequestSoundEffect(SoundEffectMenuOk);
    // With no files or no matching node, Shot goes back to the top page.
    const ReplayFileNode* node = count > 0 ? FindReplayFileNode(cursor) : nullptr;
    if (node == nullptr) {
      gMenuPage = MenuPageTop;
    } else {
      char path[160];
      // Names that do not fit in 160 characters are cut short by snprintf.
      std::snprintf(path, sizeof path, "replay/%s/%s", gDifficultyNames[gDifficulty], node->name);
      if (LoadReplayFile(path)) {
        StartGame();
      } else {
        // A broken replay is not played; the menu goes back to its first page.
        gMenuPage = MenuPageTop;
      }
    }
  }
  if (Pressed(ActionChargeWeapon)) {
    RequestSoundEffect(SoundEffectMenuCancel);
    OpenPage(MenuPageDifficulty, gDifficulty);
  }
}

// Adds step, and going past one bound jumps to the other. Example: stage 1 stepped left within 1
// to 4 gives 4.
short Wrap(short value, int step, int low, int high) {
  int v = value + step;
  if (v < low) v = high;
  if (v > high) v = low;
  return static_cast<short>(v);
}

int UpdatePracticePage() {
  const int step = Pressed(ActionLeft) ? -1 : Pressed(ActionRight) ? 1 : 0;
  switch (Cursor()) {
    case 0: {
      // A difficulty outside 0 to 3 reads the progress at index 1. The highest stage on offer is
      // clamped to 1 to 6.
      int highest = gStageProgress[(gDifficulty >= 0 && gDifficulty < 4) ? gDifficulty : 1];
      if (highest > 6) highest = 6;
      if (highest < 1) highest = 1;
      // Pulls back a stage chosen earlier under more progress. Example: stage 5 with progress 3
      // becomes 3.
      if (gPracticeStage > highest) gPracticeStage = static_cast<short>(highest);
      if (step != 0) {
        RequestSoundEffect(SoundEffectMenuCursor);
        gPracticeStage = Wrap(gPracticeStage, step, 1, highest);
      }
      if (gPracticeStage < 1) gPracticeStage = 1;
      break;
    }
    case 1:
      if (step != 0) {
        RequestSoundEffect(SoundEffectMenuCursor);
        gPracticeShotPower = Wrap(gPracticeShotPower, step, 0, 8);
      }
      break;
    default:
      if (step != 0) {
        RequestSoundEffect(SoundEffectMenuCursor);
        gPracticeSpeed = Wrap(gPracticeSpeed, step, 0, 3);
      }
      break;
  }
  if (Pressed(ActionShot)) {
    RequestSoundEffect(SoundEffectMenuOk);
    // The weapons the stages before the chosen one would have earned.
    if (gPracticeStage >= 2) gMainWeaponUnlocked[2] = 1;
    if (gPracticeStage >= 3) gSubWeaponUnlocked[4] = 1;
    if (gPracticeStage >= 4) gMainWeaponUnlocked[3] = 1;
    if (gPracticeStage >= 5) gSubWeaponUnlocked[5] = 1;
    if (gPracticeStage >= 6) gChargeWeaponUnlocked[2] = 1;
    StartGame();
    // Resets the practice cursor after StartGame, so the page reopens on STAGE SELECT.
    Cursor() = 0;
    return 3;
  }
  if (Pressed(ActionChargeWeapon)) {
    RequestSoundEffect(SoundEffectMenuCancel);
    OpenPage(MenuPageDifficulty, gDifficulty);
    return 0;
  }
  return 3;
}

int UpdateConfigPage(int key) {
  if (Pressed(ActionShot)) {
    switch (Cursor()) {
      case 0: OpenPage(MenuPagePadConfig, 0); break;
      case 1: OpenPage(MenuPageKeyConfig, 0); break;
      case 2: OpenPage(MenuPageSound, 0); break;
      default:
        SaveConfigFiles();
        gMenuPage = MenuPageTop;
        break;
    }
    // The key that opened a page is not taken as a new assignment.
    gLastCapturedKey = static_cast<short>(key);
    return 0;
  }
  if (Pressed(ActionChargeWeapon)) {
    RequestSoundEffect(SoundEffectMenuCancel);
    gMenuPage = MenuPageTop;
    return 0;
  }
  return 4;
}

// Binds the row's action to value; the first other action that had it takes
// the row's old binding, so no two actions share one.
void BindSwapping(int* bindings, const int* actions, int count, int row, int value) {
  int& mine = bindings[actions[row]];
  // Example: if SHOT has 4 and CHARGE has 5, binding CHARGE's row to 4 gives SHOT 5.
  for (int other = 0; other < count; other++) {
    if (other == row) continue;
    int& theirs = bindings[actions[other]];
    if (theirs == value) {
      theirs = mine;
      break;
    }
  }
  mine = value;
}

void ResetBindings(int* bindings, const int* actions, const int* defaults, int count) {
  for (int i = 0; i < count; i++) bindings[actions[i]] = defaults[i];
}

// Rows 0 to 3 bind whatever pad button is held, on every frame it is held. Row 4 restores the
// defaults on any button or key, and row 5 returns to config on any button or key. Returns 6 rows.
int UpdatePadConfigPage(int padButton, int key) {
  const int row = Cursor();
  if (row <= 3) {
    if (padButton != 0) {
      BindSwapping(gPadButtonOfAction, kPadConfigActions, 4, row, padButton);
    }
  } else if (row == 4) {
    if (padButton != 0 || key != 0) {
      ResetBindings(gPadButtonOfAction, kPadConfigActions, kPadConfigDefaults, 4);
    }
  } else if (padButton != 0 || key != 0) {
    gMenuPage = MenuPageConfig;
    return 0;
  }
  return 6;
}

// Rows 0 to 9 bind a new key, row 10 restores the defaults and row 11 returns. gLastCapturedKey is
// updated every frame so that a key is bound only once. Returns 12 rows.
int UpdateKeyConfigPage(int padButton, int key) {
  const int row = Cursor();
  if (row <= 9) {
    if (key > 0 && key != gLastCapturedKey) {
      BindSwapping(gKeyOfAction, kKeyConfigActions, 10, row, key);
    }
  } else if (row == 10) {
    if (padButton != 0 || key != 0) {
      ResetBindings(gKeyOfAction, kKeyConfigActions, kKeyConfigDefaults, 10);
    }
  } else if (padButton != 0 || key != 0) {
    gMenuPage = MenuPageConfig;
    return 0;
  }
  gLastCapturedKey = static_cast<short>(key);
  return 12;
}

// Volumes go in steps of 25 percent and wrap at both ends.
short StepVolume(short volume, int step) {
  int v = volume + 25 * step;
  if (v < 0) v = 100;
  if (v > 100) v = 0;
  return static_cast<short>(v);
}

int UpdateSoundPage() {
  const int step = Pressed(ActionLeft) ? -1 : Pressed(ActionRight) ? 1 : 0;
  switch (Cursor()) {
    case 0:
      if (step != 0) {
        gSoundEffectVolume = StepVolume(gSoundEffectVolume, step);
        // The new volume is applied at once, so the change can be heard while the page is open.
        ApplySoundEffectVolume(0);
      }
      break;
    case 1:
      if (step != 0) {
        gMusicVolume = StepVolume(gMusicVolume, step);
        ApplyMusicVolume();
      }
      break;
    default:
      if (Pressed(ActionShot)) {
        gMenuPage = MenuPageConfig;
        return 0;
      }
      break;
  }
  return 3;
}

}  // namespace

// Both unlocks always hold in replay mode, which includes the demonstration, so every recorded
// difficulty can be picked.
bool IsHardOpen() { return GetGameMode() == GameModeReplay || gStageProgress[DifficultyNormal] > 6 || IsInsaneOpen(); }

bool IsInsaneOpen() { return GetGameMode() == GameModeReplay || gStageProgress[DifficultyHard] > 6; }

// While gSceneScratch0 is -1 the logo shows. gSceneScratch2 is the alpha of a black cover. For 80
// frames the cover drops 5 per frame down to 0, then rises 5 per frame. Reaching 256 (52 frames
// from 0) ends the logo, and the next update moves to the title.
void UpdateLogoScene() {
  if (gSceneFrame == 0) gSceneScratch0 = -1;
  gSceneFrame += 1;
  if (gSceneFrame < 80) {
    gSceneScratch2 = static_cast<short>(gSceneScratch2 - 5 < 0 ? 0 : gSceneScratch2 - 5);
  } else if (gSceneScratch0 == -1) {
    gSceneScratch2 = static_cast<short>(gSceneScratch2 + 5);
    if (gSceneScratch2 >= 256) {
      gSceneScratch2 = 0;
      gSceneScratch0 = 0;
    }
  } else {
    gSceneState = SceneReturnToTitle;
  }
  if (gSceneState == SceneLogo && (Pressed(ActionChargeWeapon) || Pressed(ActionShot))) {
    gSceneState = SceneReturnToTitle;
  }
  // Any way out, by timer or button, frees the logo image and resets the frame count.
  if (gSceneState != SceneLogo) {
    gSceneFrame = 0;
    FreeLogoImage();
  }
}

void DrawLogoScene() {
  if (gSceneState != SceneLogo) return;
  // From when gSceneScratch0 turns 0 (end of the logo phase), only the black cover is drawn.
  if (gSceneScratch0 == -1) DrawImageRotated(320, 240, 1.0, 0.0, gScenePicture, 1, 0);
  SetBlendMode(1, gSceneScratch2);
  DrawRectangle(0, 0, 640, 480, MakeColor(0, 0, 0), 1);
  SetBlendMode(0, 0);
}

void UpdateTitleMenuScene() {
  // Input is read every frame, even while the rows slide.
  const int padButton = HeldPadButton();
  const int key = CaptureKeyForConfig();
  // Keeps the frame count bounded on inner pages. It is reset again on returning to the top page.
  if (gMenuPage != MenuPageTop && gSceneFrame >= 1024) gSceneFrame = 0;
  // The items are still sliding in.
  if (6 * gScreenFade - 390 > 0) return;

  const short pageBefore = gMenuPage;
  int rows = 0;
  switch (gMenuPage) {
    case MenuPageTop: rows = UpdateTopPage(); break;
    case MenuPageDifficulty: rows = UpdateDifficultyPage(); break;
    case MenuPageReplayList: UpdateReplayListPage(); break;
    case MenuPagePractice: rows = UpdatePracticePage(); break;
    case MenuPageConfig: rows = UpdateConfigPage(key); break;
    case MenuPagePadConfig: rows = UpdatePadConfigPage(padButton, key); break;
    case MenuPageKeyConfig: rows = UpdateKeyConfigPage(padButton, key); break;
    case MenuPageSound: rows = UpdateSoundPage(); break;
    default: gMenuPage = MenuPageTop; break;
  }

  // Skipped when the page changed this frame, so the new page's cursor is not moved by the same
  // press.
  if (rows > 1 && gMenuPage == pageBefore) {
    short& cursor = Cursor();
    if (Pressed(ActionUp)) {
      cursor = static_cast<short>(cursor - 1);
      if (cursor < 0) cursor = static_cast<short>(rows - 1);
      RequestSoundEffect(SoundEffectMenuCursor);
    } else if (Pressed(ActionDown)) {
      cursor = static_cast<short>(cursor + 1);
      RequestSoundEffect(SoundEffectMenuCursor);
    }
    // Wraps Down past the last row. It also brings back a cursor left out of range when the row
    // count shrinks.
    if (cursor >= rows) cursor = 0;
  }
  if (gMenuPage == MenuPageTop && pageBefore != MenuPageTop) gSceneFrame = 0;
}

namespace {

constexpr const char* kTopRows[5] = {"START", "REPLAY", "PRACTICE", "CONFIG", "QUIT"};
constexpr const char* kDifficultyRows[4] = {"EASY", "NORMAL", "HARD", "INSANE"};
constexpr const char* kPracticeRows[3] = {"STAGE SELECT", "SHOT POWER", "SPEED"};
constexpr const char* kConfigRows[4] = {"PAD CONFIG", "KEY CONFIG", "SOUND", "RETURN"};
constexpr const char* kPadConfigRows[6] = {"SHOT", "CHARGE WEAPON", "WEAPON CHANGE", "SCREEN SHOT", "DEFAULT", "RETURN"};
constexpr const char* kKeyConfigRows[12] = {"LEFT",          "RIGHT",       "UP",           "DOWN",
                                            "SHOT",          "CHARGE WEAPON", "WEAPON CHANGE", "SCREEN SHOT",
                                            "BACK TO TITLE", "PAUSE",       "DEFAULT",      "RETURN"};
// Leading spaces place each note to the right of the key name drawn at the same x.
constexpr const char* kKeyConfigDirectionNotes[4] = {"              AND LEFT", "              AND RIGHT",
                                                     "              AND UP", "              AND DOWN"};
constexpr const char* kSoundRows[3] = {"SE VOLUME", "MUSIC VOLUME", "RETURN"};
constexpr const char* kConfigTitles[4] = {"CONFIG", "PAD CONFIG", "KEY CONFIG", "SOUND"};

int Clamp255(int v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

void DrawFramePicture(int alpha) {
  SetBlendMode(1, alpha);
  DrawImage(0, 0, gActorImagesD[3][3], 1);
  SetBlendMode(0, 0);
}

// The cursor's row gets frame image 1 and the other rows get image 2.
void DrawRowFrames(int slide, int count) {
  for (int i = 0; i < count; i++) {
    const int frame = i == gMenuCursor[gMenuPage] ? 1 : 2;
    DrawImage(slide + 84, 267 + 30 * i, gActorImagesD[3][frame], 1);
  }
}

void DrawCursorMark(int slide) { DrawFontText(slide + 89, 268 + 30 * gMenuCursor[gMenuPage], ">", 14); }

void DrawDimmedBackground() {
  // The background is drawn darker, then the brightness goes back to full for everything after it.
  SetDrawBrightness(120, 120, 120);
  DrawImage(0, 0, gWeaponBackImage, 0);
  DrawImage(0, 0, gTitleLogoImage, 1);
  SetDrawBrightness(255, 255, 255);
}

void DrawTopPage(int slide, int frameAlpha) {
  DrawImage(0, 0, gWeaponBackImage, 0);
  DrawImageRotated(320, 100, 1.0, 0.0, gTitleLogoImage, 1, 0);
  for (int i = 0; i < 5; i++) DrawFontText(slide + 136, 270 + 30 * i, kTopRows[i], 14);
  DrawCursorMark(slide);
  DrawRowFrames(slide, 5);
  DrawFramePicture(frameAlpha);
  // Echoes of the logo while the white flash fades.
  for (int d = 255; d >= 191; d -= 32) {
    const int e = 2 * gScreenFade - d;
    if (e < 1 || e > 255) continue;
    SetBlendMode(1, (255 - e) / 2);
    DrawImageRotated(320, 100, static_cast<double>(e / 32 + 1), 0.0, gTitleLogoImage, 1, 0);
    SetBlendMode(0, 0);
  }
}

void DrawDifficultyPage(int slide, int frameAlpha) {
  DrawDimmedBackground();
  // Locked difficulties hide their names, but all four frames are still drawn.
  const bool open[4] = {true, true, IsHardOpen(), IsInsaneOpen()};
  for (int i = 0; i < 4; i++) {
    if (open[i]) DrawFontText(slide + 136, 270 + 30 * i, kDifficultyRows[i], 14);
  }
  DrawCursorMark(slide);
  DrawRowFrames(slide, 4);
  DrawFramePicture(frameAlpha);
}

void DrawReplayListPage() {
  DrawImage(0, 0, gWeaponBackImage, 0);
  int row = 0;
  // Names are placed by their index below the top row. At most gReplayListVisibleRows are drawn,
  // and that count is 0 until the page's first update.
  for (const ReplayFileNode* node = gReplayFileList.head; node != nullptr; node = node->next) {
    if (node->index < gReplayListTopRow) continue;
    if (row >= gReplayListVisibleRows) break;
    DrawFontText(gReplayListSlide + 40, 3 + 16 * (node->index - gReplayListTopRow), node->name, 14);
    row++;
  }
  if (gReplayFileCount > 0) {
    DrawFontText(16, 3 + 16 * (gMenuCursor[MenuPageReplayList] - gReplayListTopRow), ">", 14);
  } else {
    DrawFontText(16, 3, "NOTHING", 14);
  }
  // The slide steps down here in the draw, 40 per frame, until it reaches 0.
  gReplayListSlide = static_cast<short>(gReplayListSlide > 40 ? gReplayListSlide - 40 : 0);
}

void DrawPracticePage(int slide, int frameAlpha) {
  DrawDimmedBackground();
  const short values[3] = {gPracticeStage, gPracticeShotPower, gPracticeSpeed};
  for (int i = 0; i < 3; i++) {
    DrawFontText(slide + 136, 270 + 30 * i, kPracticeRows[i], 14);
    DrawFontNumber(slide + 326, 270 + 30 * i, values[i], 1, 14);
  }
  DrawCursorMark(slide);
  DrawRowFrames(slide, 3);
  DrawFramePicture(frameAlpha);
}

void DrawConfigRows(const char* const* rows, int count) {
  for (int i = 0; i < count; i++) DrawFontText(84, 137 + 20 * i, rows[i], 14);
}

void DrawConfigPages() {
  DrawImage(0, 0, gWeaponBackImage, 0);
  // The title is indexed from MenuPageConfig, so the four config pages must be numbered
  // consecutively in title order.
  DrawFontText(99, 78, kConfigTitles[gMenuPage - MenuPageConfig], 14);
  switch (gMenuPage) {
    case MenuPageConfig:
      DrawConfigRows(kConfigRows, 4);
      break;
    case MenuPagePadConfig:
      DrawConfigRows(kPadConfigRows, 6);
      for (int i = 0; i < 4; i++) {
        // Shows the pad bit minus 3, so a binding of bit 4 reads 1.
        DrawFontNumber(298, 137 + 20 * i, gPadButtonOfAction[kPadConfigActions[i]] - 3, 1, 14);
      }
      break;
    case MenuPageKeyConfig:
      DrawConfigRows(kKeyConfigRows, 12);
      for (int i = 0; i < 10; i++) {
        DrawKeyName(298, 137 + 20 * i, gKeyOfAction[kKeyConfigActions[i]]);
        if (i < 4) DrawFontText(298, 137 + 20 * i, kKeyConfigDirectionNotes[i], 14);
      }
      break;
    default:
      DrawConfigRows(kSoundRows, 3);
      DrawFontNumber(424, 137, gSoundEffectVolume, 3, 14);
      DrawFontNumber(424, 157, gMusicVolume, 3, 14);
      break;
  }
  DrawFontText(64, 137 + 20 * gMenuCursor[gMenuPage], ">", 14);
  DrawImage(0, 0, gActorImagesD[3][0], 1);
}

}  // namespace

void DrawTitleMenuScene() {
  if (gSceneState != SceneTitleMenu) return;
  // Example: fade 255 slides the rows 1140 pixels right with the frame picture fully transparent.
  // Fade 0 gives slide 0 and alpha 191.
  const int slide = 6 * gScreenFade - 390 > 0 ? 6 * gScreenFade - 390 : 0;
  const int frameAlpha = Clamp255((255 - gScreenFade) * 3 / 4);
  switch (gMenuPage) {
    case MenuPageTop: DrawTopPage(slide, frameAlpha); break;
    case MenuPageDifficulty: DrawDifficultyPage(slide, frameAlpha); break;
    case MenuPageReplayList: DrawReplayListPage(); break;
    case MenuPagePractice: DrawPracticePage(slide, frameAlpha); break;
    case MenuPageConfig:
    case MenuPagePadConfig:
    case MenuPageKeyConfig:
    case MenuPageSound: DrawConfigPages(); break;
    default: break;
  }
  if (gScreenFade >= 1) {
    SetBlendMode(2, gScreenFade);
    DrawRectangle(0, 0, 640, 480, MakeColor(244, 244, 244), 1);
    SetBlendMode(0, 0);
    // The white flash fades by 4 per drawn frame down to 0.
    gScreenFade = static_cast<short>(gScreenFade > 4 ? gScreenFade - 4 : 0);
  }
}
