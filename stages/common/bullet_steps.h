// Steps that the stages' own bullets share.
#pragma once

#include "engine/enemy_bullets.h"

// A bullet that bounces inside a band: once outside it (and not locked) its
// heading is mirrored about the line at mirrorAngle and work0 locks further
// turns for lockFrames frames; the velocity follows the new heading.
void TurnBackOutsideBand(EnemyBullet& b, bool outside, int mirrorAngle, short lockFrames);

// The move of a shot that flies through terrain: on its first call it is
// drawn up to 32 px beyond the view, passes walls and has no turn lock;
// then the shared mover (hit radius 7, the large shot's sound). False once
// the shot is freed.
bool MoveBouncingShot(short slot);
