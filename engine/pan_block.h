// One block of the pan processor: its buffers, its mode, and the effect state
// it reads as it goes (rate, dry/wet amount) and advances (sample count).
#pragma once

#include <atomic>
#include <cstdint>

#include "lfo.h"

// The rate and the amount may be changed by another thread while a block runs
// (no lock, by design): each read is a relaxed load of its own, never hoisted
// or merged, one move instruction as a plain read is.
inline float liveValue(const std::atomic<float>* value) { return value->load(std::memory_order_relaxed); }

// Keeps the compiler from moving the frame's input loads after the reads of
// the rate and the amount that follow: a change made before the input was
// read reaches that frame. (Only the compiler could reorder them; x86 keeps
// loads in order.)
inline void inputReadFirst() { std::atomic_signal_fence(std::memory_order_seq_cst); }

struct PanBlock {
  const float* inL;
  const float* inR;
  float* outL;
  float* outR;
  int32_t frames;
  bool replacing;
  int32_t* sampleCounter;   // one more per frame, wrapping
  const std::atomic<float>* sampleRate;  // Hz
  const std::atomic<float>* dryWet;
};

// The reference: each frame on its own, the rate and the amount read per frame.
void processBlockReference(const LfoSettings& settings, const PanBlock& block);
