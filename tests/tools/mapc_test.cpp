#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/headless_game.h"
#include "tests/support/headless_game.h"
#include "tools/mapc/map_compile.h"
#include "tools/mapc/map_decompile.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode, so CRLF files keep their '\r' bytes. WithoutComments strips them before
// any comparison. A file that cannot be opened gives an empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The source without comment lines, blank lines and trailing blanks: what
// the decompiler gives back.
std::string WithoutComments(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  std::string out;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
    const size_t first = line.find_first_not_of(' ');
    // A line is dropped when it is empty after trimming or when its first non-space character is
    // '#'. For example, "   # note" goes and "  |#.." stays. Tabs are not treated as blanks here.
    if (first == std::string::npos || line[first] == '#') continue;
    out += line + "\n";
  }
  return out;
}

// Collects every .map file directly under content/maps in the source tree; subfolders are not
// searched.
std::vector<fs::path> TestMaps() {
  std::vector<fs::path> maps;
  for (const auto& entry : fs::directory_iterator(fs::path(KORVANEX_SOURCE_DIR) / "content/maps")) {
    if (entry.path().extension() == ".map") maps.push_back(entry.path());
  }
  // directory_iterator gives no fixed order, so the paths are sorted to keep the test order and
  // its trace output the same on every run.
  std::sort(maps.begin(), maps.end());
  return maps;
}

// Puts each message on a line of its own, so the count of '\n' characters equals the number of
// messages. An empty vector gives "".
std::string Joined(const std::vector<std::string>& errors) {
  std::string all;
  for (const std::string& e : errors) all += e + "\n";
  return all;
}

TEST(MapCompiler, TestMapsRoundTripExactly) {
  // A folder of this run's own: another test program may run at once.
  const fs::path data = fs::path(MakeTempDir()) / "data";
  // Guards against a run that would pass vacuously because no .map file was found.
  ASSERT_FALSE(TestMaps().empty());
  for (const fs::path& path : TestMaps()) {
    SCOPED_TRACE(path.filename().string());
    const std::string source = ReadText(path);
    StageMapSet maps;
    std::vector<std::string> errors;
    ASSERT_TRUE(CompileMapSource(source, path.filename().string(), &maps, &errors)) << Joined(errors);
    std::string error;
    // Every stage of this source is written into the same data folder, and the reads below then
    // pick single stages out of it.
    ASSERT_TRUE(WriteStageMaps(maps, data.string(), &error)) << error;
    for (int stage : maps.stages) {
      StageMapSet back;
      ASSERT_TRUE(ReadStageMaps(data.string(), {stage}, &back, &error)) << error;
      back.stages = maps.stages;
      std::string text;
      ASSERT_TRUE(WriteMapSource(back, &text, &error)) << error;
      EXPECT_EQ(WithoutComments(text), WithoutComments(source)) << "stage " << stage;
      // And the files made from the decompiled source are the same bytes.
      StageMapSet again;
      // The same errors vector is reused here, so a failure message may also show errors left over
      // from earlier compiles.
      ASSERT_TRUE(CompileMapSource(text, "decompiled", &again, &errors)) << Joined(errors);
      EXPECT_EQ(BackgroundMapBytes(again), BackgroundMapBytes(maps));
      for (int v = 0; v < kVariantCount; ++v) EXPECT_EQ(MainMapBytes(again, v), MainMapBytes(maps, v));
    }
  }
}

// A small source that compiles; a case changes one part of it.
struct Source {
  std::string stages = "1";
  std::vector<std::string> background = {"aaaa", "aaaa"};
  std::vector<std::string> terrain;
  std::string tiles;
  // Marker lines hold a column, a row, then what to place. The template's checkpoint 0 sits at
  // column 3, row 5, with its speed code one row above. Many cases below rely on these two
  // markers.
  std::vector<std::string> markers = {"3 5 checkpoint 0", "3 4 speed 1.0"};

  // Builds a 40x12 terrain: rows 0 and 11 are solid '#' and rows 1-10 are empty '.'. Cases widen
  // it by appending copies of each row's first character, so the solid rows stay solid.
  Source() {
    terrain.assign(12, std::string(40, '.'));
    terrain[0] = terrain[11] = std::string(40, '#');
  }
  // Lines: 1 stages, 3 [background], 6 first background row, then
  // [terrain] and its rows, [markers] and the markers.
  int TerrainRowLine(int row) const { return 6 + static_cast<int>(background.size()) + 2 + row; }
  // Worked example for the template: TerrainRowLine(12) is 6 + 2 + 2 + 12 = 22, the blank line
  // after the terrain. With no tiles, MarkerLine(0) is 22 + 0 + 2 = 24, the line after
  // "[markers]".
  int MarkerLine(int i) const {
    return TerrainRowLine(static_cast<int>(terrain.size())) + TilesLines() + 2 + i;
  }
  // Each '\n' in the tiles text is one extra line before the markers. For example, "\n[tiles
  // b]\nchip x 300\n" pushes every marker down by 3.
  int TilesLines() const {
    return static_cast<int>(std::count(tiles.begin(), tiles.end(), '\n'));
  }
  // The layout here must stay in step with TerrainRowLine and MarkerLine. A line added or removed
  // in this text shifts every expected error position.
  std::string Text() const {
    std::string text = "stages " + stages + "\n\n[background]\nchip a 0\nlayer 0\n";
    // Each grid row starts with '|', so the cell at index c sits in text column c + 2. This is why
    // a 641-wide row reports column 642 and a row missing its 40th cell reports column 41.
    for (const std::string& row : background) text += "|" + row + "\n";
    text += "\n[terrain]\n";
    for (const std::string& row : terrain) text += "|" + row + "\n";
    text += tiles;
    text += "\n[markers]\n";
    for (const std::string& m : markers) text += m + "\n";
    return text;
  }
};

