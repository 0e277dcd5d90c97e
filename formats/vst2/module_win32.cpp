// Windows load hook: hands the module handle to the toolkit for the skin
// bitmaps and the window class.
#include <windows.h>

#include "gui/module_resources.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  gui::setModuleInstance(instance);
  return TRUE;
}
