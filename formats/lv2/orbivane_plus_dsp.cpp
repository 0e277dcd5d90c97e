// Orbivane Plus's LV2 DSP library: it reads the host's time:Position.
#include "lv2_dsp.h"
#include "plus_edition.h"

LV2_SYMBOL_EXPORT const LV2_Descriptor* lv2_descriptor(uint32_t index) {
  static const Lv2DspEntry entry = lv2DspEntry(kPlusEdition, orbivanePlusEdition());
  return index == 0 ? &entry.descriptor : nullptr;
}
