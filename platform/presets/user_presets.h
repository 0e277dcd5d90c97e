// One edition's presets in the user's folder, as an editor's preset bar
// shows them: listed by their file names, loaded whole or not at all, saved
// under a typed name, the folder made on the first save, an existing file
// replaced only when asked. Names are the editors' text: Latin-1 bytes.
//
// Threads: one at a time, never the audio thread (it reads and writes files).
#pragma once

#include <string>
#include <vector>

#include "preset_format.h"

namespace presets {

enum class SaveOutcome { kSaved, kExists, kRefused };

class UserPresets {
 public:
  explicit UserPresets(PresetEdition edition) : edition(edition) {}

  // Reads the folder again; how many of the edition's files it holds.
  int rescan();
  int count() const { return static_cast<int>(paths.size()); }
  // Preset i's name: its file's name without the suffix ("" for no such preset).
  std::string name(int i) const;
  // False, with a one-line reason, for a file that is damaged, foreign,
  // newer, another edition's or gone; *preset is then untouched.
  bool load(int i, Preset* preset, std::string* reason) const;
  // Saves values (the edition's count, each in 0 .. 1) as preset `name`
  // (spaces at its ends dropped). An existing preset of that name is kept
  // and kExists answered unless `replace`; kRefused comes with the reason.
  SaveOutcome save(const std::string& name, const float* values, bool replace, std::string* reason);

 private:
  PresetEdition edition;
  std::vector<std::string> paths;
};

// Why `name` cannot name a preset file on every OS; empty when it can.
std::string presetNameFault(const std::string& name);

}  // namespace presets
