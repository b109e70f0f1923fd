/*
 * Reads FMF map files from a path or from memory into an FmfMap and answers cell lookups on it.
 * Both loaders free what the map held and clear its header. TakeHeader then checks the sizes
 * against the bytes actually present, before AllocateLayerData and the copy run. Any failure
 * leaves the header zeroed, layerData null and map->error filled. InitFmfMap must run before the
 * first load or destroy, since each of them frees layerData. GetFmfCell reaches a layer through
 * GetFmfLayerData, and the CellToChip family turns a cell value into a chip or a spawn code.
 */
#include "engine/fmf_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/kit.h"

namespace {

// The byte order is fixed whatever the host's: bytes 16, 0, 0, 0 give 16, and 0, 1, 0, 0 give 256.
uint32_t ReadLittle32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// Any bitsPerCell other than 8, including 0 or 24, counts as 16-bit.
int BytesPerCell(const FmfMap* map) { return map->bitsPerCell == 8 ? 1 : 2; }

// Zeroed fields make a failed map inert: layerCount 0 makes GetFmfLayerData return null, and width
// 0 makes GetFmfCell reject every coordinate. map->error is left alone, so the reason for a
// failure outlives this call.
void ForgetHeader(FmfMap* map) {
  std::memset(map->magic, 0, sizeof(map->magic));
  map->dataSize = 0;
  map->width = 0;
  map->height = 0;
  map->cellWidth = 0;
  map->cellHeight = 0;
  map->layerCount = 0;
  map->bitsPerCell = 0;
}

// Takes the header and checks it against the bytes that follow it. Nothing
// in a file is trusted: the sizes must fit the data before anything is
// allocated or indexed.
bool TakeHeader(FmfMap* map, const uint8_t header[kFmfHeaderSize], uint64_t bytesAfterHeader) {
  // Every field is stored before any check so that the error messages below can print them; the
  // loaders clear them again when this returns false.
  std::memcpy(map->magic, header, 4);
  map->dataSize = ReadLittle32(header + 4);
  map->width = ReadLittle32(header + 8);
  map->height = ReadLittle32(header + 12);
  map->cellWidth = header[16];
  map->cellHeight = header[17];
  map->layerCount = header[18];
  map->bitsPerCell = header[19];
  if (std::memcmp(map->magic, "FMF_", 4) != 0) {
    std::snprintf(map->error, sizeof(map->error), "does not begin with \"FMF_\"");
    return false;
  }
  if (map->dataSize > kFmfMaxDataSize) {
    std::snprintf(map->error, sizeof(map->error),
                  "header asks for %u bytes of layer data, more than any map holds (%u)",
                  map->dataSize, kFmfMaxDataSize);
    return false;
  }
  if (map->dataSize > bytesAfterHeader) {
    std::snprintf(map->error, sizeof(map->error),
                  "is truncated: header asks for %u bytes of layer data, only %llu follow",
                  map->dataSize, static_cast<unsigned long long>(bytesAfterHeader));
    return false;
  }
  // Width x height fits 64 bits; once it is known to be at most dataSize
  // the product with layers and cell size cannot overflow either.
  const uint64_t cells = static_cast<uint64_t>(map->width) * map->height;
  // Example: 100x20 cells, 5 layers, 16-bit give 2000 x 5 x 2 = 20000 bytes, so a dataSize of
  // 20000 passes and 19999 fails. With layerCount 0 nothing is needed and any dataSize passes.
  // When the cells alone exceed dataSize the full product would too, so UINT64_MAX forces the
  // failure without multiplying.
  uint64_t needed = 0;
  if (map->layerCount > 0) {
    needed = cells > map->dataSize ? UINT64_MAX : cells * map->layerCount * BytesPerCell(map);
  }
  if (needed > map->dataSize) {
    std::snprintf(map->error, sizeof(map->error),
                  "%u layers of %ux%u %d-bit cells do not fit in its %u bytes of layer data",
                  map->layerCount, map->width, map->height, BytesPerCell(map) * 8, map->dataSize);
    return false;
  }
  return true;
}

bool AllocateLayerData(FmfMap* map) {
  // One byte at least, so an empty map still counts as loaded.
  map->layerData = static_cast<uint8_t*>(std::malloc(map->dataSize > 0 ? map->dataSize : 1));
  if (map->layerData == nullptr) {
    std::snprintf(map->error, sizeof(map->error), "no memory for %u bytes of layer data",
                  map->dataSize);
    return false;
  }
  return true;
}

}  // namespace

void InitFmfMap(FmfMap* map) {
  ForgetHeader(map);
  map->layerData = nullptr;
  map->error[0] = '\0';
}

void DestroyFmfMap(FmfMap* map) { FreeFmfMapData(map); }

void FreeFmfMapData(FmfMap* map) {
  std::free(map->layerData);
  map->layerData = nullptr;
}

