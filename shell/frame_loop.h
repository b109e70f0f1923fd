// The program's entry, the frame loop and the scene machine.
#pragma once

// Start-up up to the loop: false when the kit cannot start.
bool StartUp();
// One pass of the frame loop; false once the loop is over.
bool RunFrame();
// Everything after the loop.
void ShutDown();
// The whole program; 0 after a normal shutdown, -1 when the kit cannot start.
int WinMain();

bool BeginFrame();
bool EndFrame();
void FreeSceneResources();
void RunStageFrame();
