/*
 * Runs a VST-style editor inside an LV2 host by giving it an effect that processes no audio and
 * only mirrors the control values. A port event from the host is normalised, stored and passed to
 * the editor; an edit is stored, then written to the host as a port value. instantiate builds the
 * effect, attaches and opens the editor and hands out its native window, which idle drives until
 * cleanup closes it. Functions that take a handle cast it straight back to the effect.
 */
#include "lv2_ui.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/urid/urid.h>

#include "gui/frame.h"
#include "gui_editor.h"
#include "vst2/audioeffect.h"
#include "vst2/editor_bridge.h"

namespace {

// The base class gets a null host callback, so edits, gestures and size requests are overridden
// here to reach the LV2 host's functions instead.
class UiEffect : public AudioEffectX {
 public:
  UiEffect(const Lv2Edition& edition, LV2UI_Write_Function write, LV2UI_Controller controller,
           const LV2UI_Touch* touch, const LV2UI_Resize* resize)
      : AudioEffectX(nullptr, 1, edition.numControls),
        edition(edition),
        write(write),
        controller(controller),
        touch(touch),
        resize(resize),
        values(static_cast<size_t>(edition.numControls)) {
    // Gives the editor, attached later, a value to read for each control before the first port
    // event.
    for (int i = 0; i < edition.numControls; ++i) values[i] = edition.controls[i].defaultValue;
  }

  AEffEditor* bridge() const { return editor; }
  AEffGUIEditor* guiEditor() const {
    return static_cast<AEffGUIEditor*>(static_cast<EditorBridge*>(editor)->getEditor());
  }

  // From the host's port_event.
  void portChanged(uint32_t port, float portValue) {
    // A negative control means the port is not a control, and the event is dropped. The value goes
    // through setParameter, not setParameterAutomated, so it is not echoed to the host.
    const int control = controlOfPort(edition, port);
    if (control >= 0) setParameter(control, normalisedOf(edition.controls[control], portValue));
  }

  void setParameter(VstInt32 index, float value) override {
    if (!isControl(index)) return;
    values[index] = value;
    // The value is stored first, so an editor reading back through getParameter sees the new one.
    // There is no editor until attach has run.
    if (editor) static_cast<EditorBridge*>(editor)->parameterChanged(index);
  }
  float getParameter(VstInt32 index) override { return isControl(index) ? values[index] : 0.0f; }

  void setParameterAutomated(VstInt32 index, float value) override {
    if (!isControl(index)) return;
    setParameter(index, value);
    const float portValue = exactPortValueOf(edition.controls[index], value);
    // Format 0 with the size of a float is LV2's plain write to a control port.
    if (write) write(controller, controlPortIndex(edition, index), sizeof(float), 0, &portValue);
  }
  bool beginEdit(VstInt32 index) override { return gesture(index, true); }
  bool endEdit(VstInt32 index) override { return gesture(index, false); }
  void masterIdle() override {}
  // The editor's window has the new size and hints already; the host's may
  // follow. jalv.gtk3 (suil 0.10) reads the hints only when it embeds the UI,
  // so a size change is asked for through ui:resize where the host offers it.
  bool sizeWindow(VstInt32 width, VstInt32 height) override {
    // ui_resize answers 0 for success, which becomes true here.
    return resize && resize->ui_resize && resize->ui_resize(resize->handle, width, height) == 0;
  }
  // The host keeps no program for the UI to name: the plug-in's name instead.
  void getProgramName(char* name) override { std::snprintf(name, kVstMaxProgNameLen + 1, "%s", edition.name); }

 private:
  // The cast turns a negative index into a huge one, -1 into 4294967295, so one comparison covers
  // both ends.
  bool isControl(VstInt32 index) const { return static_cast<uint32_t>(index) < values.size(); }
  bool gesture(VstInt32 index, bool grabbed) {
    if (!isControl(index) || !touch || !touch->touch) return false;
    touch->touch(touch->handle, controlPortIndex(edition, index), grabbed);
    return true;
  }