// True when one error points at the line and says the text.
bool HasError(const std::string& errors, int line, const std::string& text) {
  std::istringstream in(errors);
  std::string error;
  const std::string at = "t:" + std::to_string(line) + ":";
  while (std::getline(in, error)) {
    // rfind(at, 0) == 0 is a prefix test: the error must start with "t:LINE:". The expected text
    // may appear anywhere after that.
    if (error.rfind(at, 0) == 0 && error.find(text) != std::string::npos) return true;
  }
  return false;
}

// Returns all errors as one string. It is "" when the source compiles; the compiler's boolean
// result is not looked at.
std::string CompileErrors(const Source& source) {
  StageMapSet maps;
  std::vector<std::string> errors;
  CompileMapSource(source.Text(), "t", &maps, &errors);
  return Joined(errors);
}

// The template must compile cleanly; otherwise every case below would see errors that do not come
// from its own change.
TEST(MapCompiler, TheTemplateCompiles) { EXPECT_EQ(CompileErrors(Source()), ""); }

TEST(MapCompiler, RefusesSizesOutsideTheArrays) {
  struct Case {
    const char* what;
    Source source;
    std::string expected;
  };
  std::vector<Case> cases;
  {
    Source s;
    s.terrain[3] = std::string(641, '.');
    for (std::string& row : s.terrain) row.resize(641, row[0]);
    // All 12 rows are widened to 641 cells. The error points at the first terrain row, in column
    // 642, where the 641st cell sits.
    cases.push_back({"641 columns", s, "t:" + std::to_string(s.TerrainRowLine(0)) +
                                           ":642: the main map is 641 cells wide"});
  }
  {
    Source s;
    // Cutting rows to 15 cells reports column 17, the text column of cell index 15, the first cell
    // beyond the row.
    for (std::string& row : s.terrain) row.resize(15);
    cases.push_back({"narrower than the screen", s,
                     ":" + std::to_string(s.TerrainRowLine(0)) + ":17: the main map is 15 cells wide"});
  }
  {
    Source s;
    // 69 inserted rows plus the 12 template rows make 81. The error points at row index 80, the
    // last one, in column 1.
    s.terrain.insert(s.terrain.begin() + 1, 69, std::string(40, '.'));
    cases.push_back({"81 rows", s, ":" + std::to_string(s.TerrainRowLine(80)) +
                                       ":1: the main map has 81 rows; at most 80 fit"});
  }
  {
    Source s;
    s.stages = "1 5";
    // 12 + 59 = 71 rows. With stage 5 in the list the limit is 70 rows rather than the 80 above,
    // and the message names the stages where it applies.
    s.terrain.insert(s.terrain.begin() + 1, 59, std::string(40, '.'));
    cases.push_back({"71 rows with loop rows", s,
                     ":" + std::to_string(s.TerrainRowLine(70)) +
                         ":1: the main map has 71 rows; at most 70 fit on stages 2 and 5"});
  }
  {
    Source s;
    s.background.assign(21, "aaaa");
    cases.push_back({"21 background rows", s, ":26:1: the background map has 21 rows"});
  }
  {
    Source s;
    s.background = {std::string(81, 'a')};
    cases.push_back({"81 background columns", s, ":6:82: the background map is 81 cells wide"});
  }
  {
    Source s;
    s.background.clear();
    cases.push_back({"no background rows", s, ":5:1: the background map has no rows"});
  }
  // Only the expected substring must appear; other errors from the same source are allowed.
  for (const Case& c : cases) {
    EXPECT_NE(CompileErrors(c.source).find(c.expected), std::string::npos)
        << c.what << "\n" << CompileErrors(c.source);
  }
}

