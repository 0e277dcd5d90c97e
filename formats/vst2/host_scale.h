// effVendorSpecific as Carla and JUCE hosts send it with their UI scale in opt:
// index 'PreS', value 'AeCs', each packed like the descriptor's magic.
#pragma once

#include "vst2/aeffect.h"

constexpr VstInt32 kHostScaleIndex = ('P' << 24) | ('r' << 16) | ('e' << 8) | 'S';
constexpr VstIntPtr kHostScaleValue = ('A' << 24) | ('e' << 16) | ('C' << 8) | 's';
