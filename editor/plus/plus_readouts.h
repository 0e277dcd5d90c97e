// The Plus editor's read-outs: the value of a parameter in its unit ("0.46 Hz",
// "1/8 T", "90°", "40 %", "20 ms", "Off", "120 Hz", "0.60 ms") and the reverse, a typed text to the
// parameter's normalised value.
#pragma once

#include <cstddef>

#include "plus_parameters.h"

enum class ReadOutKind { kRate, kSync, kAmplitude, kPhase, kDepth, kSmoothing, kDryWet, kCrossover, kMaxDelay, kHold };

// The read-out a parameter has; false for the selectors' parameters.
bool readOutKindOf(int index, ReadOutKind* kind);

constexpr size_t kReadOutTextSize = 32;  // bytes, the zero included

// The text for a stored value. A rate shows its note value instead of Hz
// while its LFO is synced, so it takes that LFO's sync value too.
void readOutText(ReadOutKind kind, float value, float syncValue, char (&text)[kReadOutTextSize]);

// A typed text: a number with or without its unit (either decimal mark), or
// for the sync a choice name ("free", "1/8 t", spaces and case ignored).
// False, and *value untouched, when the text means no value of the kind.
bool parseReadOut(ReadOutKind kind, const char* text, float* value);
