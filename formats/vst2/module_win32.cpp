// Windows load hook: records the module handle, and hands it to the toolkit
// for the skin bitmaps and the window class.
#include <windows.h>

#include "gui/module_resources.h"
#include "vst2_module.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  hInstance = instance;
  gui::setModuleInstance(instance);
  return TRUE;
}