// Each case appends markers to the template's two and expects one error, at the marker whose index
// is in the case, to contain the expected text. The index counts the template's markers too, so 2
// is the first added marker.
TEST(MapCompiler, RefusesMarkersTheGameCannotPlay) {
  struct Case {
    const char* what;
    std::vector<std::string> markers;  // after the template's two
    int line;                          // marker index the error points at
    std::string expected;
    // The default stage list is "1"; cases that need an object or rule of another stage give their
    // own list as the last field.
    std::string stages = "1";
  } cases[] = {
      {"checkpoint repeated", {"8 5 checkpoint 0"}, 2, "checkpoint 0 is already at line"},
      {"checkpoint out of order", {"8 5 checkpoint 2", "8 6 speed 1.0"}, 2,
       "checkpoint 2 comes without checkpoint 1"},
      {"checkpoint in the first row", {"10 0 checkpoint 1", "10 1 speed 1.0"}, 2,
       "checkpoint 1 is in the first row"},
      {"checkpoint in the last row", {"10 11 checkpoint 1", "10 10 speed 1.0"}, 2,
       "checkpoint 1 is in the last row"},
      {"checkpoint on terrain", {"12 0 checkpoint 1"}, 2, "checkpoint 1 lies on terrain"},
      {"no speed in the starting view", {"30 5 checkpoint 1", "35 5 speed 1.0 trailing"}, 2,
       "checkpoint 1 has no scroll-speed code (leading) in its starting view (columns 23-39, "
       "rows 0-9)"},
      {"pool-A type 20", {"5 5 A20"}, 2, "A20 (object code 21) is not one the game can place"},
      {"raw code 100", {"5 5 code 100"}, 2, "object code 100 is not one the game can place"},
      {"carrier without an item", {"5 5 ItemCarrier"}, 2,
       "ItemCarrier needs a param from 33 to 53 (the item it drops); it has -1"},
      {"leader with param 54", {"5 5 FormationLeader param 54"}, 2, "it has 54"},
      {"boss in a restart view", {"30 5 checkpoint 1", "31 5 speed 1.0", "33 7 Stage1Boss"}, 4,
       "the stage boss lies in the starting view of checkpoint 1"},
      {"two codes in a cell", {"3 4 FloorTurret"}, 2, "this cell already holds speed 1.0"},
      {"outside the map", {"40 3 FloorTurret"}, 2, "column 40, row 3 is outside the 40x12 map"},
      {"no such object", {"5 5 Stage2Boss"}, 2, "no object is called Stage2Boss on stage 1"},
      {"a name that is several types", {"5 5 Stage2FragmentRock"}, 2,
       "Stage2FragmentRock is more than one type on stage 2", "2"},
      {"a fault of the easy map only", {"30 5 checkpoint 1 only-easy", "31 6 speed 1.0 only-hard"},
       2, "checkpoint 1 has no scroll-speed code (leading) in its starting view (columns 23-39, "
          "rows 0-9) in the easy map"},
      {"route block without a code", {"10 5 Stage5BomberDeflector"}, 2,
       "Stage5BomberDeflector steers the stage-1 boss and needs a param from 1 to 9 (its route "
       "code); it has -1"},
      {"route code 0", {"10 5 B18 param 0"}, 2, "B18 steers the stage-1 boss and needs a param from "
                                                 "1 to 9 (its route code); it has 0"},
      {"route code 10", {"10 5 B18 param 10"}, 2, "it has 10"},
      {"route code 10 on stages 1 and 5", {"10 5 B18 param 10"}, 2, "it has 10", "1 5"},
      {"turret block without a layout", {"10 5 Stage6TurretBlock"}, 2,
       "Stage6TurretBlock is built on stage 6 only for a param from 0 to 3 (its layout); it has -1",
       "6"},
      {"windmill layout 4", {"10 5 Stage6Windmill param 4"}, 2,
       "Stage6Windmill is built on stage 6 only for a param from 0 to 3 (its layout); it has 4",
       "6"},
      {"turret block layout 4 on stages 5 and 6", {"10 5 B13 param 4"}, 2, "it has 4", "5 6"},
      {"boss behind a later checkpoint", {"5 7 Stage1Boss", "30 5 checkpoint 1", "31 5 speed 1.0"},
       2, "the stage boss lies behind checkpoint 1 (its starting view begins at column 23); a "
          "restart there would never bring it"},
      {"boss behind a checkpoint of the hard map", {"5 7 Stage1Boss", "30 5 checkpoint 1 only-hard",
                                                     "31 5 speed 1.0"},
       2, "the stage boss lies behind checkpoint 1 (its starting view begins at column 23); a "
          "restart there would never bring it in the hard map"},
  };
  for (const Case& c : cases) {
    Source s;
    s.stages = c.stages;
    for (const std::string& m : c.markers) s.markers.push_back(m);
    const std::string errors = CompileErrors(s);
    // MarkerLine(c.line) turns the marker index into the source line, so the error must name
    // exactly that marker's line.
    EXPECT_TRUE(HasError(errors, s.MarkerLine(c.line), c.expected)) << c.what << "\n" << errors;
  }
}

// The counterparts of the refusals above: edge values and layouts that must compile with no error
// at all.
TEST(MapCompiler, TakesWhatTheStageCanPlay) {
  struct Case {
    const char* what;
    std::vector<std::string> markers;  // after the template's two
    std::string stages = "1";
  } cases[] = {
      {"route codes 1 and 9", {"10 5 B18 param 1", "11 5 Stage5BomberDeflector param 9"}},
      {"stage 5's deflector steers nothing", {"10 5 B18 param 0", "11 5 B18"}, "5"},
      {"stage 6's block layouts 0 and 3",
       {"10 5 Stage6TurretBlock param 0", "11 5 Stage6Windmill param 3"}, "6"},
      {"stage 5's charger has no layouts", {"10 5 B13 param 4"}, "5"},
      {"boss after the last checkpoint", {"10 5 checkpoint 1", "11 5 speed 1.0", "30 7 Stage1Boss"}},
      {"boss behind a checkpoint where the view may turn back",
       {"5 7 Stage1Boss", "30 5 checkpoint 1", "31 5 speed 1.0", "20 5 angle 512"}},
      {"boss behind a checkpoint where the view loops back",
       {"5 7 Stage1Boss", "30 5 checkpoint 1", "31 5 speed 1.0", "36 5 loop-x-end"}},
  };
  // Each case starts from a fresh template, so markers from one case never carry over into the
  // next.
  for (const Case& c : cases) {
    Source s;
    s.stages = c.stages;
    for (const std::string& m : c.markers) s.markers.push_back(m);
    EXPECT_EQ(CompileErrors(s), "") << c.what;
  }
}

