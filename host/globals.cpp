/*
 * Defines the module's one shared out-of-memory flag, false at load.
 */
#include "vst2_module.h"

bool outOfMemory = false;
