// The parameter table and the stored program record.
#pragma once

#include "parameter_index.h"

enum class ParameterKind { kFrequency, kAmplitude, kWaveform, kPhase, kDryWet };

struct ParameterInfo {
  const char* name;
  const char* label;  // unit shown by hosts
  ParameterKind kind;
  float defaultValue;  // normalised, in a fresh program
};

extern const ParameterInfo kParameters[kNumParams];

// Writes the name of a waveform; writes nothing for an index outside the four.
void waveformName(int waveform, char* text);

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
