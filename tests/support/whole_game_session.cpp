#include "tests/support/whole_game_session.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <system_error>

#include "core/game_state.h"
#include "core/input.h"
#include "draw/stage_draw.h"
#include "engine/actors.h"
#include "engine/angles.h"
#include "engine/effects.h"
#include "platform/headless/headless.h"
#include "platform/kit.h"
#include "shell/end_scenes.h"
#include "shell/frame_loop.h"
#include "shell/lifetimes.h"
#include "shell/replay.h"
#include "shell/settings_files.h"
#include "shell/title_menu.h"
#include "stages/stage7/stage7_types.h"
#include "tests/support/headless_game.h"
#include "tests/support/stage_run_pilot.h"
#include "tools/demo_pilot/demo_session.h"

namespace fs = std::filesystem;

namespace whole_game {

GameFolder::GameFolder(const std::string& dataRoot) {
  if (!folder_.EnterWithData("korvanex-game", fs::path(dataRoot) / "data")) return;
  std::error_code ec;
  fs::create_directories("Option", ec);
  for (const char* name : gDifficultyNames) fs::create_directories(fs::path("replay") / name, ec);
  ready_ = !ec;
}

GameFolder::~GameFolder() = default;

void WriteNormalClearedProgress() {
  LoadStageProgress();
  const short mode = gMenuCursor[MenuPageTop];
  gMenuCursor[MenuPageTop] = GameModeNormal;
  SaveStageProgress(DifficultyNormal, 7);
  gMenuCursor[MenuPageTop] = mode;
}

std::ostream& operator<<(std::ostream& out, const StageMark& m) {
  return out << "{" << m.playingFrames << " frames, score " << m.score << "}";
}

namespace {

template <typename Result>
void PrintSession(std::ostream& out, const Result& r) {
  out << r.frames << " frames (" << r.playingFrames << " playing), score " << r.score << ", digest " << std::hex
      << r.digest << std::dec << ", " << r.deaths << " deaths, next draw " << r.nextDraw << ", stages";
  for (int i = 1; i <= 6; ++i) out << " " << r.stages[i];
  if (!r.failure.empty()) out << ", failure: " << r.failure;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const WholeGameResult& r) {
  out << (r.reachedGameClear ? "game clear, " : "no game clear, ");
  PrintSession(out, r);
  return out << ", credits at the ending " << r.creditsAtEnding << ", " << r.gameOvers << " game overs"
             << (r.escortCame ? ", escort" : "") << (r.shipExploded ? ", ship exploded" : "") << ", replay '"
             << r.replayFile << "'";
}

std::ostream& operator<<(std::ostream& out, const ReplayWatchResult& r) {
  out << (r.started ? "started, " : "not started, ")
      << (r.endedAfterStage6Tally ? "ended after stage 6's tally, " : "not ended after stage 6's tally, ");
  PrintSession(out, r);
  return out;
}

namespace {

// The end scenes take no answer in their first frames.
constexpr int kPromptDelay = 120;
constexpr int kPromptYes = 0;
constexpr int kPromptNo = 1;
// Stage frames of the ending flight worth a picture: the escort carriers
// in view (good), the ship's explosion (bad).
constexpr int kGoodEndingPictureFrame = 1300;
constexpr int kBadEndingPictureFrame = 345;
constexpr int kMenuStepLimit = 64;
constexpr int kReplayFrameLimit = 200000;

int Bit(int action) { return 1 << gPadButtonOfAction[action]; }

// Frames run one at a time, with what the game state came to after each:
// the playing frames mixed into the digest as the stage runs mix them, the
// ship's losses, and each tally's end.
struct Session {
  int frames = 0;
  int playingFrames = 0;
  int deaths = 0;
  int lastPad = 0;
  uint64_t digest = 1469598103934665603ull;
  StageMark stages[7];
  // Only the pictures kept are drawn (see stage_run::RunToStageClear);
  // otherwise every frame is drawn as the game draws it.
  bool fast = true;
  const std::function<void()>* afterFrame = nullptr;