// Measures the file by seeking to its end, reads the 20-byte header, checks it against the
// remaining length and reads exactly dataSize bytes; bytes after that are ignored. Every failure
// closes the file and returns 0, with the header zeroed and no layer data held.
int LoadFmfMap(FmfMap* map, const char* path) {
  FreeFmfMapData(map);
  ForgetHeader(map);
  map->error[0] = '\0';
  char reason[128];
  FILE* file = OpenRegularFileForReading(path, reason, sizeof reason);
  if (file == nullptr) {
    std::snprintf(map->error, sizeof(map->error), "cannot be opened (%s)", reason);
    return 0;
  }
  long fileSize = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) fileSize = std::ftell(file);
  if (fileSize < 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::snprintf(map->error, sizeof(map->error), "cannot be read");
    std::fclose(file);
    return 0;
  }
  uint8_t header[kFmfHeaderSize];
  if (fileSize < kFmfHeaderSize || std::fread(header, 1, kFmfHeaderSize, file) != kFmfHeaderSize) {
    std::snprintf(map->error, sizeof(map->error), "is %ld bytes long, shorter than its %d-byte header",
                  fileSize, kFmfHeaderSize);
    std::fclose(file);
    return 0;
  }
  if (!TakeHeader(map, header, static_cast<uint64_t>(fileSize) - kFmfHeaderSize) ||
      !AllocateLayerData(map)) {
    std::fclose(file);
    ForgetHeader(map);
    return 0;
  }
  if (std::fread(map->layerData, 1, map->dataSize, file) != map->dataSize) {
    std::snprintf(map->error, sizeof(map->error), "cannot be read to its end");
    std::fclose(file);
    FreeFmfMapData(map);
    ForgetHeader(map);
    return 0;
  }
  std::fclose(file);
  return 1;
}

// Runs the same checks as the file loader over a buffer of size bytes; the layer bytes are copied,
// so the buffer need not outlive the map.
int LoadFmfMapFromMemory(FmfMap* map, const uint8_t* bytes, size_t size) {
  FreeFmfMapData(map);
  ForgetHeader(map);
  map->error[0] = '\0';
  if (size < static_cast<size_t>(kFmfHeaderSize)) {
    std::snprintf(map->error, sizeof(map->error), "is %zu bytes long, shorter than its %d-byte header",
                  size, kFmfHeaderSize);
    return 0;
  }
  if (!TakeHeader(map, bytes, size - kFmfHeaderSize) || !AllocateLayerData(map)) {
    ForgetHeader(map);
    return 0;
  }
  if (map->dataSize > 0) std::memcpy(map->layerData, bytes + kFmfHeaderSize, map->dataSize);
  return 1;
}

// TakeHeader made sure that layerCount x cells x bytes per cell fits in dataSize, so any layer
// below layerCount starts inside the buffer. Layer 2 of a 100x20 16-bit map starts at 2 x 2000 x 2
// = 8000.
const uint8_t* GetFmfLayerData(const FmfMap* map, uint8_t layer) {
  if (map->layerData == nullptr || layer >= map->layerCount) return nullptr;
  const uint64_t offset =
      static_cast<uint64_t>(layer) * map->width * map->height * BytesPerCell(map);
  return map->layerData + offset;
}

int GetFmfCell(const FmfMap* map, int layer, int x, int y) {
  if (layer < 0 || layer > 255) return -1;
  if (static_cast<uint32_t>(x) >= map->width || static_cast<uint32_t>(y) >= map->height) return -1;
  const uint8_t* cells = GetFmfLayerData(map, static_cast<uint8_t>(layer));
  if (cells == nullptr) return -1;
  // Cells are stored row by row: x 3, y 2 on a 100-wide map is cell 203, and a 16-bit cell reads
  // bytes 406 and 407, low byte first.
  const uint64_t index = static_cast<uint64_t>(y) * map->width + static_cast<uint32_t>(x);
  if (BytesPerCell(map) == 1) return cells[index];
  return cells[index * 2] | (cells[index * 2 + 1] << 8);
}

uint32_t GetFmfWidth(const FmfMap* map) { return map->width; }
uint32_t GetFmfHeight(const FmfMap* map) { return map->height; }

// The low 8 bits are the chip's column on the sheet and the rest is its row. So 515 is column 3,
// row 2: chip 35 on a 16-column sheet and chip 27 on a 12-column one. A column past the sheet's
// width gives -1.
int CellToChip(int value, int sheetColumns) {
  // Only -1 (a layer the map lacks) is negative.
  if (value < 0) return -1;
  const int column = value % 256;
  const int row = value / 256;
  if (column >= sheetColumns) return -1;
  return row * sheetColumns + column;
}

int PictureChipOfCell(int value, int sheetColumns, int chipCount) {
  const int chip = CellToChip(value, sheetColumns);
  return chip < chipCount ? chip : -1;
}

int TerrainCodeOfCell(int value) { return CellToChip(value, 16); }

// Codes outside these ranges are not kept in the terrain layer; these include 0 and the checkpoint
// codes 16, 17 and 32 to 34.
bool IsStoredTerrainCode(int t) {
  return (t >= 1 && t <= 15) || (t >= 18 && t <= 31) || (t >= 44 && t <= 53) ||
         (t >= 60 && t <= 63) || (t >= 76 && t <= 79) || (t >= 92 && t <= 95) ||
         (t >= 108 && t <= 111) || (t >= 124 && t <= 127);
}

int CheckpointOfTerrainCode(int t) {
  switch (t) {
    case 16: return 0;
    case 17: return 1;
    case 32: return 2;
    case 33: return 3;
    case 34: return 4;
    default: return -1;
  }
}

// Code cell 5 with parameter cell 2 gives 2005. A parameter whose column is past 16 is taken as
// its raw value, so 20 stays 20. Both 300 and the -1 of a missing layer fall outside 0..63 and
// become 0. The code stays below 256, so it never reaches the thousands that hold the parameter.
int ObjectOfCells(int codeCell, int paramCell) {
  // A map without object layers: -1, which the spawner ignores.
  if (codeCell < 0) return -1;
  const int k = CellToChip(codeCell, 16);
  // Codes past the chip sheet would spill into the parameter.
  if (k < 0 || k >= kTileChipCount) return 0;
  int p = CellToChip(paramCell, 16);
  if (p < 0) p = paramCell;
  if (p < 0 || p > 63) p = 0;
  return p * 1000 + k;
}
