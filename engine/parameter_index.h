// Parameter indices, shared by the effect and the editor (whose control tags
// are these indices). Grouped by LFO.
#pragma once

#include <cstdint>

enum ParameterIndex {
  kFrequency1 = 0,
  kAmplitude1,
  kWaveform1,
  kPhase1,
  kFrequency2,
  kAmplitude2,
  kWaveform2,
  kPhase2,
  kFrequency3,
  kAmplitude3,
  kWaveform3,
  kPhase3,
  kDryWet,
  kNumParams
};

enum { kNumPrograms = 16 };

constexpr int kNumLfos = 3;

// Index of LFO k's parameter of the given kind (k = 0, 1, 2).
constexpr int lfoParameter(int lfo, ParameterIndex firstLfoIndex) { return firstLfoIndex + 4 * lfo; }

// An index from a host or a control tag, compared as unsigned so negatives fall outside.
constexpr bool isParameter(int32_t index) { return static_cast<uint32_t>(index) < static_cast<uint32_t>(kNumParams); }
