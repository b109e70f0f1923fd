// The FMF map file: a 20-byte header ("FMF_", layer data size, width,
// height, cell width, cell height, layer count, bits per cell; all
// little-endian) and the layers one after another, row by row, of 8- or
// 16-bit cells; and what a cell of each layer means.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int kBackChipCount = 144;   // 12 x 12 chips of 80 pixels
constexpr int kTileChipCount = 256;   // 16 x 16 chips of 40 pixels
constexpr int kFmfHeaderSize = 20;
// No map needs more; a header asking for more is corrupt.
constexpr uint32_t kFmfMaxDataSize = 16u << 20;

// A map file in memory. The header fields are exactly as read.
struct FmfMap {
  char magic[4];
  uint32_t dataSize;
  uint32_t width;
  uint32_t height;
  uint8_t cellWidth;
  uint8_t cellHeight;
  uint8_t layerCount;
  uint8_t bitsPerCell;
  uint8_t* layerData;  // dataSize bytes, or null when nothing is loaded
  char error[192];     // why the last load failed
};

void InitFmfMap(FmfMap* map);
void DestroyFmfMap(FmfMap* map);
// 1 on success; 0 with nothing held and map->error saying what was wrong.
int LoadFmfMap(FmfMap* map, const char* path);
int LoadFmfMapFromMemory(FmfMap* map, const uint8_t* bytes, size_t size);
void FreeFmfMapData(FmfMap* map);
// The start of a layer's cells, or null.
const uint8_t* GetFmfLayerData(const FmfMap* map, uint8_t layer);
// 0..255 (8-bit) or 0..65535 (16-bit); -1 for a layer or cell the map lacks.
int GetFmfCell(const FmfMap* map, int layer, int x, int y);
uint32_t GetFmfWidth(const FmfMap* map);
uint32_t GetFmfHeight(const FmfMap* map);

// The chip a picture, terrain or object cell names on a sheet of
// sheetColumns chips to a row, or -1 for none.
int CellToChip(int value, int sheetColumns);

// The same, with chips past the sheet's chipCount counting as none: they
// would draw nothing.
int PictureChipOfCell(int value, int sheetColumns, int chipCount);
// The terrain code a terrain-layer cell holds (its chip on a sheet of 16).
int TerrainCodeOfCell(int value);
// The checkpoint (0..4) a terrain code marks, or -1.
int CheckpointOfTerrainCode(int code);
// The codes the terrain layer keeps: shapes and currents.
bool IsStoredTerrainCode(int code);
// The spawn code of an object cell from its two layers' cells:
// parameter x 1000 + code; 0 for none; -1 for a map without object layers.
int ObjectOfCells(int codeCell, int paramCell);
