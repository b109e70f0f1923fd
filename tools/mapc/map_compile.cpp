/*
 * Compiles a stage's text map source into a StageMapSet, checks it, and writes it out as FMF
 * files. SourceParser takes the source a line at a time, sorting grid rows, directives and markers
 * into the section last opened. Later, BuildMaps turns the grids into cell vectors through the
 * legend and chip tables and places markers separately for each variant. CheckMaps then tests
 * object params and checkpoints. CompileMapSource runs these three steps in that order and stops
 * after any step that left an error. The byte builders turn the result into one background FMF and
 * two main FMFs per stage, and WriteStageMaps stores them.
 */
#include "tools/mapc/map_compile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/fmf_file.h"
#include "tools/mapc/map_names.h"

std::string StageMapFolder(int stage) { return "map/stage" + std::to_string(stage) + "_1"; }
std::string BackgroundMapName(int stage) { return "map" + std::to_string(stage) + "b.fmf"; }
// The easy variant gets an "e" before the extension; any other variant gets the plain name.
std::string MainMapName(int stage, int variant) {
  return "map" + std::to_string(stage) + (variant == kVariantEasy ? "e.fmf" : ".fmf");
}

namespace {

// Once this many messages are stored, one "too many errors" line is added and any later error is
// dropped.
constexpr int kMaxErrors = 40;
// Indexed by variant number, these names end a fault's text when only one of the two main maps has
// that fault.
const char* const kVariantFiles[kVariantCount] = {"the hard map", "the easy map"};

struct Token {
  std::string text;
  // Lets every message point at the token's place in its line.
  int column;  // 1-based
};

struct GridRow {
  int line;
  // The cells start one past the bar. For "|ab" with the bar in column 1, this is 2, the column of
  // 'a'.
  int firstColumn;  // source column of the row's first cell
  std::string cells;
};

struct Grid {
  int line = 0;  // where it was introduced; 0 when absent
  std::vector<GridRow> rows;
};

// One line of the [markers] section, kept until BuildMaps places it in each variant its bits name.
// p holds the param plus one, so its default of 0 means param -1.
struct Marker {
  int line;
  int column;
  int cellColumn;
  int cellRow;
  bool isCheckpoint;
  int value;  // the checkpoint number, or the object-layer code
  int p;
  int variants;  // bit per variant
  std::string what;
};

// Equality compares every field, so CheckMaps treats a fault as found in both variants only when
// line, column, text and kind all match.
struct Fault {
  int line;
  int column;
  std::string text;
  bool warning = false;  // the map plays, but not as it should
  bool operator==(const Fault&) const = default;
};

constexpr int kObjectCodeRouteBlock = 83;  // pool-B type 18: on stage 1 the boss's route block
constexpr int kFirstRouteCode = 1;
constexpr int kLastRouteCode = 9;  // 9 sends the boss forward into the fight
// Stage 6's turret block (pool-B type 13) and windmill (16) are built only
// for params 0 to 3.
constexpr int kObjectCodeTurretBlock = 65 + 13;
constexpr int kObjectCodeWindmill = 65 + 16;
// The highest param for which stage 6 builds the turret block and the windmill; CheckObjects holds
// their params to 0 through this value.
constexpr int kLastBlockLayout = 3;

// The order matters: a Section's value indexes sectionLine_.
enum class Section { Header, Background, Terrain, TilesA, TilesB, Markers };

// Splits only on spaces and tabs and records each token's 1-based column. For "chip a 3" the
// tokens sit at columns 1, 6 and 8.
std::vector<Token> Tokenize(const std::string& line) {
  std::vector<Token> tokens;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    tokens.push_back({line.substr(start, i - start), static_cast<int>(start) + 1});
  }
  return tokens;
}

bool ParseInt(const std::string& text, int* value) {
  // Nine characters at most keep atoi from overflowing an int, since "999999999" is the largest
  // accepted. A lone "-" and a leading "+" are both refused.
  if (text.empty() || text.size() > 9) return false;
  size_t i = text[0] == '-' ? 1 : 0;
  if (i == text.size()) return false;
  for (size_t j = i; j < text.size(); ++j) {
    if (text[j] < '0' || text[j] > '9') return false;
  }
  *value = std::atoi(text.c_str());
  return true;
}

// Holds everything read from one source: the header, the chips, grids and legend of each section,
// and the markers. It does not own the error and warning lists; the caller does.
class SourceParser {
 public:
  SourceParser(const std::string& name, std::vector<std::string>* errors,
               std::vector<std::string>* warnings)
      : name_(name), errors_(errors), warnings_(warnings) {}

  void Error(int line, int column, const std::string& message) {
    // When the list reaches exactly 40, the stopper line makes it 41. From then on every call
    // returns before adding anything.
    if (static_cast<int>(errors_->size()) == kMaxErrors) {
      errors_->push_back(name_ + ": too many errors; stopping here");
    }
    if (static_cast<int>(errors_->size()) > kMaxErrors) return;
    errors_->push_back(name_ + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                       message);
  }

  void Warn(int line, int column, const std::string& message) {
    // Warnings are optional; a caller that passes no list gets none.
    if (warnings_ == nullptr) return;
    warnings_->push_back(name_ + ":" + std::to_string(line) + ":" + std::to_string(column) +
                         ": warning: " + message);
  }

  void ParseText(const std::string& text);
  bool BuildMaps(StageMapSet* maps);
  void CheckMaps(const StageMapSet& maps);

