/*
 * Turns module paths and --set texts into what a render needs: a loaded module, an opened effect
 * instance and a list of parameter settings. Each step reports trouble by throwing Failure; a bad
 * setting carries kUsageExit, the loading steps the default failure code.
 */
#include "instance.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "module_search.h"
#include "parameter_values.h"

namespace render {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string baseName(const std::string& path) {
  // "a/b.so" gives "b.so"; a path ending in '/' gives an empty name.
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<Setting> resolveSettings(vsthost::Plugin& plugin, const std::vector<std::string>& texts) {
  std::vector<Setting> settings;
  for (const std::string& text : texts) {
    Setting setting;
    std::string error;
    // The first bad text ends the call. Order and duplicates are kept, so a later setting wins
    // when Instance::configure applies them in turn.
    if (!values::parseSetting(plugin, text, &setting, &error)) throw Failure(error, kUsageExit);
    settings.push_back(setting);
  }
  return settings;
}

Instance::Instance(const vsthost::Module& module) {
  std::string error;
  plugin_ = vsthost::Plugin::create(module, vsthost::HostOptions(), &error);
  if (!plugin_) throw Failure(error);
  plugin_->dispatch(effOpen);
}

std::string defaultModule() {
  const std::string beside = vsthost::modulePathBeside("orbivane");
  const std::string found = orbivane::findInFolders(baseName(beside), orbivane::moduleFolders());
  // The path beside the tool is returned even if no folder holds the module, so loadModule has a
  // path to name in its error.
  return found.empty() ? beside : found;
}

std::unique_ptr<vsthost::Module> loadModule(const std::string& path) {
  if (access(path.c_str(), R_OK) != 0)
    throw Failure("cannot load plug-in " + quoted(path) + ": " + std::strerror(errno));
  std::string error;
  auto module = vsthost::Module::load(path, &error);
  if (!module) throw Failure(error);
  return module;
}

}  // namespace render
