// Spawning from the map's object layer and the camera codes.
#pragma once

void ScanMapObjects();
