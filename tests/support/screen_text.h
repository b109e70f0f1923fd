// Reads back the texts the bitmap font drew, from the headless draw log.
#pragma once

#include <string>
#include <vector>

#include "core/resources.h"
#include "platform/headless/headless.h"

// Gives glyph n the handle 1000 + n, so the draw log tells characters apart.
inline void UseLoggedFontGlyphs() {
  for (int i = 0; i < 96; i++) gFontGlyphs[i] = 1000 + i;
}

struct ScreenText {
  std::string text;
  int x, y;         // top-left of the leftmost glyph
  int green;        // the green brightness it was drawn at
};

// One entry per run of glyphs 14 pixels apart on one line, in drawing
// order (a number, drawn right to left, reads left to right here too).
inline std::vector<ScreenText> ScreenTexts() {
  std::vector<ScreenText> texts;
  int lastX = 0;
  int direction = 0;
  bool open = false;
  for (const HeadlessDrawCall& call : HeadlessDrawLog()) {
    const bool glyph = call.op == HeadlessDrawOp::Image && call.handle >= 1000 && call.handle < 1096;
    if (!glyph) {
      open = false;
      continue;
    }
    const char c = static_cast<char>(call.handle - 1000);
    ScreenText* run = open ? &texts.back() : nullptr;
    const int dx = call.x - lastX;
    if (run != nullptr && run->y == call.y && (dx == 14 || dx == -14) && (direction == 0 || direction == dx)) {
      direction = dx;
      if (dx > 0) {
        run->text += c;
      } else {
        run->text.insert(run->text.begin(), c);
        run->x = call.x;
      }
    } else {
      texts.push_back({std::string(1, c), call.x, call.y, call.brightG});
      direction = 0;
      open = true;
    }
    lastX = call.x;
  }
  return texts;
}

inline const ScreenText* FindScreenText(const std::vector<ScreenText>& texts, const std::string& text) {
  for (const ScreenText& t : texts) {
    if (t.text == text) return &t;
  }
  return nullptr;
}
