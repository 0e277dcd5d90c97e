// What an LV2 host does for a UI library loaded from the built bundles
// (ORBIVANE_LV2_FOLDER): features in, port writes and gestures recorded.
#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <lv2/atom/atom.h>
#include <lv2/options/options.h>
#include <lv2/ui/ui.h>
#include <lv2/urid/urid.h>

#include <string>
#include <vector>

#include "plus_layout.h"

namespace lv2uitest {

// The Plus LV2 UI has no DSP to measure: where the VST 2 editor shows the mono
// check and the correlation meter, it shows the panel around them.
inline void withoutMeters(std::vector<uint32_t>& picture, int width, int percent) {
  const pluslayout::Box m = pluslayout::scaled(pluslayout::kMeters, percent);
  // The picture is stored row by row, so pixel (x, y) is at y * width + x. The fill colour comes
  // from the box's top row, 4 px left of the box at 100 %; width must be the picture's width at
  // the given percent.
  const uint32_t panel = picture[static_cast<size_t>(m.top * width + m.left - pluslayout::scaled(4, percent))];
  for (int y = m.top; y < m.top + m.height; ++y)
    for (int x = m.left; x < m.left + m.width; ++x) picture[static_cast<size_t>(y * width + x)] = panel;
}

inline const std::string kUiLibrary = std::string(ORBIVANE_LV2_FOLDER) + "/orbivane.lv2/orbivane_ui.so";
constexpr const char* kPluginUri = "urn:harvelt:orbivane";
inline const std::string kPlusUiLibrary = std::string(ORBIVANE_LV2_FOLDER) + "/orbivane-plus.lv2/orbivane-plus_ui.so";
constexpr const char* kPlusPluginUri = "urn:harvelt:orbivane-plus";

struct Write {
  uint32_t port;
  float value;
};

struct Touch {
  uint32_t port;
  bool grabbed;
};

// The UI gets pointers to this object and its members, so it must not be copied or moved. One
// instance is open at a time: close() before the next open(). The records are kept across opens
// and closes until a test clears them.
class UiHost {
 public:
  explicit UiHost(const std::string& path = kUiLibrary, const char* pluginUri = kPluginUri)
      : uri(pluginUri), bundle(path.substr(0, path.find_last_of('/') + 1)) {
    // RTLD_NOW makes a missing symbol fail here instead of at the first call; RTLD_LOCAL keeps the
    // library's symbols from resolving those of others.
    library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    EXPECT_TRUE(library) << dlerror();
    if (!library) return;
    auto entry = reinterpret_cast<LV2UI_DescriptorFunction>(dlsym(library, "lv2ui_descriptor"));
    EXPECT_TRUE(entry);
    descriptor = entry ? entry(0) : nullptr;
    EXPECT_TRUE(descriptor);
    if (entry) {
      // A host counts up from 0 until it gets null, so null at 1 means the library holds one UI.
      EXPECT_EQ(entry(1), nullptr);
    }
  }
  // The UI's cleanup code lives in the library, so the instance has to go before dlclose.
  ~UiHost() {
    close();
    if (library) dlclose(library);
  }

