// Spawning from the map's object layer and the camera codes.
#pragma once

#include <cstdint>

// 1 once a camera code widened the object scan to the camera's full height.
extern uint8_t gObjectScanFullHeight;

void ScanMapObjects();
