// The steps of the missiles that stop, turn and speed up again while
// laying smoke (stage 5's turning missile, stage 6's levelling missile).
#pragma once

#include "engine/enemy_bullets.h"

// Additive, hit radius 4, standing still in work0 and work1; aux1 keeps
// the launch speed and aux2 the step that regains it in 64 frames.
void SetUpSmokingMissile(EnemyBullet& b);

// One frame along the heading at the current speed, riding the scroll,
// with a smoke puff of puffType on even ages while it moves.
void MoveSmokingMissile(EnemyBullet& b, int puffType);
