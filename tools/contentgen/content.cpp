/*
 * Loads the content/ sources into a ContentSet, checks a generated data tree against that set, and
 * paints contact sheets of its pictures. LoadContentSet must run first: it loads the font design
 * that DrawText relies on, reads the image and sound lists, collects the music sources and reads
 * the ending text. SplitEndingText is the one rule for the ending text. The loader,
 * WriteEndingText and VerifyTree all run it, so a text that passes at load time passes again when
 * it is written and when it is checked.
 */
#include "content.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include "art.h"
#include "formats.h"

// Stops at the first failure and leaves a message in error. The font goes first because it fills a
// global glyph table that DrawText reads.
bool LoadContentSet(const std::string& dir, ContentSet& set, std::string& error) {
  if (!LoadFontDesign(dir + "/font.txt", error)) return false;
  if (!ReadManifest(dir + "/images.txt", set.images, error)) return false;
  if (!ReadSoundList(dir + "/sounds.txt", set.sounds, error)) return false;
  std::error_code ec;
  std::vector<std::filesystem::path> tunes;
  // Each .mus file directly inside dir/music becomes one entry. A directory error ends the loop
  // and is left in ec, which is reported just below.
  for (const auto& entry : std::filesystem::directory_iterator(dir + "/music", ec))
    if (entry.path().extension() == ".mus") tunes.push_back(entry.path());
  if (ec) {
    error = dir + "/music: " + ec.message();
    return false;
  }
  std::sort(tunes.begin(), tunes.end());  // listing order is not stable
  for (const auto& p : tunes) {
    MusicEntry m;
    m.sourcePath = p.string();
    // The output name comes from the stem, so content/music/title.mus becomes
    // data/music/title.ogg.
    m.path = "data/music/" + p.stem().string() + ".ogg";
    if (!ReadTextFile(m.sourcePath, m.source)) {
      error = m.sourcePath + ": cannot read";
      return false;
    }
    set.music.push_back(m);
  }
  if (!ReadTextFile(dir + "/ed.txt", set.endingText)) {
    error = dir + "/ed.txt: cannot read";
    return false;
  }
  std::vector<std::string> lines;
  // The text is checked now only so that a bad ed.txt fails before anything is generated. The
  // split lines are thrown away, and the raw text is kept for WriteEndingText.
  if (!SplitEndingText(set.endingText, lines, error)) {
    error = dir + "/ed.txt: " + error;
    return false;
  }
  return true;
}

bool SplitEndingText(const std::string& text, std::vector<std::string>& lines, std::string& error) {
  lines.clear();
  std::string cur;
  // open marks characters after the last LF. Text without a final newline keeps its last line, and
  // text ending in LF adds no extra empty line.
  bool open = false;
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') {
      lines.push_back(cur);
      cur.clear();
      open = false;
      continue;
    }
    cur.push_back(c);
    open = true;
  }
  if (open) lines.push_back(cur);
  // Trailing empty lines are harmless: the reader stops at the first one.
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  // The limits are at most kEndingMaxLines lines, each at most kEndingMaxChars characters.
  if (lines.size() > static_cast<size_t>(kEndingMaxLines)) {
    error = std::to_string(lines.size()) + " lines; the game reads at most " + std::to_string(kEndingMaxLines);
    return false;
  }
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string& l = lines[i];
    if (l.empty()) {
      error = "line " + std::to_string(i + 1) + " is empty: the game would stop reading there (use a space)";
      return false;
    }
    if (l.size() > static_cast<size_t>(kEndingMaxChars)) {
      error = "line " + std::to_string(i + 1) + " has " + std::to_string(l.size()) + " characters; at most " + std::to_string(kEndingMaxChars);
      return false;
    }
    // Only printable ASCII 32..126 passes. Tabs and any byte above 126, such as UTF-8 sequences,
    // are refused.
    for (unsigned char c : l)
      if (c < 32 || c > 126) {
        error = "line " + std::to_string(i + 1) + " has a character the font cannot draw";
        return false;
      }
  }
  return true;
}

// Returns "" on success or a short reason. It splits the text again so that a file is written only
// from valid lines. Every line, the last included, ends in CR LF, which VerifyTree later demands.
std::string WriteEndingText(const std::string& path, const std::string& text) {
  std::vector<std::string> lines;
  std::string error;
  if (!SplitEndingText(text, lines, error)) return error;
  // Creates the parent folders of path first; the file name itself is never made a folder.
  if (!MakeDirectories(path)) return "cannot make folders";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return "cannot write";
  for (const std::string& l : lines) std::fprintf(f, "%s\r\n", l.c_str());
  return std::fclose(f) == 0 ? "" : "cannot write";
}

