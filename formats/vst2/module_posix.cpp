// Linux module glue: the exported `main` and the load hook.
#include <dlfcn.h>

#include "vst2_module.h"

// C++ may not declare a ::main returning a pointer; the assembler name gives
// the module its `main` export all the same.
extern "C" __attribute__((visibility("default"))) AEffect* orbivaneEntry(audioMasterCallback audioMaster) __asm__(
    "main");
extern "C" AEffect* orbivaneEntry(audioMasterCallback audioMaster) { return VSTPluginMain(audioMaster); }

namespace {

// Records this module's own handle when it is loaded, so the rest of the
// code sees the same variable as on Windows.
__attribute__((constructor)) void recordModuleHandle() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&recordModuleHandle), &info) && info.dli_fname) {
    // RTLD_NOLOAD only looks the module up; the extra reference is dropped at once.
    hInstance = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
    if (hInstance) dlclose(hInstance);
  }
}

}  // namespace