  // Instantiates with the parent and the features asked for; false if the UI refused.
  bool open(void* parent, bool withIdle = true, bool withResize = true, bool withTouch = true,
            const char* pluginUri = nullptr) {
    if (!pluginUri) pluginUri = uri;
    std::vector<const LV2_Feature*> list;
    if (parent) list.push_back(&parentFeature);
    // The list holds the feature's address, so data set after the push still reaches the UI. A
    // null parent leaves the feature out altogether.
    parentFeature.data = parent;
    if (withIdle) list.push_back(&idleFeature);
    if (withResize) list.push_back(&resizeFeature);
    if (withTouch) list.push_back(&touchFeature);
    if (scaleFactor != 0.0f) {
      list.push_back(&mapFeature);
      list.push_back(&optionsFeature);
      // The option points at scaleFactor itself, so the value has to be set before open(). On the
      // first open the key maps to 1 and the float type to 2.
      options[0] = {LV2_OPTIONS_INSTANCE, 0, map(this, LV2_UI__scaleFactor), sizeof(float), map(this, LV2_ATOM__Float),
                    &scaleFactor};
      // An option with key 0 and a null value ends the array, as the null pointer below ends the
      // feature list.
      options[1] = {LV2_OPTIONS_INSTANCE, 0, 0, 0, 0, nullptr};
    }
    list.push_back(nullptr);
    // Cleared first, so that a refusal leaves no widget of an earlier open behind.
    widget = nullptr;
    handle = descriptor->instantiate(descriptor, pluginUri, bundle.c_str(), write, this, &widget, list.data());
    if (!handle) return false;
    idleInterface = static_cast<const LV2UI_Idle_Interface*>(descriptor->extension_data(LV2_UI__idleInterface));
    EXPECT_TRUE(idleInterface);
    return true;
  }
  void close() {
    // cleanup may still call touch() and write(), as when a drag is under way; the records outlive
    // the handle, so a test can read them afterwards.
    if (handle) descriptor->cleanup(handle);
    handle = nullptr;
  }
  void idle() {
    if (handle && idleInterface) {
      // A UI returns nonzero here to say that it has been closed.
      EXPECT_EQ(idleInterface->idle(handle), 0);
    }
  }
  void portEvent(uint32_t port, float value) { descriptor->port_event(handle, port, sizeof(float), 0, &value); }

  const LV2UI_Descriptor* descriptor = nullptr;
  LV2UI_Handle handle = nullptr;
  LV2UI_Widget widget = nullptr;
  std::vector<Write> writes;
  std::vector<Touch> touches;
  std::vector<std::string> order;  // "touch+ N", "write N", "touch- N"
  int resizedWidth = 0, resizedHeight = 0;
  float scaleFactor = 0.0f;  // offered as the ui:scaleFactor option unless 0

 private:
  static LV2_URID map(LV2_URID_Map_Handle h, const char* uri) {
    auto* self = static_cast<UiHost*>(h);
    // URIDs are the place in uris plus 1, because 0 is no valid URID: the first URI gets 1, and
    // asking for it again gives 1 again.
    for (size_t i = 0; i < self->uris.size(); ++i)
      if (self->uris[i] == uri) return static_cast<LV2_URID>(i + 1);
    self->uris.push_back(uri);
    return static_cast<LV2_URID>(self->uris.size());
  }
  static void write(LV2UI_Controller controller, uint32_t port, uint32_t size, uint32_t protocol,
                    const void* buffer) {
    auto* self = static_cast<UiHost*>(controller);
    EXPECT_EQ(size, sizeof(float));
    // Protocol 0 is a plain float, which is what makes the cast of the buffer below valid.
    EXPECT_EQ(protocol, 0u);
    self->writes.push_back({port, *static_cast<const float*>(buffer)});
    self->order.push_back("write " + std::to_string(port));
  }
  static void touch(LV2UI_Feature_Handle h, uint32_t port, bool grabbed) {
    auto* self = static_cast<UiHost*>(h);
    self->touches.push_back({port, grabbed});
    self->order.push_back((grabbed ? "touch+ " : "touch- ") + std::to_string(port));
  }
  static int resize(LV2UI_Feature_Handle h, int width, int height) {
    auto* self = static_cast<UiHost*>(h);
    // The request is recorded and granted with 0, but no window is resized here.
    self->resizedWidth = width;
    self->resizedHeight = height;
    return 0;
  }

  const char* uri;
  std::string bundle;  // the UI library's folder, with its slash
  void* library = nullptr;
  const LV2UI_Idle_Interface* idleInterface = nullptr;
  LV2UI_Resize resizeData{this, resize};
  LV2UI_Touch touchData{this, touch};
  LV2_Feature parentFeature{LV2_UI__parent, nullptr};
  LV2_Feature idleFeature{LV2_UI__idleInterface, nullptr};
  LV2_Feature resizeFeature{LV2_UI__resize, &resizeData};
  LV2_Feature touchFeature{LV2_UI__touch, &touchData};
  std::vector<std::string> uris;
  LV2_URID_Map mapData{this, map};
  LV2_Options_Option options[2] = {};
  LV2_Feature mapFeature{LV2_URID__map, &mapData};
  LV2_Feature optionsFeature{LV2_OPTIONS__options, options};
};

}  // namespace lv2uitest
