// The classic plug-in's parameter table as LV2 control ports.
#include "lv2_ports.h"
#include "mappings.h"
#include "parameters.h"

// The port starts as a plain 0..1 control without unit or choices, and each kind changes just what
// differs, so kDryWet keeps the starting values. The default stays the normalised value from the
// table, not a port value.
ControlPort classicPort(const ParameterInfo& info) {
  ControlPort port = {info.name, PortUnit::kNone, 0.0, 1.0, 0, nullptr, info.defaultValue};
  switch (info.kind) {
    case ParameterKind::kFrequency:
      port.unit = PortUnit::kHz;
      port.offset = static_cast<double>(kMinFrequency);
      // The span is taken between doubles, so no float rounding enters the scale.
      port.scale = static_cast<double>(kMaxFrequency) - static_cast<double>(kMinFrequency);
      break;
    case ParameterKind::kAmplitude:
      port.offset = static_cast<double>(kMinAmplitude);
      port.scale = static_cast<double>(kMaxAmplitude) - static_cast<double>(kMinAmplitude);
      break;
    case ParameterKind::kWaveform:
      // Index k is the selector position k / 3, which the effect maps back to k.
      port.scale = kNumWaveforms - 1;
      port.choices = kNumWaveforms;
      port.choiceName = waveformName;
      break;
    case ParameterKind::kPhase:
      port.unit = PortUnit::kDegree;
      port.scale = 360.0;  // as degreesFromValue
      break;
    case ParameterKind::kDryWet:
      break;
  }
  return port;
}

namespace {

struct Ports {
  ControlPort port[kNumParams];
  Ports() {
    for (int i = 0; i < kNumParams; ++i) port[i] = classicPort(kParameters[i]);
  }
};

}  // namespace

// The table is a static declared before the edition because the edition keeps a pointer to its
// first port. Both are built on the first call and stay in place, so callers may hold the
// reference for as long as they run.
const Lv2Edition& orbivaneEdition() {
  static const Ports ports;
  static const Lv2Edition edition = {"urn:harvelt:orbivane", "urn:harvelt:orbivane:ui", "Orbivane", "harvelt",
                                     "SpatialPlugin",        kNumParams,                ports.port,
                                     false,                  false};
  return edition;
}
