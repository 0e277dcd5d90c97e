// Preset files (preset_format.h) on disc, and the folder each OS keeps a
// user's presets in. What an editor's preset bar needs: list the folder,
// read a file, save one without overwriting unless told to.
#pragma once

#include <string>
#include <vector>

#include "preset_format.h"

namespace presets {

// Reads and checks the file; false with a one-line reason (naming no path).
bool readPresetFile(const std::string& path, Preset* preset, std::string* reason);

// Writes the preset as the file at path, appearing only once complete. With
// replace false an existing file is kept and the write refused ("exists").
bool writePresetFile(const std::string& path, const Preset& preset, bool replace, std::string* reason);

// The user's preset folder: $XDG_DATA_HOME/orbivane/presets (an absolute
// XDG_DATA_HOME, else ~/.local/share) on Linux, %APPDATA%\<vendor>\Orbivane\Presets
// on Windows. Empty, with the reason, when the environment names no home.
std::string userPresetFolder(std::string* reason);

// The folder and any missing parents; true if it exists afterwards.
bool createFolders(const std::string& folder, std::string* reason);

// The files in a folder with the edition's suffix, sorted by name; none if it does not exist.
std::vector<std::string> presetFilesIn(const std::string& folder, PresetEdition edition);

}  // namespace presets
