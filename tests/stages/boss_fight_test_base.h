// The boss fixtures' shared steps live in the test support.
#pragma once

#include "tests/support/boss_fight.h"
