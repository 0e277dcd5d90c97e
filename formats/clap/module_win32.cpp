// Windows: the module hands its handle to the toolkit, for the skins' bitmap
// resources and the editors' window class.
#include <windows.h>

#include "gui/module_resources.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  gui::setModuleInstance(instance);
  return TRUE;
}
