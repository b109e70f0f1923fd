// Spawning from the map's object layer and the camera codes.
#pragma once

#include <cstdint>

// The scan window of the last scan; reset by the map loader.
extern int gScanColumnFirst;
extern int gScanColumnEnd;
extern int gScanRowFirst;
extern int gScanRowEnd;
extern int gLastScanColumn;
extern int gLastScanRow;
extern uint8_t gObjectScanFullHeight;

void ScanMapObjects();
