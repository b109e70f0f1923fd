#include "engine/hit_geometry.h"

short gSolidActorTimer;
short gSolidPartTimer;