 private:
  void ParseLine(int line, std::string text);
  void ParseGridRow(int line, const std::string& text, size_t bar);
  void ParseSectionHeader(int line, const std::string& text, size_t start);
  void ParseDirective(int line, const std::vector<Token>& tokens);
  void ParseChip(int line, const std::vector<Token>& tokens, std::map<char, int>* chips, int chipCount);
  void ParseMarker(int line, const std::vector<Token>& tokens);
  bool ExpectEnd(int line, const std::vector<Token>& tokens, size_t used);
  bool BuildGrid(const Grid& grid, const char* what, int width, int height,
                 const std::map<char, int>& chars, int blank, int follow,
                 const std::vector<int>* followValues, std::vector<int>* out);
  void CheckCheckpoints(const StageMapSet& maps, int variant, std::vector<Fault>* faults);
  void CheckObjects(const StageMapSet& maps);

  bool ServesStage1() const { return ServesStage(1); }
  bool ServesStage(int stage) const {
    return std::find(stages_.begin(), stages_.end(), stage) != stages_.end();
  }
  bool ScrollsOnlyRight(const StageMapSet& maps, int variant) const;

  std::string name_;
  std::vector<std::string>* errors_;
  std::vector<std::string>* warnings_;
  // Parsing starts in the header, so "stages" is only accepted before the first section header.
  Section section_ = Section::Header;
  int stagesLine_ = 0;
  std::vector<int> stages_;
  // The line of each section's header, 0 while unseen, indexed by Section.
  int sectionLine_[6] = {};
  std::map<char, int> backChips_;
  Grid backLayers_[2];
  // Set to -1 at every section header, so background rows need a fresh "layer" line after one.
  int currentBackLayer_ = -1;
  std::map<char, int> legend_;
  Grid terrain_;
  std::map<char, int> tileChips_[2];
  Grid tiles_[2];
  std::vector<Marker> markers_;
};

void SourceParser::ParseText(const std::string& text) {
  int line = 1;
  size_t start = 0;
  // The <= bound lets a last line without a newline still be parsed. A text ending in '\n' gives
  // one empty final line, which ParseLine skips.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string row = text.substr(start, end - start);
    // Drops the carriage return of a CRLF line, so Windows line endings parse the same as plain
    // ones.
    if (!row.empty() && row.back() == '\r') row.pop_back();
    ParseLine(line, row);
    if (end == text.size()) break;
    start = end + 1;
    ++line;
  }
}

void SourceParser::ParseLine(int line, std::string text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
  const size_t first = text.find_first_not_of(" \t");
  // A '#' comments out a whole line only as its first visible character. Comments after tokens are
  // handled by ExpectEnd and by the checks for tokens that start with '#'.
  if (first == std::string::npos || text[first] == '#') return;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // A bad character reports once and drops the whole line.
    if (c < 32 && c != '\t') {
      Error(line, static_cast<int>(i) + 1, "a control character");
      return;
    }
    if (c > 126) {
      Error(line, static_cast<int>(i) + 1, "only plain ASCII characters are allowed");
      return;
    }
  }
  if (text[first] == '|') {
    ParseGridRow(line, text, first);
  } else if (text[first] == '[') {
    ParseSectionHeader(line, text, first);
  } else {
    ParseDirective(line, Tokenize(text));
  }
}

void SourceParser::ParseGridRow(int line, const std::string& text, size_t bar) {
  // Everything after the bar is a cell, spaces included; there is no closing bar.
  GridRow row{line, static_cast<int>(bar) + 2, text.substr(bar + 1)};
  switch (section_) {
    case Section::Background:
      if (currentBackLayer_ < 0) {
        Error(line, static_cast<int>(bar) + 1, "a grid row before \"layer 0\" or \"layer 1\"");
        return;
      }
      backLayers_[currentBackLayer_].rows.push_back(row);
      return;
    case Section::Terrain:
      terrain_.rows.push_back(row);
      return;
    case Section::TilesA:
    case Section::TilesB:
      tiles_[section_ == Section::TilesA ? 0 : 1].rows.push_back(row);
      return;
    default:
      Error(line, static_cast<int>(bar) + 1, "a grid row outside [background], [terrain] and [tiles]");
      return;
  }
}

void SourceParser::ParseSectionHeader(int line, const std::string& text, size_t start) {
  // Only an exact match counts, so "[tiles  a]" or a header with a comment after it is an unknown
  // section.
  const std::string header = text.substr(start);
  struct Known {
    const char* text;
    Section section;
  } known[] = {{"[background]", Section::Background}, {"[terrain]", Section::Terrain},
               {"[tiles a]", Section::TilesA},        {"[tiles b]", Section::TilesB},
               {"[markers]", Section::Markers}};
  for (const Known& k : known) {
    if (header == k.text) {
      int& seen = sectionLine_[static_cast<int>(k.section)];
      // A repeated section is reported but still entered, so its rows are added to the same grid.
      if (seen != 0) {
        Error(line, static_cast<int>(start) + 1,
              std::string("a second ") + k.text + " section (the first is on line " +
                  std::to_string(seen) + ")");
      }
      seen = line;
      section_ = k.section;
      if (k.section == Section::Terrain) terrain_.line = line;
      if (k.section == Section::TilesA) tiles_[0].line = line;
      if (k.section == Section::TilesB) tiles_[1].line = line;
      currentBackLayer_ = -1;
      return;
    }
  }
  Error(line, static_cast<int>(start) + 1,
        "unknown section " + header +
            "; the sections are [background], [terrain], [tiles a], [tiles b] and [markers]");
}

bool SourceParser::ExpectEnd(int line, const std::vector<Token>& tokens, size_t used) {
  // Tokens beyond those used are allowed only when the first starts with '#', which makes it a
  // trailing comment.
  if (tokens.size() > used && tokens[used].text[0] != '#') {
    Error(line, tokens[used].column, "unexpected \"" + tokens[used].text + "\"");
    return false;
  }
  return true;
}

