// The game's bitmap font: the design is read from content/font.txt and
// used both for data/font.png and for the texts the generator paints
// into pictures (popups, icons, panels), so all lettering looks alike.
#include <algorithm>
#include <array>
#include <sstream>

#include "art.h"

namespace {

// One 5x7 design. defined stays false for any code the design file never mentions, and Find treats
// such a code as having no glyph.
struct Glyph {
  bool defined = false;
  std::array<uint8_t, 35> ink{};  // 5 x 7
};
// Shared table, indexed by 7-bit code, filled by LoadFontDesign and read by every drawing call.
// The design must therefore be loaded before any text is drawn.
std::array<Glyph, 128> gGlyphs;

// Folds lower case onto upper case and codes 91..96 onto 91. Returns null for codes 128 and up or
// for undefined glyphs, and callers still advance past a null glyph, which is how a space takes
// room.
const Glyph* Find(char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
  if (c >= 91 && c <= 96) c = 91;
  if (c >= 128 || !gGlyphs[c].defined) return nullptr;
  return &gGlyphs[c];
}

}  // namespace

bool LoadFontDesign(const std::string& path, std::string& error) {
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
    int code = -1;
    // A header is either "glyph X" with exactly one character, taking that character's code, or
    // "code N" with a decimal number. Any other line is skipped. A non-numeric N reads as 0, and a
    // negative one is skipped like any other line.
    if (line.rfind("glyph ", 0) == 0 && line.size() == 7) code = static_cast<unsigned char>(line[6]);
    if (line.rfind("code ", 0) == 0) code = std::atoi(line.c_str() + 5);
    if (code < 0) continue;
    if (code >= 128) {
      error = path + ":" + std::to_string(number) + ": code out of range";
      return false;
    }
    Glyph g;
    g.defined = true;
    for (int row = 0; row < 7; row++) {
      if (!std::getline(in, line)) {
        error = path + ": glyph " + std::to_string(code) + " is cut short";
        return false;
      }
      number++;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // After a trailing CR is dropped, each of the 7 rows must be exactly 5 characters of '.' (no
      // ink) or '#' (ink).
      if (line.size() != 5 || line.find_first_not_of(".#") != std::string::npos) {
        error = path + ":" + std::to_string(number) + ": a glyph row is 5 of '.' or '#'";
        return false;
      }
      for (int col = 0; col < 5; col++) g.ink[row * 5 + col] = line[col] == '#';
    }
    // A later definition of the same code replaces the earlier one.
    gGlyphs[code] = g;
  }
  return true;
}

// Each character advances 6 units (5 of ink and 1 gap), and the gap after the last character is
// dropped: "ABC" at scale 2 is 3*12-2 = 34 pixels.
int TextWidth(const std::string& text, int scale) { return static_cast<int>(text.size()) * 6 * scale - scale; }

int DrawText(Image& im, int x, int y, const std::string& text, int scale, Rgba top, Rgba bottom, Rgba outline) {
  // Outline first, over the whole string, so neighbouring letters do not
  // cut into each other's ink.
  const int h = 7 * scale;
  // Both passes walk the same glyph positions, advancing 6*scale per character whether or not a
  // glyph is defined.
  for (int pass = 0; pass < 2; pass++) {
    int cx = x;
    for (char ch : text) {
      const Glyph* g = Find(ch);
      if (g) {
        for (int row = 0; row < 7; row++)
          for (int col = 0; col < 5; col++) {
            if (!g->ink[row * 5 + col]) continue;
            const int px = cx + col * scale, py = y + row * scale;
            if (pass == 0) {
              // Each ink square is grown by one pixel on every side. An outline with alpha 0 is
              // skipped entirely.
              if (outline.a > 0) FillRect(im, px - 1, py - 1, px + scale + 1, py + scale + 1, outline);
            } else {
              for (int v = 0; v < scale; v++) {
                // The gradient spans the glyph's full height, not one row. At scale 2, h = 14, so
                // the last pixel row (6*2+1 = 13) gets t = 13/13, the bottom colour.
                const float t = h > 1 ? static_cast<float>(row * scale + v) / (h - 1) : 0;
                FillRect(im, px, py + v, px + scale, py + v + 1, Mix(top, bottom, t));
              }
            }
          }
      }
      cx += 6 * scale;
    }
  }
  // Returns the width of the whole string, undefined glyphs included.
  return TextWidth(text, scale);
}

void DrawTextCentred(Image& im, int cx, int y, const std::string& text, int scale, Rgba top, Rgba bottom, Rgba outline) {
  DrawText(im, cx - TextWidth(text, scale) / 2, y, text, scale, top, bottom, outline);
}

void DrawTextBevel(Image& im, int x, int y, const std::string& text, int scale, Rgba top, Rgba bottom) {
  // edge is the bevel width: scale 4 gives 1 pixel and scale 8 gives 2.
  const int h = 7 * scale, edge = std::max(1, scale / 4);
  int cx = x;
  for (char ch : text) {
    const Glyph* g = Find(ch);
    if (g) {
      // Cells outside the 5x7 grid count as no ink, so the bevel also shows along a glyph's outer
      // border.
      auto ink = [&](int row, int col) { return row >= 0 && row < 7 && col >= 0 && col < 5 && g->ink[row * 5 + col]; };
      for (int row = 0; row < 7; row++)
        for (int col = 0; col < 5; col++) {
          if (!ink(row, col)) continue;
          const int px = cx + col * scale, py = y + row * scale;
          for (int v = 0; v < scale; v++) {
            Rgba c = Mix(top, bottom, static_cast<float>(row * scale + v) / (h - 1));
            // The top and bottom bands of a block are lightened or darkened only where no ink lies
            // directly above or below.
            if (v < edge && !ink(row - 1, col)) c = Lighten(c, 0.65f);
            if (v >= scale - edge && !ink(row + 1, col)) c = Scale(c, 0.55f);
            FillRect(im, px, py + v, px + scale, py + v + 1, c);
          }
          // The left and right sides use the middle colour, lighter on the left and darker on the
          // right, and only where the neighbouring cell is empty.
          if (!ink(row, col - 1)) FillRect(im, px, py, px + edge, py + scale, Lighten(Mix(top, bottom, 0.5f), 0.3f));
          if (!ink(row, col + 1)) FillRect(im, px + scale - edge, py, px + scale, py + scale, Scale(Mix(top, bottom, 0.5f), 0.6f));
        }
    }
    cx += 6 * scale;
  }
}
