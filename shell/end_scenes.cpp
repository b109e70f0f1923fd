/*
 * Runs the end scenes: game over, game clear, game end and the continue prompt share one update
 * and one draw routine, and the stage-clear tally has its own pair. Each update advances
 * gSceneFrame and chooses the next gSceneState. Each draw reads the same frame count, along with
 * gPromptCursor, which the update toggles and the draw turns into the cursor row. Prompts accept
 * input only after a 120-frame delay. High scores and stage progress are saved once, early in each
 * scene.
 */
#include "shell/end_scenes.h"

#include <cstdio>

#include "core/game_state.h"
#include "core/input.h"
#include "core/resources.h"
#include "core/sound.h"
#include "draw/font_hud.h"
#include "engine/camera.h"
#include "engine/items.h"
#include "engine/rank_score.h"
#include "platform/kit.h"
#include "shell/lifetimes.h"
#include "shell/power_on.h"
#include "shell/replay.h"
#include "shell/settings_files.h"
#include "shell/stage_resources.h"
#include "shell/title_menu.h"

// 0 selects the upper row (YES) and 1 the lower row (NO); the draw puts the cursor at 423 + 20 *
// gPromptCursor.
short gPromptCursor;

// Puts every global of this file back to the value the program starts with.
void ResetEndScenesAtPowerOn() {
  gPromptCursor = 0;
}

// At stage start the cursor sits on NO, so the save-replay prompt defaults to not saving.
void ResetEndScenesAtStageStart() { gPromptCursor = 1; }

namespace {

// Frame counts: prompts take input after 120 frames, unattended scenes leave at 900, and any end
// scene leaves at 6000.
constexpr int kPromptDelay = 120;
constexpr int kUnattendedEnd = 900;
constexpr int kLongestWait = 6000;

// True only in the frame the action's pad button went down (counter 1), so holding Shot never
// repeats a choice.
bool Pressed(int action) { return GetButtonCounter(static_cast<unsigned>(gPadButtonOfAction[action])) == 1; }

// Treats every scene value from SceneContinuePrompt through SceneGameClear as an end scene.
bool IsEndScene(int scene) { return scene >= SceneContinuePrompt && scene <= SceneGameClear; }

// An out-of-range difficulty falls back to normal, which keeps the high-score index within 0 to 3.
short CurrentDifficultyIndex() { return (gDifficulty >= 0 && gDifficulty < 4) ? gDifficulty : static_cast<short>(DifficultyNormal); }

void TogglePromptOnUpDown() {
  if (Pressed(ActionUp) || Pressed(ActionDown)) {
    gPromptCursor = gPromptCursor == 0 ? 1 : 0;
    RequestSoundEffect(SoundEffectMenuCursor);
  }
}

// After the save-replay prompt, or when no prompt is shown: a game over
// with credits left asks to continue; everything else goes to the logo.
void GoToNextStep() {
  // The prompt is entered at frame 120, so after the next increment it reaches 121 and takes input
  // at once; the cursor starts on YES.
  if (gSceneState == SceneGameOver && gCredits > 0) {
    gSceneState = SceneContinuePrompt;
    gSceneFrame = kPromptDelay;
    gPromptCursor = 0;
  } else {
    gSceneState = SceneLogoLoad;
  }
}

}  // namespace

