// The game's bitmap font and the in-stage HUD.
#pragma once

// Draws text with its first glyph's top-left at (x, y), each following
// character size pixels further right.
void DrawFontText(int x, int y, const char* text, int size);
// Draws a non-negative value right-aligned in positions places of width
// pixels from x; leading zeros are left blank.
void DrawFontNumber(int x, int y, int value, int positions, int width);
