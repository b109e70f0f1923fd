#include "engine/fmf_map.h"

short gMapLoopRows;