void UpdateGameOverScene() {
  const short d = CurrentDifficultyIndex();
  // Runs once per entry, when the frame is 1. The continue prompt is entered at 120, so returning
  // to game over does not repeat the teardown or the save.
  if (gSceneFrame == 1) {
    StopAllSoundEffects();
    StopMusicTrack();
    FreeStageResources();
    // Only normal mode records a high score, and only when the new score is strictly higher.
    if (GetGameMode() == GameModeNormal && gHighScores[d] < gScore) {
      gHighScores[d] = gScore;
      SaveHighScore(d);
    }
  }
  gSceneFrame += 1;
  if (gSceneState == SceneGameOver || gSceneState == SceneGameClear) {
    LoadMusicSet(MusicSetGameOver);
    SwitchMusicTrack(MusicTrackMain);
  }
  // A hard limit that applies even while a prompt is waiting.
  if (gSceneFrame > kLongestWait) gSceneState = SceneLogoLoad;

  if (IsEndScene(gSceneState) && gSceneFrame > kPromptDelay) {
    // Outside normal mode no prompt is shown: Shot, or 900 frames, goes to the logo.
    if (GetGameMode() != GameModeNormal) {
      if (Pressed(ActionShot) || gSceneFrame > kUnattendedEnd) gSceneState = SceneLogoLoad;
    } else if (gSceneState == SceneContinuePrompt) {
      TogglePromptOnUpDown();
      if (Pressed(ActionShot)) {
        RequestSoundEffect(SoundEffectMenuOk);
        if (gPromptCursor != 0) {
          gSceneState = SceneLogoLoad;
        } else {
          // The same stage again from the weapon select; the weapons keep
          // their levels.
          gCredits = static_cast<short>(gCredits - 1);
          // Frees the stage and resets score and lives before the weapon select reloads.
          FreeStageResources();
          ResetScoreAndLives();
          gSceneState = SceneWeaponSelectLoad;
        }
      }
    } else if (NoContinueUsed()) {
      TogglePromptOnUpDown();
      if (Pressed(ActionShot)) {
        RequestSoundEffect(SoundEffectMenuOk);
        // YES saves the replay; after either answer, a game over with credits left still moves on
        // to the continue prompt.
        if (gPromptCursor == 0) SaveReplayFile();
        GoToNextStep();
      }
    } else if (Pressed(ActionShot) || gSceneFrame > kUnattendedEnd) {
      GoToNextStep();
    }
  }

  // Leaving the end scenes resets the frame count, so the next scene starts at 0.
  if (!IsEndScene(gSceneState)) {
    gSceneFrame = 0;
    // A demonstration that ended in a game over gives the player's
    // difficulty back, as its other ends do.
    if (gDemoActive) gDifficulty = gSavedDifficulty;
  }
}

void DrawGameOverScene() {
  const short d = CurrentDifficultyIndex();
  switch (gSceneState) {
    case SceneGameEnd: DrawFontText(220, 210, "   GAME END   ", 14); break;
    case SceneGameOver: DrawFontText(213, 210, "   GAME OVER   ", 14); break;
    case SceneGameClear: DrawFontText(220, 210, "  GAME CLEAR  ", 14); break;
    default: break;
  }
  SetDrawBrightness(128, 128, 128);
  DrawFontText(240, 5, "HI-SCORE+", 14);
  // Shows the larger value because the stored high score only changes once, at frame 1, and only
  // in normal mode.
  DrawFontNumber(240, 5, gHighScores[d] > gScore ? gHighScores[d] : gScore, 17, 14);
  DrawFontText(5, 5, "SCORE+", 14);
  DrawFontNumber(5, 5, gScore, 14, 14);
  bool prompt = false;
  if (gSceneState == SceneContinuePrompt) {
    DrawFontText(360, 423, "CONTINUE?", 14);
    DrawFontText(360, 443, "CREDIT", 14);
    DrawFontNumber(472, 443, gCredits, 1, 14);
    prompt = true;
  } else if (IsEndScene(gSceneState) && gSceneFrame > kPromptDelay && GetGameMode() == GameModeNormal &&
             NoContinueUsed()) {
    DrawFontText(360, 423, "SAVE REPLAY?", 14);
    prompt = true;
  }
  if (prompt) {
    DrawFontText(576, 423, "YES", 14);
    DrawFontText(576, 443, "NO", 14);
    DrawFontText(548, 423 + 20 * gPromptCursor, ">", 14);
  }
  SetDrawBrightness(255, 255, 255);
}

