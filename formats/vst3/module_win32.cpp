// The Windows module's entry points, and the load hook that hands the toolkit
// the module's handle for the skin bitmaps and the window class.
#include <windows.h>

#include "factory.h"
#include "gui/module_resources.h"

#define ORBIVANE_EXPORT extern "C" __declspec(dllexport)

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  gui::setModuleInstance(instance);
  return TRUE;
}

ORBIVANE_EXPORT v3::IPluginFactory* V3_API GetPluginFactory() { return orbivane_vst3::moduleFactory(); }
ORBIVANE_EXPORT bool V3_API InitDll() { return true; }
ORBIVANE_EXPORT bool V3_API ExitDll() { return true; }
