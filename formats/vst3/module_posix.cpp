// The Linux module's entry points: the factory, and the load and unload calls
// hosts make around it.
#include "factory.h"
#include "vst2_module.h"

#define ORBIVANE_EXPORT extern "C" __attribute__((visibility("default")))

ORBIVANE_EXPORT v3::IPluginFactory* GetPluginFactory() { return orbivane_vst3::moduleFactory(); }

// The dlopen handle, where the toolkit finds the module's own resources.
ORBIVANE_EXPORT bool ModuleEntry(void* handle) {
  if (handle) hInstance = handle;
  return true;
}

ORBIVANE_EXPORT bool ModuleExit() { return true; }
