/*
 * Regroups the parameters into per-LFO arrays, builds the settings from them and hands the block
 * to one of two renderers.
 */
#include "effect_block.h"

#include "fast_pan.h"
#include "lfo.h"

void processEffectBlock(const ParameterValues& values, PanBlock block) {
  const float frequencyValues[kNumLfos] = {values.frequency1, values.frequency2, values.frequency3};
  const float amplitudeValues[kNumLfos] = {values.amplitude1, values.amplitude2, values.amplitude3};
  const float phaseValues[kNumLfos] = {values.phase1, values.phase2, values.phase3};
  const float waveformValues[kNumLfos] = {values.waveform1, values.waveform2, values.waveform3};
  const LfoSettings settings = makeLfoSettings(frequencyValues, amplitudeValues, phaseValues, waveformValues);
  // Set on the by-value copy, so the caller's block keeps its own pointer.
  block.dryWet = &values.dryWet;
  // Non-finite settings, partly overlapping buffers or a shared output buffer take the reference
  // path.
  if (fastPathApplies(settings, block))
    processBlockFast(settings, block);
  else
    processBlockReference(settings, block);
}
