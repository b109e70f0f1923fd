// The ship: its flight each frame, the death timer and the respawn at a
// checkpoint.
#pragma once

// The ship's move for this frame: the pad, the scroll and the push-down,
// kept inside the camera window; terrain kills.
void MovePlayer();
// Puts the ship, the camera and the weapons back at the current checkpoint.
void RespawnAtCheckpoint();
void UpdateDeathTimer();
void RestartAtCheckpoint();
