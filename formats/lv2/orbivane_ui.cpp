// The classic editor as the LV2 bundle's UI.
#include "classic_ui.h"
#include "lv2_ui.h"

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  static const Lv2UiEntry entry = lv2UiEntry(orbivaneEdition(), kClassicUi);
  return index == 0 ? &entry.descriptor : nullptr;
}