void SourceParser::ParseChip(int line, const std::vector<Token>& tokens,
                             std::map<char, int>* chips, int chipCount) {
  int chip = 0;
  if (tokens.size() < 3 || tokens[1].text.size() != 1 || !ParseInt(tokens[2].text, &chip)) {
    Error(line, tokens[0].column, "write a chip as: chip <character> <number>");
    return;
  }
  const char c = tokens[1].text[0];
  // These three characters have their own meaning in grids: blank, follow, and the row's bar.
  if (c == '.' || c == '=' || c == '|') {
    Error(line, tokens[1].column, std::string("'") + c + "' cannot name a chip");
    return;
  }
  if (chip < 0 || chip >= chipCount) {
    Error(line, tokens[2].column,
          "chip " + std::to_string(chip) + " is not on the sheet (0 to " +
              std::to_string(chipCount - 1) + ")");
    return;
  }
  // Two characters may name the same chip, but one character may not name two chips.
  if (chips->count(c) != 0) {
    Error(line, tokens[1].column, std::string("'") + c + "' already names a chip");
    return;
  }
  (*chips)[c] = chip;
  ExpectEnd(line, tokens, 3);
}

void SourceParser::ParseDirective(int line, const std::vector<Token>& tokens) {
  // tokens always has at least one entry, since ParseLine never sends a blank line here.
  const std::string& word = tokens[0].text;
  switch (section_) {
    case Section::Header:
      if (word == "stages") {
        if (stagesLine_ != 0) Error(line, tokens[0].column, "a second \"stages\" line");
        stagesLine_ = line;
        // Each bad stage token gets its own error while the good ones are kept. A token starting
        // with '#' ends the list.
        for (size_t i = 1; i < tokens.size() && tokens[i].text[0] != '#'; ++i) {
          int stage = 0;
          if (!ParseInt(tokens[i].text, &stage) || stage < 1 || stage > 7) {
            Error(line, tokens[i].column, "a stage is a number from 1 to 7");
          } else if (std::find(stages_.begin(), stages_.end(), stage) != stages_.end()) {
            Error(line, tokens[i].column, "stage " + tokens[i].text + " is named twice");
          } else {
            stages_.push_back(stage);
          }
        }
        if (stages_.empty()) Error(line, tokens[0].column, "name at least one stage");
        return;
      }
      break;
    case Section::Background:
      if (word == "chip") {
        // The background sheet holds 144 chips; BackgroundMapBytes lays them out 12 to a row.
        ParseChip(line, tokens, &backChips_, 144);
        return;
      }
      if (word == "layer") {
        int layer = -1;
        if (tokens.size() < 2 || !ParseInt(tokens[1].text, &layer) || layer < 0 || layer > 1) {
          Error(line, tokens[0].column, "the background has layer 0 and layer 1");
          return;
        }
        // A repeated layer line is reported but still selected, so its rows are added to that
        // layer's grid.
        if (backLayers_[layer].line != 0) {
          Error(line, tokens[0].column, "layer " + std::to_string(layer) + " again");
        }
        backLayers_[layer].line = line;
        currentBackLayer_ = layer;
        ExpectEnd(line, tokens, 2);
        return;
      }
      break;
    case Section::Terrain:
      if (word == "legend") {
        int code = 0;
        if (tokens.size() < 3 || tokens[1].text.size() != 1 || !ParseInt(tokens[2].text, &code)) {
          Error(line, tokens[0].column, "write a legend entry as: legend <character> <terrain code>");
          return;
        }
        const char c = tokens[1].text[0];
        // Unlike chips, '=' may stand for terrain, because the terrain grid is built without
        // follow values.
        if (c == '.' || c == '|') {
          Error(line, tokens[1].column, std::string("'") + c + "' cannot stand for terrain");
          return;
        }
        if (code < 0 || code > 127 || !IsStoredTerrainCode(code)) {
          Error(line, tokens[2].column,
                "terrain code " + tokens[2].text +
                    " has no shape; the codes are 1-15, 18-31, 44-53, 60-63, 76-79, 92-95, "
                    "108-111 and 124-127");
          return;
        }
        if (legend_.count(c) != 0) {
          Error(line, tokens[1].column, std::string("'") + c + "' is already in the legend");
          return;
        }
        legend_[c] = code;
        ExpectEnd(line, tokens, 3);
        return;
      }
      break;
    case Section::TilesA:
    case Section::TilesB:
      if (word == "chip") {
        // Tile sheets hold 256 chips, laid out 16 to a row by MainMapBytes.
        ParseChip(line, tokens, &tileChips_[section_ == Section::TilesA ? 0 : 1], 256);
        return;
      }
      break;
    case Section::Markers:
      ParseMarker(line, tokens);
      return;
  }
  Error(line, tokens[0].column, "\"" + word + "\" does not belong here");
}

