/*
 * Wraps the platform's loader so that callers carry one untyped handle from opening through symbol
 * lookup to closing.
 */
#include "shared_library.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace orbivane {

void* openLibrary(const std::string& path, bool bindNow, std::string* error) {
#ifdef _WIN32
  (void)bindNow;
  void* handle = LoadLibraryA(path.c_str());
  if (!handle) *error = "cannot load " + path + " (error " + std::to_string(GetLastError()) + ")";
#else
  // RTLD_LOCAL keeps the module's symbols from resolving references in libraries loaded later.
  void* handle = dlopen(path.c_str(), RTLD_LOCAL | (bindNow ? RTLD_NOW : RTLD_LAZY));
  if (!handle) {
    // Reading dlerror also clears it, so the message is fetched once and kept.
    const char* why = dlerror();
    *error = "cannot load " + path + (why ? std::string(": ") + why : std::string());
  }
#endif
  return handle;
}

void* librarySymbol(void* handle, const char* name) {
#ifdef _WIN32
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle), name));
#else
  return dlsym(handle, name);
#endif
}

void closeLibrary(void* handle) {
  if (!handle) return;
#ifdef _WIN32
  FreeLibrary(static_cast<HMODULE>(handle));
#else
  dlclose(handle);
#endif
}

}  // namespace orbivane
