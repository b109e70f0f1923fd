#include "engine/map_spawn.h"

uint8_t gObjectScanFullHeight;

void ScanMapObjects() {}
