// The Linux module's entry points: the factory, and the load and unload calls
// hosts make around it.
#include "factory.h"

#define ORBIVANE_EXPORT extern "C" __attribute__((visibility("default")))

ORBIVANE_EXPORT v3::IPluginFactory* GetPluginFactory() { return orbivane_vst3::moduleFactory(); }
ORBIVANE_EXPORT bool ModuleEntry(void*) { return true; }
ORBIVANE_EXPORT bool ModuleExit() { return true; }
