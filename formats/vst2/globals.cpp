/*
 * Defines the module-wide hInstance pointer, which starts out null.
 */
#include "vst2_module.h"

void* hInstance = nullptr;
