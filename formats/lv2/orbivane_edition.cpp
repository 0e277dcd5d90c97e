// The classic plug-in's parameter table as LV2 control ports.
#include "lv2_ports.h"
#include "mappings.h"
#include "parameters.h"

ControlPort classicPort(int index) {
  const ParameterInfo& info = kParameters[index];
  ControlPort port = {info.name, PortUnit::kNone, 0.0, 1.0, 0, nullptr, info.defaultValue};
  port.lfo = index < kDryWet ? index / 4 + 1 : 0;
  switch (info.kind) {
    case ParameterKind::kFrequency:
      port.comment = "The LFO's rate.";
      port.unit = PortUnit::kHz;
      port.offset = static_cast<double>(kMinFrequency);
      port.scale = static_cast<double>(kMaxFrequency) - static_cast<double>(kMinFrequency);
      break;
    case ParameterKind::kAmplitude:
      port.comment = "The LFO's share of the pan position: 0 none, 1 as far as a hard side.";
      port.unit = PortUnit::kCoefficient;
      port.offset = static_cast<double>(kMinAmplitude);
      port.scale = static_cast<double>(kMaxAmplitude) - static_cast<double>(kMinAmplitude);
      break;
    case ParameterKind::kWaveform:
      // Index k is the selector position k / 3, which the effect maps back to k.
      port.comment = "The LFO's waveform.";
      port.scale = kNumWaveforms - 1;
      port.choices = kNumWaveforms;
      port.choiceName = waveformName;
      break;
    case ParameterKind::kPhase:
      port.comment = "The LFO's phase at the start.";
      port.unit = PortUnit::kDegree;
      port.scale = 360.0;  // as degreesFromValue
      break;
    case ParameterKind::kDryWet:
      port.comment = "The mix of the input (0) and the panned signal (1).";
      port.unit = PortUnit::kCoefficient;
      break;
  }
  return port;
}

namespace {

struct Ports {
  ControlPort port[kNumParams];
  Ports() {
    for (int i = 0; i < kNumParams; ++i) port[i] = classicPort(i);
  }
};

}  // namespace

const Lv2Edition& orbivaneEdition() {
  static const Ports ports;
  static const Lv2Edition edition = {
      "urn:harvelt:orbivane",
      "urn:harvelt:orbivane:ui",
      "Orbivane",
      "A stereo auto-panner: three low-frequency oscillators, each with its own rate, depth, phase and waveform, "
      "summed into one pan position per sample; a dry/wet amount blends the panned signal with the input.",
      "Stereo auto-panner with three LFOs",
      "SpatialPlugin",
      kNumParams,
      ports.port,
      false,
      false};
  return edition;
}
