// The fast pan path: the reference's output bits, several frames at a time.
// It applies to blocks whose three LFOs are all "Sine" with finite settings;
// every frame it cannot settle by itself goes through the reference's code.
#pragma once

#include <cstdint>

#include "lfo.h"
#include "pan_block.h"

enum class FastIsa { kSse2, kAvx2 };

bool fastIsaSupported(FastIsa isa);
FastIsa bestFastIsa();

// Whether the fast path gives the reference's result for this block: all
// three LFOs "Sine" with finite settings, and buffers that are either the same
// or apart (the two outputs apart from each other).
bool fastPathApplies(const LfoSettings& settings, const PanBlock& block);

// How often the fast path needed help; for the verification tool.
struct FastPathStats {
  uint64_t frames = 0;
  uint64_t positionsChecked = 0;    // frames whose pan position was left between two floats
  uint64_t referencePositions = 0;  // pan positions the reference computed: angles beyond the vector sine
  uint64_t referenceFrames = 0;     // frames the reference computed
};

// The rate and the dry/wet amount are read once per 64 frames.
void processBlockFast(const LfoSettings& settings, const PanBlock& block, FastIsa isa = bestFastIsa(),
                      FastPathStats* stats = nullptr);

// The first stage alone: for each t, two floats that enclose the reference's
// pan position, equal where the fast path knows it.
void fastPanPositions(const LfoSettings& settings, const float* t, int count, float* low, float* high,
                      FastIsa isa = bestFastIsa());

// How far this build's platform sin may be from sin(x), absolute: the bound
// the fast path assumes, which the verification tool measures.
double platformSineErrorBound(double x);
