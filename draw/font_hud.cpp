#include "draw/font_hud.h"

#include "platform/kit.h"
#include "shell/resources.h"

void DrawFontText(int x, int y, const char* text, int size) {
  if (text == nullptr) return;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p != 0; p++) {
    int code = *p;
    if (code >= 128) code = 0;
    if (code >= 'a' && code <= 'z') code -= 32;
    // The font has one glyph for the six codes after 'Z'.
    if (code >= 91 && code <= 96) code = 91;
    if (code >= 17) DrawImage(x, y, gFontGlyphs[code], 1);
    x += size;
  }
}

void DrawFontNumber(int x, int y, int value, int positions, int width) {
  if (value < 0) value = 0;
  int digits = 1;
  for (long long limit = 10; value >= limit; limit *= 10) digits++;
  int rest = value;
  for (int place = 0; place < positions && place < digits; place++) {
    const int digit = rest % 10;
    rest /= 10;
    DrawImage(x + (positions - 1 - place) * width, y, gFontGlyphs['0' + digit], 1);
  }
}
