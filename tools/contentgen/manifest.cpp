/*
 * Reads the two line-oriented lists used by the content generator: an image manifest and a sound
 * list. Both readers go through ForEachLine, which loads the whole file, drops a trailing CR and
 * everything from '#', skips blank lines, and passes each remaining line with its 1-based file
 * line number to a parser lambda. The first lambda that returns false stops the read, with error
 * already set. Entries parsed before a failing line stay in out, and out is never cleared, so
 * callers see everything appended so far.
 */
#include "manifest.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

std::string ImageEntry::Get(const std::string& key, const std::string& fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : it->second;
}

float ImageEntry::GetFloat(const std::string& key, float fallback) const {
  auto it = params.find(key);
  // strtof is called without an end pointer, so a non-numeric value gives 0 rather than the
  // fallback, and "1.5px" gives 1.5.
  return it == params.end() ? fallback : std::strtof(it->second.c_str(), nullptr);
}

int ImageEntry::GetInt(const std::string& key, int fallback) const {
  auto it = params.find(key);
  return it == params.end() ? fallback : static_cast<int>(std::strtol(it->second.c_str(), nullptr, 10));
}

int ImageEntry::GetColour(const std::string& key, int fallback) const {
  auto it = params.find(key);
  // The value is parsed in base 16, so "ff8000" becomes 0xff8000. A '#' prefix cannot appear,
  // because ForEachLine treats '#' as the start of a comment.
  return it == params.end() ? fallback : static_cast<int>(std::strtol(it->second.c_str(), nullptr, 16));
}

bool ReadTextFile(const std::string& path, std::string& out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char buf[65536];
  size_t n;
  out.clear();
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
  std::fclose(f);
  return true;
}

std::vector<std::string> SplitWords(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string w;
  while (in >> w) words.push_back(w);
  return words;
}

namespace {

// Parses "CxR" or "WxH". For example, "4x2" gives 4 and 2. "4x", "4x2a" and any side outside
// 1..8192 are rejected; the cap keeps the product checked in ReadManifest within int.
bool ParsePair(const std::string& s, int& a, int& b) {
  char* end = nullptr;
  const long x = std::strtol(s.c_str(), &end, 10);
  if (!end || *end != 'x') return false;
  char* end2 = nullptr;
  const long y = std::strtol(end + 1, &end2, 10);
  if (!end2 || *end2 != '\0' || x <= 0 || y <= 0 || x > 8192 || y > 8192) return false;
  a = static_cast<int>(x), b = static_cast<int>(y);
  return true;
}

template <typename Fn>
bool ForEachLine(const std::string& path, std::string& error, Fn fn) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    error = path + ": cannot read";
    return false;
  }
  std::istringstream in(text);
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    number++;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const size_t hash = line.find('#');
    // A '#' anywhere ends the line, even inside a word, so no parameter value can contain '#'.
    if (hash != std::string::npos) line.erase(hash);
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    // number counts every physical line, skipped ones included, so error messages point at the
    // real file line.
    if (!fn(line, number)) return false;
  }
  return true;
}

}  // namespace

bool ReadManifest(const std::string& path, std::vector<ImageEntry>& out, std::string& error) {
  return ForEachLine(path, error, [&](const std::string& line, int number) {
    const auto words = SplitWords(line);
    auto fail = [&](const std::string& why) {
      error = path + ":" + std::to_string(number) + ": " + why;
      return false;
    };
    if (words.size() < 5) return fail("want: path cells CxR WxH recipe [key=value ...]");
    ImageEntry e;
    e.path = words[0];
    e.line = number;
    // atoi yields 0 for a non-number, which the cell-count check below then rejects.
    e.cells = std::atoi(words[1].c_str());
    if (!ParsePair(words[2], e.cols, e.rows)) return fail("bad grid " + words[2]);
    if (!ParsePair(words[3], e.cellW, e.cellH)) return fail("bad cell size " + words[3]);
    // For example, a 4x2 grid accepts 1 to 8 cells.
    if (e.cells < 1 || e.cells > e.cols * e.rows) return fail("cell count does not fit the grid");
    e.recipe = words[4];
    for (size_t i = 5; i < words.size(); i++) {
      const size_t eq = words[i].find('=');
      // "=v" is rejected and "k=" gives an empty value. A repeated key keeps its last value.
      if (eq == std::string::npos || eq == 0) return fail("bad parameter " + words[i]);
      e.params[words[i].substr(0, eq)] = words[i].substr(eq + 1);
    }
    // The duplicate check compares against everything already in out, including entries that were
    // there before this call.
    for (const ImageEntry& other : out)
      if (other.path == e.path) return fail(e.path + " is listed twice");
    out.push_back(e);
    return true;
  });
}

bool ReadSoundList(const std::string& path, std::vector<SoundEntry>& out, std::string& error) {
  return ForEachLine(path, error, [&](const std::string& line, int number) {
    // The path runs up to the first space or tab. The spec is the rest of the line unchanged, so
    // it may keep extra leading spaces or be empty.
    const size_t split = line.find_first_of(" \t");
    if (split == std::string::npos) {
      error = path + ":" + std::to_string(number) + ": want: path synth-description";
      return false;
    }
    SoundEntry e;
    e.path = line.substr(0, split);
    e.spec = line.substr(split + 1);
    e.line = number;
    out.push_back(e);
    return true;
  });
}
