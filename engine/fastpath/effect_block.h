// One block of the effect as every plug-in form runs it: the LFO settings
// from the current values, then the fast path where it applies and the
// frame-by-frame reference elsewhere. Sharing this one function is what
// makes the forms sound alike to the bit.
#pragma once

#include "pan_block.h"
#include "parameters.h"

// The LFO settings are taken from `values` once; values.dryWet (in place of
// block.dryWet), the rate and the counter are read as the block goes, so a
// concurrent change takes effect within the block.
void processEffectBlock(const ParameterValues& values, PanBlock block);
