/*
 * Defines the parameter table and the mapping from a parameter index to its stored value.
 * kParameters and kFields are read with the same index, so their rows must keep the same order;
 * setDefaults relies on this when it copies each default into its field.
 */
#include "parameters.h"

#include <cstring>

#include "mappings.h"

const ParameterInfo kParameters[kNumParams] = {
    {"Frequency 1", "Hz", ParameterKind::kFrequency, 0.09f},
    {"Amplitude 1", "", ParameterKind::kAmplitude, 0.4f},
    {"LFO 1", "", ParameterKind::kWaveform, 0.0f},
    {"Phase 1", "Deg", ParameterKind::kPhase, 0.0f},
    {"Frequency 2", "Hz", ParameterKind::kFrequency, 0.13f},
    {"Amplitude 2", "", ParameterKind::kAmplitude, 0.3f},
    {"LFO 2", "", ParameterKind::kWaveform, 0.0f},
    {"Phase 2", "Deg", ParameterKind::kPhase, 0.0f},
    {"Frequency 3", "Hz", ParameterKind::kFrequency, 0.27f},
    {"Amplitude 3", "", ParameterKind::kAmplitude, 0.2f},
    {"LFO 3", "", ParameterKind::kWaveform, 0.0f},
    {"Phase 3", "Deg", ParameterKind::kPhase, 0.0f},
    {"Dry/Wet", "", ParameterKind::kDryWet, 1.0f},
};

void waveformName(int waveform, char* text) {
  static const char* const kNames[kNumWaveforms] = {"Sine", "Rectangle", "Triangle", "Exponential"};
  if (isWaveform(waveform)) std::strcpy(text, kNames[waveform]);
}

namespace {

// Translates the host's order, LFO by LFO, into the struct's order, which is grouped by kind.
// Index 4 is Frequency 2 and gives frequency2, whereas the fifth float in the struct is
// amplitude2, so the struct can't be indexed as a plain array.
float ParameterValues::* const kFields[kNumParams] = {
    &ParameterValues::frequency1, &ParameterValues::amplitude1, &ParameterValues::waveform1,
    &ParameterValues::phase1,     &ParameterValues::frequency2, &ParameterValues::amplitude2,
    &ParameterValues::waveform2,  &ParameterValues::phase2,     &ParameterValues::frequency3,
    &ParameterValues::amplitude3, &ParameterValues::waveform3,  &ParameterValues::phase3,
    &ParameterValues::dryWet,
};

}  // namespace

float& ParameterValues::operator[](int index) { return this->*kFields[index]; }
float ParameterValues::operator[](int index) const { return this->*kFields[index]; }

void ParameterValues::setDefaults() {
  for (int i = 0; i < kNumParams; ++i) (*this)[i] = kParameters[i].defaultValue;
}

OrbivaneProgram::OrbivaneProgram() {
  setDefaults();
  // Orbivane::getProgramName looks for exactly this text to add the program's number.
  std::strcpy(name, "Init");
}
