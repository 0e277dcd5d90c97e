#include "user_presets.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "preset_files.h"

namespace presets {

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
// The narrow file calls take the ANSI code page, Latin-1 where names are typed.
std::string fileNameOf(const std::string& latin1) { return latin1; }
std::string nameOfFile(const std::string& bytes) { return bytes; }
#else
constexpr char kSeparator = '/';
std::string fileNameOf(const std::string& latin1) {
  std::string utf8;
  for (const unsigned char c : latin1) {
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += static_cast<char>(0xc0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3f));
    }
  }
  return utf8;
}
// UTF-8 back to Latin-1; what Latin-1 cannot show, or no UTF-8 at all, shows as '?'.
std::string nameOfFile(const std::string& utf8) {
  std::string latin1;
  for (size_t i = 0; i < utf8.size();) {
    const unsigned char c = static_cast<unsigned char>(utf8[i]);
    const int length = c < 0x80 ? 1 : (c & 0xe0) == 0xc0 ? 2 : (c & 0xf0) == 0xe0 ? 3 : (c & 0xf8) == 0xf0 ? 4 : 0;
    bool whole = length > 0 && i + length <= utf8.size();
    for (int k = 1; whole && k < length; ++k) whole = (static_cast<unsigned char>(utf8[i + k]) & 0xc0) == 0x80;
    if (!whole) {
      latin1 += '?';
      ++i;
      continue;
    }
    if (length == 1) latin1 += static_cast<char>(c);
    else if (length == 2 && c <= 0xc3) latin1 += static_cast<char>(((c & 0x03) << 6) | (utf8[i + 1] & 0x3f));
    else latin1 += '?';
    i += static_cast<size_t>(length);
  }
  return latin1;
}
#endif

bool fail(std::string* reason, const std::string& why) {
  if (reason) *reason = why;
  return false;
}

bool exists(const std::string& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0;
}

}  // namespace

std::string presetNameFault(const std::string& name) {
  if (name.empty()) return "give the preset a name";
  for (const unsigned char c : name) {
    if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return "a preset name cannot hold control characters";
    if (std::strchr("/\\:*?\"<>|", c)) return "a preset name cannot hold / \\ : * ? \" < > |";
  }
  if (name.front() == '.' || name.back() == '.') return "a preset name cannot start or end with a dot";
  // Names Windows keeps for its devices, with or without an extension.
  std::string stem = name.substr(0, name.find('.'));
  while (!stem.empty() && stem.back() == ' ') stem.pop_back();
  for (char& c : stem) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool numbered = stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
                        stem[3] >= '1' && stem[3] <= '9';
  if (numbered || stem == "CON" || stem == "PRN" || stem == "AUX" || stem == "NUL")
    return "'" + name + "' names a device on Windows";
  return "";
}

int UserPresets::rescan() {
  std::string reason;
  const std::string folder = userPresetFolder(&reason);
  paths = folder.empty() ? std::vector<std::string>() : presetFilesIn(folder, edition);
  return count();
}

std::string UserPresets::name(int i) const {
  if (i < 0 || i >= count()) return "";
  const std::string& path = paths[static_cast<size_t>(i)];
  const size_t start = path.find_last_of("/\\") + 1;
  return nameOfFile(path.substr(start, path.size() - start - std::strlen(presetFileSuffix(edition))));
}

bool UserPresets::load(int i, Preset* preset, std::string* reason) const {
  if (i < 0 || i >= count()) return fail(reason, "no such preset");
  Preset read;
  if (!readPresetFile(paths[static_cast<size_t>(i)], &read, reason)) return false;
  if (read.edition != edition)
    return fail(reason, std::string("a preset of ") + presetEditionName(read.edition) + ", not of " +
                            presetEditionName(edition));
  *preset = read;
  return true;
}

SaveOutcome UserPresets::save(const std::string& typed, const float* values, bool replace, std::string* reason) {
  const size_t first = typed.find_first_not_of(' '), last = typed.find_last_not_of(' ');
  const std::string name = first == std::string::npos ? "" : typed.substr(first, last - first + 1);
  const std::string fault = presetNameFault(name);
  if (!fault.empty()) return fail(reason, fault), SaveOutcome::kRefused;
  Preset preset;
  preset.edition = edition;
  std::memcpy(preset.name, name.data(), std::min(name.size(), sizeof preset.name - 1));
  for (int i = 0; i < presetValueCount(edition); ++i) {
    if (!(values[i] >= 0.0f && values[i] <= 1.0f)) return fail(reason, "a value is out of range"), SaveOutcome::kRefused;
    preset.values[i] = values[i];
  }
  std::string why;
  const std::string folder = userPresetFolder(&why);
  if (folder.empty()) return fail(reason, "no preset folder: " + why), SaveOutcome::kRefused;
  const std::string path = folder + kSeparator + fileNameOf(name) + presetFileSuffix(edition);
  // Asked first: Windows' refusal to rename over a file gives no EEXIST.
  if (!replace && exists(path)) return SaveOutcome::kExists;
  if (!createFolders(folder, &why)) return fail(reason, why), SaveOutcome::kRefused;
  if (writePresetFile(path, preset, replace, &why)) return SaveOutcome::kSaved;
  if (!replace && exists(path)) return SaveOutcome::kExists;
  return fail(reason, why), SaveOutcome::kRefused;
}

}  // namespace presets
