// The classic editor as the LV2 bundle's UI.
#include <new>

#include "lv2_ui.h"
#include "orbivane_editor.h"

namespace {

AEffGUIEditor* makeEditor(AudioEffect* effect, double) { return new (std::nothrow) OrbivaneEditor(effect); }

}  // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  static const Lv2UiEntry entry = lv2UiEntry(orbivaneEdition(), makeEditor);
  return index == 0 ? &entry.descriptor : nullptr;
}
