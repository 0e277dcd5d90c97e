// The Windows module's entry points; the .def file exports them by their plain
// names (a 32-bit stdcall name would otherwise carry its @0 decoration).
#include "factory.h"

extern "C" v3::IPluginFactory* V3_API GetPluginFactory() { return orbivane_vst3::moduleFactory(); }
extern "C" bool V3_API InitDll() { return true; }
extern "C" bool V3_API ExitDll() { return true; }
