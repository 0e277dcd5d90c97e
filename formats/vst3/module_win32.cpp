// The Windows module's entry points (the load hook is every module's: orbivane_link_module).
#include "factory.h"

#define ORBIVANE_EXPORT extern "C" __declspec(dllexport)

ORBIVANE_EXPORT v3::IPluginFactory* V3_API GetPluginFactory() { return orbivane_vst3::moduleFactory(); }
ORBIVANE_EXPORT bool V3_API InitDll() { return true; }
ORBIVANE_EXPORT bool V3_API ExitDll() { return true; }
