// Who an edition is, as every form, package and tool names it: written once
// per edition, read by all of them.
#pragma once

#include <cstdint>

#include "parameter_spec.h"

namespace contract {

struct Identity {
  const char* name;     // what hosts list: "Orbivane", "Orbivane Plus"
  const char* vendor;   // kVendor below, for every edition
  int32_t version;      // major * 1000 + minor * 100 + patch, from orbivane_version.h
  int32_t vst2Id;       // the VST 2 unique ID, four characters
  uint32_t vst3ClassId[4];   // stable for ever: sessions store it
  const char* vst3SubCategories;  // '|'-separated, starting with the kind of effect
  const char* lv2Uri;
  const char* lv2UiUri;       // null: no LV2 UI
  const char* clapId;
  const char* const* clapFeatures;  // null-terminated
  int32_t inputs, outputs;    // audio channels: one stereo bus each way
  bool readsTransport;        // asks the host for its transport every block
  bool savesChunks;           // its state is the edition's own bytes, not the values alone
  int32_t programNameBytes;   // the longest program name a host is handed, with its zero
  bool acceptsMono;           // runs on one input copied to both channels
  bool editorScales;          // its editor takes the host's UI scale
  const char* description;       // what it does, in a sentence or two, for a host to show
  const char* shortDescription;  // the same in a few words
  const char* lv2Class;          // its LV2 plug-in class (lv2:<class>)
  // The parameter table, the same the instances answer: data alone, so that a
  // module without the sound (an LV2 UI) can read it.
  const ParameterSpec* parameters;
  int32_t parameterCount;
  // The last parameters, added after the first release: a form that numbers
  // ports puts them after all others, so that every earlier index stays.
  int32_t appendedParameters;
};

// A four-character ID as VST 2 writes one: the first character highest.
constexpr int32_t fourCharId(char a, char b, char c, char d) {
  return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(a)) << 24) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 16) |
                              (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8) |
                              static_cast<uint32_t>(static_cast<uint8_t>(d)));
}

// The one vendor string and version number of every edition and form.
extern const char* const kVendor;
extern const int32_t kVersion;
extern const char* const kVersionString;  // "1.0.0"
struct VersionParts {
  int32_t major, minor, patch;
};
extern const VersionParts kVersionParts;

}  // namespace contract
