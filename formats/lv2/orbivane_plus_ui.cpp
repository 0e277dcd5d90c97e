// The Orbivane Plus editor as its LV2 bundle's UI. The UI may live in
// another process than the DSP, so the editor gets no link to the engine:
// no motion display, and the size it opens at.
#include <new>

#include "lv2_ui.h"
#include "orbivane_plus_editor.h"

namespace {

AEffGUIEditor* makeEditor(AudioEffect* effect) { return new (std::nothrow) OrbivanePlusEditor(effect, nullptr); }

}  // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  static const Lv2UiEntry entry = lv2UiEntry(orbivanePlusEdition(), makeEditor);
  return index == 0 ? &entry.descriptor : nullptr;
}
