// The Windows module's entry points. A 32-bit stdcall export carries an @0
// decoration that hosts do not look for: the link drops it (--kill-at).
#include "factory.h"

#define ORBIVANE_EXPORT extern "C" __declspec(dllexport)

ORBIVANE_EXPORT v3::IPluginFactory* V3_API GetPluginFactory() { return orbivane_vst3::moduleFactory(); }
ORBIVANE_EXPORT bool V3_API InitDll() { return true; }
ORBIVANE_EXPORT bool V3_API ExitDll() { return true; }
