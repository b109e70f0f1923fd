// The content generator: file formats, the ending text's limits, the
// verifier, and the generated tree itself.
#include <gtest/gtest.h>
#include <unistd.h>

#ifdef KORVANEX_DATA_ROOT

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "art.h"
#include "content.h"
#include "formats.h"
#include "synth.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// A scratch folder of this process, removed at the end of the test.
struct TempFolder {
  // Members are initialised in declaration order, so scratch exists before path reads it.
  ScratchFolder scratch;
  fs::path path = scratch.path();
  explicit TempFolder(const char* name) : scratch(name) {}
};

// The set is loaded once and shared by every test; after a failed load, loaded stays false, so
// each call retries and reports the error again.
const ContentSet& Sources() {
  static ContentSet set;
  static bool loaded = false;
  if (!loaded) {
    std::string error;
    loaded = LoadContentSet(std::string(KORVANEX_SOURCE_DIR) + "/content", set, error);
    EXPECT_TRUE(loaded) << error;
  }
  return set;
}

}  // namespace

// Each problem is reported as its own failure, then the counts pin how many sound and music
// entries the sources hold.
TEST(ContentGenerator, GeneratedTreeVerifiesClean) {
  const auto problems = VerifyTree(KORVANEX_DATA_ROOT, Sources());
  for (const std::string& p : problems) ADD_FAILURE() << p;
  EXPECT_EQ(Sources().sounds.size(), 63u);
  EXPECT_EQ(Sources().music.size(), 13u);
}

