// Names the map source uses for object codes, camera codes and terrain.
#pragma once

#include <string>
#include <vector>

// Object-layer codes: 1..20 place pool-A types 0..19, 65..84 pool-B types
// 0..19, 128..191 camera codes applied at the leading edge, 192..255 at the
// trailing edge.
constexpr int kObjectCodeStageBoss = 11;   // pool-A type 10 on stages 1 to 6
constexpr int kObjectCodeItemCarrier = 9;  // pool-A type 8
constexpr int kObjectCodeFormationLeader = 10;
bool IsPlayableObjectCode(int code);

// The handler a pool-A (0) or pool-B (1) type runs on a stage (1 to 7),
// as the map source names it: for a type that runs a generic spawner
// first, the stage's own handler after it; null where it runs none.
const char* TypeHandlerName(int pool, int type, int stage);

// The name an object code is written with for the given stages: the
// handler's name ("FloorTurret") when it is the same on all of them, else
// the neutral "A13" or "B4"; "" for codes that place no actor.
std::string ObjectCodeName(int code, const std::vector<int>& stages);
// Reads a name ("FloorTurret", "Stage1Boss", "A13", "B4") back into a code
// for all the given stages. False with a message when it names nothing or
// different things on different stages.
bool FindObjectCode(const std::string& name, const std::vector<int>& stages, int* code,
                    std::string* error);

// Camera codes n = -1..62 (the cell code minus 129, or minus 193 for the
// trailing kind). The named ones: window-top (31) and so on; "" otherwise.
const char* CameraCodeName(int n);
int FindCameraCode(const std::string& name);  // -2 when not a name

// Terrain: the legend character every source knows without declaring it.
char DefaultTerrainChar(int code);
int DefaultTerrainCode(char c);  // -1 when the character has no default
// A short description of a terrain code for the legend's comments.
std::string TerrainDescription(int code);
