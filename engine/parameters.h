// The parameter table and the stored program record.
#pragma once

#include "mappings.h"
#include "parameter_index.h"

enum class ParameterKind { kFrequency, kAmplitude, kWaveform, kPhase, kDryWet };

struct ParameterInfo {
  const char* name;
  const char* label;  // unit shown by hosts
  ParameterKind kind;
  float defaultValue;  // normalised, in a fresh program
};

// In the header so that tables built on it (another edition's) are constant too.
inline constexpr ParameterInfo kParameters[kNumParams] = {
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

inline constexpr const char* kWaveformNames[kNumWaveforms] = {"Sine", "Rectangle", "Triangle", "Exponential"};

// Writes the name of a waveform; writes nothing for an index outside the four.
void waveformName(int waveform, char* text);

// The value text of parameter 0 .. 12 for a stored value: numberText(float,
// char*) writes a physical value as the plug-in interface's text routine does.
template <class NumberText>
void parameterText(int index, float value, char* text, NumberText numberText) {
  switch (kParameters[index].kind) {
    case ParameterKind::kFrequency:
      return numberText(static_cast<float>(frequencyFromValue(value)), text);
    case ParameterKind::kAmplitude:
      return numberText(static_cast<float>(amplitudeFromValue(value)), text);
    case ParameterKind::kWaveform:
      return waveformName(waveformFromValue(value), text);
    case ParameterKind::kPhase:
      return numberText(degreesFromValue(value), text);
    case ParameterKind::kDryWet:
      return numberText(value, text);
  }
}

// The thirteen normalised values, grouped by kind rather than by LFO.
struct ParameterValues {
  float frequency1, frequency2, frequency3;
  float amplitude1, amplitude2, amplitude3;
  float waveform1, waveform2, waveform3;
  float phase1, phase2, phase3;
  float dryWet;

  // Index must be 0 .. kNumParams - 1.
  float& operator[](int index);
  float operator[](int index) const;

  void setDefaults();
};

constexpr int kProgramNameSize = 32;  // 31 characters and the zero

struct OrbivaneProgram : ParameterValues {
  OrbivaneProgram();

  char name[kProgramNameSize];
};
