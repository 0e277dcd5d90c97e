// --preset and --save-preset: preset files (preset_format.h) for the loaded plug-in.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "instance.h"

namespace render {

// Where a --preset or --save-preset FILE is: a bare name is in the user's
// preset folder, and gets the edition's suffix if it has none.
std::string presetPath(const std::string& given, vsthost::Plugin& plugin);

// The preset's values as settings, every parameter in index order; throws
// Failure for a file that is unreadable, damaged or another edition's.
std::vector<Setting> presetSettings(vsthost::Plugin& plugin, const std::string& given);

// The plug-in's current values as a preset named after the file; refuses an
// existing file unless `replace`, and makes the user's folder on first use.
void savePreset(vsthost::Plugin& plugin, const std::string& given, bool replace, bool quiet, std::ostream& out);

}  // namespace render