// Runs every check without stopping early. Within one file the checks are chained with else, so a
// sound, a tune or the ending text yields at most one problem. An image can report both a size
// problem and a colour problem.
std::vector<std::string> VerifyTree(const std::string& root, const ContentSet& set) {
  std::vector<std::string> problems;
  auto say = [&](const std::string& path, const std::string& what) { problems.push_back(path + ": " + what); };
  for (const ImageEntry& e : set.images) {
    DecodedImage d;
    std::string error;
    if (!ReadImageFile(root + "/" + e.path, d, error)) {
      say(e.path, error);
      continue;
    }
    // Cells are cut left to right, then down: the picture must cover the
    // rows the used cells lie in.
    const int usedRows = (e.cells + e.cols - 1) / e.cols;
    const int needW = (e.cells >= e.cols ? e.cols : e.cells) * e.cellW, needH = usedRows * e.cellH;
    if (d.w < needW || d.h < needH)
      say(e.path, std::to_string(d.w) + "x" + std::to_string(d.h) + " is smaller than its cells need (" + std::to_string(needW) + "x" +
                      std::to_string(needH) + ")");
    // An entry marked opaque=1 may not hold a pixel whose RGB is exactly magenta, whatever its
    // alpha, because ToImage reads that colour back as transparent. The first such pixel is
    // reported and the scan stops.
    if (e.Get("opaque") == "1")
      for (uint32_t v : d.rgba)
        if ((v & 0xffffff) == 0xff00ff) {
          say(e.path, "drawn opaque but holds the transparent colour");
          break;
        }
  }
  // A sound must parse as PCM WAV, use 16 bits per sample and hold at least one frame.
  for (const SoundEntry& s : set.sounds) {
    WavInfo info;
    std::string error;
    if (!ReadWavInfo(root + "/" + s.path, info, error)) say(s.path, error);
    else if (info.bits != 16) say(s.path, "not 16-bit");
    else if (info.frames == 0) say(s.path, "silent: no samples");
  }
  for (const MusicEntry& m : set.music) {
    double seconds = 0;
    int rate = 0;
    std::string error;
    // A tune must decode completely and last at least a second. The warning tune may run at most 8
    // seconds.
    if (!ReadOggInfo(root + "/" + m.path, seconds, rate, error)) say(m.path, error);
    else if (seconds < 1.0) say(m.path, "shorter than a second");
    else if (m.path == "data/music/warning.ogg" && seconds > 8.0) say(m.path, "the warning must end within a few seconds");
  }
  std::string text, error;
  std::vector<std::string> lines;
  // The checks run in order: missing, invalid by SplitEndingText, empty, then no CR LF anywhere.
  // One CR LF anywhere satisfies the last check, since WriteEndingText ends every line that way.
  if (!ReadTextFile(root + "/" + kEndingTextPath, text)) say(kEndingTextPath, "missing");
  else if (!SplitEndingText(text, lines, error)) say(kEndingTextPath, error);
  else if (lines.empty()) say(kEndingTextPath, "empty");
  else if (text.find("\r\n") == std::string::npos) say(kEndingTextPath, "lines must end in CR LF");
  return problems;
}

