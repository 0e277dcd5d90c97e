/*
 * Asks the system for the running program's path and cuts it after the last separator.
 */
#include "executable_folder.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace orbivane {

std::string executableFolder() {
#ifdef _WIN32
  char buffer[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, buffer, MAX_PATH);
  std::string exe(buffer, length);
#else
  char buffer[4096];
  // readlink adds no terminator and returns -1 on failure, so the string is built from the length,
  // empty on failure.
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof(buffer));
  std::string exe(buffer, length > 0 ? static_cast<size_t>(length) : 0);
#endif
  const size_t slash = exe.find_last_of("/\\");
  return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
}

}  // namespace orbivane
