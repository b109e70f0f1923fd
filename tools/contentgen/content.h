// The set of sources under content/ and the checks of a generated tree.
#pragma once

#include <string>
#include <vector>

#include "manifest.h"

struct MusicEntry {
  std::string path;        // data/music/NAME.ogg
  std::string sourcePath;  // content/music/NAME.mus
  std::string source;
};

struct ContentSet {
  std::vector<ImageEntry> images;
  std::vector<SoundEntry> sounds;
  std::vector<MusicEntry> music;
  std::string endingText;  // as written in content/, LF or CR LF
};

inline constexpr const char* kEndingTextPath = "data/ed.txt";
// The ending text's limits: what the game reads at most.
inline constexpr int kEndingMaxLines = 64;
inline constexpr int kEndingMaxChars = 63;

bool LoadContentSet(const std::string& contentDir, ContentSet& set, std::string& error);

// Checks the ending text's source: every line fits the reader, no empty
// line ends it early. Returns the lines, or an error.
bool SplitEndingText(const std::string& text, std::vector<std::string>& lines, std::string& error);
std::string WriteEndingText(const std::string& path, const std::string& text);  // "" = fine

// Every problem found under root/data, one line each; empty = all good.
std::vector<std::string> VerifyTree(const std::string& root, const ContentSet& set);

bool WriteContactSheets(const std::string& root, const std::string& outDir, const ContentSet& set, const std::string& only, int tile);
