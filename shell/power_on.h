// Each shell file's reset to the values the program starts with; the
// routine lives beside the globals it puts back, and ResetAtPowerOn
// (shell/lifetimes.h) calls them all. Below them, the files' resets for a
// new game and for the start of a stage, called by the routines of those
// lifetimes in shell/lifetimes.cpp.
#pragma once

void ResetEndScenesAtPowerOn();  // end_scenes.cpp
void ResetFrameLoopAtPowerOn();  // frame_loop.cpp
void ResetReplayAtPowerOn();  // replay.cpp
void ResetSettingsFilesAtPowerOn();  // settings_files.cpp
void ResetStageResourcesAtPowerOn();  // stage_resources.cpp
void ResetTitleIntroAtPowerOn();  // title_intro.cpp
void ResetTitleMenuAtPowerOn();  // title_menu.cpp

void ResetReplayAtNewGame();  // replay.cpp

void ResetEndScenesAtStageStart();  // end_scenes.cpp
