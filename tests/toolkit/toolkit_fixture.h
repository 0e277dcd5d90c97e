// Small pieces for driving the toolkit offscreen: an editor link and a
// listener that write one ordered log, an editor that builds a frame of a
// given size, and bitmaps made in memory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "editor_link.h"
#include "gui/toolkit.h"
#include "gui/window_backend_offscreen.h"
#include "gui_editor.h"

namespace toolkit_test {

// "begin 3", "changed 3 0.5 context", "end 3", "idle": what the host and the
// listener saw, in order.
inline std::vector<std::string>& log() {
  static std::vector<std::string> entries;
  return entries;
}

// Values of its own, a mailbox the test fills (post), gestures and the
// host's idle into the log.
class FakeLink : public contract::EditorLink {
 public:
  static constexpr int kCount = 13;

  void post(int32_t index, float value) {
    values[index] = value;
    changed[index] = true;
  }

  float parameter(int32_t index) override { return index >= 0 && index < kCount ? values[index] : 0.0f; }
  void beginEdit(int32_t index) override { log().push_back("begin " + std::to_string(index)); }
  void performEdit(int32_t index, float value) override {
    if (index >= 0 && index < kCount) values[index] = value;
  }
  void endEdit(int32_t index) override { log().push_back("end " + std::to_string(index)); }
  bool takeChanged(int32_t index) override {
    if (index < 0 || index >= kCount || !changed[index]) return false;
    changed[index] = false;
    return true;
  }
  bool requestSize(int32_t, int32_t) override { return false; }
  void hostIdle() override { log().push_back("idle"); }

  float values[kCount] = {};
  bool changed[kCount] = {};
};

// Logs each valueChanged with the control's value (%g) and whether a
// context came with it.
class TestEditor : public AEffGUIEditor, public CControlListener {
 public:
  TestEditor(contract::EditorLink* link, int32_t width, int32_t height) : AEffGUIEditor(link, FakeLink::kCount) {
    rect = CRect(0, 0, width, height);
  }
  bool open(void* ptr) override {
    AEffGUIEditor::open(ptr);
    frame = new CFrame(CRect(0, 0, rect.right, rect.bottom), ptr, this);
    return true;
  }
  void valueChanged(CDrawContext* context, CControl* control) override {
    char text[64];
    std::snprintf(text, sizeof text, "changed %d %g %s", static_cast<int>(control->getTag()),
                  static_cast<double>(control->getValue()), context ? "context" : "null");
    log().push_back(text);
    if (context) control->update(context);
  }
};

// The editor open on a frame of width x height px; the log starts empty.
class ToolkitTest : public ::testing::Test {
 protected:
  void openEditor(int32_t width, int32_t height) {
    editor = new TestEditor(&link, width, height);
    editor->open(nullptr);
    log().clear();
  }
  void TearDown() override { delete editor; }  // with it the frame

  CFrame* frame() const { return editor->getFrame(); }
  gui::OffscreenWindow* window() const { return static_cast<gui::OffscreenWindow*>(frame()->getBackend()); }
  uint32_t pixel(int32_t x, int32_t y) {
    const gui::PixelView view = frame()->pixels();
    return view.pixels[static_cast<size_t>(y) * view.width + x];
  }

  FakeLink link;
  TestEditor* editor = nullptr;
};

inline CBitmap* solidBitmap(int32_t width, int32_t height, uint32_t pixel) {
  const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, pixel);
  return new CBitmap(width, height, pixels.data());
}

// Pixel (x, y) holds x + 256 * y: every pixel tells where it came from.
inline CBitmap* coordinateBitmap(int32_t width, int32_t height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) pixels[static_cast<size_t>(y) * width + x] = static_cast<uint32_t>(x + 256 * y);
  return new CBitmap(width, height, pixels.data());
}

}  // namespace toolkit_test
