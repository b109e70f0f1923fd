#include "engine/map_spawn.h"

int gScanColumnFirst;
int gScanColumnEnd;
int gScanRowFirst;
int gScanRowEnd;
int gLastScanColumn = -1;
int gLastScanRow = -1;
uint8_t gObjectScanFullHeight;

void ScanMapObjects() {}
