/*
 * Holds the stage's map layers and checkpoints in fixed-size global arrays and fills them from FMF
 * files. LoadStageMaps reads the background file first, then a main file chosen by stage traits
 * and difficulty, and hands them to FillBackgroundLayers and FillMainLayers. FillMainLayers also
 * resets the camera and scroll globals, records checkpoints and appends loop rows, so gMapLoopRows
 * must be set before it runs. Empty cells are set across the arrays' whole capacity, not only
 * inside the map.
 */
#include "engine/fmf_map.h"

#include <cstdio>
#include <cstring>

#include "core/game_state.h"
#include "engine/actors.h"
#include "engine/camera.h"
#include "engine/map_spawn.h"
#include "engine/player_ship.h"
#include "engine/power_on.h"
#include "engine/stage_traits.h"

int gBackLayer0[kBackMapMaxRows][kBackMapMaxColumns];
int gBackLayer1[kBackMapMaxRows][kBackMapMaxColumns];
int gTileLayerA[kMapMaxRows][kMapMaxColumns];
int gTileLayerB[kMapMaxRows][kMapMaxColumns];
// Holds only codes that IsStoredTerrainCode accepts; checkpoint codes go to the checkpoint arrays
// instead.
int gTerrainLayer[kMapMaxRows][kMapMaxColumns];
// Holds spawn codes from ObjectOfCells, which is -1 where a map has no object layers.
int gObjectLayer[kMapMaxRows][kMapMaxColumns];

short gBackMapWidth;
short gBackMapHeight;
short gMapWidth;
short gMapHeight;
short gMapLoopRows;

// These arrays are indexed by checkpoint number; X and Y are the centre pixel of the checkpoint's
// 40-pixel cell, so column 7, row 3 gives (300, 140).
short gCheckpointCount;
int gCheckpointX[kCheckpointSlots];
int gCheckpointY[kCheckpointSlots];
int gCheckpointColumn[kCheckpointSlots];
int gCheckpointRow[kCheckpointSlots];

// Empties the layers (as a stage's release does) and forgets the map's
// size and checkpoints.
void ResetMapAtPowerOn() {
  ClearMapLayers();
  gBackMapWidth = 0;
  gBackMapHeight = 0;
  gMapWidth = 0;
  gMapHeight = 0;
  gMapLoopRows = 0;
  gCheckpointCount = 0;
  std::memset(&gCheckpointX, 0, sizeof gCheckpointX);
  std::memset(&gCheckpointY, 0, sizeof gCheckpointY);
  std::memset(&gCheckpointColumn, 0, sizeof gCheckpointColumn);
  std::memset(&gCheckpointRow, 0, sizeof gCheckpointRow);
}

void ClearMapLayers() {
  for (int r = 0; r < kBackMapMaxRows; ++r) {
    for (int c = 0; c < kBackMapMaxColumns; ++c) {
      gBackLayer0[r][c] = -1;
      gBackLayer1[r][c] = -1;
    }
  }
  for (int r = 0; r < kMapMaxRows; ++r) {
    for (int c = 0; c < kMapMaxColumns; ++c) {
      gTileLayerA[r][c] = -1;
      gTileLayerB[r][c] = -1;
      gTerrainLayer[r][c] = -1;
      gObjectLayer[r][c] = 0;
    }
  }
}

// The first test uses the loaded map's size, loop rows included; the second stops any larger width
// or height from indexing past the arrays.
int GetObjectCell(int column, int row) {
  if (column < 0 || column >= gMapWidth || row < 0 || row >= gMapHeight) return 0;
  if (column >= kMapMaxColumns || row >= kMapMaxRows) return 0;
  return gObjectLayer[row][column];
}

