#include "engine/map_spawn.h"

void ScanMapObjects() {}
