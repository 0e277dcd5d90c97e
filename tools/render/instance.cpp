/*
 * Finds and loads the plug-in module, opens effect instances from it and turns --set texts into
 * settings. Where the host library answers with null or false and an error text, the functions
 * here throw that text as a Failure; a bad setting alone carries kUsageExit.
 */
#include "instance.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace render {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string baseName(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps the order of the texts and any repeats; configure() applies them in turn, so the last of
// two values for one parameter holds.
std::vector<Setting> resolveSettings(vsthost::Plugin& plugin, const std::vector<std::string>& texts) {
  std::vector<Setting> settings;
  for (const std::string& text : texts) {
    Setting setting;
    std::string error;
    if (!vsthost::parseSetting(plugin, text, &setting, &error)) throw Failure(error, kUsageExit);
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
  const std::string path = vsthost::defaultModulePath(ORBIVANE_INSTALLED_MODULE);
  const char* home = std::getenv("HOME");
  if (access(path.c_str(), F_OK) == 0 || !home || !*home) return path;
  const std::string perUser = std::string(home) + "/.vst/" + baseName(path);
  // With neither file present the first path is returned, and loadModule() then names that one in
  // its Failure.
  return access(perUser.c_str(), F_OK) == 0 ? perUser : path;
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
