// The Plus editor on the offscreen toolkit, over a stand-in effect with the
// Plus edition's twenty parameters, sixteen named programs and a motion ring
// the test fills itself; driven through the dispatcher as a host drives it.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor_gesture_fixture.h"
#include "editor_of.h"
#include "gui/toolkit.h"
#include "gui/window_backend_offscreen.h"
#include "orbivane_plus_editor.h"
#include "vst2/editor_bridge.h"
#include "vst_host.h"

namespace pluseditortest {

// Runs the Plus editor under a test without the real effect. StandInPlus keeps parameters, program
// names and motion points itself and serves them to the editor as PlusServices, while the host
// side reaches it through the usual AudioEffectX calls. PlusEditorTest creates the plugin from one
// shared module and gives tests typed access to effect, editor, frame and pixels. A test publishes
// points or sets values, idles the editor, then inspects what it shows; frame, controls and pixels
// need an open editor.
class StandInPlus : public AudioEffectX, public PlusServices {
 public:
  static constexpr int kRing = 1024;        // points held
  static constexpr double kRate = 100.0;    // points per second

  explicit StandInPlus(audioMasterCallback master) : AudioEffectX(master, kNumPrograms, kNumPlusParams) {
    for (int i = 0; i < kNumPlusParams; ++i) values[i].store(kPlusParameters[i].defaultValue);
    for (int i = 0; i < kNumPrograms; ++i) std::snprintf(names[i], sizeof names[i], "Program %d", i + 1);
    setNumInputs(2);
    setNumOutputs(2);
    EditorBridge::attach(this, kNumPlusParams,
                         [this](EditorBridge* link) { return new OrbivanePlusEditor(link, this); });
  }

  void setParameter(VstInt32 index, float value) override {
    if (!isPlusParameter(index)) return;
    values[index].store(value);
    // The value is stored before the notice goes out, so a reader prompted by it finds the new
    // one.
    if (editor) static_cast<EditorBridge*>(editor)->parameterChanged(index);
  }
  float getParameter(VstInt32 index) override { return isPlusParameter(index) ? values[index].load() : 0.0f; }
  void setProgram(VstInt32 program) override {
    // An index out of range is ignored, which keeps curProgram a valid index into names.
    if (program >= 0 && program < kNumPrograms) curProgram = program;
  }
  void getProgramName(char* name) override { std::strcpy(name, names[curProgram]); }
  void setProgramName(char* name) override { std::snprintf(names[curProgram], sizeof names[curProgram], "%s", name); }

  // The audio thread's side: one decimated position and the LFOs' terms.
  void publish(float position, float lfo1 = 0.0f, float lfo2 = 0.0f, float lfo3 = 0.0f) {
    const uint64_t n = written.load(std::memory_order_relaxed);
    ring[n % kRing] = MotionPoint{position, {lfo1, lfo2, lfo3}};
    // Stored with release after the slot is filled, so a reader that sees the new count also sees
    // the point. The count is never wrapped, only the slot: point 1500 lands in slot 476.
    written.store(n + 1, std::memory_order_release);
  }

  // Hands over the newest points since the cursor, oldest first, dropping what the ring has
  // overwritten or the buffer can't hold. With 1500 written, cursor 0 and capacity 256, from
  // becomes 476, then 1244; points 1244 to 1499 are copied and the cursor moves to 1500, so
  // dropped points are not offered again.
  int readMotion(uint64_t* cursor, MotionPoint* out, int capacity) override {
    const uint64_t end = written.load(std::memory_order_acquire);
    uint64_t from = *cursor;
    if (end - from > static_cast<uint64_t>(kRing)) from = end - kRing;
    if (end - from > static_cast<uint64_t>(capacity)) from = end - capacity;
    int n = 0;
    for (uint64_t i = from; i < end; ++i) out[n++] = ring[i % kRing];
    *cursor = end;
    ++reads;
    return n;
  }
  double motionRate() override { return kRate; }
  int editorScale() override { return scale.load(); }
  void setEditorScale(int percent) override { scale.store(percent); }

  std::atomic<int> scale{100};
  int reads = 0;

 private:
  std::atomic<float> values[kNumPlusParams];
  char names[kNumPrograms][32];
  MotionPoint ring[kRing] = {};
  std::atomic<uint64_t> written{0};
};

inline AEffect* VSTCALLBACK standInMain(audioMasterCallback master) {
  return (new StandInPlus(master))->getAeffect();
}

inline const vsthost::Module& standInModule() {
  static std::unique_ptr<vsthost::Module> module = vsthost::Module::linked(standInMain, "stand-in plus");
  return *module;
}

class PlusEditorTest : public editortest::EditorGestureTest {
 protected:
  void SetUp() override { create(vsthost::HostOptions()); }

  void create(const vsthost::HostOptions& options) {
    std::string error;
    plugin = vsthost::Plugin::create(standInModule(), options, &error);
    ASSERT_TRUE(plugin) << error;
  }

  // The SDK stores object as an AudioEffect pointer in a void*, so it must be cast back to that
  // type before the downcast.
  StandInPlus* effect() { return static_cast<StandInPlus*>(static_cast<AudioEffect*>(plugin->effect()->object)); }
  OrbivanePlusEditor* editor() { return static_cast<OrbivanePlusEditor*>(guiEditorOf(plugin->effect())); }
  CFrame* frame() override { return editor()->getFrame(); }

  // The window's pixels now.
  std::vector<uint32_t> picture() {
    const gui::PixelView view = frame()->pixels();
    return std::vector<uint32_t>(view.pixels, view.pixels + view.width * view.height);
  }
  // The pixels inside r.
  std::vector<uint32_t> pixelsIn(const CRect& r) {
    // Row by row from r's top left, so a pixel is found at y * r.width() + x relative to r.
    // Nothing is clipped: r must lie inside the window.
    const gui::PixelView view = frame()->pixels();
    std::vector<uint32_t> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(view.pixels[y * view.width + x]);
    return out;
  }

  // The parameter must have more than `which` controls on the page now built, as the index is not
  // checked.
  CControl* controlOf(int index, int which = 0) { return editor()->controlsOf(index)[which]; }
  CPoint centreOf(const CControl* c) {
    const CRect& r = c->getViewSize();
    return CPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  }
};

}  // namespace pluseditortest