// Maps that play, but not as they should, compile with a warning.
TEST(MapCompiler, WarnsOfAStage1MapWithASingleCheckpoint) {
  struct Case {
    const char* what;
    std::vector<std::string> markers;  // after the template's two
    std::string stages;
    std::string expected;  // "" for no warning
  } cases[] = {
      {"one checkpoint", {}, "1",
       "t:" + std::to_string(Source().MarkerLine(0)) +
           ":1: warning: stage 1 has a single checkpoint: every restart plays the launch again"},
      {"one checkpoint on stages 1 and 3", {}, "1 3", "stage 1 has a single checkpoint"},
      {"two checkpoints", {"30 5 checkpoint 1", "31 5 speed 1.0"}, "1", ""},
      {"one checkpoint on stage 2", {}, "2", ""},
      {"a second checkpoint only on hard", {"30 5 checkpoint 1 only-hard", "31 5 speed 1.0"}, "1",
       "stage 1 has a single checkpoint: every restart plays the launch again in the easy map"},
  };
  for (const Case& c : cases) {
    Source s;
    s.stages = c.stages;
    for (const std::string& m : c.markers) s.markers.push_back(m);
    StageMapSet maps;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    // Passes a warnings vector as a fifth argument. A single-checkpoint map still compiles; the
    // warning only says that restarts replay the launch.
    EXPECT_TRUE(CompileMapSource(s.Text(), "t", &maps, &errors, &warnings)) << c.what << "\n" << Joined(errors);
    if (c.expected.empty()) {
      EXPECT_EQ(Joined(warnings), "") << c.what;
    } else {
      // Exactly one warning is allowed. For the template, that warning points at checkpoint 0's
      // line, MarkerLine(0), column 1.
      ASSERT_EQ(warnings.size(), 1u) << c.what << "\n" << Joined(warnings);
      EXPECT_NE(warnings[0].find(c.expected), std::string::npos) << c.what << "\n" << warnings[0];
    }
  }
}

// Checkpoint 0 is required in both the easy and the hard map. A checkpoint 0 marked only-hard
// still leaves the easy map without one, and the message names that map.
TEST(MapCompiler, RefusesAMapWithoutCheckpointZero) {
  Source s;
  s.markers = {"3 4 speed 1.0"};
  EXPECT_NE(CompileErrors(s).find("there is no checkpoint 0"), std::string::npos);
  // Only in one of the two maps: the message says which.
  s.markers = {"3 4 speed 1.0", "3 5 checkpoint 0 only-hard"};
  EXPECT_NE(CompileErrors(s).find("there is no checkpoint 0 in the easy map"), std::string::npos);
}

TEST(MapCompiler, PointsAtBadGridCells) {
  Source s;
  // Column 9 is the text column of cell index 7 because of the leading '|'.
  s.terrain[4][7] = '?';
  EXPECT_NE(CompileErrors(s).find(":" + std::to_string(s.TerrainRowLine(4)) +
                                  ":9: '?' is not in the terrain's legend"),
            std::string::npos);
  s = Source();
  // Row 6 loses its 40th cell. The error points at text column 41, where that cell should be, and
  // gives both widths.
  s.terrain[6].pop_back();
  EXPECT_NE(CompileErrors(s).find(":" + std::to_string(s.TerrainRowLine(6)) +
                                  ":41: the terrain row is 39 cells wide; the map is 40"),
            std::string::npos);
  s = Source();
  // A tiles section whose chip number is beyond the sheet's range of 0 to 255.
  s.tiles = "\n[tiles b]\nchip x 300\n";
  EXPECT_NE(CompileErrors(s).find("chip 300 is not on the sheet (0 to 255)"), std::string::npos);
}

