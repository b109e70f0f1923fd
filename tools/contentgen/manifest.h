// The image manifest: one line per file with its grid and drawing recipe.
//   path  cells  CxR  WxH  recipe  key=value ...
// A grid of 1x1 with one cell is a whole picture of WxH.
#pragma once

#include <map>
#include <string>
#include <vector>

struct ImageEntry {
  std::string path;  // relative to the data root's parent, e.g. data/robo/jiki.bmp
  int cells = 1, cols = 1, rows = 1, cellW = 0, cellH = 0;
  std::string recipe;
  std::map<std::string, std::string> params;
  int line = 0;

  std::string Get(const std::string& key, const std::string& fallback = "") const;
  float GetFloat(const std::string& key, float fallback) const;
  int GetInt(const std::string& key, int fallback) const;
  int GetColour(const std::string& key, int fallback) const;  // hex RRGGBB
  int Width() const { return cols * cellW; }
  int Height() const { return rows * cellH; }
};

// Reads the manifest; on failure returns false and says why in error.
bool ReadManifest(const std::string& path, std::vector<ImageEntry>& out, std::string& error);

// Sound effects: path then a synth description (see sfx.cpp).
struct SoundEntry {
  std::string path;
  std::string spec;
  int line = 0;
};
bool ReadSoundList(const std::string& path, std::vector<SoundEntry>& out, std::string& error);

bool ReadTextFile(const std::string& path, std::string& out);
std::vector<std::string> SplitWords(const std::string& line);
