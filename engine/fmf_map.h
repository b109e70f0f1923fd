// FMF map files and the stage's map layers.
#pragma once

extern short gMapLoopRows;