// The tiles grid maps each cell to a chip. '=' takes the chip that draws the terrain under it, '.'
// leaves the cell without a picture, and a letter defined by "chip" takes that chip number. The
// tiles arrays are indexed row * 40 + column for the 40-wide map.
TEST(MapCompiler, PicturesFollowTheTerrainUnlessOverridden) {
  Source s;
  s.terrain[10][4] = '/';
  s.tiles = "\n[tiles a]\nchip k 200\n";
  for (int r = 0; r < 12; ++r) {
    std::string row;
    // Puts '=' over every non-empty terrain cell, including the '/' placed at row 10, column 4, so
    // that cell must draw chip 2.
    for (char c : s.terrain[r]) row += c == '.' ? '.' : '=';
    if (r == 11) row[0] = 'k';
    if (r == 0) row[1] = '.';
    s.tiles += "|" + row + "\n";
  }
  StageMapSet maps;
  std::vector<std::string> errors;
  ASSERT_TRUE(CompileMapSource(s.Text(), "t", &maps, &errors)) << Joined(errors);
  EXPECT_EQ(maps.tiles[0][10 * 40 + 4], 2);   // chip 2 draws terrain code 2
  EXPECT_EQ(maps.tiles[0][11 * 40 + 0], 200);
  // Row 0 is solid terrain, but the '.' placed at column 1 overrides it and leaves no picture
  // (-1).
  EXPECT_EQ(maps.tiles[0][0 * 40 + 1], -1);
  EXPECT_EQ(maps.tiles[1][10 * 40 + 4], -1);  // the front layer is empty by default
}

}  // namespace