void SourceParser::ParseMarker(int line, const std::vector<Token>& tokens) {
  // A marker is in both main maps unless only-hard or only-easy narrows its bits; its value is -1
  // until set.
  Marker m{line, tokens[0].column, 0, 0, false, -1, 0, (1 << kVariantCount) - 1, ""};
  if (tokens.size() < 3 || !ParseInt(tokens[0].text, &m.cellColumn) ||
      !ParseInt(tokens[1].text, &m.cellRow)) {
    Error(line, tokens[0].column, "write a marker as: <column> <row> <what>");
    return;
  }
  if (m.cellColumn < 0 || m.cellRow < 0) {
    Error(line, tokens[0].column, "columns and rows count from 0");
    return;
  }
  const Token& what = tokens[2];
  size_t next = 3;
  // -2 means not a camera marker. Any other value is the n that becomes 129+n (leading) or 193+n
  // (trailing).
  int camera = -2;  // the camera code n, for the trailing modifier
  auto argument = [&](int* value) {
    if (next >= tokens.size() || !ParseInt(tokens[next].text, value)) {
      Error(line, what.column, "\"" + what.text + "\" needs a number after it");
      return false;
    }
    ++next;
    return true;
  };
  if (what.text == "checkpoint") {
    if (!argument(&m.value)) return;
    if (m.value < 0 || m.value > 4) {
      // The argument step has already taken tokens[3], so it exists.
      Error(line, tokens[3].column, "checkpoints are numbered 0 to 4");
      return;
    }
    m.isCheckpoint = true;
    m.what = "checkpoint " + std::to_string(m.value);
  } else if (what.text == "speed") {
    if (next >= tokens.size()) {
      Error(line, what.column, "\"speed\" needs a number after it");
      return;
    }
    char* end = nullptr;
    const double speed = std::strtod(tokens[next].text.c_str(), &end);
    const double halves = speed * 2;
    // Half steps become the camera code: "2.5" gives 5 and so value 134, while -0.5 gives -1 (128)
    // and 7.0 gives 14 (143). These leading codes 128 to 143 are the speeds CheckCheckpoints looks
    // for.
    if (*end != '\0' || halves != std::floor(halves) || halves < -1 || halves > 14) {
      Error(line, tokens[next].column, "a scroll speed is -0.5 to 7.0 in steps of 0.5");
      return;
    }
    ++next;
    camera = static_cast<int>(halves);
    m.what = "speed " + tokens[next - 1].text;
  } else if (what.text == "angle") {
    int angle = 0;
    if (!argument(&angle)) return;
    if (angle < 0 || angle > 960 || angle % 64 != 0) {
      Error(line, tokens[next - 1].column, "a scroll angle is 0 to 960 in steps of 64");
      return;
    }
    // For example, angle 128 gives n 17, value 146. Angle 0 gives n 15, which ScrollsOnlyRight
    // does not count as a turn.
    camera = 15 + angle / 64;
    m.what = "angle " + std::to_string(angle);
  } else if (what.text == "camera") {
    if (!argument(&camera)) return;
    // Raw codes cover values 128 to 191 as leading and 192 to 255 as trailing.
    if (camera < -1 || camera > 62) {
      Error(line, tokens[next - 1].column, "camera codes are -1 to 62");
      return;
    }
    m.what = "camera " + std::to_string(camera);
  } else if (what.text == "code") {
    if (!argument(&m.value)) return;
    // Only the byte range is checked here; CheckObjects decides whether the game can place the
    // code.
    if (m.value < 0 || m.value > 255) {
      Error(line, tokens[next - 1].column, "an object-layer code is 0 to 255");
      return;
    }
    m.what = "code " + std::to_string(m.value);
  } else if (FindCameraCode(what.text) != -2) {
    camera = FindCameraCode(what.text);
    m.what = what.text;
  } else {
    std::string error;
    // Object names are looked up against the stage list, so that list has to exist first.
    if (stages_.empty()) {
      Error(line, what.column, "the \"stages\" line must come before the markers");
      return;
    }
    if (!FindObjectCode(what.text, stages_, &m.value, &error)) {
      Error(line, what.column, error);
      return;
    }
    m.what = what.text;
  }
  bool trailing = false;
  bool sawParam = false;
  bool sawOnly = false;
  // Each modifier may appear once, in any order. A second copy falls through to the "unexpected"
  // error, as does a second "only-" word.
  for (; next < tokens.size(); ++next) {
    const Token& t = tokens[next];
    if (t.text[0] == '#') break;
    if (t.text == "trailing" && !trailing) {
      if (camera == -2) {
        Error(line, t.column, "only camera codes have a trailing kind");
        return;
      }
      trailing = true;
    } else if (t.text == "param" && !sawParam) {
      int param = 0;
      if (m.isCheckpoint || next + 1 >= tokens.size() || !ParseInt(tokens[next + 1].text, &param) ||
          param < -1 || param > 62) {
        Error(line, t.column, "a param is a number from -1 to 62, and checkpoints have none");
        return;
      }
      // For example, param 33 is stored as p 34 and param -1 as p 0, so p stays within 0 to 63.
      m.p = param + 1;
      sawParam = true;
      ++next;
    } else if ((t.text == "only-hard" || t.text == "only-easy") && !sawOnly) {
      m.variants = 1 << (t.text == "only-hard" ? kVariantHard : kVariantEasy);
      sawOnly = true;
    } else {
      Error(line, t.column, "unexpected \"" + t.text + "\"");
      return;
    }
  }
  if (camera != -2) m.value = trailing ? 193 + camera : 129 + camera;
  markers_.push_back(m);
}

// Turns a grid into cell values: '.' gives blank, '=' the follow value of
// the cell (when followValues is given), other characters their entry.
bool SourceParser::BuildGrid(const Grid& grid, const char* what, int width, int height,
                             const std::map<char, int>& chars, int blank, int follow,
                             const std::vector<int>* followValues, std::vector<int>* out) {
  // Filling with the blank first leaves missing rows and bad cells blank after an error.
  out->assign(static_cast<size_t>(width) * height, blank);
  bool ok = true;
  for (int r = 0; r < static_cast<int>(grid.rows.size()); ++r) {
    const GridRow& row = grid.rows[r];
    // Too many rows ends the build at once. A row of the wrong width is reported and skipped, so
    // every bad row gets its own message.
    if (r >= height) {
      Error(row.line, row.firstColumn - 1,
            std::string(what) + " has more rows than the map's " + std::to_string(height));
      return false;
    }
    if (static_cast<int>(row.cells.size()) != width) {
      // Points just past the shorter of the row and the map width, which is where the row stops
      // matching.
      Error(row.line, row.firstColumn + std::min<int>(width, row.cells.size()),
            std::string(what) + " row is " + std::to_string(row.cells.size()) +
                " cells wide; the map is " + std::to_string(width));
      ok = false;
      continue;
    }
    for (int c = 0; c < width; ++c) {
      const char ch = row.cells[c];
      int value = 0;
      if (ch == '.') {
        value = blank;
      } else if (ch == '=' && followValues != nullptr) {
        value = (*followValues)[static_cast<size_t>(r) * width + c];
      } else if (chars.count(ch) != 0) {
        value = chars.at(ch);
      } else {
        Error(row.line, row.firstColumn + c,
              std::string("'") + ch + "' is not in " + what + "'s " +
                  (follow ? "legend" : "chips"));
        ok = false;
        continue;
      }
      (*out)[static_cast<size_t>(r) * width + c] = value;
    }
  }
  // A short grid is reported only when nothing else in it was wrong.
  if (ok && static_cast<int>(grid.rows.size()) < height) {
    const int line = grid.rows.empty() ? grid.line : grid.rows.back().line;
    Error(line, 1,
          std::string(what) + " has " + std::to_string(grid.rows.size()) +
              " rows; the map has " + std::to_string(height));
    ok = false;
  }
  return ok;
}

