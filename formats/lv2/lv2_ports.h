// An edition as LV2 hosts see it: its parameters as control ports in
// physical units, each with the linear map to the normalised value the
// instance stores, and the names the bundle's description uses. The DSP, the
// UI and the description generator all build it from the edition's identity.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "identity.h"
#include "parameter_spec.h"

enum class PortUnit { kNone, kHz, kDegree, kPercent, kMilliseconds, kCoefficient };

struct ControlPort {
  const char* name;  // the parameter's name, as the VST 2 form answers it
  PortUnit unit;
  // port = offset + scale * normalised, formed in double like the engine's mappings
  double offset;
  double scale;
  int choices;  // > 0: an enumeration of the integer indices 0 .. choices - 1
  const std::string* choiceNames;  // the choices' names where the description is written, else null
  float defaultValue;  // normalised, the fresh program's
  const char* comment = "";  // what it does, for a host to show
  int lfo = 0;               // 1 to 3: the LFO it belongs to; 0: the output stage
};

struct Lv2Edition {
  const char* uri;
  const char* uiUri;  // null: the bundle has no UI
  const char* name;   // doap:name
  const char* comment;      // rdfs:comment: what the plug-in does
  const char* shortDescription;  // doap:shortdesc
  const char* pluginClass;  // an lv2: class name
  int numControls;
  const ControlPort* controls;
  // An atom input after the audio ports, taking time:Position from the host.
  bool readsTime;
  // The UI opens at the size nearest the host's ui:scaleFactor option.
  bool scalesUi;
  // The last controls, added after the first release: their ports follow all
  // others, so that every earlier port keeps its index.
  int trailingControls = 0;
};

// Port indices: the controls first (port i is parameter i), then the audio,
// then (readsTime) the time port, then the trailing controls.
enum AudioPort : uint32_t { kInputLeft, kInputRight, kOutputLeft, kOutputRight, kNumAudioPorts };
inline uint32_t audioPortIndex(const Lv2Edition& edition, AudioPort port) {
  return static_cast<uint32_t>(edition.numControls - edition.trailingControls) + port;
}

// The port value a normalised value shows as, rounded to float.
float portValueOf(const ControlPort& port, float normalised);
// The normalised value a port value stands for, rounded to float.
float normalisedOf(const ControlPort& port, float portValue);
// A port value that maps back to exactly `normalised` where one lies within a
// few floats of portValueOf (defaults, editor writes); portValueOf otherwise.
float exactPortValueOf(const ControlPort& port, float normalised);
// Both ends of the port's range: normalised 0 and 1.
float portMinimum(const ControlPort& port);
float portMaximum(const ControlPort& port);

// The port's lv2:symbol: its name in lower case, other characters as '_'.
std::string portSymbol(const ControlPort& port);

inline uint32_t timePortIndex(const Lv2Edition& edition) { return audioPortIndex(edition, kNumAudioPorts); }

// The port of control i (parameter i), and the control of a port (-1: none).
inline uint32_t controlPortIndex(const Lv2Edition& edition, int control) {
  const int leading = edition.numControls - edition.trailingControls;
  return control < leading ? static_cast<uint32_t>(control)
                           : timePortIndex(edition) + (edition.readsTime ? 1u : 0u) + static_cast<uint32_t>(control - leading);
}
inline int controlOfPort(const Lv2Edition& edition, uint32_t port) {
  const uint32_t leading = static_cast<uint32_t>(edition.numControls - edition.trailingControls);
  if (port < leading) return static_cast<int>(port);
  const uint32_t first = controlPortIndex(edition, static_cast<int>(leading));
  if (port >= first && port - first < static_cast<uint32_t>(edition.trailingControls))
    return static_cast<int>(leading + (port - first));
  return -1;
}

// A parameter as a port: its unit from its ParameterSpec (a continuous value
// without one is a coefficient), the ParameterSpec's plain map, a list's entries.
ControlPort portOf(const contract::ParameterSpec& spec);

// An edition's ports and description, built once from its identity.
class Lv2Table {
 public:
  explicit Lv2Table(const contract::Identity& identity);
  Lv2Table(const Lv2Table&) = delete;
  Lv2Table& operator=(const Lv2Table&) = delete;
  const Lv2Edition& edition() const { return edition_; }

 private:
  std::vector<ControlPort> ports_;
  Lv2Edition edition_;
};
