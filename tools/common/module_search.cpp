/*
 * Resolves a module name to a path by trying folders in order, the first readable file winning.
 * The folder list is built anew for a lookup from the executable's folder, an optional folder
 * fixed at build time and, outside Windows, the VST folders. Folder and name are joined by plain
 * concatenation, so each folder string must end in a separator.
 */
#include "module_search.h"

#include <cstdlib>
#include <fstream>

#include "executable_folder.h"

namespace orbivane {

namespace {

#ifdef _WIN32
constexpr const char* kModuleSuffix = ".dll";
#else
constexpr const char* kModuleSuffix = ".so";
#endif

bool isFile(const std::string& path) { return std::ifstream(path).good(); }

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::vector<std::string> moduleFolders() {
  std::vector<std::string> folders;
  const std::string beside = executableFolder();
  if (!beside.empty()) folders.push_back(beside);
#ifdef ORBIVANE_INSTALLED_MODULE_DIR
  const std::string installed = ORBIVANE_INSTALLED_MODULE_DIR "/";
  // An absolute folder stands by itself; a relative one needs the executable's folder and is left
  // out when that is unknown.
  if (installed[0] == '/')
    folders.push_back(installed);
  else if (!beside.empty())
    folders.push_back(beside + installed);
#endif
#ifndef _WIN32
  const char* home = std::getenv("HOME");
  if (home && *home) folders.push_back(std::string(home) + "/.vst/");
  folders.push_back("/usr/local/lib/vst/");
  folders.push_back("/usr/lib/vst/");
#endif
  return folders;
}

std::string moduleFoldersText() {
  std::string text = "beside this program";
#ifdef ORBIVANE_INSTALLED_MODULE_DIR
  const std::string installed = ORBIVANE_INSTALLED_MODULE_DIR;
  text += installed[0] == '/' ? ", in " + installed : ", in " + installed + " from this program's folder";
#endif
#ifndef _WIN32
  text += ", in ~/.vst, /usr/local/lib/vst and /usr/lib/vst";
#endif
  return text;
}

std::string findInFolders(const std::string& name, const std::vector<std::string>& folders) {
  for (const std::string& folder : folders)
    if (isFile(folder + name)) return folder + name;
  return std::string();
}

std::string findModule(const std::string& name) {
  if (name.find_first_of("/\\") != std::string::npos || isFile(name)) return name;
  std::vector<std::string> folders = moduleFolders();
  std::string found = findInFolders(name, folders);
  // The exact name is tried in all folders before the suffixed one, so "Foo" in the last folder
  // wins over "Foo.so" in the first.
  if (found.empty() && !endsWith(name, kModuleSuffix)) found = findInFolders(name + kModuleSuffix, folders);
  return found.empty() ? name : found;
}

}  // namespace orbivane