bool SourceParser::BuildMaps(StageMapSet* maps) {
  // A missing stages line is reported but does not stop the build. BuildMaps returns false only
  // where a terrain fault leaves nothing to build on; the caller still checks the error list.
  if (stagesLine_ == 0) Error(1, 1, "the source must name its stages (\"stages 1\")");
  // Sorting fixes the order in which WriteStageMaps writes the stages.
  std::sort(stages_.begin(), stages_.end());
  maps->stages = stages_;
  // Background.
  const int backLine = sectionLine_[static_cast<int>(Section::Background)];
  const Grid& back0 = backLayers_[0];
  if (backLine == 0) {
    Error(1, 1, "there is no [background] section");
  } else if (back0.rows.empty()) {
    Error(back0.line != 0 ? back0.line : backLine, 1,
          "the background map has no rows; it needs 1 to 20");
  } else {
    maps->backHeight = static_cast<int>(back0.rows.size());
    // The first row of layer 0 sets the width. Every later row, and each row of layer 1, must
    // match it.
    maps->backWidth = static_cast<int>(back0.rows[0].cells.size());
    if (maps->backHeight > 20) {
      // rows[20] exists, since the height is over 20.
      Error(back0.rows[20].line, 1,
            "the background map has " + std::to_string(maps->backHeight) + " rows; at most 20 fit");
    } else if (maps->backWidth < 1 || maps->backWidth > 80) {
      Error(back0.rows[0].line, back0.rows[0].firstColumn + std::min(maps->backWidth, 80),
            "the background map is " + std::to_string(maps->backWidth) +
                " cells wide; it must be 1 to 80");
    } else {
      BuildGrid(back0, "background layer 0", maps->backWidth, maps->backHeight, backChips_, -1,
                0, nullptr, &maps->back[0]);
      if (backLayers_[1].line == 0) {
        // Without a layer 1, every cell of that layer holds -1, which is written as no chip.
        maps->back[1].assign(static_cast<size_t>(maps->backWidth) * maps->backHeight, -1);
      } else {
        BuildGrid(backLayers_[1], "background layer 1", maps->backWidth, maps->backHeight,
                  backChips_, -1, 0, nullptr, &maps->back[1]);
      }
    }
  }
  // Terrain.
  const bool loopRows = std::find(stages_.begin(), stages_.end(), 2) != stages_.end() ||
                        std::find(stages_.begin(), stages_.end(), 5) != stages_.end();
  // Stages 2 and 5 leave only 70 rows for the source.
  const int maxRows = loopRows ? 70 : 80;
  if (terrain_.line == 0) {
    Error(1, 1, "there is no [terrain] section");
    return false;
  }
  if (terrain_.rows.empty()) {
    Error(terrain_.line, 1, "the main map has no rows");
    return false;
  }
  maps->height = static_cast<int>(terrain_.rows.size());
  maps->width = static_cast<int>(terrain_.rows[0].cells.size());
  if (maps->height > maxRows) {
    // rows[maxRows] exists, since the height is over maxRows.
    Error(terrain_.rows[maxRows].line, 1,
          "the main map has " + std::to_string(maps->height) + " rows; at most " +
              std::to_string(maxRows) + " fit" +
              (loopRows ? " on stages 2 and 5, which add 10 loop rows" : ""));
    return false;
  }
  if (maps->width < 16 || maps->width > 640) {
    Error(terrain_.rows[0].line, terrain_.rows[0].firstColumn + std::min(maps->width, 640),
          "the main map is " + std::to_string(maps->width) +
              " cells wide; it must be 16 (one screen) to 640");
    return false;
  }
  std::map<char, int> legend;
  // Every stored code first gets its default character. The source's own legend then overrides, so
  // an entry can take a default character away from its code.
  for (int code = 1; code < 128; ++code) {
    if (IsStoredTerrainCode(code)) legend[DefaultTerrainChar(code)] = code;
  }
  for (const auto& entry : legend_) legend[entry.first] = entry.second;
  if (!BuildGrid(terrain_, "the terrain", maps->width, maps->height, legend, 0, 1, nullptr,
                 &maps->terrain)) {
    return false;
  }
  // Pictures: chip i draws terrain code i unless a grid says otherwise.
  std::vector<int> follow(maps->terrain.size(), -1);
  // Cells without terrain follow -1, so '=' over empty terrain gives no chip.
  for (size_t i = 0; i < follow.size(); ++i) {
    if (maps->terrain[i] != 0) follow[i] = maps->terrain[i];
  }
  for (int layer = 0; layer < 2; ++layer) {
    if (tiles_[layer].line == 0) {
      // A missing tiles a copies the terrain's codes as chips, while a missing tiles b is empty.
      maps->tiles[layer] = layer == 0 ? follow : std::vector<int>(follow.size(), -1);
    } else {
      BuildGrid(tiles_[layer], layer == 0 ? "tiles a" : "tiles b", maps->width, maps->height,
                tileChips_[layer], -1, 0, &follow, &maps->tiles[layer]);
    }
  }
  // Markers.
  const size_t cells = maps->terrain.size();
  // One pointer per cell and variant catches two markers in one cell. Checkpoints and objects have
  // separate tables, so one of each may share a cell. The pointers stay valid because markers_ no
  // longer changes.
  std::vector<const Marker*> checkpointAt[kVariantCount];
  std::vector<const Marker*> objectAt[kVariantCount];
  for (int v = 0; v < kVariantCount; ++v) {
    maps->checkpoint[v].assign(cells, -1);
    maps->object[v].assign(cells, MapObject{});
    checkpointAt[v].assign(cells, nullptr);
    objectAt[v].assign(cells, nullptr);
  }
  for (const Marker& m : markers_) {
    // A marker outside the map is reported only here; the later checks skip it.
    if (m.cellColumn >= maps->width || m.cellRow >= maps->height) {
      Error(m.line, m.column,
            "column " + std::to_string(m.cellColumn) + ", row " + std::to_string(m.cellRow) +
                " is outside the " + std::to_string(maps->width) + "x" +
                std::to_string(maps->height) + " map");
      continue;
    }
    const size_t cell = static_cast<size_t>(m.cellRow) * maps->width + m.cellColumn;
    for (int v = 0; v < kVariantCount; ++v) {
      if ((m.variants & (1 << v)) == 0) continue;
      std::vector<const Marker*>& at = m.isCheckpoint ? checkpointAt[v] : objectAt[v];
      if (at[cell] != nullptr) {
        Error(m.line, m.column,
              "this cell already holds " + at[cell]->what + " (line " +
                  std::to_string(at[cell]->line) + ")");
        // The break stops the marker's later variants too, so a clash in the hard map keeps it out
        // of the easy one.
        break;
      }
      at[cell] = &m;
      if (m.isCheckpoint) {
        maps->checkpoint[v][cell] = m.value;
      } else {
        maps->object[v][cell] = MapObject{m.value, m.p};
      }
    }
  }
  return true;
}

