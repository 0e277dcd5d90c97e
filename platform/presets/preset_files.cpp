#include "preset_files.h"

#include "identity.h"

#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "replacing_file.h"

#ifdef _WIN32
#include <direct.h>
#else
#include <unistd.h>
#endif

namespace presets {

namespace {

constexpr long kMaxPresetFileBytes = 1 << 16;  // far above any edition's, read no further

#ifdef _WIN32
constexpr char kSeparator = '\\';
int makeFolder(const std::string& path) { return _mkdir(path.c_str()); }
// Windows' rename never replaces an existing file.
int placeWithoutReplacing(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()); }
#else
constexpr char kSeparator = '/';
int makeFolder(const std::string& path) { return mkdir(path.c_str(), 0777); }
// A hard link fails on an existing name, atomically; the temporary's name goes afterwards.
int placeWithoutReplacing(const std::string& from, const std::string& to) { return link(from.c_str(), to.c_str()); }
#endif

bool fail(std::string* reason, const std::string& why) {
  if (reason) *reason = why;
  return false;
}

bool isFolder(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 && (status.st_mode & S_IFMT) == S_IFDIR;
}

const char* environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

bool readPresetFile(const std::string& path, Preset* preset, std::string* reason) {
  if (isFolder(path)) return fail(reason, "is a folder");
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) return fail(reason, std::strerror(errno));
  std::vector<uint8_t> bytes(static_cast<size_t>(kMaxPresetFileBytes) + 1);
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
  if (std::ferror(file.get())) return fail(reason, std::strerror(errno));
  if (got > static_cast<size_t>(kMaxPresetFileBytes)) return fail(reason, presetErrorText(PresetError::kNotAPreset));
  const char* detail = "";
  const PresetError error = decodePreset(bytes.data(), got, preset, &detail);
  if (error == PresetError::kNone) return true;
  std::string why = presetErrorText(error);
  if (error == PresetError::kDamaged) why += std::string(" (") + detail + ")";
  return fail(reason, why);
}

bool writePresetFile(const std::string& path, const Preset& preset, bool replace, std::string* reason) {
  const std::vector<uint8_t> bytes = encodePreset(preset);
  files::ReplacingFile file(path);
  if (!file.create(reason) || !file.write(bytes.data(), bytes.size(), reason)) return false;
  if (replace) return file.commit(reason);
  if (!files::syncAndClose(file.takeDescriptor(), reason)) return false;
  if (placeWithoutReplacing(file.temporaryPath(), path) != 0)
    return fail(reason, errno == EEXIST ? "exists" : std::strerror(errno));
  file.discard();  // the temporary's name; the file stays under its own
  return true;
}

std::string userPresetFolder(std::string* reason) {
  const std::string s(1, kSeparator);
#ifdef _WIN32
  const char* appData = environment("APPDATA");
  if (!appData) return fail(reason, "APPDATA is not set"), std::string();
  return appData + s + contract::kVendor + s + "Orbivane" + s + "Presets";
#else
  const char* data = environment("XDG_DATA_HOME");
  if (data && data[0] == '/') return data + s + "orbivane" + s + "presets";
  const char* home = environment("HOME");
  if (!home) return fail(reason, "neither XDG_DATA_HOME nor HOME is set"), std::string();
  return home + s + ".local" + s + "share" + s + "orbivane" + s + "presets";
#endif
}

bool createFolders(const std::string& folder, std::string* reason) {
  if (folder.empty()) return fail(reason, "no folder");
  if (isFolder(folder)) return true;
  const size_t slash = folder.find_last_of("/\\");
  if (slash != std::string::npos && slash > 0 && !createFolders(folder.substr(0, slash), reason)) return false;
  if (makeFolder(folder) != 0 && !(errno == EEXIST && isFolder(folder)))
    return fail(reason, folder + ": " + std::strerror(errno));
  return true;
}

std::vector<std::string> presetFilesIn(const std::string& folder, PresetEdition edition) {
  std::vector<std::string> found;
  const std::string suffix = presetFileSuffix(edition);
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        it->is_regular_file(error))
      found.push_back(it->path().string());
  }
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace presets