  // Held by reference, so the edition must outlive the effect; touch and resize likewise stay the
  // host's and are not freed here.
  const Lv2Edition& edition;
  LV2UI_Write_Function write;
  LV2UI_Controller controller;
  const LV2UI_Touch* touch;
  const LV2UI_Resize* resize;
  std::vector<float> values;
};

const void* featureData(const LV2_Feature* const* features, const char* uri) {
  if (!features) return nullptr;
  for (const LV2_Feature* const* f = features; *f; ++f)
    if ((*f)->URI && std::strcmp((*f)->URI, uri) == 0) return (*f)->data;
  return nullptr;
}

// Needed beside featureData, whose null can also mean a feature that is listed without data, as
// ui:idleInterface is.
bool featurePresent(const LV2_Feature* const* features, const char* uri) {
  if (!features) return false;
  for (const LV2_Feature* const* f = features; *f; ++f)
    if ((*f)->URI && std::strcmp((*f)->URI, uri) == 0) return true;
  return false;
}

// The host's ui:scaleFactor option (a float; 1 for 100 %), or 0 without one.
double hostScaleFactor(const LV2_Feature* const* features) {
  const auto* options = static_cast<const LV2_Options_Option*>(featureData(features, LV2_OPTIONS__options));
  const auto* map = static_cast<const LV2_URID_Map*>(featureData(features, LV2_URID__map));
  if (!options || !map || !map->map) return 0.0;
  const LV2_URID scaleFactor = map->map(map->handle, LV2_UI__scaleFactor);
  const LV2_URID atomFloat = map->map(map->handle, LV2_ATOM__Float);
  // The option array ends at an entry whose key and value are both zero.
  for (const LV2_Options_Option* o = options; o->key || o->value; ++o) {
    // An option of another type is skipped, not converted: a scale given as a double leaves the
    // result at 0.
    if (o->context != LV2_OPTIONS_INSTANCE || o->key != scaleFactor || o->type != atomFloat ||
        o->size != sizeof(float) || !o->value)
      continue;
    float factor;
    std::memcpy(&factor, o->value, sizeof factor);
    return factor;
  }
  return 0.0;
}

LV2UI_Handle instantiate(const LV2UI_Descriptor* descriptor, const char* pluginUri, const char*,
                         LV2UI_Write_Function write, LV2UI_Controller controller, LV2UI_Widget* widget,
                         const LV2_Feature* const* features) {
  if (!descriptor || !widget) return nullptr;
  const auto* entry = reinterpret_cast<const Lv2UiEntry*>(descriptor);
  if (pluginUri && std::strcmp(pluginUri, entry->edition->uri) != 0) return nullptr;
  void* parent = const_cast<void*>(featureData(features, LV2_UI__parent));
  // Without idle calls the window would never draw nor see the mouse.
  if (!parent || !featurePresent(features, LV2_UI__idleInterface)) return nullptr;
  const auto* touch = static_cast<const LV2UI_Touch*>(featureData(features, LV2_UI__touch));
  const auto* resize = static_cast<const LV2UI_Resize*>(featureData(features, LV2_UI__resize));

  // Declared outside the try so the handler can delete it; it is still null if the constructor
  // threw.
  UiEffect* effect = nullptr;
  try {
    effect = new UiEffect(*entry->edition, write, controller, touch, resize);
    const double scale = hostScaleFactor(features);
    const contract::EditionUi* ui = entry->ui;
    // Opening needs the attached bridge, so a failed attach skips it.
    if (!EditorBridge::attach(effect, entry->edition->numControls,
                              [ui, scale](EditorBridge* link) { return ui->createEditor(link, nullptr, scale); }) ||
        !effect->bridge()->open(parent)) {
      delete effect;
      return nullptr;
    }
  } catch (...) {
    // No exception may cross the C interface into the host; it sees a null handle instead.
    delete effect;
    return nullptr;
  }
  CFrame* frame = effect->guiEditor()->getFrame();
  gui::WindowBackend* window = frame ? frame->getBackend() : nullptr;
  if (!window) {
    delete effect;
    return nullptr;
  }
  // Hosts take the size from the window's own size hints (ui:resize is
  // deprecated); only a later size change is asked for (sizeWindow).
  *widget = window->nativeHandle();
  return effect;
}

// The effect must still exist during the close, because the closing endEdit reaches the host
// through its touch pointer.
void cleanup(LV2UI_Handle handle) {
  auto* effect = static_cast<UiEffect*>(handle);
  // Closing the window ends a drag under way, with its gesture.
  effect->bridge()->close();
  delete effect;
}

void portEvent(LV2UI_Handle handle, uint32_t port, uint32_t size, uint32_t format, const void* buffer) {
  if (format != 0 || size != sizeof(float) || !buffer) return;
  float value;
  std::memcpy(&value, buffer, sizeof(value));
  static_cast<UiEffect*>(handle)->portChanged(port, value);
}

int idle(LV2UI_Handle handle) {
  static_cast<UiEffect*>(handle)->bridge()->idle();
  // Zero tells the host the UI is still open; non-zero would mean it was closed.
  return 0;
}

const LV2UI_Idle_Interface kIdleInterface = {idle};

const void* extensionData(const char* uri) {
  return uri && std::strcmp(uri, LV2_UI__idleInterface) == 0 ? &kIdleInterface : nullptr;
}

}  // namespace

// The entry stores the addresses of both arguments, so they must live as long as the host may use
// the descriptor.
Lv2UiEntry lv2UiEntry(const Lv2Edition& edition, const contract::EditionUi& ui) {
  return {{edition.uiUri, instantiate, cleanup, portEvent, extensionData}, &edition, &ui};
}
