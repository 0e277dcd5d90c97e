#include "globals.h"

void* hInstance = nullptr;
bool outOfMemory = false;
