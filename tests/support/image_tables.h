// Empties every image table of the game (the handles only: the kit's
// images are left alone), so a test sees exactly what it loads or sets.
#pragma once

void ClearImageTables();
