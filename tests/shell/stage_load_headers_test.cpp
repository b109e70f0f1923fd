// The engine's stage start (part of a stage's traits row) and the tests'
// stage-load request side by side: this file stops building when the two
// take one name again, two different types under one name in one program.
#include "engine/stage_traits.h"
#include "tests/support/stage_load.h"
