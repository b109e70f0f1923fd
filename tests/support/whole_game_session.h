// The whole game played headless through the real frame loop, as a player
// plays it: from the title menu's START through stages 1 to 6 (the weapon
// select and the tally each time) and the ending flight to the game-clear
// scene; and a saved replay watched from the title menu's replay list.
// Everything goes through the keys and the pad, except the test pilot's
// invulnerability (stage_run::FlySafely) while the ship flies. No test
// framework: the soak benchmark plays games with it too.
//
// PlayWholeGame and WatchReplayFromList power on as a fresh program in the
// current working folder, which must hold data/, Option/ and
// replay/<difficulty>/ (see GameFolder).
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "tests/support/scratch_folder.h"

namespace whole_game {

// A fresh folder as an installed game has it: data/ linked to the data/ of
// dataRoot, an empty Option/ and replay/<difficulty>/ for each difficulty.
// The object moves into it for its life, then moves back and removes it.
class GameFolder {
 public:
  explicit GameFolder(const std::string& dataRoot);
  ~GameFolder();
  GameFolder(const GameFolder&) = delete;
  GameFolder& operator=(const GameFolder&) = delete;
  bool ready() const { return ready_; }
  const std::string& path() const { return folder_.path(); }

 private:
  FreshWorkingFolder folder_;
  bool ready_ = false;
};

// Writes the current folder's progress file as a normal game's clear of
// stage 6 writes it, so that hard is open at the next power-on.
void WriteNormalClearedProgress();

struct WholeGameOptions {
  short difficulty = 1;  // DifficultyNormal
  // False: the ship is left to be lost in stage 1 until the game is over;
  // the save is declined, the continue taken (eight credits left), and
  // the ending is the bad one.
  bool goodEnding = true;
  // Answers YES to SAVE REPLAY? at the game clear (only offered when no
  // continue was used).
  bool saveReplay = false;
  // Where the pictures of the ending and of the game-clear scene go; empty:
  // none are drawn.
  std::string pictureFolder;
  // Frames from the title menu before the session gives up.
  int frameLimit = 200000;
};

// What a stage came to when its tally ended: the playing frames counted
// from the first stage's first, and the score with the tally's bonus.
struct StageMark {
  int playingFrames = -1;
  int score = -1;
  bool operator==(const StageMark&) const = default;
};

struct WholeGameResult {
  bool reachedGameClear = false;  // the game-clear scene came, and ended
  int frames = 0;                 // frames run from the title menu to the end of the game clear
  int playingFrames = 0;          // frames that ended in the playing scene
  int score = 0;                  // at the game clear
  uint64_t digest = 1469598103934665603ull;  // every playing frame of stages 1 to 6 (stage_run::MixFrame)
  short creditsAtEnding = -1;     // gCredits as the ending flight started
  bool escortCame = false;        // a carrier of the good ending's escort flew in the ending
  bool shipExploded = false;      // the ship's explosion went off in the ending
  int deaths = 0;
  int gameOvers = 0;
  StageMark stages[7];            // stages 1 to 6 at [1]..[6]
  int nextDraw = -1;              // the generator's next draw after the game clear
  std::string replayFile;         // the replay saved at the game clear (its path), or empty
  std::string failure;            // empty when the game clear was reached
  bool operator==(const WholeGameResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const StageMark& m);
std::ostream& operator<<(std::ostream& out, const WholeGameResult& r);

// Plays one whole game from power-on in the current working folder.
WholeGameResult PlayWholeGame(const WholeGameOptions& options);

struct ReplayWatchResult {
  bool started = false;            // the replay was chosen from the list and began
  bool endedAfterStage6Tally = false;  // the game-end scene came after stage 6's tally
  int frames = 0;                  // frames run from the replay's choice to the game end
  int playingFrames = 0;
  int score = 0;                   // when the game-end scene came
  uint64_t digest = 1469598103934665603ull;  // every playing frame, as WholeGameResult's
  int deaths = 0;
  StageMark stages[7];
  int nextDraw = -1;               // after the game end
  std::string failure;
  bool operator==(const ReplayWatchResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const ReplayWatchResult& r);

// From power-on in the current working folder: REPLAY on the title menu,
// the difficulty, the list's entry at index (or of that file name) and the
// replay watched to its end, the viewer holding shot to run it fast.
ReplayWatchResult WatchReplayFromList(short difficulty, int index);
ReplayWatchResult WatchReplayFromList(short difficulty, const std::string& name);

struct ReplayViewing {
  // The viewer holds shot to run the replay fast, and only the pictures
  // kept are drawn; otherwise the viewer holds nothing and every frame is
  // drawn as the game draws it.
  bool fastForward = true;
  // Called after every frame the session runs.
  std::function<void()> afterFrame;
};

// The same without the power-on, from a title menu that takes input, for
// sessions that keep the game running between replays; the game is left
// at the logo that follows the game end (SkipToTitleMenu of
// tools/demo_pilot/demo_session.h brings it back to the menu).
ReplayWatchResult WatchReplayFromTitleMenu(short difficulty, int index, const ReplayViewing& viewing = {});

}  // namespace whole_game
