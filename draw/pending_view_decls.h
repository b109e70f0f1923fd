// TEMPORARY: camera and map names that their branches are finishing now,
// declared here with the owners' types so that the drawing and the stage
// scripts build on their own. This file and its .cpp go when those
// branches are merged; includes then point at engine/camera.h and
// engine/fmf_map.h.
#pragma once

// ---- camera (engine/camera.h) ----
extern double gScrollSpeed;
extern double gScrollSpeedTarget;
extern double gBackDrawX0;
extern double gBackDrawY0;
extern double gBackDrawX1;
extern double gBackDrawY1;
extern double gStage4BackOriginX;

// ---- map layers (engine/fmf_map.h) ----
constexpr int kBackMapMaxColumns = 80;
constexpr int kBackMapMaxRows = 20;
constexpr int kMapMaxColumns = 640;
constexpr int kMapMaxRows = 80;
extern int gBackLayer0[kBackMapMaxRows][kBackMapMaxColumns];
extern int gBackLayer1[kBackMapMaxRows][kBackMapMaxColumns];
extern int gTileLayerA[kMapMaxRows][kMapMaxColumns];
extern int gTileLayerB[kMapMaxRows][kMapMaxColumns];
extern short gBackMapWidth;
extern short gBackMapHeight;
extern short gMapWidth;
extern short gMapHeight;
