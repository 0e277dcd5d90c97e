// The Orbivane Plus editor as its LV2 bundle's UI. The UI may live in another
// process than the DSP and must not share its memory, so the editor is made
// without the instance: its size alone, the motion display empty. A size
// change resizes the widget the host was given and asks the host through
// ui:resize (the stand-in's sizeWindow).
#include "lv2_ui.h"
#include "plus_ui.h"

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  static const Lv2UiEntry entry = lv2UiEntry(orbivanePlusEdition(), kPlusUi);
  return index == 0 ? &entry.descriptor : nullptr;
}
