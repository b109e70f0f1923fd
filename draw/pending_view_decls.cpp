/*
 * Defines the camera positions, scroll speeds, background and tile map layers and map sizes that
 * the matching header declares extern; all start at zero as namespace-scope statics.
 */
#include "draw/pending_view_decls.h"

double gScrollSpeed;
double gScrollSpeedTarget;
double gBackDrawX0;
double gBackDrawY0;
double gBackDrawX1;
double gBackDrawY1;
double gStage4BackOriginX;

int gBackLayer0[kBackMapMaxRows][kBackMapMaxColumns];
int gBackLayer1[kBackMapMaxRows][kBackMapMaxColumns];
int gTileLayerA[kMapMaxRows][kMapMaxColumns];
int gTileLayerB[kMapMaxRows][kMapMaxColumns];
short gBackMapWidth;
short gBackMapHeight;
short gMapWidth;
short gMapHeight;