// Returns false only when a page cannot be written. An image that fails to decode still gets a
// tile, with its error as the label.
bool WriteContactSheets(const std::string& root, const std::string& outDir, const ContentSet& set, const std::string& only, int tile) {
  // Pages of thumbnails, transparent pixels on a dark checker, each
  // labelled with its path and size.
  tile = std::max(64, tile);
  // Each slot is tile pixels square plus a 24-pixel strip for two label lines, on a 1440x1080
  // page. Example: tile 240 gives 6 columns and 1080/264 = 4 rows, so 24 thumbnails fit a page and
  // 50 images need 3 pages.
  const int cols = std::max(1, 1440 / tile), rowsPerPage = std::max(1, 1080 / (tile + 24));
  // --only keeps entries whose data path contains it. The list holds pointers into set.images,
  // which stays unchanged for the whole call.
  std::vector<const ImageEntry*> list;
  for (const ImageEntry& e : set.images)
    if (only.empty() || e.path.find(only) != std::string::npos) list.push_back(&e);
  const int perPage = cols * rowsPerPage;
  const int pages = (static_cast<int>(list.size()) + perPage - 1) / perPage;
  for (int page = 0; page < pages; page++) {
    Image sheet(cols * tile, rowsPerPage * (tile + 24));
    FillAll(sheet, Colour(0x202428));
    for (int k = 0; k < perPage; k++) {
      const size_t index = static_cast<size_t>(page) * perPage + k;
      if (index >= list.size()) break;
      const ImageEntry& e = *list[index];
      const int ox = (k % cols) * tile, oy = (k / cols) * (tile + 24);
      DecodedImage d;
      std::string error;
      // Takes the text after the last slash. With no slash, rfind gives npos, npos + 1 wraps to 0,
      // and the whole path is kept.
      std::string label = e.path.substr(e.path.rfind('/') + 1);
      if (ReadImageFile(root + "/" + e.path, d, error)) {
        const Image im = ToImage(d);
        // Fits the picture in tile - 8 pixels. Enlargements use a whole factor of at most 4, so
        // pixels stay square blocks, while reductions keep the exact fraction. At tile 240, a
        // 32x32 sprite gives s = 7.25, scale 4 and 128x128; a 640x480 picture gives s = 0.3625 and
        // 232x174.
        const float s = std::min(static_cast<float>(tile - 8) / im.w, static_cast<float>(tile - 8) / im.h);
        const float scale = s >= 1 ? std::min(4.0f, std::floor(s)) : s;
        const int w = std::max(1, static_cast<int>(im.w * scale)), h = std::max(1, static_cast<int>(im.h * scale));
        const Image small = Resized(im, w, h);
        const int x0 = ox + (tile - w) / 2, y0 = oy + 4 + (tile - 8 - h) / 2;
        // The 6-pixel checker fills only the thumbnail's area, so transparent pixels show it and
        // the rest of the tile stays plain.
        for (int y = 0; y < h; y++)
          for (int x = 0; x < w; x++) sheet.at(x0 + x, y0 + y) = ((x / 6 + y / 6) % 2) ? Colour(0x303438) : Colour(0x383c40);
        Blit(sheet, small, x0, y0);
        label += " " + std::to_string(d.w) + "x" + std::to_string(d.h);
      } else {
        label += " " + error;
      }
      DrawText(sheet, ox + 4, oy + tile + 4, label, 1, Colour(0xffffff), Colour(0xc0c0c0), Colour(0x000000));
      if (e.cells > 1) DrawText(sheet, ox + 4, oy + tile + 13, std::to_string(e.cells) + " CELLS " + std::to_string(e.cols) + "X" + std::to_string(e.rows), 1,
                                Colour(0x9fd8ff), Colour(0x9fd8ff), Colour(0x000000));
    }
    char name[64];
    // Pages are numbered from 0 with two digits: contact_00.png, contact_01.png and so on.
    std::snprintf(name, sizeof name, "/contact_%02d.png", page);
    if (!WriteImageFile(outDir + name, sheet, false)) {
      std::fprintf(stderr, "contentgen: cannot write %s%s\n", outDir.c_str(), name);
      return false;
    }
  }
  // A page of its own for the font: the sheet blown up, and sample text
  // set with the glyphs the way the game sets it (20-pixel cells, 14 apart).
  DecodedImage fontSheet;
  std::string fontError;
  // The font page is drawn only without --only, and it is skipped without a message when
  // data/font.png cannot be read.
  if (only.empty() && ReadImageFile(root + "/data/font.png", fontSheet, fontError)) {
    const Image glyphs = ToImage(fontSheet);
    Image page(1440, 1080);
    FillAll(page, Colour(0x202428));
    const Image big = Resized(glyphs, glyphs.w * 3, glyphs.h * 3);
    // The sheet is tripled, so a 20-pixel cell becomes 60 pixels. At most 6 cell rows (360 pixels)
    // are shown, and the 60-pixel checker lines up with the cells.
    for (int y = 0; y < std::min(big.h, 6 * 60); y++)
      for (int x = 0; x < big.w; x++) {
        page.at(20 + x, 20 + y) = (((x / 60) + (y / 60)) % 2) ? Colour(0x303438) : Colour(0x383c40);
        Blend(page, 20 + x, 20 + y, big.at(x, y));
      }
    const char* samples[] = {"SCORE+      123450   HI-SCORE+      500000", "STAGE CLEAR   BONUS   PERFECT!",
                             "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG", "0123456789 !\"#$%&'()*+,-./:;<=>?@[",
                             "   GAME OVER      CONTINUE?  YES  NO"};
    int y = 420;
    for (const char* line : samples) {
      int x = 20;
      // Each glyph is drawn at twice its size, so the advance is 28 pixels and each glyph covers
      // 40x40.
      for (const char* p = line; *p; p++, x += 14 * 2) {
        // Same folding as Find in font.cpp: lower case becomes upper case and codes 91..96 become
        // 91. Codes outside 17..95 are skipped but still advance x.
        int code = static_cast<unsigned char>(*p);
        if (code >= 97 && code <= 122) code -= 32;
        if (code >= 91 && code <= 96) code = 91;
        if (code < 17 || code > 95) continue;
        // Glyphs sit in a 16-column grid of 20-pixel cells. 'A' (65) is column 1, row 4, so its
        // cell starts at (20, 80). Using u / 2 and v / 2 doubles each source pixel.
        for (int v = 0; v < 40; v++)
          for (int u = 0; u < 40; u++)
            Blend(page, x + u, y + v, glyphs.at((code % 16) * 20 + u / 2, (code / 16) * 20 + v / 2));
      }
      y += 56;
    }
    if (!WriteImageFile(outDir + "/contact_font.png", page, false)) return false;
  }
  // The count covers the numbered pages only, not the font page.
  std::printf("contentgen: %d contact sheet pages in %s\n", pages, outDir.c_str());
  return true;
}