struct ViewWindow {
  int columnFirst, columnEnd, rowFirst, rowEnd;  // end exclusive, inside the map
};

// The cells that the area start decodes after a restart at the checkpoint in
// (column, row): the camera and view as the respawn places them.
ViewWindow StartingView(const StageMapSet& maps, int variant, int column, int row) {
  // Cells are 40 pixels and the view is 640 by 400. For column 10, row 5: x is 420 and y 220, left
  // 260 and top 20. That gives columns 5 to 21, rows 0 to 9 (capped by the map).
  const double x = column * 40 + 20;
  const double y = row * 40 + 20;
  const double mapRight = maps.width * 40.0;
  double left = x - 160;
  // Pulls the view left so it ends at the map's right edge, then stops it at 0.
  if (mapRight < left + 640) left = mapRight - 640;
  if (left < 0) left = 0;
  const double top = y - 200;
  ViewWindow w;
  w.columnFirst = std::max(0, static_cast<int>(left / 40) - 1);
  w.columnEnd = std::min(maps.width, static_cast<int>((left + 640) / 40));
  w.rowFirst = std::max(0, static_cast<int>(top / 40) - 1);
  w.rowEnd = std::min(maps.height, static_cast<int>((top + 400) / 40));
  // The cell above a checkpoint can switch the scan to the whole height.
  if (row > 0 && maps.object[variant][(row - 1) * maps.width + column].code == 164) {
    w.rowFirst = 0;
    w.rowEnd = maps.height;
  }
  return w;
}

std::string DescribeWindow(const ViewWindow& w) {
  // The window's ends are exclusive, so the ranges shown are inclusive.
  return "columns " + std::to_string(w.columnFirst) + "-" + std::to_string(w.columnEnd - 1) +
         ", rows " + std::to_string(w.rowFirst) + "-" + std::to_string(w.rowEnd - 1);
}

