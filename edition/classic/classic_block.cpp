/*
 * Gathers the live atomics into one float array per LFO setting, builds the settings from them,
 * and runs one of two loops over the block.
 */
#include "classic_block.h"

#include "fast_pan.h"
#include "lfo.h"

void processEffectBlock(const ClassicValues& values, PanBlock block) {
  float frequency[kNumLfos], amplitude[kNumLfos], phase[kNumLfos], waveform[kNumLfos];
  for (int k = 0; k < kNumLfos; ++k) {
    frequency[k] = values[lfoParameter(k, kFrequency1)].load(std::memory_order_relaxed);
    amplitude[k] = values[lfoParameter(k, kAmplitude1)].load(std::memory_order_relaxed);
    phase[k] = values[lfoParameter(k, kPhase1)].load(std::memory_order_relaxed);
    waveform[k] = values[lfoParameter(k, kWaveform1)].load(std::memory_order_relaxed);
  }
  const LfoSettings settings = makeLfoSettings(frequency, amplitude, phase, waveform);
  // Set before the path is chosen, because fastPathApplies sees the whole block; callers can leave
  // this field null.
  block.dryWet = &values[kDryWet];
  if (fastPathApplies(settings, block))
    processBlockFast(settings, block);
  else
    processBlockReference(settings, block);
}
