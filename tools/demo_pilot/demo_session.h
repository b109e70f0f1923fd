// Whole headless sessions for the title demonstration: recording it by
// playing a hard game of stages 1 and 2 with the pilot, and watching it
// from the title menu as a player would.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

// Plays the game from power-on through the title menu as a new hard game,
// flies stages 1 and 2 with the pilot and writes the recorded replay to
// path. The working folder must hold the game's data/. False, with a
// message on stderr, when the pilot lost the game or nothing was written.
bool RecordDemonstration(const std::string& path);

// The file, next to data/, where the recording leaves what its check
// showing came to: "stage-frames score digest".
constexpr const char* kDemonstrationSummaryName = "mihon_playback.txt";

// Power-on, the logo and the intro skipped, up to the title menu as it
// starts taking input.
bool BootToTitleMenu();
// The same from the logo or the intro of a game already running.
bool SkipToTitleMenu();

// What one showing of the demonstration came to.
struct DemonstrationRun {
  bool started = false;         // it began on the title menu
  int idleFrames = 0;            // frames on the title menu before the one it began in
  short difficultyDuring = -1;  // while its stages played
  int maxStage = 0;             // highest stage it reached
  bool stage2Tallied = false;   // it ended after stage 2's tally
  bool gameOver = false;
  int livesLost = 0;
  int playingFrames = 0;        // stage frames shown
  int rockWallFrames = 0;       // stage frames with a rock wall at work
  int score = 0;
  int lastScene = -1;           // the scene its last frame left
  short difficultyAfter = -1;   // the difficulty once back on the title
  uint64_t digest = 1469598103934665603ull;  // every stage frame's score and ship
};

// The viewer: called before every frame of the demonstration, it gives
// the pad state the viewer holds in that frame.
using DemonstrationViewer = std::function<int()>;

// Boots the game, sets the player's difficulty, waits idle on the title
// menu until the demonstration runs, and watches it to its end and back
// to the title menu. The working folder must hold the game's data/ with
// the replay.
DemonstrationRun WatchDemonstration(short playerDifficulty, const DemonstrationViewer& viewer = nullptr);
