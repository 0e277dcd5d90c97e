// Plug-in modules that a host must turn away without crashing.
#include "vst2/aeffect.h"

#ifdef BROKEN_MODULE_null_main
extern "C" __attribute__((visibility("default"))) AEffect* refuseHost(audioMasterCallback) __asm__("main");
extern "C" AEffect* refuseHost(audioMasterCallback) { return nullptr; }
#else
extern "C" __attribute__((visibility("default"))) int notAnEntryPoint() { return 0; }
#endif
