// Process-wide state shared by every effect instance in the module.
#pragma once

// The module's instance handle (HINSTANCE on Windows, the dlopen handle
// elsewhere); the toolkit finds the skin bitmaps through it.
extern void* hInstance;

// Set when an editor could not be created; never cleared.
extern bool outOfMemory;