namespace {

// gCameraBottom comes from gMapHeight, so this runs after the file height is stored and before the
// loop rows are added; 50 rows give (50 + 1) x 40 = 2040. It also clears the checkpoints, which
// the caller then refills.
void ResetCameraForNewMap() {
  gScanColumnFirst = gScanColumnEnd = gScanRowFirst = gScanRowEnd = 0;
  gLastScanColumn = gLastScanRow = -1;
  gScreenOffsetX = gScreenOffsetY = 0;
  gStage4BackOriginX = 0;
  gBackDrawX0 = gBackDrawY0 = gBackDrawX1 = gBackDrawY1 = 0;
  gBackOffsetX0 = gBackOffsetY0 = gBackOffsetX1 = gBackOffsetY1 = 0;
  gCameraTop = gCameraTopTarget = 0;
  gCameraBottom = gCameraBottomTarget = (gMapHeight + 1) * 40.0;
  gWrapXStart = gWrapXEnd = 0;
  gWrapXState = 0;
  gWrapYTop = gWrapYBottom = 0;
  gWrapYState = 0;
  gViewJumpY = 0;
  gObjectScanFullHeight = 0;
  gCameraLeft = 0;
  gCameraRight = 640;
  gScrollSpeedTarget = gScrollSpeed = gScrollStepX = gScrollStepY = 0;
  gScrollAngle = -1;
  gActiveBossType = -1;
  gCameraSnap = 0;
  gCheckpointCount = 0;
  for (int i = 0; i < kCheckpointSlots; ++i) {
    gCheckpointX[i] = gCheckpointY[i] = gCheckpointColumn[i] = gCheckpointRow[i] = 0;
  }
}

}  // namespace

// Accepts 1x1 to 80x20 cells and clears the whole capacity. It then fills from layers 0 and 1 on a
// 12-column sheet of 144 chips, and a missing layer 1 leaves -1 cells. The camera is not touched.
int FillBackgroundLayers(const FmfMap* map, char* error, size_t errorSize) {
  if (map->width == 0 || map->height == 0 || map->width > kBackMapMaxColumns ||
      map->height > kBackMapMaxRows) {
    std::snprintf(error, errorSize, "background map is %ux%u cells; it must be 1x1 to %dx%d",
                  map->width, map->height, kBackMapMaxColumns, kBackMapMaxRows);
    return 0;
  }
  gBackMapWidth = static_cast<short>(map->width);
  gBackMapHeight = static_cast<short>(map->height);
  for (int r = 0; r < kBackMapMaxRows; ++r) {
    for (int c = 0; c < kBackMapMaxColumns; ++c) {
      gBackLayer0[r][c] = -1;
      gBackLayer1[r][c] = -1;
    }
  }
  for (int r = 0; r < gBackMapHeight; ++r) {
    for (int c = 0; c < gBackMapWidth; ++c) {
      gBackLayer0[r][c] = PictureChipOfCell(GetFmfCell(map, 0, c, r), 12, kBackChipCount);
      gBackLayer1[r][c] = PictureChipOfCell(GetFmfCell(map, 1, c, r), 12, kBackChipCount);
    }
  }
  return 1;
}

