// The fast pan path: the reference's output bits, several frames at a time.
// It applies to blocks with finite settings, whatever the waveforms: the
// Rectangle, Triangle and Exponential shapes are the reference's own
// arithmetic, the sines are bracketed, and every frame it cannot settle by
// itself goes through the reference's code.
#pragma once

#include <cstdint>

#include "lfo.h"
#include "pan_block.h"

enum class FastIsa { kSse2, kAvx2 };

bool fastIsaSupported(FastIsa isa);
FastIsa bestFastIsa();

// Whether the fast path gives the reference's result for this block: finite
// settings, and buffers that are either the same or apart (the two outputs
// apart from each other).
bool fastPathApplies(const LfoSettings& settings, const PanBlock& block);

// Counted by the verification tool (fast_pan_verify.h).
struct FastPathStats;

// The rate and the dry/wet amount are read at every frame, as the reference
// reads them: a change from another thread reaches the next frame.
void processBlockFast(const LfoSettings& settings, const PanBlock& block, FastIsa isa = bestFastIsa(),
                      FastPathStats* stats = nullptr);
