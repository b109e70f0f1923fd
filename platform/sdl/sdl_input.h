// Keyboard and game controller input of the SDL back end.
#pragma once

#include <SDL.h>

#include <cstdint>

// Opens the first game controller found, if any.
void OpenFirstController();
void CloseController();
// Hot-plug: a controller arrived or left.
void HandleControllerEvent(const SDL_Event& event);

// A key pressed and released between two frames still counts as down for
// one frame: the presses seen while window messages are processed are kept
// until the next processing starts.
void ForgetKeyTaps();
void NoteKeyTap(const SDL_Event& event);
