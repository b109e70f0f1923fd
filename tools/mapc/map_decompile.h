// The map decompiler: a stage's FMF files back to the source form, showing
// what the game will read from them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/mapc/map_model.h"

// Reads the maps of the first of the stages from dataFolder ("data"). A
// missing easy map counts as a copy of the hard one.
bool ReadStageMaps(const std::string& dataFolder, const std::vector<int>& stages,
                   StageMapSet* maps, std::string* error);
// The same from the files' bytes; easy may be empty.
bool ReadStageMapBytes(const std::vector<uint8_t>& background, const std::vector<uint8_t>& hard,
                       const std::vector<uint8_t>& easy, const std::vector<int>& stages,
                       StageMapSet* maps, std::string* error);
// The maps in the source form the compiler reads.
bool WriteMapSource(const StageMapSet& maps, std::string* text, std::string* error);
