// The map compiler: a stage's map source in, its FMF files out.
//
// The source is plain text, one directive per line; '#' starts a comment
// line, and a '#' word after a directive's arguments starts a comment.
//
//   stages 1                 the stages these maps serve
//
//   [background]             the background map, 80-pixel chips
//   chip s 13                a grid character and the chip it draws
//   layer 0                  then the grid of layer 0, one '|' row per map row
//   |ssss....                '.' draws nothing
//   layer 1
//   |........
//
//   [terrain]                the main map, 40-pixel cells
//   legend # 1               a character and the terrain code it stands for;
//   |....####                every terrain code has a default character
//
//   [tiles a]                optional: the picture layer behind the actors;
//   chip k 200               without it, chip i draws terrain code i in
//   |==k.....                every cell ('=': as the terrain, '.': nothing)
//   [tiles b]                the same for the layer in front (default: none)
//
//   [markers]                column, row, what; in any order
//   3 5 checkpoint 0
//   3 6 speed 2.0            camera codes: speed, angle, window-top, ...
//   10 9 FloorTurret param 32
//   12 9 SwooperSpawner only-hard
//
// A marker may carry "param N" (the game's parameter, -1..62), "trailing"
// (a camera code applied as the cell leaves the view) and "only-hard" or
// "only-easy" (only in the hard-and-insane or the easy-and-normal map).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mapc/map_model.h"

// Parses and checks a source. Every map the game could not play is refused:
// each error is "name:line:column: message". A map that plays, but not as
// it should, passes with warnings ("name:line:column: warning: message").
bool CompileMapSource(const std::string& text, const std::string& sourceName, StageMapSet* maps,
                      std::vector<std::string>* errors,
                      std::vector<std::string>* warnings = nullptr);

// Placements on a stage-2, stage-3 or stage-4 map that compile but break
// the stage when played (stage 2: actors refused or sent away at once, a
// boss a restart skips, a scroll the boss cannot fight in; stage 3: a rock
// snake that never sets off, parameters its objects cannot read; stage 4: a
// battering ram the mid-boss cannot release, a checkpoint between mid-boss
// and boss): "name: column C, row R: warning: message (hard map)". Empty
// for maps of other stages.
std::vector<std::string> StagePlacementWarnings(const StageMapSet& maps, const std::string& sourceName);

// The FMF files' bytes (16-bit cells).
std::vector<uint8_t> BackgroundMapBytes(const StageMapSet& maps);
std::vector<uint8_t> MainMapBytes(const StageMapSet& maps, int variant);

// Writes every file of every stage under dataFolder ("data"): the
// background map and both main maps of each stage folder.
bool WriteStageMaps(const StageMapSet& maps, const std::string& dataFolder, std::string* error);