void SourceParser::CheckCheckpoints(const StageMapSet& maps, int variant,
                                    std::vector<Fault>* faults) {
  // The first marker seen for each number. Its value is 0 to 4, which ParseMarker guarantees.
  const Marker* byNumber[5] = {};
  for (const Marker& m : markers_) {
    if (!m.isCheckpoint || (m.variants & (1 << variant)) == 0) continue;
    if (m.cellColumn >= maps.width || m.cellRow >= maps.height) continue;
    if (byNumber[m.value] != nullptr) {
      faults->push_back({m.line, m.column,
                         m.what + " is already at line " + std::to_string(byNumber[m.value]->line)});
      continue;
    }
    byNumber[m.value] = &m;
    const size_t cell = static_cast<size_t>(m.cellRow) * maps.width + m.cellColumn;
    // MainMapBytes writes the checkpoint's code in place of that cell's terrain, so the terrain
    // there would be lost.
    if (maps.terrain[cell] != 0) {
      faults->push_back(
          {m.line, m.column, m.what + " lies on terrain; a checkpoint's cell holds no terrain"});
    }
    // StartingView reads the cell above a checkpoint, so the first and last rows are ruled out.
    if (m.cellRow == 0 || m.cellRow == maps.height - 1) {
      faults->push_back({m.line, m.column,
                         m.what + " is in the " + (m.cellRow == 0 ? "first" : "last") +
                             " row; the cells above and below a checkpoint must be in the map"});
    }
  }
  if (byNumber[0] == nullptr) {
    const int line = sectionLine_[static_cast<int>(Section::Markers)];
    faults->push_back({line != 0 ? line : 1, 1, "there is no checkpoint 0"});
  }
  // A checkpoint needs the one numbered before it: with only 0 and 2, checkpoint 2 is faulted.
  for (int i = 1; i < 5; ++i) {
    if (byNumber[i] != nullptr && byNumber[i - 1] == nullptr) {
      faults->push_back({byNumber[i]->line, byNumber[i]->column,
                         byNumber[i]->what + " comes without checkpoint " + std::to_string(i - 1) +
                             "; checkpoints are taken in number order"});
    }
  }
  // A restart at a checkpoint scrolls only if its first view holds a speed,
  // and brings no actor from that view but at checkpoint 0.
  const bool hasBoss = std::any_of(maps.stages.begin(), maps.stages.end(),
                                   [](int s) { return s >= 1 && s <= 6; });
  for (int i = 0; i < 5; ++i) {
    const Marker* m = byNumber[i];
    // Checkpoints in an edge row were already faulted above and get no view check.
    if (m == nullptr || m->cellRow == 0 || m->cellRow >= maps.height - 1) continue;
    const ViewWindow w = StartingView(maps, variant, m->cellColumn, m->cellRow);
    bool speed = false;
    for (int c = w.columnFirst; c < w.columnEnd; ++c) {
      for (int r = w.rowFirst; r < w.rowEnd; ++r) {
        const int code = maps.object[variant][static_cast<size_t>(r) * maps.width + c].code;
        // These are the leading speed codes ParseMarker makes from -0.5 to 7.0.
        if (code >= 128 && code <= 143) speed = true;
        if (!hasBoss || i == 0 || code != kObjectCodeStageBoss) continue;
        // Looks up the boss markers in that cell, so each fault points at the boss's own line.
        for (const Marker& boss : markers_) {
          if (!boss.isCheckpoint && boss.value == kObjectCodeStageBoss && boss.cellColumn == c &&
              boss.cellRow == r && (boss.variants & (1 << variant)) != 0) {
            faults->push_back({boss.line, boss.column,
                               "the stage boss lies in the starting view of " + m->what + " (" +
                                   DescribeWindow(w) + "); a restart there would never bring it"});
          }
        }
      }
    }
    if (!speed) {
      faults->push_back({m->line, m->column,
                         m->what + " has no scroll-speed code (leading) in its starting view (" +
                             DescribeWindow(w) + ")"});
    }
    // A view that only ever moves right never comes back to a boss left
    // of where a restart puts it.
    if (!hasBoss || i == 0 || !ScrollsOnlyRight(maps, variant)) continue;
    for (const Marker& boss : markers_) {
      if (boss.isCheckpoint || boss.value != kObjectCodeStageBoss ||
          (boss.variants & (1 << variant)) == 0 || boss.cellColumn >= w.columnFirst) {
        continue;
      }
      faults->push_back({boss.line, boss.column,
                         "the stage boss lies behind " + m->what + " (its starting view begins at column " +
                             std::to_string(w.columnFirst) + "); a restart there would never bring it"});
    }
  }
  // The launch moves the restart to checkpoint 1 only where the map has one.
  if (ServesStage1() && byNumber[0] != nullptr && byNumber[1] == nullptr) {
    faults->push_back({byNumber[0]->line, byNumber[0]->column,
                       "stage 1 has a single checkpoint: every restart plays the launch again", true});
  }
}

bool SourceParser::ScrollsOnlyRight(const StageMapSet& maps, int variant) const {
  for (const MapObject& o : maps.object[variant]) {
    if (o.code < 128) continue;
    // Decodes n from both leading (129+n) and trailing (193+n) codes. For example, 146 gives n 17,
    // which counts as a turn.
    const int n = o.code < 192 ? o.code - 129 : o.code - 193;
    const bool turns = n >= 16 && n <= 30;  // an angle other than 0
    const bool loops = n == 48;             // the horizontal loop jumps the view back
    if (turns || loops) return false;
  }
  return true;
}

void SourceParser::CheckObjects(const StageMapSet& maps) {
  for (const Marker& m : markers_) {
    // Checkpoints and markers outside the map were dealt with elsewhere.
    if (m.isCheckpoint || m.cellColumn >= maps.width || m.cellRow >= maps.height) continue;
    if (!IsPlayableObjectCode(m.value)) {
      const std::string code = "object code " + std::to_string(m.value);
      Error(m.line, m.column,
            (m.what.rfind("code ", 0) == 0 ? code : m.what + " (" + code + ")") +
                " is not one the game can place; it places codes 1-20, 65-84 and 128-255");
      continue;
    }
    if ((m.value == kObjectCodeItemCarrier || m.value == kObjectCodeFormationLeader) &&
        (m.p - 1 < 33 || m.p - 1 > 53)) {
      Error(m.line, m.column,
            m.what + " needs a param from 33 to 53 (the item it drops); it has " +
                std::to_string(m.p - 1));
    }
    // Any other code ends the boss's route where it stands, and it never
    // reaches the fight.
    if (ServesStage1() && m.value == kObjectCodeRouteBlock &&
        (m.p - 1 < kFirstRouteCode || m.p - 1 > kLastRouteCode)) {
      Error(m.line, m.column,
            m.what + " steers the stage-1 boss and needs a param from " +
                std::to_string(kFirstRouteCode) + " to " + std::to_string(kLastRouteCode) +
                " (its route code); it has " + std::to_string(m.p - 1));
    }
    if (ServesStage(6) && (m.value == kObjectCodeTurretBlock || m.value == kObjectCodeWindmill) &&
        (m.p - 1 < 0 || m.p - 1 > kLastBlockLayout)) {
      Error(m.line, m.column,
            m.what + " is built on stage 6 only for a param from 0 to " +
                std::to_string(kLastBlockLayout) + " (its layout); it has " +
                std::to_string(m.p - 1));
    }
  }
}

