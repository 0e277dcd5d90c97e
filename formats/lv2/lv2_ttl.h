// The Turtle description of an edition's bundle: manifest, plug-in and UI.
#pragma once

#include <string>

#include "lv2_ports.h"

struct BundleVersion {
  const char* text;  // doap:revision, e.g. "1.0.0"
  int minor;         // lv2:minorVersion
  int micro;         // lv2:microVersion
};

// The names of the bundle's files.
struct BundleFiles {
  std::string dspBinary;
  std::string uiBinary;
  std::string pluginTtl;
  std::string uiTtl;
};

std::string manifestTtl(const Lv2Edition& edition, const BundleFiles& files);
std::string pluginTtl(const Lv2Edition& edition, const BundleVersion& version);
std::string uiTtl(const Lv2Edition& edition);

// The shortest decimal that reads back as exactly this float, always with a
// point, as Turtle wants for a non-integer literal.
std::string turtleFloat(float value);
