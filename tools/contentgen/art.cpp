/*
 * Looks up named colour palettes and drawing recipes, and draws one manifest entry into an image.
 * DrawEntry sizes the output from the entry and gives a sheet recipe the whole image. Otherwise it
 * draws each cell with a cell recipe and copies the cells into a grid of cols columns. Both
 * lookups scan null-terminated tables in a fixed order and return the first name that matches.
 */
#include "art.h"

#include <cstring>

// Any name not listed, "bronze" included, falls through to the last return.
Palette GetPalette(const std::string& name) {
  // Enemies wear warm metals; their lights are hot yellow or red so they
  // never read as the player's cool blue ship.
  if (name == "copper") return {Colour(0xb8643a), Colour(0xf0a070), Colour(0x5a2a18), Colour(0xffd040), Colour(0xff5030)};
  if (name == "rust") return {Colour(0x9a5030), Colour(0xd08860), Colour(0x4a2414), Colour(0xffc040), Colour(0xff4020)};
  if (name == "gold") return {Colour(0xc89a3c), Colour(0xf4d890), Colour(0x604418), Colour(0xff6030), Colour(0xff3020)};
  if (name == "crimson") return {Colour(0xa83a34), Colour(0xe08070), Colour(0x501818), Colour(0xffd850), Colour(0xffe060)};
  if (name == "iron") return {Colour(0x8a7a6a), Colour(0xc8b8a4), Colour(0x3c3028), Colour(0xffb030), Colour(0xff5020)};
  if (name == "brass") return {Colour(0xb08a48), Colour(0xe8cc8c), Colour(0x544020), Colour(0xff5040), Colour(0xffe070)};
  if (name == "rock") return {Colour(0x7a6a5a), Colour(0xa89888), Colour(0x3a3028), Colour(0x9a8a70), Colour(0xffa040)};
  if (name == "lava") return {Colour(0x5a3028), Colour(0x8a5040), Colour(0x281410), Colour(0xffa020), Colour(0xffe070)};
  if (name == "purple") return {Colour(0x8a5a7a), Colour(0xc898b8), Colour(0x402838), Colour(0xffc040), Colour(0xff6040)};
  // The player's side: bright and cool.
  if (name == "ship") return {Colour(0xd8e4f0), Colour(0xffffff), Colour(0x4a6a90), Colour(0x2a8cff), Colour(0x80f0ff)};
  return {Colour(0xb07a3a), Colour(0xe8b878), Colour(0x54341a), Colour(0xffd040), Colour(0xff5030)};  // bronze
}

CellFn FindCellRecipe(const std::string& name) {
  // Each table ends at an entry whose name is null; a name found in an earlier table shadows the
  // same name in a later one.
  for (const CellRecipe* table : {kPlayerCellRecipes, kEffectCellRecipes, kEnemyCellRecipes, kWorldCellRecipes})
    for (const CellRecipe* r = table; r->name; r++)
      if (name == r->name) return r->fn;
  return nullptr;
}

SheetFn FindSheetRecipe(const std::string& name) {
  for (const SheetRecipe* table : {kWorldSheetRecipes, kEnemySheetRecipes})
    for (const SheetRecipe* r = table; r->name; r++)
      if (name == r->name) return r->fn;
  return nullptr;
}

bool DrawEntry(const ImageEntry& e, Image& out, bool& keepAlpha, std::string& error) {
  // The output is replaced before the lookup, so it is left blank-sized even when false is
  // returned.
  out = Image(e.Width(), e.Height());
  keepAlpha = e.Get("alpha") == "1";
  // Sheet recipes are tried first, so a name in both kinds draws as a sheet.
  if (SheetFn sheet = FindSheetRecipe(e.recipe)) {
    sheet(out, e);
    return true;
  }
  CellFn fn = FindCellRecipe(e.recipe);
  if (!fn) {
    error = "unknown recipe " + e.recipe;
    return false;
  }
  for (int i = 0; i < e.cells; i++) {
    // Each cell gets a fresh blank image; with cols 4 and 16x16 cells, cell 5 lands at x 16, y 16.
    Image cell(e.cellW, e.cellH);
    fn(cell, i, e);
    Copy(out, cell, (i % e.cols) * e.cellW, (i / e.cols) * e.cellH);
  }
  return true;
}
