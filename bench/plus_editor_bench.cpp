// The Plus editor's drawing costs on the offscreen toolkit, through the linked
// Plus plug-in: a full paint at each size, one frame of the motion display
// (the points of 33 ms at 200 a second arrive and the display redraws its four
// traces), and the host's idle call when nothing changed, which must stay
// under 50 us.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "vst2/host_scale.h"
#include "gui/window_backend_offscreen.h"
#include "orbivane_plus_editor.h"
#include "vst2/editor_bridge.h"
#include "vst2_module.h"
#include "vst_host.h"

namespace {

struct OpenEditor {
  explicit OpenEditor(int percent) {
    module = vsthost::Module::linked(VSTPluginMain, "linked plus");
    std::string error;
    plugin = vsthost::Plugin::create(*module, vsthost::HostOptions(), &error);
    plugin->dispatch(effVendorSpecific, kHostScaleIndex, kHostScaleValue, nullptr, percent / 100.0f);
    plugin->openEditor(nullptr);
    plugin->idleEditor();
    editor = static_cast<OrbivanePlusEditor*>(
        static_cast<EditorBridge*>(static_cast<AudioEffect*>(plugin->effect()->object)->getEditor())->getEditor());
  }
  ~OpenEditor() { plugin->closeEditor(); }

  std::unique_ptr<vsthost::Module> module;
  std::unique_ptr<vsthost::Plugin> plugin;
  OrbivanePlusEditor* editor = nullptr;
};

void BM_FullPaint(benchmark::State& state) {
  OpenEditor open(static_cast<int>(state.range(0)));
  CFrame* frame = open.editor->getFrame();
  for (auto _ : state) frame->draw();
  state.counters["px"] = frame->getViewSize().width() * frame->getViewSize().height();
}
BENCHMARK(BM_FullPaint)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_MotionFrame(benchmark::State& state) {
  OpenEditor open(static_cast<int>(state.range(0)));
  CFrame* frame = open.editor->getFrame();
  plusviews::MotionView* motion = open.editor->motionView();
  // Positions and all three LFOs' terms that jump across the display from
  // point to point: the most a trace can cost.
  auto jumping = [](size_t i, size_t by) { return static_cast<float>(((i * by) % 200) / 100.0 - 1.0); };
  std::vector<MotionPoint> history(1000);
  for (size_t i = 0; i < history.size(); ++i)
    history[i] = MotionPoint{jumping(i, 37), {jumping(i, 41), jumping(i, 53), jumping(i, 67)}};
  motion->push(history.data(), static_cast<int>(history.size()));  // a full display
  frame->redrawChanged();
  const float frameOfPositions[7] = {0.1f, 0.2f, 0.3f, 0.2f, 0.1f, 0.0f, -0.1f};
  MotionPoint frameOfPoints[7];
  for (int i = 0; i < 7; ++i)
    frameOfPoints[i] = MotionPoint{frameOfPositions[i], {-frameOfPositions[i], 0.5f * frameOfPositions[i], 0.2f}};
  for (auto _ : state) {
    motion->push(frameOfPoints, 7);
    frame->redrawChanged();
  }
}
BENCHMARK(BM_MotionFrame)->Arg(100)->Arg(150)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_IdleNothingChanged(benchmark::State& state) {
  OpenEditor open(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    gui::OffscreenWindow::advanceClock(40);
    open.plugin->idleEditor();
  }
}
BENCHMARK(BM_IdleNothingChanged)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
