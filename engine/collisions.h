// Collisions, damage, kill score and the ship's death.
#pragma once

// Starts the ship's death (nothing while it is already dying).
void KillPlayer();
// Called after every deadly contact: spends a full shield, or drops it
// when the ship died.
void ConsumeShield();
