// Every Windows plug-in module's load hook: the toolkit finds the skin
// bitmaps and registers the window class through the module's own handle.
#include <windows.h>

#include "gui/module_resources.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  gui::setModuleInstance(instance);
  return TRUE;
}
