// The Plus editor opened and closed 500 times on the UI thread while another
// thread processes audio and sets parameters, as a host's audio thread and
// automation do, while the preset bar changes programs, compares and undoes:
// nothing crashes or races (ThreadSanitizer runs it), and the
// editor that stays open at the end shows the values last set.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "vst2/host_scale.h"
#include "gui/window_backend_offscreen.h"
#include "editor_of.h"
#include "orbivane_plus_editor.h"
#include "vst2_module.h"
#include "vst_host.h"

namespace {

TEST(PlusEditorThreads, OpenAndCloseWhileAnotherThreadProcessesAndAutomates) {
  auto module = vsthost::Module::linked(VSTPluginMain, "linked plus");
  std::string error;
  auto plugin = vsthost::Plugin::create(*module, vsthost::HostOptions(), &error);
  ASSERT_TRUE(plugin) << error;
  plugin->setSampleRate(44100.0f);
  plugin->dispatch(effMainsChanged, 0, 1);

  std::atomic<bool> stop(false);
  std::atomic<int> blocks(0);
  std::thread audio([&] {
    std::vector<float> left(256, 0.25f), right(256, -0.25f), outLeft(256), outRight(256);
    float* in[2] = {left.data(), right.data()};
    float* out[2] = {outLeft.data(), outRight.data()};
    uint32_t state = 1;
    while (!stop.load()) {
      plugin->processReplacing(in, out, 256);
      state = state * 1664525u + 1013904223u;
      plugin->setParameter(static_cast<VstInt32>(state >> 27) % kNumPlusParams, static_cast<float>(state >> 8) / 16777216.0f);
      blocks.fetch_add(1);
    }
  });

  for (int cycle = 0; cycle < 500; ++cycle) {
    ASSERT_TRUE(plugin->openEditor(nullptr));
    gui::OffscreenWindow::advanceClock(40);
    plugin->idleEditor();
    if (cycle % 50 == 0) plugin->dispatch(effVendorSpecific, kHostScaleIndex, kHostScaleValue, nullptr, 1.5f);
    if (cycle % 50 == 25) plugin->dispatch(effVendorSpecific, kHostScaleIndex, kHostScaleValue, nullptr, 1.0f);
    // The preset bar's buttons in turn: the programs, A/B, undo and redo.
    auto* editor = static_cast<OrbivanePlusEditor*>(guiEditorOf(plugin->effect()));
    if (CFrame* frame = editor->getFrame()) {
      const int32_t tags[] = {OrbivanePlusEditor::kNextTag, OrbivanePlusEditor::kCompareBTag,
                              OrbivanePlusEditor::kCompareATag, OrbivanePlusEditor::kUndoTag,
                              OrbivanePlusEditor::kRedoTag, OrbivanePlusEditor::kPreviousTag};
      const CRect r = editor->button(tags[cycle % 6])->getViewSize();
      frame->onMouseDown((r.left + r.right) / 2, (r.top + r.bottom) / 2, gui::kLeftButton, 0);
      frame->onMouseUp((r.left + r.right) / 2, (r.top + r.bottom) / 2, gui::kLeftButton, 0);
    }
    plugin->idleEditor();
    plugin->closeEditor();
  }
  while (blocks.load() < 100) std::this_thread::yield();
  stop.store(true);
  audio.join();

  ASSERT_TRUE(plugin->openEditor(nullptr));
  plugin->setParameter(kDepth, 0.25f);
  plugin->idleEditor();
  auto* editor = static_cast<OrbivanePlusEditor*>(guiEditorOf(plugin->effect()));
  EXPECT_EQ(editor->controlsOf(kDepth)[0]->getValue(), 0.25f);
  EXPECT_GT(editor->motionView()->positionsHeld(), 0);
  plugin->closeEditor();
}

}  // namespace