void SourceParser::CheckMaps(const StageMapSet& maps) {
  CheckObjects(maps);
  // Most markers make both main maps; a fault of both is told once, one of
  // a single map names it.
  std::vector<Fault> faults[kVariantCount];
  // Both variants are checked before anything is reported, so matching faults can be found.
  for (int v = 0; v < kVariantCount; ++v) CheckCheckpoints(maps, v, &faults[v]);
  for (int v = 0; v < kVariantCount; ++v) {
    const std::vector<Fault>& other = faults[1 - v];
    for (const Fault& f : faults[v]) {
      const bool inBoth = std::find(other.begin(), other.end(), f) != other.end();
      // A fault in both maps is told once, in the hard pass. It is said plainly there, and the
      // easy pass skips it.
      if (inBoth && v == kVariantEasy) continue;
      const std::string text = inBoth ? f.text : f.text + " in " + kVariantFiles[v];
      if (f.warning) {
        Warn(f.line, f.column, text);
      } else {
        Error(f.line, f.column, text);
      }
    }
  }
}

void PutCell(std::vector<uint8_t>* bytes, int value) {
  // Little-endian 16 bits: 0x0205 becomes 05 02, and -1 becomes FF FF.
  bytes->push_back(static_cast<uint8_t>(value & 0xFF));
  bytes->push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// A chip as a cell: its sheet row in the high byte, its column in the low
// byte; 0xFFFF (column 255) holds no chip.
int ChipCell(int chip, int sheetColumns) {
  if (chip < 0) return 0xFFFF;
  // For example, chip 37 on a 16-column sheet is row 2, column 5, written as 0x0205.
  return ((chip / sheetColumns) << 8) | (chip % sheetColumns);
}

std::vector<uint8_t> FmfHeader(int width, int height, int cellSize, int layers) {
  std::vector<uint8_t> bytes = {'F', 'M', 'F', '_'};
  // Two bytes per cell in every layer: a 40 by 20 map with 5 layers holds 8000 bytes.
  const uint32_t dataSize = static_cast<uint32_t>(width) * height * layers * 2;
  for (uint32_t v : {dataSize, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>((v >> (i * 8)) & 0xFF));
  }
  // The cell width and height go in one byte each, which the 80 and 40 used here fit.
  bytes.push_back(static_cast<uint8_t>(cellSize));
  bytes.push_back(static_cast<uint8_t>(cellSize));
  bytes.push_back(static_cast<uint8_t>(layers));
  bytes.push_back(16);
  return bytes;
}

// Checkpoint n is written as entry n of this table, in place of its cell's terrain.
const int kCheckpointTerrainCodes[5] = {16, 17, 32, 33, 34};

}  // namespace

bool CompileMapSource(const std::string& text, const std::string& sourceName, StageMapSet* maps,
                      std::vector<std::string>* errors, std::vector<std::string>* warnings) {
  // The outputs are reset first, so a failed call leaves a partly filled maps, not an earlier
  // result. Warnings may remain when it succeeds.
  errors->clear();
  if (warnings != nullptr) warnings->clear();
  *maps = StageMapSet{};
  SourceParser parser(sourceName, errors, warnings);
  parser.ParseText(text);
  if (!errors->empty()) return false;
  if (!parser.BuildMaps(maps) || !errors->empty()) return false;
  parser.CheckMaps(*maps);
  return errors->empty();
}

std::vector<uint8_t> BackgroundMapBytes(const StageMapSet& maps) {
  // Cells of 80 pixels in two layers, with chips laid out 12 to a sheet row.
  std::vector<uint8_t> bytes = FmfHeader(maps.backWidth, maps.backHeight, 80, 2);
  for (int layer = 0; layer < 2; ++layer) {
    for (int chip : maps.back[layer]) PutCell(&bytes, ChipCell(chip, 12));
  }
  return bytes;
}

std::vector<uint8_t> MainMapBytes(const StageMapSet& maps, int variant) {
  // Five layers in this order: tiles a, tiles b, terrain with the checkpoints laid over it, object
  // codes, then object params.
  std::vector<uint8_t> bytes = FmfHeader(maps.width, maps.height, 40, 5);
  for (int layer = 0; layer < 2; ++layer) {
    for (int chip : maps.tiles[layer]) PutCell(&bytes, ChipCell(chip, 16));
  }
  for (size_t i = 0; i < maps.terrain.size(); ++i) {
    const int checkpoint = maps.checkpoint[variant][i];
    const int code = checkpoint >= 0 ? kCheckpointTerrainCodes[checkpoint] : maps.terrain[i];
    // A terrain code is drawn as the chip of the same number; code 0 gives no chip.
    PutCell(&bytes, code > 0 ? ChipCell(code, 16) : 0xFFFF);
  }
  for (const MapObject& o : maps.object[variant]) PutCell(&bytes, ChipCell(o.code, 16));
  // A negative code writes no chip in both object layers. Otherwise the param layer holds p, so
  // param -1 is written as 0.
  for (const MapObject& o : maps.object[variant]) PutCell(&bytes, o.code >= 0 ? ChipCell(o.p, 16) : 0xFFFF);
  return bytes;
}

bool WriteStageMaps(const StageMapSet& maps, const std::string& dataFolder, std::string* error) {
  // The same maps go to every named stage, as three files each. The first failure returns at once
  // and leaves any files already written.
  for (int stage : maps.stages) {
    const std::filesystem::path folder = std::filesystem::path(dataFolder) / StageMapFolder(stage);
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
      *error = "cannot make " + folder.string() + ": " + ec.message();
      return false;
    }
    struct File {
      std::string name;
      std::vector<uint8_t> bytes;
    } files[] = {{BackgroundMapName(stage), BackgroundMapBytes(maps)},
                 {MainMapName(stage, kVariantHard), MainMapBytes(maps, kVariantHard)},
                 {MainMapName(stage, kVariantEasy), MainMapBytes(maps, kVariantEasy)}};
    for (const File& f : files) {
      const std::filesystem::path path = folder / f.name;
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(f.bytes.data()), static_cast<std::streamsize>(f.bytes.size()));
      out.close();
      // Checking the stream after close catches a failed open, write or flush alike.
      if (!out) {
        *error = "cannot write " + path.string();
        return false;
      }
    }
  }
  return true;
}
