// The program's entry, the frame loop and the scene machine.
#pragma once

// Start-up up to the loop: false when the kit cannot start.
bool StartUp();
// One pass of the frame loop; false once the loop is over.
bool RunFrame();
// Everything after the loop.
void ShutDown();
// The whole program: gExitStatus after a shutdown, -1 when the kit cannot start.
int WinMain();

// What the program returns after its shutdown: 0, or 1 when it quit
// because a stage could not be loaded (a failure must not look like success).
extern int gExitStatus;

bool BeginFrame();
bool EndFrame();
void FreeSceneResources();
void RunStageFrame();
