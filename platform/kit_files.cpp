// The line reader for text files; plain stdio, the same on every back end.
#include "platform/kit.h"
