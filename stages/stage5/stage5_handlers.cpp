#include "stages/stage5/stage5_handlers.h"
