/*
 * Runs the program through WinMain and exits with its result.
 */
#include "shell/frame_loop.h"

int main() { return WinMain(); }
