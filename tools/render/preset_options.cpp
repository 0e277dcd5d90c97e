/*
 * Connects --preset and --save-preset to preset files of the loaded plug-in's edition. Both ways
 * first derive the edition from the plug-in's unique id, then the path from the given name.
 * presetSettings only returns values, which take effect when Instance::configure applies them;
 * savePreset reads the plug-in's live values, so it has to run after configure.
 */
#include "preset_options.h"

#include <algorithm>
#include <cstring>
#include <ostream>

#include "preset_files.h"

namespace render {

namespace {

bool endsWith(const std::string& text, const std::string& end) {
  // The size test must come first: the subtraction is unsigned and would wrap around for a text
  // shorter than the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

PresetEdition editionOf(vsthost::Plugin& plugin) {
  PresetEdition edition;
  if (!presetEditionOfId(plugin.effect()->uniqueID, &edition))
    throw Failure("the plug-in " + quoted(plugin.effectName()) + " takes no Orbivane presets", kUsageExit);
  return edition;
}

PresetEdition otherEdition(PresetEdition edition) {
  return edition == PresetEdition::kOrbivane ? PresetEdition::kOrbivanePlus : PresetEdition::kOrbivane;
}

}  // namespace

std::string presetPath(const std::string& given, vsthost::Plugin& plugin) {
  const PresetEdition edition = editionOf(plugin);
  const std::string suffix = presetFileSuffix(edition);
  // Tested before a suffix is added; otherwise a name with the other edition's suffix would simply
  // get a second one behind it.
  if (endsWith(given, presetFileSuffix(otherEdition(edition))))
    throw Failure("preset " + quoted(given) + " is named as one of " + presetEditionName(otherEdition(edition)) +
                      "; " + presetEditionName(edition) + "'s end in " + suffix,
                  kUsageExit);
  std::string path = endsWith(given, suffix) ? given : given + suffix;
  // Any '/' makes it a path of the user's own: "./Lead" stays in the current folder, while "Lead"
  // goes to the preset folder.
  if (given.find('/') != std::string::npos) return path;
  std::string reason;
  const std::string folder = presets::userPresetFolder(&reason);
  if (folder.empty()) throw Failure("no user preset folder for " + quoted(given) + ": " + reason);
  return folder + "/" + path;
}

std::vector<Setting> presetSettings(vsthost::Plugin& plugin, const std::string& given) {
  const PresetEdition edition = editionOf(plugin);
  const std::string path = presetPath(given, plugin);
  Preset preset;
  std::string reason;
  if (!presets::readPresetFile(path, &preset, &reason))
    throw Failure("cannot read preset " + quoted(path) + ": " + reason);
  // The suffix check in presetPath sees only the name; this one catches a renamed file by the
  // edition it holds.
  if (preset.edition != edition)
    throw Failure("preset " + quoted(path) + " is one of " + presetEditionName(preset.edition) + ", not of " +
                      presetEditionName(edition),
                  kUsageExit);
  std::vector<Setting> settings;
  for (int i = 0; i < presetValueCount(edition); ++i) settings.push_back({i, preset.values[i]});
  return settings;
}

void savePreset(vsthost::Plugin& plugin, const std::string& given, bool replace, bool quiet, std::ostream& out) {
  const PresetEdition edition = editionOf(plugin);
  const std::string path = presetPath(given, plugin);
  Preset preset;
  preset.edition = edition;
  std::string name = path.substr(path.find_last_of('/') + 1);
  // presetPath guarantees the suffix, so the length cannot go below zero: "a/Lead.orbivane" leaves
  // "Lead", and a file named just ".orbivane" leaves nothing and is refused.
  name.resize(name.size() - std::strlen(presetFileSuffix(edition)));
  if (name.empty()) throw Failure("preset " + quoted(path) + " has no name", kUsageExit);
  // A longer name is cut; the copy stops short of the array's last byte.
  std::memcpy(preset.name, name.data(), std::min(name.size(), sizeof preset.name - 1));
  for (int i = 0; i < presetValueCount(edition); ++i) {
    preset.values[i] = plugin.getParameter(i);
    // Negated so that NaN is refused as well as values outside 0 to 1.
    if (!(preset.values[i] >= 0.0f && preset.values[i] <= 1.0f))
      throw Failure("the plug-in holds no normalised value for parameter " + std::to_string(i));
  }

  std::string reason;
  const size_t slash = path.find_last_of('/');
  // Only the user's preset folder is made here, for bare names; folders in a typed path are not.
  if (given.find('/') == std::string::npos && !presets::createFolders(path.substr(0, slash), &reason))
    throw Failure("cannot make the user preset folder: " + reason);
  if (!presets::writePresetFile(path, preset, replace, &reason)) {
    // The text "exists" is matched literally, so it must stay the same as the reason
    // writePresetFile gives; it earns the --force hint and the usage exit code.
    if (reason == "exists") throw Failure("preset " + quoted(path) + " exists; --force replaces it", kUsageExit);
    throw Failure("cannot write preset " + quoted(path) + ": " + reason);
  }
  if (!quiet) out << "wrote preset " << quoted(path) << "\n";
}

}  // namespace render
