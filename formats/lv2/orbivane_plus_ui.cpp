// The Orbivane Plus editor as its LV2 bundle's UI. The UI may live in another
// process than the DSP and must not share its memory, so the editor's link
// holds only its size: the motion display stays empty. A size change resizes
// the widget the host was given and asks the host through ui:resize (the
// stand-in's sizeWindow).
#include <new>

#include "lv2_ui.h"
#include "orbivane_plus_editor.h"

namespace {

class SizeOnlyLink : public PlusServices {
 public:
  explicit SizeOnlyLink(int percent) : percent(percent) {}
  int readMotion(uint64_t*, MotionPoint*, int) override { return 0; }
  double motionRate() override { return 0.0; }
  int editorScale() override { return percent; }
  void setEditorScale(int p) override {
    if (pluslayout::scaleIndexOf(p) >= 0) percent = p;
  }

 private:
  int percent;
};

// The link is a base so that it is made before the editor that keeps it.
class PlusUiEditor : private SizeOnlyLink, public OrbivanePlusEditor {
 public:
  PlusUiEditor(AudioEffect* effect, int percent) : SizeOnlyLink(percent), OrbivanePlusEditor(effect, this) {}
};

AEffGUIEditor* makeEditor(AudioEffect* effect, double hostScale) {
  using namespace pluslayout;
  const int nearest = nearestScalePercent(hostScale);
  return new (std::nothrow) PlusUiEditor(effect, nearest ? nearest : kScalePercent[kDefaultScaleIndex]);
}

}  // namespace

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(uint32_t index) {
  static const Lv2UiEntry entry = lv2UiEntry(orbivanePlusEdition(), makeEditor);
  return index == 0 ? &entry.descriptor : nullptr;
}
