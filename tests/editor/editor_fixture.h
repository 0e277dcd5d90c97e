// A fresh instance from the entry point linked into the test, its editor on
// the offscreen toolkit: driven through the dispatcher as a host drives it,
// with mouse input through the frame's window events and the window read
// back as pixels.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor_gesture_fixture.h"
#include "gui/toolkit.h"
#include "editor_of.h"
#include "vst2_module.h"
#include "vst_host.h"

namespace editortest {

constexpr int kWidth = 695;   // px
constexpr int kHeight = 249;  // px
constexpr uint32_t kNearWhite = 0xFEFFFF;  // the inside of both handles

// The parameter each row of the control table (1 to 20) shows.
constexpr int kRowParameter[20] = {0, 1, 4, 5, 8, 9, 0, 1, 4, 5, 8, 9, 3, 7, 11, 2, 6, 10, 12, 12};

inline const vsthost::Module& linkedModule() {
  static std::unique_ptr<vsthost::Module> module = vsthost::Module::linked(VSTPluginMain, "linked orbivane");
  return *module;
}

inline std::unique_ptr<vsthost::Plugin> createLinkedPlugin() {
  std::string error;
  auto plugin = vsthost::Plugin::create(linkedModule(), vsthost::HostOptions(), &error);
  EXPECT_TRUE(plugin) << error;
  return plugin;
}

inline AEffGUIEditor* editorOf(vsthost::Plugin& plugin) { return guiEditorOf(plugin.effect()); }

// What the offscreen window shows once a host has opened the editor and idled.
inline std::vector<uint32_t> offscreenPicture(vsthost::Plugin& plugin) {
  int parent = 0;
  plugin.openEditor(&parent);
  plugin.idleEditor();
  const gui::PixelView view = editorOf(plugin)->getFrame()->pixels();
  std::vector<uint32_t> picture(view.pixels, view.pixels + view.width * view.height);
  plugin.closeEditor();
  return picture;
}

class EditorTest : public EditorGestureTest {
 protected:
  void SetUp() override {
    plugin = createLinkedPlugin();
    ASSERT_TRUE(plugin);
  }

  AEffGUIEditor* editor() { return editorOf(*plugin); }
  CFrame* frame() override { return editor()->getFrame(); }

  // Row `row` (1 to 20) of the control table, in drawing order.
  template <class Control>
  Control* control(int row) {
    return dynamic_cast<Control*>(frame()->getView(row - 1));
  }
  std::string text(int row) {
    char buffer[CParamDisplay::kTextSize];
    control<CParamDisplay>(row)->getText(buffer);
    return buffer;
  }

  uint32_t pixel(int x, int y) {
    const gui::PixelView view = frame()->pixels();
    return view.pixels[y * view.width + x];
  }
  // First x (or y, for a column) from `from` on where a handle's inside shows; -1 if none.
  int nearWhiteInRow(int y, int from, int to) {
    for (int x = from; x < to; ++x)
      if (pixel(x, y) == kNearWhite) return x;
    return -1;
  }
  int nearWhiteInColumn(int x, int from, int to) {
    for (int y = from; y < to; ++y)
      if (pixel(x, y) == kNearWhite) return y;
    return -1;
  }

  // True when the selector of `row` shows band `band` of its strip, pixel for pixel.
  bool showsBand(int row, int band) {
    CBitmap* strip = new CBitmap(106);
    const CRect r = frame()->getView(row - 1)->getViewSize();
    bool same = strip->getPixels() != nullptr;
    for (int y = 0; same && y < r.height(); ++y)
      for (int x = 0; same && x < r.width(); ++x)
        same = pixel(r.left + x, r.top + y) == strip->getPixels()[(band * r.height() + y) * strip->getWidth() + x];
    strip->forget();
    return same;
  }
};

}  // namespace editortest
