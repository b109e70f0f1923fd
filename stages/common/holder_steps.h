// The holders of the fixed obstacles (stage 4's rotating ring, piston
// crusher and sliding blocks, stage 5's gun ring, stage 6's blocks): the
// body is never touched and cannot be damaged, it blocks as a solid actor,
// and what the player meets are its parts.
#pragma once

// What a holder shows of itself; an invisible one draws nothing.
struct HolderLook {
  int frame = -1;
  int drawMarginX = 0, drawMarginY = 0;
};

// Active from the next call, at rest, with the given cull margins.
void SetUpHolder(short slot, int cullMargin, const HolderLook& look = {});

// A holder put in state 3 (stage clear, a boss's shockwave) frees itself
// and its parts go with it; true when that happened.
bool FreeHolderIfDestroyed(short slot);
