// The Turtle description of an edition's bundle: manifest, plug-in and UI.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "edition.h"
#include "lv2_ports.h"

struct BundleVersion {
  const char* text;  // doap:revision, e.g. "1.0.0"
  int minor;         // lv2:minorVersion
  int micro;         // lv2:microVersion
};

// LV2 has no major version (the URI is one) and takes an odd minor or micro
// version, or minor 0, for a development build: a release major.minor.patch is
// minor 2 (100 major + minor), micro 2 patch, both even, rising with every
// release. False when the numbers do not fit that rule.
bool lv2ReleaseVersion(int major, int minor, int patch, BundleVersion* version);

// Who looks after the plug-ins, as the package names them.
struct Maintainer {
  std::string name;
  std::string email;
  std::string homepage;
};
// "Name <address>" as a Debian package's Maintainer field has it; false otherwise.
bool parseMaintainer(const std::string& field, Maintainer* maintainer);

// The names of the bundle's files.
struct BundleFiles {
  std::string dspBinary;
  std::string uiBinary;
  std::string pluginTtl;
  std::string uiTtl;
};

std::string manifestTtl(const Lv2Edition& edition, const BundleFiles& files);
std::string pluginTtl(const Lv2Edition& edition, const BundleVersion& version, const Maintainer& maintainer);
std::string uiTtl(const Lv2Edition& edition);

// An edition's factory programs as pset:Preset resources, each with every
// control port's value and the plug-in's state (lv2_dsp.h); a file of its
// own that the manifest names.
struct Lv2Preset {
  std::string label;
  std::vector<float> values;   // normalised, one per control port
  std::vector<uint8_t> state;  // the program as a preset file's bytes
};
std::string presetsTtl(const Lv2Edition& edition, const std::vector<Lv2Preset>& presets);
// The manifest's statement naming that file, appended to the manifest.
std::string presetsManifestTtl(const Lv2Edition& edition, const std::string& presetsFile);
// The file's name beside the plug-in's description: "orbivane.ttl" gives "orbivane_presets.ttl".
std::string presetsFileName(const std::string& pluginTtl);
// A preset's URI: the plug-in's with ":preset:" and its number from 1.
std::string presetUri(const Lv2Edition& edition, int number);

// The shortest decimal that reads back as exactly this float, always with a
// point, as Turtle wants for a non-integer literal.
std::string turtleFloat(float value);

// The edition a description generator writes, from the source its CMake call
// generates for it.
const contract::Edition& describedEdition();
