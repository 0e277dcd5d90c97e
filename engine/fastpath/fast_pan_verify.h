// The fast pan path's inner workings, for the verification tool and the tests
// that check its bounds; the plug-in needs only fast_pan.h.
#pragma once

#include <cstdint>

#include "fast_pan.h"

// How often processBlockFast needed help.
struct FastPathStats {
  uint64_t frames = 0;
  uint64_t positionsChecked = 0;    // frames whose pan position was left between two floats (sines only)
  uint64_t referencePositions = 0;  // pan positions the reference computed: angles beyond the vector sine
  uint64_t referenceFrames = 0;     // frames the reference computed
};

// The first stage alone: for each t, two floats that enclose the reference's
// pan position, equal where the fast path knows it.
void fastPanPositions(const LfoSettings& settings, const float* t, int count, float* low, float* high,
                      FastIsa isa = bestFastIsa());

// How far this build's platform sin may be from sin(x), absolute: the bound
// the fast path assumes, which the verification tool measures.
double platformSineErrorBound(double x);
