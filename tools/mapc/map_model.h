// A stage's maps as the map compiler sees them: the background map and the
// main map, whose terrain and pictures serve every difficulty while its
// checkpoints and objects may differ between the two main map files.
#pragma once

#include <string>
#include <vector>

// map%d.fmf is read on hard and insane (and always on stage 7),
// map%de.fmf on easy and normal.
constexpr int kVariantHard = 0;
constexpr int kVariantEasy = 1;
constexpr int kVariantCount = 2;

struct MapObject {
  int code = -1;  // object-layer code 0..255; -1 for none
  int p = 0;      // stored parameter 0..63; the game reads p - 1
};

struct StageMapSet {
  std::vector<int> stages;  // the stages these maps serve, ascending
  int backWidth = 0;
  int backHeight = 0;
  std::vector<int> back[2];  // background chip 0..143, or -1; [row * backWidth + column]
  int width = 0;
  int height = 0;
  std::vector<int> terrain;  // 0 for empty, else a terrain code
  std::vector<int> tiles[2];  // tile chip 0..255, or -1: [0] layer A (behind), [1] layer B
  std::vector<int> checkpoint[kVariantCount];  // 0..4, or -1
  std::vector<MapObject> object[kVariantCount];
};

// The stage folder and the three file names of a stage.
std::string StageMapFolder(int stage);
std::string BackgroundMapName(int stage);
std::string MainMapName(int stage, int variant);