void UpdateStageClearScene() {
  // On the first call the progress is saved as the next stage, and the stage art is swapped for
  // the tally background.
  if (gSceneFrame == 0) {
    StopAllSoundEffects();
    SaveStageProgress(gDifficulty, static_cast<short>(gStageNumber + 1));
    FreeStageResources();
    LoadWeaponBackResources();
  }
  gSceneFrame += 1;
  // Shot during frames 121 to 879 jumps to 880, which leaves 20 frames before the exit at 900.
  if (Pressed(ActionShot) && gSceneFrame >= 121 && gSceneFrame <= 879) gSceneFrame = 880;
  // At the ending stage the tally leaves on the third call, when the frame passes 2.
  const int lastFrame = gStageNumber >= kEndingStage ? 2 : 900;
  if (gSceneFrame <= lastFrame) return;

  FreeWeaponBackResources();
  gSceneFrame = 0;
  if (GetGameMode() == GameModePractice) {
    gSceneState = SceneGameEnd;
    return;
  }
  gStageNumber = static_cast<short>(gStageNumber + 1);
  gCheckpointIndex = 0;
  if (gDemoActive && gStageNumber > 2) {
    gDifficulty = gSavedDifficulty;
    gSceneState = SceneGameEnd;
  } else if (gStageNumber < kEndingStage) {
    gSceneState = SceneWeaponSelectLoad;
  } else if (gStageNumber == kEndingStage && GetGameMode() != GameModeReplay) {
    gSceneState = SceneStageLoad;
  } else {
    // A replay ends before the ending flight.
    gSceneState = SceneGameEnd;
  }
}

int StarBonus(short difficulty, short stars) {
  // For example, with a per-star value of 1000, 7 stars give 7000 and exactly 10 give 20000.
  const int bonus = stars * gDifficultyScoreTable[difficulty][2];
  return stars == 10 ? bonus * 2 : bonus;
}

// Divides before multiplying: a table value of 10000 gives 3333 per life, so 3 lives give 9999.
int LivesBonus(short difficulty, short lives) { return lives * (gDifficultyScoreTable[difficulty][3] / 3); }

void DrawStageClearScene() {
  if (gStageNumber < 1 || gStageNumber > 6) return;
  const short d = CurrentDifficultyIndex();
  const bool lastStage = gStageNumber == 6;
  // The bonus is added from the draw routine, once, at frame 1.
  if (gSceneFrame == 1) {
    AddScore(StarBonus(d, gStars), lastStage ? 1 : 0);
    if (lastStage) AddScore(LivesBonus(d, gLives), 1);
  }
  if (gSceneFrame < 1 || gSceneFrame > 900) return;

  DrawImage(0, 0, gWeaponBackImage, 0);
  DrawImage(0, 0, gActorImagesD[0][2], 1);
  DrawFontText(-5, 75, "       STAGE CLEAR", 14);
  DrawFontText(-5, 150, "          BONUS", 14);
  DrawImage(123, 185, gItemImages[ItemStar][0], 1);
  char line[64];
  if (gStars > 10) gStars = 10;
  std::snprintf(line, sizeof line, "          = %2d", gStars);
  DrawFontText(23, 190, line, 14);
  const int perStar = gDifficultyScoreTable[d][2];
  if (gStars == 10) {
    SetDrawBrightness(255, 127, 127);
    DrawFontText(121, 230, "PERFECT!", 14);
    // Both texts use the same position; the spaces in the product line leave room for the tinted
    // "* 2".
    DrawFontText(93, 270, "           * 2", 14);
    SetDrawBrightness(255, 255, 255);
    std::snprintf(line, sizeof line, "%2d * %5d     = %d", gStars, perStar, StarBonus(d, gStars));
    DrawFontText(93, 270, line, 14);
  } else {
    std::snprintf(line, sizeof line, "%2d * %5d = %d", gStars, perStar, StarBonus(d, gStars));
    DrawFontText(93, 230, line, 14);
  }
  if (lastStage) {
    DrawImage(89, 285, gShipImages[3], 1);
    std::snprintf(line, sizeof line, "          = %2d", gLives);
    DrawFontText(23, 310, line, 14);
    std::snprintf(line, sizeof line, "%2d * %6d = %d", gLives, gDifficultyScoreTable[d][3] / 3, LivesBonus(d, gLives));
    DrawFontText(93, 350, line, 14);
  }
  // Only codes 0 to 15 have an icon to show.
  if (gUnlockCode >= 0 && gUnlockCode < 16) {
    DrawImage(190, 352, gWeaponIconImages[gUnlockCode], 1);
    DrawImage(0, 350, gUnlockedImage, 1);
    DrawImage(115, 366, gItemImages[ItemUnlock][0], 1);
  }
}
