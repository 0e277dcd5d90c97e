// Parameter values as the tools' users write and read them: --set's
// NAME=VALUE, where VALUE is a bare number (the normalised value, 0 to 1) or a
// value in the edition's own unit or a choice's name, and the --list listing
// that shows both forms. Orbivane's two editions are known by their effect's
// unique ID; any other module takes bare numbers only.
#pragma once

#include <ostream>
#include <string>

#include "vst_host.h"

namespace values {

enum class Edition { kOther, kClassic, kPlus };

Edition editionOf(const AEffect* effect);

// "NAME=VALUE" as typed on a command line, the parameter named as --list
// shows it or by index; false, with a one-line reason in *error, for anything else.
bool parseSetting(vsthost::Plugin& plugin, const std::string& text, vsthost::ParameterSetting* setting,
                  std::string* error);

// What VALUE may be besides a bare number: "0.01 to 5 Hz", "Sine, Rectangle,
// Triangle, Exponential"; empty for another module's parameters.
std::string valueForms(Edition edition, int index);

// The parameters (index, name, normalised value, the value as the plug-in
// shows it, what else --set takes) and the programs, numbered from 1, as a
// host shows each program once selected; a scratch instance of `module` is
// switched through them so `plugin` keeps its state.
void printListing(const vsthost::Module& module, vsthost::Plugin& plugin, std::ostream& out);

}  // namespace values
