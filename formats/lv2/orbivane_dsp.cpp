// The classic edition's LV2 DSP library.
#include "classic_edition.h"
#include "lv2_dsp.h"

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  static const Lv2DspEntry entry = lv2DspEntry(kClassicEdition, orbivaneEdition());
  return index == 0 ? &entry.descriptor : nullptr;
}
