// The invisible holders of stage 4's moving obstacles (the rotating ring,
// the piston crusher, the sliding blocks): the body is never drawn, never
// touched and cannot be damaged; it blocks as a solid actor, and what
// the player sees are its parts.
#pragma once

// Active from the next call, at rest, with the given cull margins.
void SetUpInvisibleHolder(short slot, int cullMargin);

// A holder put in state 3 (stage clear, a boss's shockwave) frees itself
// and its parts go with it; true when that happened.
bool FreeHolderIfDestroyed(short slot);
