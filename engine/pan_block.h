// One block of the pan processor: its buffers, its mode, and the effect state
// it reads as it goes (rate, dry/wet amount) and advances (sample count).
#pragma once

#include <cstdint>

#include "lfo.h"

struct PanBlock {
  const float* inL;
  const float* inR;
  float* outL;
  float* outR;
  int32_t frames;
  bool replacing;
  int32_t* sampleCounter;   // one more per frame, wrapping
  const float* sampleRate;  // Hz
  const float* dryWet;
};

// The reference: each frame on its own, the rate and the amount read per frame.
void processBlockReference(const LfoSettings& settings, const PanBlock& block);
