// Loading a plug-in's binary as every host library of the tools does.
#pragma once

#include <string>

namespace orbivane {

// The library at `path`, or null with *error saying why ("cannot load PATH: ..."
// on Linux, "cannot load PATH (error N)" on Windows). bindNow binds every
// symbol at once on Linux, as a validating host loads.
void* openLibrary(const std::string& path, bool bindNow, std::string* error);
// A symbol of an open library, or null.
void* librarySymbol(void* handle, const char* name);
// Null is ignored.
void closeLibrary(void* handle);

}  // namespace orbivane
