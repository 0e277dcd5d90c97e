// One block of the classic edition as every form runs it: the LFO settings
// from the current values, then the fast path where it applies and the
// frame-by-frame reference elsewhere. Sharing this one function is what
// makes the forms sound alike to the bit.
#pragma once

#include <atomic>

#include "pan_block.h"
#include "parameter_index.h"

using ClassicValues = std::atomic<float>[kNumParams];

// The LFO settings are loaded from `values` once; values[kDryWet] (in place
// of block.dryWet), the rate and the counter are read as the block goes, so a
// change from another thread takes effect within the block.
void processEffectBlock(const ClassicValues& values, PanBlock block);
