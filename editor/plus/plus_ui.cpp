#include "plus_ui.h"

#include <new>

#include "orbivane_plus_editor.h"

namespace {

// Without the instance (a UI apart from its DSP) the editor has its size
// alone: no motion, no meters, no presets.
class SizeOnlyServices : public PlusServices {
 public:
  explicit SizeOnlyServices(int percent) : percent(percent) {}
  int readMotion(uint64_t*, MotionPoint*, int) override { return 0; }
  double motionRate() override { return 0.0; }
  int editorScale() override { return percent; }
  void setEditorScale(int p) override {
    if (pluslayout::scaleIndexOf(p) >= 0) percent = p;
  }

 private:
  int percent;
};

// The services are a base so that they are made before the editor that keeps them.
class SizeOnlyEditor : private SizeOnlyServices, public OrbivanePlusEditor {
 public:
  SizeOnlyEditor(contract::EditorLink* link, int percent)
      : SizeOnlyServices(percent), OrbivanePlusEditor(link, this) {}
};

contract::Editor* createPlusEditor(contract::EditorLink* link, contract::Instance* instance, double hostScale) {
  if (!link) return nullptr;
  OrbivanePlusEditor* editor = nullptr;
  if (auto* services = dynamic_cast<PlusServices*>(instance)) {
    editor = new (std::nothrow) OrbivanePlusEditor(link, services);
  } else {
    const int nearest = pluslayout::nearestScalePercent(hostScale);
    editor = new (std::nothrow)
        SizeOnlyEditor(link, nearest ? nearest : pluslayout::kScalePercent[pluslayout::kDefaultScaleIndex]);
  }
  if (editor && instance && hostScale > 0.0) editor->setHostScale(hostScale);
  return editor;
}

}  // namespace

const contract::EditionUi kPlusUi = {createPlusEditor};