  bool Frame(int pad) {
    HeadlessSetPad(pad);
    lastPad = pad;
    HeadlessDrawNothing(fast);
    if (fast) {
      gFastForward = 1;
      gFrameSkipCounter = 0;
    }
    const int sceneBefore = gSceneState;
    const short stageBefore = gStageNumber;
    const short deathTimerBefore = gDeathTimer;
    if (!RunFrame()) return false;
    ++frames;
    if (gSceneState == ScenePlaying) {
      ++playingFrames;
      if (gStageNumber <= 6) stage_run::MixFrame(digest);
      if (deathTimerBefore == 0 && gDeathTimer > 0) ++deaths;
    }
    if (sceneBefore == SceneStageClear && gSceneState != SceneStageClear && stageBefore >= 1 && stageBefore <= 6) {
      stages[stageBefore] = {playingFrames, gScore};
    }
    if (afterFrame != nullptr && *afterFrame) (*afterFrame)();
    return true;
  }
  // Pressed on one frame, released on the next, so the press counts once.
  bool Press(int bits) { return Frame(bits) && Frame(0); }
};

// What a session came to, as the last thing it does: the generator's next
// draw is taken.
template <typename Result>
void TakeSession(const Session& s, Result& r) {
  r.frames = s.frames;
  r.playingFrames = s.playingFrames;
  r.digest = s.digest;
  r.deaths = s.deaths;
  for (int i = 0; i < 7; ++i) r.stages[i] = s.stages[i];
  r.nextDraw = RuntimeRandom();
  HeadlessReleaseAllInput();
}

std::string Where(const char* what) {
  char text[160];
  std::snprintf(text, sizeof text, "%s (stage %d, scene %d, scene frame %d, stage frame %d)", what, gStageNumber,
                gSceneState, gSceneFrame, gStageFrame);
  return text;
}

// Power-on as a fresh program, the logo and the intro skipped.
bool PowerOnToTitleMenu() {
  ResetAtPowerOn();
  return BootToTitleMenu();
}

// Moves a menu cursor with Down until it shows the row.
bool PointMenuAt(Session& s, short page, short row) {
  for (int i = 0; i < kMenuStepLimit && gMenuCursor[page] != row; ++i) {
    if (!s.Press(Bit(ActionDown))) return false;
  }
  return gMenuCursor[page] == row;
}

// The pad for a frame of an end scene: once its answer is taken, the
// cursor is moved to the wanted answer and shot pressed.
int EndScenePad(const Session& s, int wanted) {
  if (gSceneFrame <= kPromptDelay || s.lastPad != 0) return 0;
  const bool asks = gSceneState == SceneContinuePrompt || (GetGameMode() == GameModeNormal && NoContinueUsed());
  if (asks && gPromptCursor != wanted) return Bit(ActionUp);
  return Bit(ActionShot);
}

std::string PicturePath(const WholeGameOptions& o, const char* kind) {
  const char* ending = o.goodEnding ? "good" : "bad";
  char name[96];
  std::snprintf(name, sizeof name, kind, ending, gDifficultyNames[o.difficulty]);
  return (fs::path(o.pictureFolder) / name).string();
}

void WatchEnding(WholeGameResult& r) {
  for (const Actor& a : gActorPoolA) {
    if (a.state != 0 && (a.type == Stage7PoolATypeSmallCarrier || a.type == Stage7PoolATypeLargeCarrier)) {
      r.escortCame = true;
    }
  }
  for (const Effect& e : gEffects) {
    if (e.state != 0 && e.type == EffectTypePlayerExplosion) r.shipExploded = true;
  }
}

}  // namespace

WholeGameResult PlayWholeGame(const WholeGameOptions& o) {
  WholeGameResult r;
  Session s;
  if (o.difficulty < DifficultyEasy || o.difficulty > DifficultyInsane) {
    r.failure = "no such difficulty";
    return r;
  }
  if (!PowerOnToTitleMenu()) {
    r.failure = Where("the title menu never came");
    return r;
  }
  // START, then the difficulty.
  if (!PointMenuAt(s, MenuPageTop, GameModeNormal) || !s.Press(Bit(ActionShot)) ||
      !PointMenuAt(s, MenuPageDifficulty, o.difficulty) || !s.Press(Bit(ActionShot))) {
    r.failure = Where("the game could not be started from the menu");
    return r;
  }
  if (gSceneState != SceneWeaponSelectLoad && gSceneState != SceneWeaponSelect) {
    r.failure = Where("the difficulty is not open");
    return r;
  }

  // Until the first game over of a bad-ending game the ship is left to be
  // lost: no pilot, and the stick held down into the ground.
  bool losing = !o.goodEnding;
  bool endingPictureKept = false;
  bool clearPictureKept = false;
  while (s.frames < o.frameLimit) {
    int pad = 0;
    switch (gSceneState) {
      case ScenePlaying:
        if (gStageNumber >= 7) {
          if (r.creditsAtEnding < 0) r.creditsAtEnding = gCredits;
        } else if (losing) {
          pad = Bit(ActionShot) | Bit(ActionDown);
        } else {
          pad = Bit(ActionShot);
          if (stage_run::Flying()) stage_run::FlySafely();
        }
        break;
      case SceneWeaponSelect:  // the weapons offered first, row by row
      case SceneStageClear:    // the tally skipped ahead once it may be
        pad = s.lastPad == 0 ? Bit(ActionShot) : 0;
        break;
      case SceneGameOver:  // no replay of a game lost
        pad = EndScenePad(s, kPromptNo);
        break;
      case SceneContinuePrompt:
        pad = EndScenePad(s, kPromptYes);
        break;
      case SceneGameClear:
        pad = EndScenePad(s, o.saveReplay ? kPromptYes : kPromptNo);
        break;
      default:
        break;
    }
    const int sceneBefore = gSceneState;
    const bool saveOffered = NoContinueUsed();
    const int score = gScore;
    if (!s.Frame(pad)) {
      r.failure = Where("the frame loop quit");
      break;
    }
    if (sceneBefore == ScenePlaying && gSceneState == SceneGameOver) {
      ++r.gameOvers;
      losing = false;
    }
    if (gSceneState == ScenePlaying && gStageNumber == 7) WatchEnding(r);
    if (!o.pictureFolder.empty() && gSceneState == ScenePlaying && gStageNumber == 7 && !endingPictureKept &&
        gStageFrame == (NoContinueUsed() ? kGoodEndingPictureFrame : kBadEndingPictureFrame)) {
      stage_run::SaveStagePicture(PicturePath(o, "whole_game_%s_ending_%s.png"));
      endingPictureKept = true;
    }
    if (!o.pictureFolder.empty() && gSceneState == SceneGameClear && gSceneFrame == kPromptDelay + 1 &&
        !clearPictureKept) {
      HeadlessDrawNothing(false);
      ClearWholeDrawTarget();
      DrawGameOverScene();
      HeadlessSavePng(PicturePath(o, "whole_game_clear_%s_%s.png").c_str());
      clearPictureKept = true;
    }
    if (sceneBefore == SceneGameClear && gSceneState != SceneGameClear) {
      r.reachedGameClear = true;
      r.score = score;
      if (o.saveReplay && saveOffered) {
        char path[128];
        std::snprintf(path, sizeof path, "replay/%s/%s_%09d.rpy", gDifficultyNames[o.difficulty],
                      gDifficultyNames[o.difficulty], score);
        if (fs::exists(path)) r.replayFile = path;
      }
      break;
    }
    if (gSceneState == SceneLogoLoad || gSceneState == SceneLogo || gSceneState == SceneTitleMenu) {
      r.failure = Where("the game ended before its clear");
      break;
    }
  }
  if (!r.reachedGameClear && r.failure.empty()) r.failure = Where("the frame limit came first");
  TakeSession(s, r);
  return r;
}

namespace {

ReplayWatchResult NoTitleMenu() {
  ReplayWatchResult r;
  r.failure = Where("the title menu never came");
  return r;
}

ReplayWatchResult WatchChosenReplay(short difficulty, int index, const std::string& name,
                                    const ReplayViewing& viewing) {
  ReplayWatchResult r;
  Session s;
  s.fast = viewing.fastForward;
  s.afterFrame = &viewing.afterFrame;
  if (gSceneState != SceneTitleMenu) {
    r.failure = Where("not on the title menu");
    return r;
  }
  if (!PointMenuAt(s, MenuPageTop, GameModeReplay) || !s.Press(Bit(ActionShot)) ||
      !PointMenuAt(s, MenuPageDifficulty, difficulty) || !s.Press(Bit(ActionShot)) ||
      gMenuPage != MenuPageReplayList) {
    r.failure = Where("the replay list could not be opened");
    return r;
  }
  if (!name.empty()) {
    index = -1;
    for (const ReplayFileNode* n = gReplayFileList.head; n != nullptr; n = n->next) {
      if (name == n->name) index = n->index;
    }
  }
  if (index < 0 || index >= gReplayFileCount) {
    r.failure = "the replay is not in the list";
    return r;
  }
  // The list slides in before it takes a choice.
  for (int i = 0; i < kMenuStepLimit && gReplayListSlide != 0; ++i) {
    if (!s.Frame(0)) return r;
  }
  if (!PointMenuAt(s, MenuPageReplayList, static_cast<short>(index)) || !s.Press(Bit(ActionShot))) {
    r.failure = Where("the replay could not be chosen");
    return r;
  }
  r.started = gSceneState != SceneTitleMenu && GetGameMode() == GameModeReplay;
  if (!r.started) {
    r.failure = Where("the replay did not start");
    return r;
  }
  s.frames = 0;
  bool ended = false;
  while (s.frames < kReplayFrameLimit) {
    int pad = 0;
    switch (gSceneState) {
      case ScenePlaying:
        // The viewer may hold shot to run it fast; the replay alone drives
        // the ship. The pilot reads nothing but the game state, which the
        // replay brings back frame for frame, so it acts as it did in the
        // recording.
        pad = s.fast ? Bit(ActionShot) : 0;
        if (stage_run::Flying() && gStageNumber <= 6) stage_run::FlySafely();
        break;
      case SceneStageClear:
        pad = s.lastPad == 0 ? Bit(ActionShot) : 0;
        break;
      case SceneGameEnd:
        if (!ended) {
          ended = true;
          r.score = gScore;
          r.endedAfterStage6Tally = s.stages[6].playingFrames >= 0 && gStageNumber == 7;
        }
        pad = gSceneFrame > kPromptDelay && s.lastPad == 0 ? Bit(ActionShot) : 0;
        break;
      default:
        break;
    }
    const int sceneBefore = gSceneState;
    if (!s.Frame(pad)) {
      r.failure = Where("the frame loop quit");
      break;
    }
    if (sceneBefore == SceneGameEnd && gSceneState != SceneGameEnd) break;
    if (!ended && (gSceneState == SceneLogoLoad || gSceneState == SceneTitleIntro || gSceneState == SceneGameOver)) {
      r.failure = Where("the replay ended before its game end");
      break;
    }
  }
  if (!ended && r.failure.empty()) r.failure = Where("the frame limit came first");
  TakeSession(s, r);
  return r;
}

}  // namespace

ReplayWatchResult WatchReplayFromList(short difficulty, int index) {
  if (!PowerOnToTitleMenu()) return NoTitleMenu();
  return WatchChosenReplay(difficulty, index, "", ReplayViewing());
}

ReplayWatchResult WatchReplayFromList(short difficulty, const std::string& name) {
  if (!PowerOnToTitleMenu()) return NoTitleMenu();
  return WatchChosenReplay(difficulty, -1, name, ReplayViewing());
}

ReplayWatchResult WatchReplayFromTitleMenu(short difficulty, int index, const ReplayViewing& viewing) {
  return WatchChosenReplay(difficulty, index, "", viewing);
}

}  // namespace whole_game
