// FMF map files and the stage's map layers.
#pragma once

#include <cstddef>

#include "engine/fmf_file.h"

constexpr int kBackMapMaxColumns = 80;
constexpr int kBackMapMaxRows = 20;
constexpr int kMapMaxColumns = 640;
constexpr int kMapMaxRows = 80;
// A map narrower than the screen would push the camera left of column 0.
constexpr int kMapMinColumns = 16;
constexpr int kMapLoopRowCount = 10;
constexpr int kCheckpointSlots = 5;
// The stage's map layers, [row][column]. Empty cells hold -1 (0 in the
// object layer).
extern int gBackLayer0[kBackMapMaxRows][kBackMapMaxColumns];
extern int gBackLayer1[kBackMapMaxRows][kBackMapMaxColumns];
extern int gTileLayerA[kMapMaxRows][kMapMaxColumns];
extern int gTileLayerB[kMapMaxRows][kMapMaxColumns];
extern int gTerrainLayer[kMapMaxRows][kMapMaxColumns];
extern int gObjectLayer[kMapMaxRows][kMapMaxColumns];

extern short gBackMapWidth;
extern short gBackMapHeight;
extern short gMapWidth;
extern short gMapHeight;
// 1: ten rows are copied below the main map (stages 2 and 5).
extern short gMapLoopRows;

extern short gCheckpointCount;
extern int gCheckpointX[kCheckpointSlots];
extern int gCheckpointY[kCheckpointSlots];
extern int gCheckpointColumn[kCheckpointSlots];
extern int gCheckpointRow[kCheckpointSlots];

// Empties every map layer.
void ClearMapLayers();
// The object cell at a column and row; 0 outside the map.
int GetObjectCell(int column, int row);

// Fills the background layers from a loaded map. 0 when the map cannot be
// used (the reason goes to error). Warnings name mapName unless it is null.
int FillBackgroundLayers(const FmfMap* map, char* error, size_t errorSize);
// Fills the main map's layers and checkpoints and resets the camera, as the
// stage load does after reading the main map.
int FillMainLayers(const FmfMap* map, const char* mapName, char* error, size_t errorSize);
// The map side of the stage load: both maps of the stage. 1 on success;
// 0 after a message on stderr naming the file and what is wrong.
int LoadStageMaps(short stage);
