// The scripted player of the title demonstration: it flies the headless
// game by pad bits, looking ahead by trying moves in copies of the game.
#pragma once

// One of a few ways of flying (0 the first), for another try when a flight
// ends in a game over.
constexpr int kPilotStyles = 4;
void SetPilotStyle(int style);
// Forgets the flight so far (call at every stage start).
void ResetPilot();
// The pad state for the coming stage frame; the game is about to run it.
int ChoosePilotPad();

// What the look-ahead cost, for the tool's closing line.
struct PilotStats {
  long decisions = 0;     // looks ahead taken
  long searches = 0;      // of them, full searches of every move
  long framesTried = 0;   // stage frames run in the copies
};
const PilotStats& GetPilotStats();
