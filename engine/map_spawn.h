// Spawning from the map's object layer and the camera codes.
#pragma once

#include <cstdint>

struct Actor;

// The scan window, recomputed by every scan from the previous frame's view.
extern int gScanColumnFirst;
extern int gScanColumnEnd;
extern int gScanRowFirst;
extern int gScanRowEnd;
// The first column and row of the last scan; -1 after loading.
extern int gLastScanColumn;
extern int gLastScanRow;
// 1: columns are scanned over the whole map height, not just the view's rows.
extern uint8_t gObjectScanFullHeight;

// Decodes the cells entering and leaving the view, or the whole view at an
// area start (stage frame 0).
void ScanMapObjects();
// Spawns or applies what an object cell holds. Actor codes spawn unless
// suppressed; camera codes apply at their own edge only.
void DecodeMapCell(int value, int column, int row, uint8_t suppressActors, uint8_t leading);
void SpawnMapActorA(int type, int column, int row, uint8_t leading, short param);
void SpawnMapActorB(int type, int column, int row, uint8_t leading, short param);
void ApplyCameraMapCode(short n, int column, int row);
void InitActorAtCell(Actor* pool, short slot, int type, int column, int row, uint8_t leading,
                     short param);
// A spawn y moved into the part of a vertical loop the view is in.
double AdjustSpawnYForLoop(double y);
// -20 or +20 for parameters that ask an actor to sit half a cell higher or lower.
int GetMapParamYOffset(short param);