namespace {

// When the source does not compile, this returns text that starts with "errors: ". An
// expected-empty case then fails on it, and an expected warning is not found in it, so a compile
// failure never passes silently.
std::string CompileWarnings(const Source& source) {
  StageMapSet maps;
  std::vector<std::string> errors;
  // Placement warnings are computed from the compiled maps, separately from the compile step. The
  // name "t" again begins each message.
  if (!CompileMapSource(source.Text(), "t", &maps, &errors)) return "errors: " + Joined(errors);
  return Joined(StagePlacementWarnings(maps, "t"));
}

// Exactly one warning that says the expected text, or none for "".
void ExpectOneWarningOrNone(const std::string& warnings, const std::string& expected, const char* what) {
  // An empty expectation means no warnings at all, not just no matching one.
  if (expected.empty()) {
    EXPECT_EQ(warnings, "") << what;
    return;
  }
  EXPECT_NE(warnings.find(expected), std::string::npos) << what << "\n" << warnings;
  // Joined ends every warning with '\n', so exactly one newline means exactly one warning.
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << what << "\n" << warnings;
}

// Stage 2's placements that compile but break the stage: a twin-pod fighter
// or panel gunship within a view and 200 frames of scroll after a
// checkpoint (refused), a gunship past the x where it leaves, a boss less
// than a view after the last checkpoint, a steep scroll near the boss.
TEST(MapCompiler, WarnsAboutStage2PlacementsThatBreakTheStage) {
  // Worked example: checkpoint 0 is at column 3 and the fighter at column 20, so they are 17 cells
  // of 40 px apart, 680 px. The required distance is one 640 px view plus 200 frames at speed 1.0,
  // which is 840. At speed 2.0 it becomes 640 + 400 = 1040. Column 24 gives 21 × 40 = 840, which
  // is no longer too soon. For the boss, columns 15 and 20 give 480 and 680 px against the 640 px
  // view.
  struct Case {
    const char* what;
    std::vector<std::string> markers;  // after the template's checkpoint 0 at column 3 and speed 1.0
    std::string expected;              // "" for no warning
    std::string stages = "2";
  } cases[] = {
      {"fighter too soon", {"20 5 Stage2TwinPodFighter"}, "column 20, row 5: warning: Stage2TwinPodFighter is refused while the stage frame is below 200: 680 px after checkpoint 0, it needs 840"},
      {"fighter far enough", {"24 5 Stage2TwinPodFighter"}, ""},
      {"faster scroll, farther", {"10 4 speed 2.0", "24 5 Stage2TwinPodFighter"}, "it needs 1040"},
      {"gunship too soon", {"10 5 Stage2PanelGunship param 0"}, "Stage2PanelGunship is refused"},
      {"gunship past its x", {"130 5 Stage2PanelGunship param 5"}, "Stage2PanelGunship with param 5 leaves once the view's right edge passes x 5180; placed at x 5200 it leaves at once"},
      {"later gunship in time", {"130 5 Stage2PanelGunship param 15"}, ""},
      {"boss too close", {"15 5 Stage2Boss"}, "the boss lies less than a view (640 px) after checkpoint 0"},
      {"boss far enough", {"20 5 Stage2Boss"}, ""},
      {"steep scroll at the boss", {"20 5 Stage2Boss", "10 4 speed 4.0", "11 4 angle 256"}, "angle 256 at speed 4.0 scrolls more than 3.2 px a frame vertically near the boss"},
      {"gentle scroll at the boss", {"20 5 Stage2Boss", "10 4 speed 3.0", "11 4 angle 256"}, ""},
      {"only the easy map", {"20 5 Stage2TwinPodFighter only-easy"}, "(easy map)"},
      {"other stages", {"20 5 B10"}, "", "1"},
  };
  for (const Case& c : cases) {
    Source s;
    s.stages = c.stages;
    // Widens the terrain to 140 columns so markers at column 130 fall inside the map.
    for (std::string& row : s.terrain) row.append(100, row[0]);
    for (const std::string& m : c.markers) s.markers.push_back(m);
    ExpectOneWarningOrNone(CompileWarnings(s), c.expected, c.what);
  }
}

// Stage 3's placements that compile but break the stage: a rock snake
// right of x 8800 (it never sets off while it holds the scroll), and
// parameters the vents, fireball spawners and the type-19 slot cannot
// read, and a placed fire pillar (the firefall drops them).
TEST(MapCompiler, WarnsAboutStage3PlacementsThatBreakTheStage) {
  // The cases check boundaries: snake columns 219 and 220 give x 8780 and 8820 on either side of
  // 8800. Vent params 29 and 30 are accepted, while 31 and -1 warn. Spawner params 54 and 62 are
  // the ends of the direction range, and 53 lies outside it. For type 19, param 2 is accepted
  // while 3 and -1 warn.
  struct Case {
    const char* what;
    std::string marker;
    std::string expected;  // "" for no warning
    std::string stages = "3";
  } cases[] = {
      {"snake at x 8780", "219 2 Stage3Snake", ""},
      {"snake at x 8820", "220 2 Stage3Snake", "column 220, row 2: warning: Stage3Snake at x 8820 never sets off: it holds the scroll once the view's right edge reaches x 9200 and waits for screen x 240 (x 8800), so the scroll stays stopped"},
      {"vent", "10 5 Stage3FlameVent param 29", ""},
      {"firefall", "10 1 Stage3FlameVent param 30", ""},
      {"vent without param", "10 5 Stage3FlameVent", "Stage3FlameVent with param -1: a vent's param is its activation height in cells, 0 to 29 (30 the firefall); this one only blows above the screen"},
      {"vent past the firefall", "10 5 Stage3FlameVent param 31", "this one acts as 0"},
      {"spawner straight down", "10 5 Stage3FireballSpawner param 54", ""},
      {"spawner straight up", "10 5 Stage3SmallFireballSpawner param 62", ""},
      {"spawner without direction", "10 5 Stage3FireballSpawner param 53", "Stage3FireballSpawner with param 53 never throws: its param is the launch direction, 54 (down) to 62 (up)"},
      {"small spawner without param", "10 5 Stage3SmallFireballSpawner", "Stage3SmallFireballSpawner with param -1 never throws"},
      {"emitter", "10 5 Stage3SelectType19Variant param 0", ""},
      {"floor tentacle", "10 5 A19 param 2", ""},
      {"type 19 without param", "10 5 A19", "Stage3SelectType19Variant with param -1 does nothing"},
      {"type 19 param 3", "10 5 A19 param 3", "with param 3 does nothing"},
      {"placed pillar", "10 5 Stage3FallingFirePillar", "Stage3FallingFirePillar is dropped by the firefall"},
      {"the same codes on stage 2", "220 2 A13", "", "2"},
      {"only the hard map", "220 2 Stage3Snake only-hard", "(hard map)"},
  };
  for (const Case& c : cases) {
    Source s;
    s.stages = c.stages;
    // 240 columns, so a marker at column 220 lies on the map.
    for (std::string& row : s.terrain) row.append(200, row[0]);
    s.markers.push_back(c.marker);
    ExpectOneWarningOrNone(CompileWarnings(s), c.expected, c.what);
  }
}

// A stage-5 shutter gate takes only sizes 0-2 in its param's ones digit.
TEST(MapCompiler, WarnsAboutShutterGateParamsTheGateRefuses) {
  // Only the ones digit is checked: 12 and 21 have the digits 2 and 1 and pass, while 15 has 5 and
  // warns. A missing param is read as -1 and warns.
  struct Case {
    const char* marker;
    std::string expected;  // "" for no warning
  } cases[] = {
      {"10 5 Stage5ShutterGate param 0", ""},
      {"10 5 Stage5ShutterGate param 2", ""},
      {"10 5 Stage5ShutterGate param 12", ""},
      {"10 5 Stage5ShutterGate param 3", "column 10, row 5: warning: Stage5ShutterGate with param 3 is refused: its ones digit is its size, 0 to 2 (10 or more starts it open)"},
      {"10 5 Stage5ShutterGate param 15", "with param 15 is refused"},
      {"10 5 Stage5ShutterGate param 21", ""},
      {"10 5 Stage5ShutterGate", "with param -1 is refused"},
  };
  for (const Case& c : cases) {
    Source s;
    s.stages = "5";
    for (std::string& row : s.terrain) row.append(100, row[0]);
    s.markers.push_back(c.marker);
    ExpectOneWarningOrNone(CompileWarnings(s), c.expected, c.marker);
  }
}

// The stage-6 boss stops the scroll at the view's right edge x 14800 only
// while the target is below 1.5: the last speed code before then (or the
// big walker's landing, which sets 1.5) must leave less.
TEST(MapCompiler, WarnsAboutAStage6ScrollTheBossCannotStop) {
  // Column 370 times 40 px is x 14800, where the boss stops the scroll. Only speed codes left of
  // column 370 count. In "slowed too late", the codes at 370 and 371 are ignored, and the 1.0 at
  // column 300 is what counts. The big walker's landing counts like a speed of 1.5 and overrides
  // an earlier slower code. A slower code placed after the walker cancels that again.
  struct Case {
    const char* what;
    std::vector<std::string> markers;
    std::string expected;  // "" for no warning
  } cases[] = {
      {"slow enough", {"300 4 speed 1.0"}, ""},
      {"too fast", {"300 4 speed 1.5"}, "column 362, row 5: warning: Stage6Boss never stops the scroll: it stops it at the view's right edge x 14800 only while the target is below 1.5, and the speed code at column 300 leaves it at 1.5; put a speed below 1.5 but not 0 (speed 1.0) in a column left of 370"},
      {"slowed in time", {"300 4 speed 2.0", "369 4 speed 1.0"}, ""},
      {"slowed too late", {"300 4 speed 1.0", "370 4 speed 2.0", "371 4 speed 0.5"}, ""},
      {"sped up before the stop", {"300 4 speed 1.0", "369 4 speed 3.0"}, "leaves it at 3.0"},
      {"the walker lands after the code", {"300 4 speed 1.0", "320 5 Stage6BigWalker"}, "the big walker's landing leaves it at 1.5"},
      {"slowed after the walker", {"320 5 Stage6BigWalker", "340 4 speed 1.0"}, ""},
      {"no boss", {"300 4 speed 3.0", "-"}, ""},
      {"only the hard map", {"300 4 speed 2.0 only-hard"}, "(hard map)"},
  };
  for (const Case& c : cases) {
    Source s;
    s.stages = "6";
    for (std::string& row : s.terrain) row.append(400, row[0]);
    // "-" in a case's markers is a sentinel, not a marker: it stops the boss from being added, so
    // there is nothing to check.
    bool boss = true;
    for (const std::string& m : c.markers) {
      if (m == "-") {
        boss = false;
      } else {
        s.markers.push_back(m);
      }
    }
    // Every other case gets the boss at column 362, row 5. The "too fast" warning points at this
    // marker's cell, not at the speed code.
    if (boss) s.markers.push_back("362 5 Stage6Boss");
    ExpectOneWarningOrNone(CompileWarnings(s), c.expected, c.what);
  }
}

// The stage-6 walkers give the scroll back only when their wrecks land: a
// column with no floor anywhere they can walk would stall the stage.
TEST(MapCompiler, WarnsAboutAStage6WalkerWithAGapInItsFloor) {
  // A walker's range is given by the warning text: a walker at column 40 covers columns 41-63, one
  // at 80 covers 52-87, and the big walker at 318 covers 301-338. A gap outside that range, such
  // as 70 or 340, gives no warning.
  struct Case {
    const char* marker;
    int gapColumn;         // -1: unbroken floor
    std::string expected;  // "" for no warning
  } cases[] = {
      {"40 5 Stage6WalkerRobot", -1, ""},
      {"40 5 Stage6WalkerRobot", 50, "column 40, row 5: warning: Stage6WalkerRobot walks over columns 41-63, but column 50 has no floor below row 5"},
      {"40 5 Stage6WalkerRobot", 70, ""},
      {"80 5 Stage6WalkerRobot", 86, "walks over columns 52-87, but column 86"},
      {"318 5 Stage6BigWalker", -1, ""},
      {"318 5 Stage6BigWalker", 302, "Stage6BigWalker walks over columns 301-338, but column 302"},
      {"318 5 Stage6BigWalker", 340, ""},
  };
  for (const Case& c : cases) {
    Source s;
    s.stages = "6";
    for (std::string& row : s.terrain) row.append(400, row[0]);
    // Row 11 is the only floor in the widened terrain. Emptying one of its cells leaves that
    // column with no floor below the walker's row 5.
    if (c.gapColumn >= 0) s.terrain[11][c.gapColumn] = '.';
    s.markers.push_back(c.marker);
    ExpectOneWarningOrNone(CompileWarnings(s), c.expected, c.marker);
  }
}

// A rock wall's blocks circulate 300 px above and below a point 60 px right
// of and 20 px below its cell's centre; they must stay on the map and clear
// of the terrain, or the gaps the ship flies through close.
TEST(MapCompiler, WarnsAboutRockWallBandsOffTheMapOrThroughTerrain) {
  // For a wall at row 12, the blocks cover rows 4-21, that is 8 rows above to 9 below. Moving the
  // wall to row 5 or 25 shifts that band to -3..14 or 17..34, outside rows 0-29. Terrain at column
  // 20 (the wall's own column) or 23 is outside the blocks' columns. Terrain at column 21 or 22
  // inside the band is not.
  struct Case {
    const char* what;
    int wallRow;
    int rockColumn, rockRow;  // -1: no rock
    std::string expected;     // "" for no warning
  } cases[] = {
      {"clear", 12, -1, -1, ""},
      {"rock beside the blocks", 12, 23, 12, ""},
      {"rock in the wall's own cell column", 12, 20, 12, ""},
      {"rock in the band", 12, 21, 20, "column 20, row 12: warning: Stage2ScrollingRockWall's blocks run through rows 4-21 and columns around 22, through the terrain at column 21, row 20"},
      {"rock at the band's top", 12, 22, 4, "through the terrain at column 22, row 4"},
      {"too high", 5, -1, -1, "blocks run through rows -3-14, past the map's rows 0-29"},
      {"too low", 25, -1, -1, "blocks run through rows 17-34, past the map's rows 0-29"},
  };
  for (const Case& c : cases) {
    Source s;
    s.stages = "2";
    // Replaces the template's terrain with 30 empty rows of 140 columns, with no floor or ceiling,
    // so only the one rock placed below can touch the band.
    s.terrain.assign(30, std::string(140, '.'));
    if (c.rockColumn >= 0) s.terrain[static_cast<size_t>(c.rockRow)][static_cast<size_t>(c.rockColumn)] = '#';
    // The wall always sits at column 20 with param 1; only its row changes between cases.
    s.markers.push_back("20 " + std::to_string(c.wallRow) + " Stage2ScrollingRockWall param 1");
    const std::string warnings = CompileWarnings(s);
    if (c.expected.empty()) {
      EXPECT_EQ(warnings, "") << c.what;
    } else {
      // Only the presence of the text is checked here, not the number of warnings.
      EXPECT_NE(warnings.find(c.expected), std::string::npos) << c.what << "\n" << warnings;
    }
  }
}

// Stage 4's chain of mid-boss, battering ram and boss: the ram must be
// decoded before the scroll stops at the mid-boss (view right x 11200)
// and not culled behind that view; no checkpoint may lie between the
// mid-boss and the boss.
TEST(MapCompiler, WarnsAboutStage4RamAndCheckpointPlacements) {
  // Worked example from the messages: the ram at column 280 is at x 11260, beyond the mid-boss
  // stop with the view's right edge at 11200. At column 246 it is at x 9900. The stopped view's
  // left edge is 11200 - 640 = 10560, and 9900 lies 660 px behind it, more than 640. Column 247 is
  // 40 px farther right, 620 px behind, and passes.
  struct Case {
    const char* what;
    std::vector<std::string> markers;  // after the template's checkpoint 0 at column 3 and speed 1.0
    std::string expected;              // "" for no warning
  } cases[] = {
      {"ram in the arena", {"270 5 Stage4MidBoss", "277 9 Stage4BatteringRam", "375 4 Stage4Boss"}, ""},
      {"ram beyond the stop",
       {"270 5 Stage4MidBoss", "280 9 Stage4BatteringRam", "375 4 Stage4Boss"},
       "column 280, row 9: warning: Stage4BatteringRam at x 11260 is not decoded before the mid-boss dies"},
      {"ram far behind the stop",
       {"270 5 Stage4MidBoss", "246 9 Stage4BatteringRam", "375 4 Stage4Boss"},
       "Stage4BatteringRam at x 9900 is more than 640 px behind the view where the mid-boss stops it"},
      {"ram just within reach", {"270 5 Stage4MidBoss", "247 9 Stage4BatteringRam", "375 4 Stage4Boss"}, ""},
      {"checkpoint after the mid-boss",
       {"270 5 Stage4MidBoss", "277 9 Stage4BatteringRam", "300 5 checkpoint 1", "301 5 speed 2.0",
        "375 4 Stage4Boss"},
       "column 300, row 5: warning: checkpoint 1 lies between the mid-boss and the boss"},
      {"checkpoint before the mid-boss",
       {"200 5 checkpoint 1", "201 5 speed 2.0", "270 5 Stage4MidBoss", "277 9 Stage4BatteringRam",
        "375 4 Stage4Boss"},
       ""},
      {"only the hard map",
       {"270 5 Stage4MidBoss", "280 9 Stage4BatteringRam only-hard", "375 4 Stage4Boss"}, "(hard map)"},
  };
  for (const Case& c : cases) {
    Source s;
    s.stages = "4";
    // 440 columns, so the boss at column 375 lies on the map.
    for (std::string& row : s.terrain) row.append(400, row[0]);
    for (const std::string& m : c.markers) s.markers.push_back(m);
    const std::string warnings = CompileWarnings(s);
    if (c.expected.empty()) {
      EXPECT_EQ(warnings, "") << c.what;
    } else {
      EXPECT_NE(warnings.find(c.expected), std::string::npos) << c.what << "\n" << warnings;
      // Exactly one warning: a misplaced ram or checkpoint must not set off other warnings as
      // well.
      EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << c.what << "\n" << warnings;
    }
  }
}

// The shipped stage-4 map is free of them.
TEST(MapCompiler, Stage4MapPlacesNothingThatBreaksTheStage) {
  // The path is a string literal joined to the source-dir macro. The emptiness check below catches
  // a file that could not be read before compiling it.
  const std::string text = FileText(KORVANEX_SOURCE_DIR "/content/maps/stage4.map");
  ASSERT_FALSE(text.empty());
  StageMapSet maps;
  std::vector<std::string> errors;
  ASSERT_TRUE(CompileMapSource(text, "stage4.map", &maps, &errors)) << Joined(errors);
  EXPECT_EQ(Joined(StagePlacementWarnings(maps, "stage4.map")), "");
}

// The shipped stage-2 map is free of them.
TEST(MapCompiler, Stage2MapPlacesNothingThatBreaksTheStage) {
  const std::string text = FileText(KORVANEX_SOURCE_DIR "/content/maps/stage2.map");
  ASSERT_FALSE(text.empty());
  StageMapSet maps;
  std::vector<std::string> errors;
  ASSERT_TRUE(CompileMapSource(text, "stage2.map", &maps, &errors)) << Joined(errors);
  EXPECT_EQ(Joined(StagePlacementWarnings(maps, "stage2.map")), "");
}

}  // namespace
