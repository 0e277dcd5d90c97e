// Linux module glue: the exported `main`.
#include "vst2_module.h"

// C++ may not declare a ::main returning a pointer; the assembler name gives
// the module its `main` export all the same.
extern "C" __attribute__((visibility("default"))) AEffect* orbivaneEntry(audioMasterCallback audioMaster) __asm__(
    "main");
extern "C" AEffect* orbivaneEntry(audioMasterCallback audioMaster) { return VSTPluginMain(audioMaster); }
