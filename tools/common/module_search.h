// Where the tools look for a plug-in module named without a folder: the
// folders a build and the installs put the modules in.
#pragma once

#include <string>
#include <vector>

namespace orbivane {

// In order: beside the running executable (a build), where the same install
// put the modules (relative to the executable's folder), then, on Linux, the
// per-user folder ~/.vst and the system folders /usr/local/lib/vst and
// /usr/lib/vst. Each with its closing separator.
std::vector<std::string> moduleFolders();

// The same folders as a person reads them, for --help and the man pages.
std::string moduleFoldersText();

// The first of `folders` that holds `name`; empty where none does.
std::string findInFolders(const std::string& name, const std::vector<std::string>& folders);

// A module as given on a command line: a path with a folder as it is; a bare
// name in the current folder, else in moduleFolders(), with the system's
// module suffix added where the name has none. Where no file is found, the
// name as given, so the loader's message names what was asked for.
std::string findModule(const std::string& name);

}  // namespace orbivane
