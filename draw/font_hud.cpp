#include "draw/font_hud.h"

void DrawFontText(int, int, const char*, int) {}