int FillMainLayers(const FmfMap* map, const char* mapName, char* error, size_t errorSize) {
  // With loop rows the file may be at most 70 rows high, so that the 10 copies still fit the
  // 80-row arrays.
  const int loopRows = gMapLoopRows == 1 ? kMapLoopRowCount : 0;
  if (map->width < static_cast<uint32_t>(kMapMinColumns) || map->width > kMapMaxColumns ||
      map->height == 0 || map->height > static_cast<uint32_t>(kMapMaxRows - loopRows)) {
    std::snprintf(error, errorSize,
                  "main map is %ux%u cells; it must be %d to %d wide and 1 to %d high%s",
                  map->width, map->height, kMapMinColumns, kMapMaxColumns, kMapMaxRows - loopRows,
                  loopRows > 0 ? " on a stage with loop rows" : "");
    return 0;
  }
  gMapWidth = static_cast<short>(map->width);
  gMapHeight = static_cast<short>(map->height);
  ResetCameraForNewMap();
  for (int r = 0; r < kMapMaxRows; ++r) {
    for (int c = 0; c < kMapMaxColumns; ++c) {
      gTileLayerA[r][c] = gTileLayerB[r][c] = gTerrainLayer[r][c] = -1;
      gObjectLayer[r][c] = 0;
    }
  }
  bool seen[kCheckpointSlots] = {};
  const int fileRows = gMapHeight;
  // Rows past the file are loop rows that copy the file's rows from the top: with 50 file rows,
  // row 53 copies row 3. A copied row repeats picture and terrain but no checkpoints or objects.
  // In a file under 10 rows high, the later copies read beyond it and come out empty.
  for (int r = 0; r < fileRows + loopRows; ++r) {
    const bool copied = r >= fileRows;
    const int sourceRow = copied ? r - fileRows : r;
    for (int c = 0; c < gMapWidth; ++c) {
      gTileLayerA[r][c] = PictureChipOfCell(GetFmfCell(map, 0, c, sourceRow), 16, kTileChipCount);
      gTileLayerB[r][c] = PictureChipOfCell(GetFmfCell(map, 1, c, sourceRow), 16, kTileChipCount);
      const int t = TerrainCodeOfCell(GetFmfCell(map, 2, c, sourceRow));
      const int checkpoint = CheckpointOfTerrainCode(t);
      if (checkpoint >= 0 && copied) {
        // A copied row repeats the picture only.
      } else if (checkpoint >= 0 && seen[checkpoint]) {
        if (mapName != nullptr) {
          std::fprintf(stderr, "map %s: checkpoint %d repeated at column %d, row %d; ignored\n",
                       mapName, checkpoint, c, r);
        }
      } else if (checkpoint >= 0) {
        seen[checkpoint] = true;
        gCheckpointCount = static_cast<short>(gCheckpointCount + 1);
        gCheckpointX[checkpoint] = c * 40 + 20;
        gCheckpointY[checkpoint] = r * 40 + 20;
        gCheckpointColumn[checkpoint] = c;
        gCheckpointRow[checkpoint] = r;
        // This runs mid-loop, while gMapHeight is still the file's height and the camera has just
        // been reset.
        if (checkpoint == 0) RespawnAtCheckpoint();
      } else if (IsStoredTerrainCode(t)) {
        gTerrainLayer[r][c] = t;
      }
      if (!copied) gObjectLayer[r][c] = ObjectOfCells(GetFmfCell(map, 3, c, r), GetFmfCell(map, 4, c, r));
    }
  }
  // The layers stay filled and the camera stays reset even when this returns 0.
  if (!seen[0]) {
    std::snprintf(error, errorSize, "main map has no checkpoint 0");
    return 0;
  }
  // Checkpoints are taken in number order; one after a gap is never reached.
  short count = 0;
  while (count < kCheckpointSlots && seen[count]) ++count;
  // Example: with checkpoints 0, 1 and 3 seen, count is 2 and checkpoint 3 is reported.
  // seen[count] is always false, so the scan can start just past it.
  for (int i = count + 1; i < kCheckpointSlots; ++i) {
    if (seen[i] && mapName != nullptr) {
      std::fprintf(stderr, "map %s: checkpoint %d ignored; there is no checkpoint %d\n", mapName,
                   i, count);
    }
  }
  gCheckpointCount = count;
  // From here on the loop rows count as part of the map, as GetObjectCell sees it.
  gMapHeight = static_cast<short>(fileRows + loopRows);
  return 1;
}

namespace {

// Reads one map file; on failure says which and why on stderr.
bool ReadMapFile(FmfMap* map, const char* path) {
  if (LoadFmfMap(map, path) == 1) return true;
  std::fprintf(stderr, "map %s: %s\n", path, map->error);
  return false;
}

}  // namespace

// The background file is mapNb.fmf. The main file is mapN.fmf for a stage with a single main map
// or at Hard and above, and mapNe.fmf otherwise. A failed read leaves nothing held, so the early
// returns after a read need no destroy.
int LoadStageMaps(short stage) {
  FmfMap map;
  InitFmfMap(&map);
  char path[64];
  char error[192];
  std::snprintf(path, sizeof(path), "data/map/stage%d_1/map%db.fmf", stage, stage);
  if (!ReadMapFile(&map, path)) return 0;
  if (FillBackgroundLayers(&map, error, sizeof(error)) == 0) {
    std::fprintf(stderr, "map %s: %s\n", path, error);
    DestroyFmfMap(&map);
    return 0;
  }
  // The background cells have already been copied out, so its bytes can be freed before the main
  // file is read.
  FreeFmfMapData(&map);
  if (StageTraitsOf(stage).singleMainMap || GetDifficulty() >= DifficultyHard) {
    std::snprintf(path, sizeof(path), "data/map/stage%d_1/map%d.fmf", stage, stage);
  } else {
    std::snprintf(path, sizeof(path), "data/map/stage%d_1/map%de.fmf", stage, stage);
  }
  if (!ReadMapFile(&map, path)) return 0;
  const int filled = FillMainLayers(&map, path, error, sizeof(error));
  if (filled == 0) std::fprintf(stderr, "map %s: %s\n", path, error);
  DestroyFmfMap(&map);
  return filled;
}