// Builds a four-entry set by hand: the font design is loaded first because every entry uses the
// font recipe. The ending text is set but ed.txt is never written, so it must be reported missing.
TEST(ContentGenerator, VerifierFindsMissingShortAndBrokenFiles) {
  const TempFolder scratch("korvanex_verify");
  const fs::path& root = scratch.path;
  ContentSet set;
  std::string error;
  ASSERT_TRUE(LoadFontDesign(std::string(KORVANEX_SOURCE_DIR) + "/content/font.txt", error)) << error;
  auto entry = [](const char* path, int cells, int cols, int rows, int w, int h) {
    ImageEntry e;
    e.path = path, e.cells = cells, e.cols = cols, e.rows = rows, e.cellW = w, e.cellH = h, e.recipe = "font";
    return e;
  };
  // Two by two cells of 8x8 need a 16x16 picture: a is 8x8 and must be too small, b is 16x16 and
  // must pass.
  set.images = {entry("data/a.bmp", 4, 2, 2, 8, 8), entry("data/b.png", 4, 2, 2, 8, 8), entry("data/c.bmp", 1, 1, 1, 4, 4),
                entry("data/d.png", 1, 1, 1, 4, 4)};
  set.images[3].params["opaque"] = "1";
  set.endingText = "HELLO\n";
  Image small(8, 8), fine(16, 16), magenta(4, 4);
  FillAll(magenta, Colour(0x102030));
  ASSERT_TRUE(WriteImageFile((root / "data/a.bmp").string(), small, false));  // one row of cells short
  ASSERT_TRUE(WriteImageFile((root / "data/b.png").string(), fine, false));
  // A file that starts with a BMP signature but holds no valid image.
  std::ofstream(root / "data/c.bmp") << "BM not really";
  ASSERT_TRUE(WriteImageFile((root / "data/d.png").string(), magenta, false));
  {
    // A transparent hole in a picture drawn opaque.
    DecodedImage d;
    ASSERT_TRUE(ReadImageFile((root / "data/d.png").string(), d, error));
    Image withHole = ToImage(d);
    withHole.at(1, 1) = {};
    ASSERT_TRUE(WriteImageFile((root / "data/d.png").string(), withHole, false));
  }
  const auto problems = VerifyTree(root.string(), set);
  // True when any reported problem contains the text as a substring.
  auto mentions = [&](const std::string& text) {
    for (const std::string& p : problems)
      if (p.find(text) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(mentions("data/a.bmp: 8x8 is smaller"));
  EXPECT_FALSE(mentions("data/b.png"));
  EXPECT_TRUE(mentions("data/c.bmp"));
  EXPECT_TRUE(mentions("data/d.png: drawn opaque"));
  EXPECT_TRUE(mentions("data/ed.txt: missing"));
}

// Each format is tried with lower and upper-case extensions. An opaque pixel of the key colour
// must come back changed, so the key in a read picture marks only pixels never drawn: index 2 is
// (2,0) and index 14 is (4,2), the last of the 5x3.
TEST(ContentGenerator, ImagesKeepTheTransparentKeyExact) {
  const TempFolder scratch("korvanex_formats");
  const fs::path& root = scratch.path;
  Image im(5, 3);
  im.at(0, 0) = Colour(0xff00ff);  // opaque magenta must not turn transparent
  im.at(1, 0) = Colour(0x123456);
  for (const char* name : {"x.bmp", "x.png", "X.PNG"}) {
    SCOPED_TRACE(name);
    const std::string path = (root / name).string();
    ASSERT_TRUE(WriteImageFile(path, im, false));
    DecodedImage d;
    std::string error;
    ASSERT_TRUE(ReadImageFile(path, d, error)) << error;
    ASSERT_EQ(d.w, 5);
    ASSERT_EQ(d.h, 3);
    EXPECT_NE(d.rgba[0] & 0xffffff, 0xff00ffu);
    EXPECT_EQ(d.rgba[1] & 0xffffff, 0x123456u);
    EXPECT_EQ(d.rgba[2] & 0xffffff, 0xff00ffu);  // never drawn: the key
    EXPECT_EQ(d.rgba[14] & 0xffffff, 0xff00ffu);
  }
  // A real alpha channel where one is asked for.
  Image ramp(2, 1);
  // Alpha 1 must read back as 255 in the top byte, and 0.5 as 128 within one.
  ramp.at(0, 0) = {0, 0, 0, 1};
  ramp.at(1, 0) = {0, 0, 0, 0.5f};
  ASSERT_TRUE(WriteImageFile((root / "ramp.png").string(), ramp, true));
  DecodedImage d;
  std::string error;
  ASSERT_TRUE(ReadImageFile((root / "ramp.png").string(), d, error));
  EXPECT_EQ(d.rgba[0] >> 24, 255u);
  EXPECT_NEAR(static_cast<int>(d.rgba[1] >> 24), 128, 1);
}

TEST(ContentGenerator, EndingTextLimits) {
  const std::string s63(63, 'A'), s64(64, 'A');
  std::string lines64, lines65;
  for (int i = 0; i < 64; i++) lines64 += "L\n";
  lines65 = lines64 + "L\n";
  struct Case {
    const char* name;
    std::string text;
    bool ok;
    size_t lines;
  };
  // 63 characters pass and 64 fail; 64 lines pass and 65 fail. Line counts are checked only for
  // accepted text.
  const Case cases[] = {
      {"63 characters", s63 + "\n", true, 1},
      {"64 characters", s64 + "\n", false, 0},
      {"64 lines", lines64, true, 64},
      {"65 lines", lines65, false, 0},
      {"an empty line inside ends the reading early", "A\n\nB\n", false, 0},
      {"trailing empty lines are fine", "A\nB\n\n\n", true, 2},
      {"CR LF source", "A\r\nB\r\n", true, 2},
      {"a space keeps a blank line", "A\n \nB\n", true, 3},
      {"a character the font lacks", "A\tB\n", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> lines;
    std::string error;
    EXPECT_EQ(SplitEndingText(c.text, lines, error), c.ok) << error;
    if (c.ok) {
      EXPECT_EQ(lines.size(), c.lines);
    }
  }
  // What is written ends every line in CR LF.
  const TempFolder scratch("korvanex_ed");
  const fs::path& root = scratch.path;
  // An empty string back means the write succeeded.
  ASSERT_EQ(WriteEndingText((root / "ed.txt").string(), "ONE\nTWO\n"), "");
  std::ifstream in(root / "ed.txt", std::ios::binary);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(written, "ONE\r\nTWO\r\n");
}

TEST(ContentGenerator, SoundsAndMusicRenderAsDescribed) {
  std::vector<float> samples;
  std::string error;
  // The noise starts at 0.25 s and lasts 0.5 s, so the effect ends at 0.75 s, after the square's
  // 0.5 s.
  ASSERT_TRUE(RenderEffect("wave=square f=440 dur=0.5 vol=0.5; wave=noise f=2000 t=0.25 dur=0.5", samples, error)) << error;
  EXPECT_EQ(samples.size(), static_cast<size_t>(0.75 * kSampleRate));
  EXPECT_FALSE(RenderEffect("wave=organ f=440", samples, error));
  EXPECT_FALSE(RenderEffect("wave=sine f=440 dur=0", samples, error));

  bool once = false;
  // One 8-step pattern played twice gives 16 steps; at 0.125 s a step the loop is exactly 2 s of
  // samples.
  const std::string loop = "tempo 120\nvoice v square\npattern A\nv c4 - . . e4 - . .\nend\nsong A A\n";
  ASSERT_TRUE(RenderMusic(loop, samples, once, error)) << error;
  EXPECT_FALSE(once);
  EXPECT_EQ(samples.size(), static_cast<size_t>(16 * 0.125 * kSampleRate));  // a loop is exactly its steps
  // substr(10) drops "tempo 120\n", so "once 1" follows the tempo line; a song played once renders
  // one second longer than its steps.
  ASSERT_TRUE(RenderMusic("tempo 120\nonce 1\n" + loop.substr(10), samples, once, error)) << error;
  EXPECT_TRUE(once);
  EXPECT_EQ(samples.size(), static_cast<size_t>((16 * 0.125 + 1) * kSampleRate));
  // A note named h9 and a song naming an undefined pattern must both be rejected.
  EXPECT_FALSE(RenderMusic("tempo 120\nvoice v square\npattern A\nv h9\nend\nsong A\n", samples, once, error));
  EXPECT_FALSE(RenderMusic("tempo 120\nsong B\n", samples, once, error));

  // The warning plays once and ends within a few seconds; the rest of the
  // tracks are as the music sets play them.
  for (const MusicEntry& m : Sources().music) {
    SCOPED_TRACE(m.path);
    ASSERT_TRUE(RenderMusic(m.source, samples, once, error)) << error;
    // Which tracks play once is decided by substrings of their paths.
    const bool playsOnce = m.path.find("warning") != std::string::npos || m.path.find("end.ogg") != std::string::npos ||
                           m.path.find("gameover") != std::string::npos;
    EXPECT_EQ(once, playsOnce);
    const double seconds = static_cast<double>(samples.size()) / kSampleRate;
    if (m.path.find("warning") != std::string::npos) {
      EXPECT_LT(seconds, 8.0);
    }
    if (!playsOnce) {
      EXPECT_GE(seconds, 12.0);
    }
  }
}

TEST(ContentGenerator, DrawingIsDeterministic) {
  // Two draws of the same entry give the same pixels.
  for (const ImageEntry& e : Sources().images) {
    // Only these three entries are drawn twice, and only the red and alpha channels are compared.
    if (e.path != "data/font.png" && e.path != "data/effect/bak1.bmp" && e.path != "data/map/stage3_1/map3_2.bmp") continue;
    SCOPED_TRACE(e.path);
    Image a, b;
    bool alpha = false;
    std::string error;
    ASSERT_TRUE(DrawEntry(e, a, alpha, error)) << error;
    ASSERT_TRUE(DrawEntry(e, b, alpha, error)) << error;
    ASSERT_EQ(a.px.size(), b.px.size());
    for (size_t i = 0; i < a.px.size(); i++) {
      ASSERT_EQ(a.px[i].r, b.px[i].r);
      ASSERT_EQ(a.px[i].a, b.px[i].a);
    }
  }
}

// The weapon-select scene writes each row's label over the picture (at
// size 14, 20-pixel glyphs): the picture keeps those places plain, dark
// band with no text and no rule of its own, or every label shows twice.
TEST(ContentGenerator, WeaponSelectPictureLeavesItsLabelsToTheGame) {
  DecodedImage picture;
  std::string error;
  ASSERT_TRUE(ReadImageFile(std::string(KORVANEX_DATA_ROOT) + "/data/weapon/weaponselect.bmp", picture, error)) << error;
  ASSERT_EQ(picture.w, 640);
  ASSERT_EQ(picture.h, 480);
  struct Label {
    int x, y;
    const char* text;
  } labels[] = {
      {48, 51, "main weapon"},
      {48, 163, "primary sub weapon"},
      {48, 259, "secondary sub weapon"},
      {48, 371, "charge weapon"},
  };
  for (const Label& label : labels) {
    SCOPED_TRACE(label.text);
    // The band checked runs 14 pixels a character plus 6: "main weapon" at x 48 ends at 48 + 154 +
    // 6 = 208, over 20 rows from y.
    const int right = label.x + 14 * static_cast<int>(std::string(label.text).size()) + 6;
    int brightest = 0;
    for (int y = label.y; y < label.y + 20; y++) {
      for (int x = label.x; x < right; x++) {
        const uint32_t p = picture.rgba[static_cast<size_t>(y) * 640 + x];
        // Shifts 0, 8 and 16 take the three colour bytes; the alpha byte is ignored.
        for (int shift : {0, 8, 16}) brightest = std::max(brightest, static_cast<int>((p >> shift) & 0xFF));
      }
    }
    // Every colour byte in the band must stay below 128.
    EXPECT_LT(brightest, 128);
  }
}

#endif  // KORVANEX_DATA_ROOT
