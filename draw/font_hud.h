// The game's bitmap font and the in-stage HUD.
#pragma once

// Draws text with its first glyph's top-left at (x, y), each following
// character size pixels further right.
void DrawFontText(int x, int y, const char* text, int size);
// Draws a non-negative value right-aligned in positions places of width
// pixels from x; leading zeros are left blank.
void DrawFontNumber(int x, int y, int value, int positions, int width);

// The in-stage HUD: the masks over the edges the shaken map leaves bare,
// the score line over the top of the playfield and the panel below it.
// Reads the game state and changes none of it.
void DrawHud();
