// Windows load hook: records the module handle for the toolkit's resources.
#include <windows.h>

#include "globals.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  hInstance = instance;
  return TRUE;
}
