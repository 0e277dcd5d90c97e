// Orbivane Plus's parameter table as LV2 control ports: the classic thirteen,
// then the sync choices, depth in %, pan law, input and smoothing in ms, and
// after the audio and time ports Bass Mono, its mode, Pan Mode, Max Delay and
// Transient Hold.
#include "lv2_ports.h"
#include "plus_parameters.h"

namespace {

template <int kIndex>
void choiceNameOf(int choice, char* text) {
  const char* name = plusChoiceName(kIndex, choice);
  int i = 0;
  for (; name && name[i] && i < 63; ++i) text[i] = name[i];
  text[i] = 0;
}

ControlPort plusPort(int index) {
  const PlusParameterInfo& info = kPlusParameters[index];
  if (index < kNumParams) return classicPort(index);
  ControlPort port = {info.name, PortUnit::kNone, 0.0, 1.0, 0, nullptr, info.defaultValue};
  if (info.choiceCount > 0) {
    // Index c is the value c / (count - 1) that controls write (valueFromChoice).
    port.scale = info.choiceCount - 1;
    port.choices = info.choiceCount;
  }
  switch (info.kind) {
    case PlusParameterKind::kSync:
      port.comment = "Free: the LFO runs at its rate; a note value locks it to the song position.";
      port.lfo = index - kSync1 + 1;
      port.choiceName = index == kSync1 ? choiceNameOf<kSync1> : index == kSync2 ? choiceNameOf<kSync2> : choiceNameOf<kSync3>;
      break;
    case PlusParameterKind::kPanLaw:
      port.comment = "How the pan position sets the two channels' gains.";
      port.choiceName = choiceNameOf<kPanLaw>;
      break;
    case PlusParameterKind::kInput:
      port.comment = "Stereo scales each channel; Mono Sum pans the mean of the two as one source.";
      port.choiceName = choiceNameOf<kInput>;
      break;
    case PlusParameterKind::kDepth:
      port.comment = "How far the summed LFOs move the signal: 100 % reaches a hard side.";
      port.unit = PortUnit::kPercent;
      port.scale = 100.0;
      break;
    case PlusParameterKind::kSmoothing:
      port.comment = "The time over which changes of the settings glide.";
      port.unit = PortUnit::kMilliseconds;
      port.scale = kMaxSmoothingSeconds * 1000.0;
      break;
    case PlusParameterKind::kCrossover:
      port.comment = "Below this frequency the signal is not panned; below 40 Hz: off.";
      port.unit = PortUnit::kHz;
      port.scale = kMaxCrossoverHz;
      break;
    case PlusParameterKind::kBassMode:
      port.comment = "Keep passes the low band as it is; Sum turns it into mono.";
      port.choiceName = choiceNameOf<kBassMonoMode>;
      break;
    case PlusParameterKind::kPanMode:
      port.comment = "Amplitude sets the gains; Delay delays the far side instead; Both does both.";
      port.choiceName = choiceNameOf<kPanMode>;
      break;
    case PlusParameterKind::kMaxDelay:
      port.comment = "The far side's delay at a hard side, in the Delay and Both modes.";
      port.unit = PortUnit::kMilliseconds;
      port.offset = kMinDelaySeconds * 1000.0;
      port.scale = (kMaxDelaySeconds - kMinDelaySeconds) * 1000.0;
      break;
    case PlusParameterKind::kHold:
      port.comment = "How long an attack holds the pan position at the centre before it moves back.";
      port.unit = PortUnit::kMilliseconds;
      port.scale = kMaxHoldSeconds * 1000.0;
      break;
    default:
      break;
  }
  return port;
}

struct Ports {
  ControlPort port[kNumPlusParams];
  Ports() {
    for (int i = 0; i < kNumPlusParams; ++i) port[i] = plusPort(i);
  }
};

}  // namespace

const Lv2Edition& orbivanePlusEdition() {
  static const Ports ports;
  static const Lv2Edition edition = {
      "urn:harvelt:orbivane-plus",
      "urn:harvelt:orbivane-plus:ui",
      "Orbivane Plus",
      "A stereo auto-panner for songs: three LFOs, each free or locked to the song position by a note value, "
      "summed into one pan position per sample with an overall depth, a choice of pan law, a mono-sum input and "
      "smoothing of every change.",
      "Tempo-synced stereo auto-panner",
      "SpatialPlugin",
      kNumPlusParams,
      ports.port,
      true,
      true,
      kNumPlusParams - kFirstPlusParams};
  return edition;
}
