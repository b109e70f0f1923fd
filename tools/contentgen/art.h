// Drawing recipes: each turns a manifest entry into its picture.
#pragma once

#include <string>

#include "canvas.h"
#include "manifest.h"

// Draws the whole sheet (cols*cellW x rows*cellH). keepAlpha is set for
// pictures that need a real alpha channel. False (with error) for an
// unknown recipe or bad parameters.
bool DrawEntry(const ImageEntry& e, Image& out, bool& keepAlpha, std::string& error);

// The bitmap font designed in content/font.txt: 5x7 glyphs.
bool LoadFontDesign(const std::string& path, std::string& error);
// Draws text with the font at the given pixel scale; returns the width drawn.
int DrawText(Image& im, int x, int y, const std::string& text, int scale, Rgba top, Rgba bottom, Rgba outline);
int TextWidth(const std::string& text, int scale);
// Large lettering: each ink block lit on its open top edge, shaded below.
void DrawTextBevel(Image& im, int x, int y, const std::string& text, int scale, Rgba top, Rgba bottom);
// Centred on cx.
void DrawTextCentred(Image& im, int cx, int y, const std::string& text, int scale, Rgba top, Rgba bottom, Rgba outline);

// ---- shared pieces, one file per family ----
using CellFn = void (*)(Image& cell, int index, const ImageEntry& e);
CellFn FindCellRecipe(const std::string& name);    // art_*.cpp register theirs
using SheetFn = void (*)(Image& sheet, const ImageEntry& e);
SheetFn FindSheetRecipe(const std::string& name);

struct CellRecipe {
  const char* name;
  CellFn fn;
};
struct SheetRecipe {
  const char* name;
  SheetFn fn;
};
extern const CellRecipe kPlayerCellRecipes[];
extern const CellRecipe kEffectCellRecipes[];
extern const CellRecipe kEnemyCellRecipes[];
extern const CellRecipe kWorldCellRecipes[];
extern const SheetRecipe kWorldSheetRecipes[];
extern const SheetRecipe kEnemySheetRecipes[];

// Warm metallic enemy palettes and other named colour sets.
struct Palette {
  Rgba base, light, dark, accent, glow;
};
Palette GetPalette(const std::string& name);
// Stars scattered above maxY (the whole picture when maxY <= 0).
void Starfield(Image& im, uint32_t seed, int count, float bright, int maxY = 0);
// Frame phase 0..1 of cell index within a strip of n frames.
inline float Phase(int index, int n) { return n <= 1 ? 0.0f : static_cast<float>(index) / static_cast<float>(n); }
