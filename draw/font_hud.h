// The game's bitmap font and the in-stage HUD.
#pragma once

// Draws text with its first glyph's top-left at (x, y), each following
// character size pixels further right.
void DrawFontText(int x, int y, const char* text, int size);
